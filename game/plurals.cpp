/*
 * Derives English word forms from type names and unit data by fixed spelling rules. comtitle
 * either copies a name or sends it to plural, which tries the titles with "of" first, then one
 * irregular name, then the endings in order, and stops at the first that fits. The pronoun
 * functions all rest on isfemale, the article functions on startsvowel.
 */
#include "game/plurals.h"
#include <cstring>
#include "foundation/strings.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"

namespace {

// Titles whose first word takes the plural; "Crone of", "Angel of" and
// "Soulless of" are shown as they are.
struct titleprefix {
  const char *prefix;
  const char *plural;
};
const titleprefix titles[] = {
    {"Knight of", "Knights of"},       {"Arch Bishop of", "Arch Bishops of"},
    {"Commander of", "Commanders of"}, {"Daughter of", "Daughters of"},
    {"Minister of", "Ministers of"},   {"Soulless of", "Soulless of"},
    {"Initiate of", "Initiates of"},   {"Acolyte of", "Acolytes of"},
    {"Warden of", "Wardens of"},       {"Bishop of", "Bishops of"},
    {"Mother of", "Mothers of"},       {"Master of", "Masters of"},
    {"Wizard of", "Wizards of"},       {"Fiend of", "Fiends of"},
    {"Crone of", "Crone of"},          {"Slave of", "Slaves of"},
    {"Queen of", "Queens of"},         {"Angel of", "Angel of"},
    {"King of", "Kings of"},           {"Lord of", "Lords of"},
    {"Adept of", "Adepts of"},
};

int32_t endswith(const char *s, int32_t n, const char *end) {
  int32_t e = (int32_t)strlen(end);
  // A name shorter than the ending is ruled out before s + n - e could point in front of it.
  return n >= e && strcmp(s + n - e, end) == 0;
}

// Replaces the last cut characters of out by the new ending.
void reending(char *out, int32_t cut, const char *ending) {
  int32_t n = (int32_t)strlen(out);
  // For "Huntsman" with cut 3 this leaves "Hunts", and the new ending makes "Huntsmen".
  out[n - cut] = 0;
  mystrcat(out, ending, PLURALLEN);
}

void plural(const char *name, char *out) {
  int32_t n = (int32_t)strlen(name);
  for (const titleprefix &t : titles) {
    int32_t p = (int32_t)strlen(t.prefix);
    // Something must follow the prefix. For "King of Ash" p is 7, and name + p adds " Ash" to
    // "Kings of".
    if (n > p && strncmp(name, t.prefix, p) == 0) {
      mystrcpy(out, t.plural, PLURALLEN);
      mystrcat(out, name + p, PLURALLEN);
      return;
    }
  }
  if (strcmp(name, "Man at Arms") == 0) {
    mystrcpy(out, "Men at Arms", PLURALLEN);
    return;
  }
  mystrcpy(out, name, PLURALLEN);
  // Type names are far shorter than the buffer, so the copy keeps the ending.
  if (n > 4 && endswith(name, n, "less")) return;
  // Must come before the plain "s" rule, which would leave "Sorceress" unchanged.
  if (n >= 4 && endswith(name, n, "ess")) return (void)mystrcat(out, "es", PLURALLEN);
  if (n >= 4 && endswith(name, n, "man")) return reending(out, 3, "men");
  if (n >= 4 && endswith(name, n, "Man")) return reending(out, 3, "Men");
  if (n > 2 && endswith(name, n, "lf")) return reending(out, 2, "lves");
  if (n > 2 && (endswith(name, n, "ey") || endswith(name, n, "ay") || endswith(name, n, "oy")))
    return (void)mystrcat(out, "s", PLURALLEN);
  // The endings with a vowel were taken above, so "Harpy" becomes "Harpies" while "Monkey" has
  // already become "Monkeys".
  if (n > 1 && endswith(name, n, "y")) return reending(out, 1, "ies");
  if (n > 2 && endswith(name, n, "ch")) return (void)mystrcat(out, "es", PLURALLEN);
  if (n > 1 && endswith(name, n, "s")) return;
  mystrcat(out, "s", PLURALLEN);
}

int32_t isfemale(int32_t unr) {
  // Bad unit or type numbers count as male, so the pronoun functions have a word for any number.
  if (unr < 0 || unr >= MAXUNITS) return 0;
  int32_t mnr = unit[unr].mnr;
  if (mnr < 0 || mnr > MAXMNR) return 0;
  return (mondata[mnr].flags & MF_FEMALE) != 0;
}

int32_t startsvowel(const char *word) {
  // strchr also finds the closing zero of its string, so without the word[0] test an empty word
  // would count as starting with a vowel.
  return word && word[0] && strchr("aeiouAEIOU", word[0]) != nullptr;
}

}  // namespace

char *comtitle(int32_t form, const char *name, char *out) {
  if (!name) name = "";
  if (form == 1)
    mystrcpy(out, name, PLURALLEN);
  else
    plural(name, out);
  return out;
}

const char *HeShe(int32_t unr) { return isfemale(unr) ? "She" : "He"; }
const char *heshe(int32_t unr) { return isfemale(unr) ? "she" : "he"; }
const char *hishers(int32_t unr) { return isfemale(unr) ? "her" : "his"; }
const char *HisHer(int32_t unr) { return isfemale(unr) ? "Her" : "His"; }
const char *himher(int32_t unr) { return isfemale(unr) ? "her" : "him"; }
const char *himselfherself(int32_t unr) { return isfemale(unr) ? "herself" : "himself"; }

const char *AAn(const char *word) { return startsvowel(word) ? "An" : "A"; }
const char *aan(const char *word) { return startsvowel(word) ? "an" : "a"; }
const char *waswere(int32_t n) { return n == 1 || n == -1 ? "was" : "were"; }
