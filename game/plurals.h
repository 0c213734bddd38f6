// English words built from type names and unit data: plurals after a count,
// pronouns by a unit's sex, articles and "was"/"were". The answers are
// constant texts or the caller's buffer.
#pragma once
#include <cstdint>

enum { PLURALLEN = 80 };  // comtitle's buffer, the end included

// Form 1 copies the name; any other form writes its plural. Answers out.
char *comtitle(int32_t form, const char *name, char *out);

// Pronouns of a unit; male unless its type has the female flag.
const char *HeShe(int32_t unr);
const char *heshe(int32_t unr);
const char *hishers(int32_t unr);
const char *HisHer(int32_t unr);
const char *himher(int32_t unr);
const char *himselfherself(int32_t unr);

const char *AAn(const char *word);  // "An" before a vowel, else "A"
const char *aan(const char *word);
const char *waswere(int32_t n);  // "was" for 1 and -1
