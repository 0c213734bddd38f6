// Bounded byte strings: every writer keeps at most size - 1 characters and a
// NUL in its buffer, and a size below 1 writes nothing. Case changes touch
// only the ASCII letters.
#pragma once
#include <cstdint>
#include <cstdio>

int32_t mystrcpy(char *dest, const char *src, int32_t size);
int32_t mystrcat(char *dest, const char *src, int32_t size);
// Appends the formatted text under the size.
void catf(char *dest, int32_t size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
// Inserts the text before the character at pos; at or past the end it appends.
void insertat(char *s, int32_t size, const char *text, int32_t pos);
// Replaces every occurrence of old by new, left to right; inserted text is not scanned again.
void replaceall(char *s, int32_t size, const char *oldtext, const char *newtext);
// Removes the character at pos; limit (-1 for none) bounds the bytes read or written.
void delchar(char *s, int32_t limit, int32_t pos);
void delchars(char *s, int32_t limit, int32_t pos, int32_t n);
int32_t removechar(char *s, char c);  // returns how many were removed
// 1 when sep was found: the text before it in first, after it in second;
// else 0 with the whole source in first and second empty.
int32_t splitat(const char *src, const char *sep, char *first, int32_t firstsize, char *second,
                int32_t secondsize);
// Copies the text between the first open character and the first close
// character after it; with remove set, cuts both and the text between out of src.
int32_t between(char *dest, char *src, int32_t size, char open, char close, int32_t remove);

// These three return a static buffer overwritten by their next call.
const char *capitalcopy(const char *text);  // first letter upper case, at most 249 characters
const char *maskedcopy(const char *text);   // one '*' per character, at most 249
const char *durationtext(int64_t ms);       // "%d days and %d hours", "%d minutes" or "%d seconds"

void trimright(char *s);  // drops trailing blanks, tabs, line feeds and carriage returns
void trimboth(char *s);
// Tidies a generated sentence: trims, optional capital, "+-" to "-", "1 gems"
// to "1 gem", a leading or trailing comma dropped.
void tidytext(char *s, int32_t capital);
// 0 when the texts agree (A-Z folded) in at most n characters, else 1.
int32_t strncaseeq(const char *a, const char *b, int32_t n);
int32_t strcaseeq(const char *a, const char *b);
// Replaces every occurrence of old by new in the whole file and saves it back.
void replaceinfile(const char *path, const char *oldtext, const char *newtext);

void spf(char *s, int32_t size, const char *prefix);  // prepends the prefix
void nopercent(char *s, int32_t size);                // '%' to '_', so the text is safe as a format
void safefilename(char *s, int32_t size);             // '%', blank, '?', '*', '/', '\' to '_'
void underscoreblanks(char *s);                       // blanks and tabs to '_'
void dropfirstword(char *s);                          // drops what stands before the first blank, then trims
int32_t signedstrcmp(const char *a, const char *b);   // by signed characters: 0, -1 or 1
// Reads up to and including a line feed, then trims; the bytes read, 0 at the end.
int32_t readline(FILE *f, char *buf, int32_t size);
