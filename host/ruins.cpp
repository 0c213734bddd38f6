// Ruin adventures: traps, treasures and the monsters that guard the ruins.
#include "host/ruins.h"

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/msgs.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "gamedata/sites.h"
#include "host/horrors.h"
#include "magic/hitunit.h"
#include "magic/items.h"

namespace ruins_file {
namespace {

// MAXDRAWS bounds the redraws for traps and treasures, so a level too low for any row ends without
// a result instead of looping for ever.
enum { MAXDRAWS = 10000, ADVENTUREXP = 20, MAXTRAPROLL = 10, PATH_ASTRAL = 4, ADVENTURER = 1 };

struct trap {
  int32_t minlevel;
  const char *text;
  bool pronoun;  // the text names the victim twice: name, then he or she
};

// The row number is also the case in springtrap, so both must keep the same order. Rows marked
// true need exactly two %s in their text, the others one.
const trap traps[MAXTRAPROLL] = {
    {1, "A crossbow bolt shot out from a trap and hit %s. ", false},
    {2, "A huge ballista bolt shot out from a trap and hit %s. ", false},
    {3, "A dozen crossbow bolt shot out from a trap and most of them hit %s. ", false},
    {5, "A huge burst of flame hit %s when %s touched a loose stone. ", true},
    {5, "A deadly cold hit %s when %s entered a magic area. ", true},
    {1, "A sword swiped out from a trap and hit %s. ", false},
    {4, "%s got cursed. ", false},
    {10, "%s got blasted by a major magic discharge. ", false},
    {6, "%s got hit by a disintegration trap as %s examined some loot. ", true},
    {7, "%s entered a one way gate to Inferno. ", false},
};

void springtrap(int32_t r, int32_t u) {
  switch (r) {
    case 0: hitunit(-1, u, 12, EF_DAMAGE, 64, 0, 1, 3, 0); break;
    case 1: hitunit(-1, u, 25, EF_DAMAGE, 64, 0, 1, 3, 0); break;
    case 2:
      // Six separate hits, in keeping with a text that says most of a dozen bolts struck.
      for (int32_t i = 0; i < 6; i++) hitunit(-1, u, 12, EF_DAMAGE, 64, 0, 1, 3, 0);
      break;
    case 3: hitunit(-1, u, drn(50), EF_DAMAGE, 96, 0, 1, 0, 0); break;
    case 4: hitunit(-1, u, drn(50), EF_DAMAGE, 640, 0, 1, 2, 0); break;
    case 5: hitunit(-1, u, 10, EF_DAMAGE, 0, 0, 1, 3, 0); break;
    case 6: hitunit(-1, u, 2, EF_AFFLICT, 0, 0, 1, 4, 0); break;
    case 7: hitunit(-1, u, drn(200), EF_DAMAGE, 128, 0, 1, 4, 0); break;
    case 8: hitunit(-1, u, 999, EF_DAMAGE, 4224, 0, 1, 5, 2); break;
    default: hitunit(-1, u, -12, 108, 0, 0, 1, 4, 0); break;  // banished to the second hell
  }
}

// The treasure row r yields: -1 none at this level, else the item level
// 0..4, or 5 for gold of drn(level * 350), 6 for gold of drn(50).
int32_t treasure(int32_t r, int32_t level) {
  static const int32_t minlevel[] = {1, 1, 1, 3, 5, 7, 9};
  // Rows 7 to 11 are settled before minlevel is read, because the table ends at row 6.
  if (r >= 7 && r <= 10) return 6;
  if (r == 11 || level < minlevel[r]) return -1;
  // Row 0 is the large gold find, rows 1 and 2 give item level 0, and rows 3 to 6 give levels 1 to
  // 4. Row 5 thus yields level 3, but needs a ruin level of 7.
  return r == 0 ? 5 : r <= 2 ? 0 : r - 2;
}

// False for the dead and also for a commander who has left lnr, for instance through a trap that
// sends him elsewhere.
bool alivein(int32_t cnr, int32_t lnr) {
  const int32_t u = com[cnr].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].lnr == lnr;
}

bool alive(int32_t cnr) {
  const int32_t u = com[cnr].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0;
}

void guardian(int32_t cnr, int32_t site) {
  if (sitedata[site].path == PATH_ASTRAL) {
    const int32_t cls = random(100) < 5 ? -3 : -dn(2);
    monsterassassination(cnr, cls, 1, "", ADVENTURER, 0);
    return;
  }
  // Each roll is made only if the one before failed, so the four outcomes have chances of about
  // 25, 19, 14 and 42 percent.
  if (random(100) < 25) {
    const int32_t n = drn(6);
    monsterassassination(cnr, 675, n, "", ADVENTURER, 0);
  } else if (random(100) < 25) {
    monsterassassination(cnr, 566, 1, "", ADVENTURER, 0);
  } else if (random(100) < 25) {
    monsterassassination(cnr, 676, 1, "", ADVENTURER, 0);
  } else {
    const int32_t n = drn(25);
    monsterassassination(cnr, 195, n, "", ADVENTURER, 0);
  }
}

}  // namespace
}  // namespace ruins_file

using namespace ruins_file;

// Draws until a trap fits the level, which makes all fitting traps equally likely. At level 1
// these are rows 0 and 5, at level 3 rows 0, 1, 2 and 5. A commander without a valid unit is left
// alone.
void h_rndt(int32_t cnr, int32_t level, int32_t message) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "h_rndt");
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return;
  int32_t r = -1;
  for (int32_t i = 0; i < MAXDRAWS; i++) {
    const int32_t d = random(MAXTRAPROLL);
    if (level >= traps[d].minlevel) {
      r = d;
      break;
    }
  }
  if (r < 0) return;
  if (traps[r].pronoun)
    t2msg(message, traps[r].text, com[cnr].name, heshe(u));
  else
    t2msg(message, traps[r].text, com[cnr].name);
  springtrap(r, u);
}

// Gold is returned for the caller to credit, while an item goes straight to the commander and
// returns 0. The commander's unit must have an owner of 0 or more.
int32_t h_rndt2(int32_t cnr, int32_t level, int32_t message) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "h_rndt");
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return 0;
  quitif(unit[u].owner < 0, "h_rndt2");
  int32_t find = -1;
  for (int32_t i = 0; i < MAXDRAWS && find < 0; i++) find = treasure(random(12), level);
  if (find < 0) return 0;
  if (find >= 5) {
    const int32_t gold = find == 5 ? drn(level * 350) : drn(50);
    t2msg(message, "%s found treasures worth %d pounds of gold. ", com[cnr].name, gold);
    return gold;
  }
  const int32_t item = randmitemlvl(find);
  if (item <= 0 || item >= ITEMROWS) {
    t2msg(message, "%s found an empty treasure chest. ", com[cnr].name);
    return 0;
  }
  // A negative result means he could not take the item, so it is lost and the message says so.
  if (getitem(cnr, item) < 0) {
    t2msg(message, "%s found the magic item %s, but could not carry it and had to leave it behind. ",
          com[cnr].name, itemdata[item].name);
    return 0;
  }
  t2msg(message, "%s found a magic item. ", com[cnr].name);
  return 0;
}

void host_par(int32_t cnr, int32_t site, int32_t entries) {
  quitif(cnr < 0 || cnr >= MAXCOMS || site < 0 || site >= SITEROWS, "h_par");
  dbgprintf2("host: par. %d %d %d\n", cnr, site, entries);
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return;
  // Both are read before the adventure: lnr is the place he must still be in for the next event,
  // and owner is the one paid at the end.
  const int32_t owner = unit[u].owner, lnr = unit[u].lnr;
  const int32_t m = newmsg(-1, owner, MSG_COMMANDER, cnr);
  t2msg(m, "%s has entered %s. ", com[cnr].name, sitedata[site].name);
  // Gold is gathered here and credited after the last event, so a commander who dies brings none
  // home.
  int32_t gold = 0;
  // Every step tests him again, since the one before may have killed him or carried him off.
  if (alivein(cnr, lnr) && random(100) < 50) h_rndt(cnr, entries, m);
  if (alivein(cnr, lnr) && random(100) < 10 && drn(entries) < entries) gold += h_rndt2(cnr, entries, m);
  if (alivein(cnr, lnr) && random(100) < 50) h_rndt(cnr, entries, m);
  if (alivein(cnr, lnr) && random(100) < 50 && drn(entries) < entries) gold += h_rndt2(cnr, entries, m);
  if (alivein(cnr, lnr) && random(100) < 10) h_rndt(cnr, entries, m);
  if (alivein(cnr, lnr) && random(100) < 50) guardian(cnr, site);
  // Tests life alone, not the place: a commander moved elsewhere but living still gets his
  // experience and delivers the gold.
  if (!alive(cnr)) {
    t2msg(m, "%s died before %s managed to return with any treasure. ", com[cnr].name, heshe(u));
    return;
  }
  // The sum is capped before it is narrowed to 16 bits: 32760 + 20 is stored as 32767 instead of
  // turning negative.
  unit[u].xp = static_cast<int16_t>(unit[u].xp + ADVENTUREXP > 32767 ? 32767 : unit[u].xp + ADVENTUREXP);
  if (owner >= 0 && owner < MAXKINGDOMS) kingdom[owner].gold += gold;
}
