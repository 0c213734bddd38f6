/*
 * Builds one group of independents by walking its consecutive rows in the step table. rungroup
 * remembers the latest draw, skips rows whose range does not hold it and hands the rest to
 * runstep, which calls an army creation helper or alters the commander that lastgang holds. Unit
 * counts are short formulas of the strength s, read by countparser through rollcount. Rows share
 * state through lastgang and the drawn number, so their order in the table matters.
 */
#include "worldmap/indepgroups.h"

#include <cctype>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/rules_recruit.h"
#include "gamedata/indepgroups.h"
#include "gamedata/sites.h"

namespace {

enum { ORDER_CASTSPELLS = 5 };

// A small parser of the count texts: values of s combine left to right with
// + - / and an implied product ("2s"); dice are [K]Dn open-ended or dn plain,
// followed by an optional exact addend.
struct countparser {
  const char *p;
  int32_t s;
  // Cleared at the first error and not set again, so roll can test it once after several parsing
  // calls.
  int32_t ok = 1;

  int32_t number() {
    if (!isdigit((unsigned char)*p)) return ok = 0;
    // The loop stops after at most six digits; a seventh stays unread and makes roll refuse the
    // whole text.
    int32_t v = 0;
    while (isdigit((unsigned char)*p) && v < 100000) v = v * 10 + (*p++ - '0');
    return v;
  }
  // number, number followed by s, s, or a parenthesised expression
  int32_t factor() {
    if (*p == 's') return p++, s;
    if (*p == '(') {
      p++;
      int32_t v = expr();
      if (*p != ')') return ok = 0;
      p++;
      return v;
    }
    int32_t v = number();
    // With s 5, "2s" gives 10. The product binds before the operators of expr because it is formed
    // here.
    if (*p == 's') p++, v *= s;
    return v;
  }
  // There is no precedence: with s 6, "(s+4/2)" is (6+4)/2 = 5. Division drops the fraction, and a
  // zero divisor counts as a bad text. roll reaches this only through parentheses, so a "/"
  // outside them is refused.
  int32_t expr() {
    int32_t v = factor();
    while (ok && (*p == '+' || *p == '-' || *p == '/')) {
      char o = *p++;
      int32_t w = factor();
      if (o == '+') v += w;
      else if (o == '-') v -= w;
      else if (w == 0) ok = 0;
      else v /= w;
    }
    return v;
  }
  // Takes a sign and plain digits only, so "2D6+s" is refused while "2D6+3" is good. Without a
  // sign it reads nothing and returns 0.
  int32_t addend() {
    if (*p != '+' && *p != '-') return 0;
    char o = *p++;
    int32_t v = number();
    return o == '-' ? -v : v;
  }
  int32_t roll() {
    // A text that starts with the die letter rolls one die.
    int32_t k = 1;
    if (*p != 'D' && *p != 'd') {
      k = factor();
      if (!ok) return 0;
      if (*p != 'D' && *p != 'd') {  // an exact count
        // With s 4, "2s-3" gives 8-3 = 5. Text left after the addend makes the count bad.
        int32_t v = k + addend();
        return *p ? (ok = 0) : v;
      }
    }
    char die = *p++;
    int32_t n = factor();
    if (!ok) return 0;
    // Checked before rolling, so that a bad text draws nothing.
    int32_t add = addend();
    if (!ok || *p) return ok = 0;
    int32_t v = 0;
    if (die == 'D')
      v = ndrn(n, k);
    else if (n >= 1)
      for (int32_t i = 0; i < k; i++) v += dn(n);
    return v + add;
  }
};

void setname(int32_t cnr, const char *name) {
  if (cnr < 0 || !name) return;
  strncpy(com[cnr].name, name, COMNAMELEN - 1);
  // strncpy writes no end mark when the name fills the field, so the last byte is set by hand.
  com[cnr].name[COMNAMELEN - 1] = 0;
}

// The site goes only into a free slot: the province's eight sites are never
// overwritten by a group.
void addgroupsite(int32_t lnr, const char *name, int32_t found) {
  int32_t nr = sitename2nr(name);
  // A name without a site number leaves the province as it is.
  if (nr < 1) return;
  int32_t free = 0;
  while (free < LANDSITES && land[lnr].sites[free] > 0) free++;
  if (free == LANDSITES) return;
  int32_t slot = addfeatnr(lnr, nr);
  if (found && slot >= 0) land[lnr].siteknown[slot] = 1;
}

// The units' type; a mixed type is drawn after the count was rolled.
int32_t steptype(const indepsteprow &st) {
  // With mon 100 and mrand 3 the type is one of 100, 101 and 102; mrand 0 draws nothing.
  return st.mrand > 0 ? st.mon + random(st.mrand) : st.mon;
}

void runstep(const indepsteprow &st, int32_t lnr, int32_t s) {
  int32_t ok = 1;
  switch (st.op) {
    case IS_CMDR:
      popcom(st.mon, lnr);
      break;
    case IS_GANG: {
      // The count is rolled before the type is drawn; swapping the two would give other armies
      // from the same random sequence.
      int32_t n = rollcount(st.count, s, &ok);
      int32_t t = steptype(st);
      popgang(t, st.lead, n, 0, lnr);
      break;
    }
    case IS_GUARD: {
      int32_t n = rollcount(st.count, s, &ok);
      addbodyguards(steptype(st), n);
      break;
    }
    case IS_SQUAD: {
      int32_t n = rollcount(st.count, s, &ok);
      addsquad(steptype(st), n);
      break;
    }
    case IS_UNITS: {
      int32_t n = rollcount(st.count, s, &ok);
      addunits(steptype(st), n);
      break;
    }
    case IS_BOOST:
      boostcom(st.n);
      break;
    case IS_ITEM:
      additem(st.text, st.n);
      break;
    case IS_NAME:
      setname(lastgang.commander, st.text);
      break;
    case IS_PATH:
      // A negative commander number means there is none to change, so the step is passed over;
      // setname makes the same test itself.
      if (lastgang.commander >= 0) setindeppaths(lastgang.commander, st.text);
      break;
    case IS_ORDER:
      if (lastgang.commander >= 0) com[lastgang.commander].cord = ORDER_CASTSPELLS;
      break;
    case IS_SITE:
    case IS_SITEFOUND:
      addgroupsite(lnr, st.text, st.op == IS_SITEFOUND);
      break;
    default:
      break;
  }
}

}  // namespace

int32_t rollcount(const char *text, int32_t s, int32_t *ok) {
  *ok = 0;
  if (!text || !*text) return 0;
  countparser cp{text, s};
  int32_t v = cp.roll();
  *ok = cp.ok;
  return cp.ok ? v : 0;
}

// Parses the whole text before touching the commander, which is what keeps a bad text from
// changing anything. A bare number replaces the path's level and "+" adds to it: "F3 A+1" sets
// fire to 3 and raises air by 1.
int32_t setindeppaths(int32_t cnr, const char *text) {
  static const char letters[] = "FAWESDNB";  // fire air water earth astral death nature blood
  if (!text) return 0;
  int32_t level[8], plus[8];
  // Level -1 stands for a path without a bare number, since 0 is a level the text may ask for.
  for (int32_t i = 0; i < 8; i++) level[i] = -1, plus[i] = 0;
  const char *p = text;
  while (*p) {
    const char *l = strchr(letters, *p);
    if (!*p || !l) return 0;
    int32_t path = (int32_t)(l - letters);
    p++;
    int32_t inc = 0;
    if (*p == '+') inc = 1, p++;
    if (!isdigit((unsigned char)*p)) return 0;
    int32_t v = 0;
    while (isdigit((unsigned char)*p) && v < 1000) v = v * 10 + (*p++ - '0');
    if (v > 100) return 0;
    // Repeated additions to a path sum up, while the last bare number wins; "F2 F+1 F+1" gives 4.
    if (inc) plus[path] += v;
    else level[path] = v;
    // One space separates entries, so two in a row fail at the letter lookup.
    if (*p == ' ') p++;
    else if (*p) return 0;
  }
  for (int32_t i = 0; i < 8; i++) {
    int32_t v = level[i] >= 0 ? level[i] : com[cnr].paths[i];
    v += plus[i];
    // The sum is held to 100, which also keeps it within the byte it is stored in.
    com[cnr].paths[i] = (uint8_t)(v > 100 ? 100 : v);
  }
  return 1;
}

int32_t firstgroupstep(int32_t g) {
  // A negative group number ends the table before its full size.
  for (int32_t r = 0; r < INDEPSTEPROWS && indepsteps[r].grp >= 0; r++)
    if (indepsteps[r].grp == g) return r;
  return -1;
}

void rungroup(int32_t g, int32_t lnr, int32_t s) {
  quitif(lnr < 1 || lnr > MAXLNR, "rungroup: bad lnr");
  quitif(g < 1 || g > INDEPLASTGROUP, "rungroup: bad group");
  int32_t drawn = 0;
  // Stops at the first row of another group, so rows of one group must stand together; later ones
  // would not run.
  for (int32_t r = firstgroupstep(g); r >= 0 && r < INDEPSTEPROWS && indepsteps[r].grp == g; r++) {
    const indepsteprow &st = indepsteps[r];
    if (st.op == IS_DRAW) {
      // Holds for the following rows until the next draw row replaces it.
      drawn = random(st.n);
      continue;
    }
    // Rows with from 0, below 2 and from 2, below 5 split a draw of five into two exclusive
    // choices. A row with below 0 runs whatever was drawn.
    if (st.below > 0 && (drawn < st.from || drawn >= st.below)) continue;
    runstep(st, lnr, s);
  }
}

void popvpsea(int32_t lnr, int32_t s) { rungroup(GUARD_SEA, lnr, s); }
void popvpmage(int32_t lnr, int32_t s) { rungroup(GUARD_MAGE, lnr, s); }
void popvpevil(int32_t lnr, int32_t s) { rungroup(GUARD_EVIL, lnr, s); }
void popvpwild(int32_t lnr, int32_t s) { rungroup(GUARD_WILD, lnr, s); }
void popvpgreat(int32_t lnr, int32_t s) { rungroup(GUARD_GREAT, lnr, s); }
