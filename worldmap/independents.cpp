/*
 * Populates a province with independents. Era and terrain class choose a table row, rolls choose a
 * template or an entry of the row's text lists, and the province's flag level may add guardians.
 * Formation comes last because it walks the commanders then standing in the province. Random draws
 * are made along the way, so reordering or adding one shifts the results that follow.
 */
#include "worldmap/independents.h"

#include <cctype>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "gamedata/popchooser.h"
#include "turn/deploy.h"
#include "worldmap/indepgroups.h"

namespace {

enum {
  SITE_EVIL = 291,   // site attributes that choose the guardians
  SITE_WILD = 292,
  AB_PHALANX = 358,  // squad formations of the independents
  AB_BARBARIAN = 359,
  AB_LEADSFRONT = 360,  // the commander stands before his first squad
  KIND_INDEP = 1,       // independents templates
};

// Reads one entry at p: "Gn/p", "Gn/p*" or "-"; the text after it.
const char *readentry(const char *p, int32_t *group, int32_t *poptype, int32_t *quarter, int32_t *dash) {
  *group = *poptype = *quarter = *dash = 0;
  if (*p == '-') {
    *dash = 1;
    return p + 1;
  }
  // Each number needs at least one digit: "G12/3*" gives group 12, type 3 and the quarter mark.
  // The loops stop at 10000 or more, which bounds the value; a further digit then fails as a wrong
  // separator.
  if (*p++ != 'G' || !isdigit((unsigned char)*p)) return nullptr;
  while (isdigit((unsigned char)*p) && *group < 10000) *group = *group * 10 + (*p++ - '0');
  if (*p++ != '/' || !isdigit((unsigned char)*p)) return nullptr;
  while (isdigit((unsigned char)*p) && *poptype < 10000) *poptype = *poptype * 10 + (*p++ - '0');
  if (*p == '*') *quarter = 1, p++;
  return p;
}

// A "-" entry changes nothing. With s below 1 no group is placed, but type and population are
// still set; a quarter mark turns 4003 into 1000.
void applyentry(const char *list, int32_t k, int32_t lnr, int32_t s) {
  int32_t g, pt, quarter;
  int32_t r = chooserentry(list, k, &g, &pt, &quarter);
  quitif(r < 0, "popterrain: bad entry");
  if (r == 0) return;
  if (s >= 1) rungroup(g, lnr, s);
  land[lnr].poptype = (uint8_t)pt;
  if (quarter) land[lnr].population = (int16_t)(land[lnr].population / 4);
}

// Level 1 places guardians on half the rolls. At sea the level matters no further; on land level 3
// and up takes the great ones at once, level 2 on 15 rolls in 100, and the rest go by site
// attributes, evil before wild.
void vpguardians(int32_t lnr, int32_t s) {
  int32_t level = land[lnr].lflags & LF_VPMASK;
  if (level == 0) return;
  if (level == 1 && random(100) >= 50) return;
  if (landgeo[lnr].terrain & TER_SEA)
    popvpsea(lnr, s);
  else if (level >= 3)
    popvpgreat(lnr, s);
  else if (level == 2 && random(100) < 15)
    popvpgreat(lnr, s);
  else if (gf2orv(lnr, SITE_EVIL, 0, 1) > 0)
    popvpevil(lnr, s);
  else if (gf2orv(lnr, SITE_WILD, 0, 1) > 0)
    popvpwild(lnr, s);
  else
    popvpmage(lnr, s);
}

}  // namespace

// An empty list counts 0, a null or malformed one -1.
int32_t chooserentries(const char *list) {
  if (!list) return -1;
  int32_t n = 0;
  const char *p = list;
  while (*p) {
    int32_t g, pt, q, dash;
    p = readentry(p, &g, &pt, &q, &dash);
    if (!p) return -1;
    n++;
    // A space must be followed by another entry, so a trailing space makes the list malformed.
    if (*p == ' ' && p[1]) p++;
    else if (*p) return -1;
  }
  return n;
}

int32_t chooserentry(const char *list, int32_t k, int32_t *group, int32_t *poptype, int32_t *quarter) {
  if (!list || k < 0) return -1;
  const char *p = list;
  for (int32_t i = 0; *p; i++) {
    int32_t dash;
    p = readentry(p, group, poptype, quarter, &dash);
    if (!p) return -1;
    // Reading stops at entry k, so errors behind it go unnoticed here; a k past the end falls out
    // of the loop to -1.
    if (i == k) return dash ? 0 : 1;
    if (*p == ' ' && p[1]) p++;
    else if (*p) return -1;
  }
  return -1;
}

// A row with a negative era ends the table early.
int32_t chooserrow(int32_t era, int32_t terrain) {
  for (int32_t r = 0; r < POPCHOOSERROWS && popchooser[r].era >= 0; r++)
    if (popchooser[r].era == era && popchooser[r].terrain == terrain) return r;
  return -1;
}

// The order of tests decides when several terrain bits are set: farm beats forest, for example. A
// coastal province draws a number, 5 chances in 100 in era 1 down to 3 in era 3, so two calls may
// answer differently.
int32_t popclass(int32_t lnr, int32_t era) {
  uint32_t t = landgeo[lnr].terrain;
  if ((t & TER_SEA) && (t & TER_DEEPSEA)) return PT_DEEPSEA;
  if (t & TER_SEA) return PT_SEA;
  if (t & TER_CAVE) return PT_CAVE;
  if (iscoastal(lnr) && random(100) < 6 - era) return PT_COAST;
  if (t & TER_FARM) return PT_FARM;
  if (t & TER_FOREST) return PT_FOREST;
  if (t & TER_MOUNTAIN) return PT_MOUNTAIN;
  if (t & TER_SWAMP) return PT_SWAMP;
  if (t & TER_WASTE) return PT_WASTE;
  return PT_PLAIN;
}

void popterrain(int32_t row, int32_t lnr, int32_t s) {
  quitif(row < 0 || row >= POPCHOOSERROWS || popchooser[row].era < 0, "popterrain: bad row");
  const popchooserrow &pr = popchooser[row];
  int32_t r1 = random(100);
  // With rarefrom 90, rolls 0 to 89 stay common. A template found then replaces the list entry
  // entirely, leaving poptype untouched here; without one, or with s below 1, the common list is
  // used.
  if (r1 < pr.rarefrom) {
    int32_t tmpl = pickindtemplate(random(1000), KIND_INDEP);
    if (tmpl >= 0 && s >= 1) {
      popland(lnr, s, tmpl);
      return;
    }
    applyentry(pr.common, random(chooserentries(pr.common)), lnr, s);
    return;
  }
  // A fresh roll, independent of the first: with specialfrom 95, rolls from 95 up take the special
  // list.
  const char *list = random(100) >= pr.specialfrom ? pr.special : pr.rare;
  applyentry(list, random(chooserentries(list)), lnr, s);
}

void popl(int32_t lnr, int32_t s) {
  quitif(lnr < 0 || lnr > MAXLNR, "pl: bad lnr");
  // Era 4 shares the rows of era 2.
  int32_t era = gameinfo.era == 4 ? 2 : gameinfo.era;
  quitif(era < 1 || era > 3, "popl: Bad Era");
  int32_t row = chooserrow(era, popclass(lnr, era));
  quitif(row < 0, "popl: bad terrain row");
  popterrain(row, lnr, s);
  vpguardians(lnr, s);
  indepformation(0, lnr);
}

void indepformation(int32_t owner, int32_t lnr) {
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    comrec &cr = com[c];
    int32_t u = cr.unr;
    if (u < 0 || unit[u].owner != owner || unit[u].lnr != lnr || unit[u].hp <= 0) continue;
    for (int32_t k = 0; k < COMSQUADS; k++) {
      int32_t sq = cr.snr[k];
      if (sq != -1) {
        // Squads with missiles start at -3, behind the others at 2.
        cr.sxpos[k] = (int8_t)(squadmissile(sq) > 0 ? -3 : 2);
        cr.sypos[k] = (int8_t)(random(13) - 6);
        cr.sqstate[k] = 0;
        if (squadattr(sq, AB_PHALANX, 0) > 0) cr.sqstate[k] = 1;
        // Tested last, so a squad with both attributes ends in state 3.
        if (squadattr(sq, AB_BARBARIAN, 0) > 0) cr.sqstate[k] = 3;
        enfpos(c, k);
      }
      if (k == 0) {
        // Taken from the first squad's place, so it must follow that squad's set-up: from 2 he
        // stands at 4 when leading, else at -1.
        cr.cxpos = (int8_t)(getunitfx(u, AB_LEADSFRONT, 1) >= 1 ? cr.sxpos[0] + 2 : cr.sxpos[0] - 3);
        cr.cypos = cr.sypos[0];
      }
    }
  }
}
