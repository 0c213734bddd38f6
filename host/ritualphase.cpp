// The month's rituals: every commander with a ritual order casts it once, in
// an order the generator decides; a monthly ritual is paid for the next
// month; the remote battles the rituals started are fought afterwards.
#include "host/ritualphase.h"

#include <algorithm>
#include <vector>

#include "battle/tempunits.h"
#include "foundation/fatal.h"
#include "game/items_fx.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "gamedata/spells.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "host/shuffle.h"
#include "host/unitforms.h"
#include "magic/itemritual.h"
#include "magic/ritualchecks.h"
#include "magic/ritualorders.h"
#include "magic/rituals.h"
#include "magic/spells.h"

namespace {

enum {
  RP_SCRYING = SPELL_RITUAL + 48,
  RP_OWNBATTLE = SPELL_RITUAL + 49,  // a battle in the caster's own province
  RP_ITEMRITUALS = 4,                    // item rituals that keep a monthly order free of charge
};

struct spellbattlerec {
  int32_t lnr, player;
};

std::vector<spellbattlerec> spellbattles;

bool remotebattleeffect(int32_t effect) {
  switch (effect - SPELL_RITUAL) {
    case 19: case 37: case 38: case 77: case 79: case 80: case 92: case 95: case 114: return true;
    default: return false;
  }
}

int32_t ritpathlevel(int32_t cnr, int32_t path) { return path >= 0 ? getpath(cnr, path) : 0; }

// The caster reaches both path levels of the spell with the bonus added.
bool reacheslevels(int32_t cnr, const spellrow &s, int32_t bonus) {
  if (s.path[0] >= 0 && ritpathlevel(cnr, s.path[0]) + bonus < s.pathlevel[0]) return false;
  if (s.path[1] >= 0 && ritpathlevel(cnr, s.path[1]) + bonus < s.pathlevel[1]) return false;
  return true;
}

bool grantedbyitem(int32_t cnr, int32_t spell, int32_t upto) {
  for (int32_t k = 0; k < upto; k++) {
    const int32_t s = itemritual(cnr, k);
    if (s < 1) return false;
    if (s == spell) return true;
  }
  return false;
}

// Any number of item rituals: the walk ends at the first slot without one.
bool castbyitem(int32_t cnr, int32_t spell) {
  if (spell == 0) return false;
  for (int32_t k = 0;; k++) {
    const int32_t s = itemritual(cnr, k);
    if (s < 1) return false;
    if (s == spell) return true;
  }
}

void monthly(int32_t cnr, int32_t p, int32_t spell) {
  comrec &c = com[cnr];
  if (c.host_order != ORDER_MONTHLYRITUAL) {
    c.host_order = 0;
    return;
  }
  dbgprintf("monthly %d\n", spell);
  // A caster his own ritual killed casts nothing more and pays nothing.
  if (c.unr < 0 || c.unr >= MAXUNITS || unit[c.unr].hp <= 0) {
    c.host_order = 0;
    return;
  }
  bool ok = spell > 0;
  if (!ok) {
    c.host_order = 0;
    return;
  }
  const spellrow &s = spelldata[spell];
  if (s.effect == RP_SCRYING) {
    c._a3 = ritualtarget(p, cnr, spell);
    if (c._a3 <= 0) ok = false;
  }
  if (grantedbyitem(cnr, spell, RP_ITEMRITUALS)) return;
  if (s.path[0] >= 0 && ritpathlevel(cnr, s.path[0]) < s.pathlevel[0]) {
    c.host_order = 0;
    return;
  }
  // A negative sum from a damaged file would be a gain: it counts as none.
  const int32_t price = std::max(c._a2, 0);
  const int32_t g = s.path[0];
  const int32_t stock = g >= 0 && g < NGEMS ? kingdom[p].gems[g] : 0;
  const bool second = s.path[1] < 0 || ritpathlevel(cnr, s.path[1]) >= s.pathlevel[1];
  if (stock >= price && second && ok) {
    if (g >= 0 && g < NGEMS) kingdom[p].gems[g] = static_cast<int16_t>(stock - price);
    return;
  }
  c.host_order = 0;
}

void castone(int32_t unr) {
  const int32_t cnr = u2c(unr);
  if (cnr < 0 || unit[unr].hp < 1) return;
  comrec &c = com[cnr];
  if (c.host_order != ORDER_RITUAL && c.host_order != ORDER_MONTHLYRITUAL) return;
  const int32_t lnr = unit[unr].lnr, p = unit[unr].owner;
  int32_t spell = c._a1;
  const bool byitem = castbyitem(cnr, spell);
  if (!byitem && spellbookpos(p, spell) < 0) {
    dbgprintf("Trying to cast a non researched spell (%s)\n",
              spell >= 0 && spell < MAXSPELLS ? spelldata[spell].name : "?");
    spell = -1;
  }
  if (lnr < 1) {
    c.host_order = 0;
    return;
  }
  if (spell >= 0) {
    quitif(lnr >= MAXLANDS, "host_c: bad lnr");
    quitif(p > 199, "host_c: bad p");
    quitif(spell >= MAXSPELLS, "host_c: bad s");
    const spellrow &s = spelldata[spell];
    const int32_t gems = c._a2;
    int32_t mingems = 0, cc = 1;
    if (!byitem) cc = ccls(cnr, spell, &mingems);
    dbgprintf("  com%d(%s) is casting spell %d(%s) (a2=%d, a3=%d)\n", cnr, comnamestr(cnr), spell, s.name, c._a2,
              c._a3);
    if (gems > 0 && !reacheslevels(cnr, s, getitemfx(cnr, FX_MASTERRIT, 1))) {
      dbgprintf("  %s is too low level\n", comnamestr(cnr));
    } else if (!byitem && gems < mingems) {
      dbgprintf("  %s is casting too cheaply\n", comnamestr(cnr));
    } else if (!byitem && cc < 0 && cc != CCLS_GEMS) {
      dbgprintf("  %s can't cast that spell (cc -%d)\n", comnamestr(cnr), -cc);
    } else {
      castlabspell(cnr, spell, gems);
      if (remotebattleeffect(s.effect)) spellbattles.push_back({c._a3, p});
      if (s.effect == RP_OWNBATTLE) spellbattles.push_back({lnr, p});
      hgu(cnr, s.path[0], gems);
    }
  }
  monthly(cnr, p, spell);
}

void fightspellbattles() {
  host_drown();
  for (const spellbattlerec &b : spellbattles) {
    // The target comes from the orders file.
    if (b.lnr < 1 || b.lnr > landcount) {
      dbgprintf("  spell battle in province %d is not fought\n", b.lnr);
      continue;
    }
    for (int32_t fight = 0;; fight++) {
      if (fight == SPELLBATTLEREPEATS) {
        dbgprintf("*** Warning: spell battle %d still not resolved after %d battles\n", b.lnr, fight);
        break;
      }
      if (b.player >= 0) battlewitness = static_cast<int16_t>(b.player);
      const int32_t r = host_battle(b.lnr, 2, 1, b.lnr);
      dbgprintf("Resolve spell battle %d %d\n", b.lnr, r);
      if (r == 0) break;
    }
    battlewitness = -1;
    ratu(b.lnr, 1);
  }
}

}  // namespace

int32_t lastspellbattles;

void host_cast() {
  dbgprintf2("host: cast\n");
  spellbattles.clear();
  shuffleunits(-1, -1, 1, 0);
  for (int32_t u = nextshuffledunit(); u >= 0; u = nextshuffledunit()) castone(u);
  dowatershape();
  lastspellbattles = static_cast<int32_t>(spellbattles.size());
  if (spellbattles.empty()) return;
  fightspellbattles();
  spellbattles.clear();
  fleeunits();
}
