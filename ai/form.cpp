#include "ai/form.h"

#include <algorithm>
#include <vector>

#include "ai/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/stacks.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_hp.h"
#include "game/rules_leadership.h"
#include "game/rules_links.h"
#include "game/rules_protection.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "host/progress.h"
#include "turn/transfer.h"
#include "game/rules_actionpoints.h"
#include "game/rules_abilities.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/rules_weapons.h"
#include "game/squads.h"
#include "gamedata/weapons.h"
#include "turn/deploy.h"

namespace {

enum { BO_ATTACK = 1, BO_FIRE = 2, BO_FLYATTACK = 3, BO_CAST = 5, BO_FLYER = 6, BO_STAYBEHIND = 10 };
enum { BT_NONE = 0, BT_ARCHERS = 5, BT_REAR = 9, LONGRANGE = 20, FASTAP = 17 };
enum { FX_POISONCLOUD = 106, FX_COLDAURA = 220, FX_HEATAURA = 316, FX_ASSASSIN = 213, FX_HOMESICK = 253 };
enum { SCRIPT_SPELL = 0, SCRIPT_NONE = -1, SCRIPT_SHAPE = -2 };
// Squad classes of splitsquads, and their stacks.
enum { SQCLASSES = 9, SQSTACKCAP = 1024 };
enum { NAMEDMERC = -2 };

bool longrange(int32_t unr) {
  int32_t w = getmissile(unr, 0);
  return w > 0 && w < WEAPONROWS && weapondata[w].range >= LONGRANGE;
}

bool hasaura(int32_t unr) {
  return getunitfx(unr, FX_POISONCLOUD, 1) > 0 || getunitfx(unr, FX_COLDAURA, 1) > 0 || getunitfx(unr, FX_HEATAURA, 1) > 0;
}

uint64_t typeflags(int32_t unr) { return mondata[unit[unr].mnr].flags; }

// The class a unit of a commander's army is sorted into; the first test that holds decides.
int32_t squadclass(int32_t unr) {
  if (ismor50(unr)) return getmaxap(unr, 0) >= FASTAP ? 8 : 3;
  if (hasaura(unr)) return 5;
  if (getunitfx(unr, FX_UNDISC, 1) >= 1) return 7;
  if (longrange(unr)) return 1;
  if (typeflags(unr) & MF_FLYING) return 2;
  if (getmaxap(unr, 0) >= FASTAP) return 4;
  if (isundead(unr) || isdemon(unr)) return 6;
  return 0;
}

bool livingunit(int32_t unr) { return unr >= 0 && unr < MAXUNITS && unit[unr].hp > 0; }

// The commander's body, when he has a living one owned by knr (-1 any owner).
int32_t formbody(int32_t cnr, int32_t knr) {
  if (cnr < 0 || cnr >= MAXCOMS) return -1;
  int32_t u = com[cnr].unr;
  if (!livingunit(u) || (knr >= 0 && unit[u].owner != knr)) return -1;
  return u;
}

// The last three types a fill was refused, newest first; a type refused
// three times in a row is not offered again.
struct refusedtypes {
  int32_t t[3] = {-1, -1, -1};
  void add(int32_t mnr) {
    t[2] = t[1];
    t[1] = t[0];
    t[0] = mnr;
  }
  bool skip(int32_t mnr) const { return t[0] == mnr && t[1] == mnr && t[2] == mnr; }
};

// Shared walk of cfc and fc: the free units of the commander's owner in his
// province that take(u) accepts go into his first squad.
template <class Take>
void fillcom(int32_t cnr, const char *fatal, Take take) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  int32_t cu = com[cnr].unr;
  quitif(cu > MAXUNITS - 1, fatal);
  if (cu < 0 || unit[cu].home == NAMEDMERC || (typeflags(cu) & MF_IMMOBILE)) return;
  const int32_t owner = unit[cu].owner, lnr = unit[cu].lnr;
  refusedtypes refused;
  int32_t moved = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    if (unit[u].owner != owner || refused.skip(unit[u].mnr)) continue;
    if (!take(u, refused)) continue;
    int32_t r = transferunit(u, cnr, com[cnr].snr[0], 1);
    if (r == -2) break;
    if (r == -1)
      refused.add(unit[u].mnr);
    else
      moved++;
  }
  if (moved > 0) splitsquads(cnr);
}

bool freeunit(int32_t u) { return unit[u].snr == -1 && !(typeflags(u) & MF_IMMOBILE) && u2c(u) < 0; }

void refreshform() { waitscreen(""); }

// Fill passes of ai_form: who may be filled, and in which order. The pass's
// pick is asked before the dearer tests, none of which changes anything.
bool mayfill(int32_t cnr) { return !isdedicated(cnr) && canleadarmy(cnr) && !overleader(cnr); }

template <class Pick, class Fill>
void fillpass(int32_t knr, const char *title, bool down, Pick pick, Fill fill) {
  dbgprintf2("%s", title);
  for (int32_t i = 0; i <= highestcom; i++) {
    int32_t c = down ? highestcom - i : i;
    if (formbody(c, knr) < 0 || !pick(c) || !mayfill(c)) continue;
    refreshform();
    fill(c);
    aisetbatorders(c);
  }
}

// What an army in the province must be able to do to cross its coast: 1
// leave the sea, 2 go into it (on a sea nation's coast), 0 nothing asked.
int32_t crossing(int32_t knr, int32_t lnr) {
  if (lnr < 1 || lnr > landcount) return 0;
  if (landgeo[lnr].terrain & TER_SEA) return 1;
  return iscoastal(lnr) && aiseanation(knr) ? 2 : 0;
}

bool cancross(int32_t unr, int32_t how) { return how == 1 ? canleavesea(unr) != 0 : canseeinsea(unr) != 0; }

// A commander who cannot cross the coast keeps the troops that could out of
// every attack over it: a leader beside him who can takes them, as a player
// would move them from one army to the other.
void handacross(int32_t knr) {
  std::vector<int32_t> give;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t cu = formbody(c, knr);
    if (cu < 0 || unit[cu].home == NAMEDMERC || (typeflags(cu) & MF_IMMOBILE)) continue;
    const int32_t l = unit[cu].lnr, how = crossing(knr, l);
    if (how == 0 || !cancross(cu, how) || !mayfill(c)) continue;
    int32_t moved = 0;
    bool full = false;
    for (int32_t c2 = firstlandcom(l); c2 >= 0 && !full; c2 = nextlandcom(l, c2)) {
      const int32_t u2 = formbody(c2, knr);
      if (u2 < 0 || c2 == c || unit[u2].lnr != l || cancross(u2, how) || isdedicated(c2)) continue;
      give.clear();
      for (int32_t s = 0; s < COMSQUADS; s++) {
        const int32_t snr = com[c2].snr[s];
        if (snr < 0 || std::find(com[c2].snr, com[c2].snr + s, snr) != com[c2].snr + s) continue;
        eachinsquad(snr, [&](int32_t u) {
          if (unit[u].owner == knr && cancross(u, how) && !(typeflags(u) & MF_IMMOBILE)) give.push_back(u);
        });
      }
      int32_t taken = 0;
      for (int32_t u : give) {
        const int32_t r = transferunit(u, c, com[c].snr[0], 0);
        if (r == -2) {
          full = true;
          break;
        }
        if (r == 1) taken++;
      }
      if (taken > 0) {
        splitsquads(c2);
        aisetbatorders(c2);
        moved += taken;
      }
    }
    if (moved > 0) {
      dbgprintf("%s takes %d troops that can cross the coast\n", com[c].name, moved);
      splitsquads(c);
      aisetbatorders(c);
    }
  }
}

}  // namespace

void splitsquads(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "splitsquads: bad cnr");
  comrec &c = com[cnr];
  quitif(c.unr < 0 || c.unr >= MAXUNITS, "splitsquads: bad cnr");
  bool given = false;
  for (int32_t s : c.snr) given = given || s != 0;
  if (!given) return;
  dbgprintf2("splitsquads for %s\n", c.name);
  initstacks(SQCLASSES, SQSTACKCAP);
  // The squads' own lists, not a scan of every unit; merged into unit order.
  std::vector<int32_t> army;
  for (int32_t s = 0; s < COMSQUADS; s++) {
    int32_t snr = c.snr[s];
    // No unit carries a negative squad but -1, and a walk of one would scan every unit.
    if (snr < 0 || std::find(c.snr, c.snr + s, snr) != c.snr + s) continue;
    eachinsquad(snr, [&](int32_t u) { army.push_back(u); });
  }
  std::sort(army.begin(), army.end());
  for (int32_t u : army)
    if (stackpush(squadclass(u), u) < 0) dbgprintf("*** pushlist failed\n");
  static const int32_t merges[][2] = {{6, 5}, {4, 2}, {4, 0}, {1, 0}, {2, 0}};
  for (const auto &m : merges) {
    if (nonemptystacks() <= COMSQUADS) break;
    if (stacksize(m[0]) < 1 || stacksize(m[1]) < 1) continue;
    stackappend(m[0], m[1]);
    stackclear(m[0]);
  }
  int32_t k = 0;
  const int32_t owner = unit[c.unr].owner;
  for (int32_t cls = 0; cls < SQCLASSES; cls++) {
    if (stacksize(cls) < 1) continue;
    int32_t snr = -1;
    if (k < COMSQUADS) {
      if (c.snr[k] == -1 || c.snr[k] == -2) {
        const int32_t was = c.snr[k];
        c.snr[k] = getfreesquad(owner);
        noteledsquad(was, c.snr[k]);
      }
      snr = c.snr[k];
    }
    k++;
    while (stacksize(cls) > 0) {
      int32_t u = stackpop(cls);
      quitif(u < 0, "ss: bad u");
      setunitsnr(u, snr);
    }
  }
}

void scpo(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  comrec &c = com[cnr];
  const int32_t u = c.unr;
  quitif(u > MAXUNITS - 1, "scpo: bad unr");
  if (u < 0) return;
  for (int16_t &s : c.script) s = SCRIPT_NONE;
  auto own = [&](int32_t order, int32_t target) {
    c.cord = static_cast<uint8_t>(order);
    c.ctarg = static_cast<uint8_t>(target);
  };
  const int32_t mnr = unit[u].mnr;
  const uint64_t flags = mondata[mnr].flags;
  const bool mage = ismage(cnr);
  if (mage && (flags & MF_IMMOBILE)) return own(BO_CAST, c.ctarg);
  if (mnr == 226 || mnr == 267 || mnr == 268) {
    c.script[0] = SCRIPT_SPELL;
    c.script[1] = SCRIPT_SHAPE;
    return own(BO_FLYATTACK, BT_REAR);
  }
  if (mnr == 215) {
    c.script[0] = c.script[1] = c.script[2] = SCRIPT_SPELL;
    return own(BO_FLYATTACK, BT_REAR);
  }
  if (mondata[mnr].hp >= 45) {
    if (flags & MF_FLYING) {
      c.script[0] = SCRIPT_SPELL;
      if (mage) c.script[1] = SCRIPT_SPELL;
      return own(BO_FLYATTACK, BT_REAR);
    }
    if (mage) {
      c.script[0] = c.script[1] = SCRIPT_SPELL;
      return own(BO_ATTACK, BT_NONE);
    }
  }
  if (mage) return own(BO_STAYBEHIND, BT_NONE);
  if (getmissile(u, 0) > 0) return own(BO_FIRE, BT_ARCHERS);
  if (getitemfx(cnr, FX_ASSASSIN, 0) <= 0 && getmaxap(u, 0) < 20 &&
      (getmaxhp(u) >= 20 || getprot(u, 0x200000, 0) >= 15)) {
    c.script[0] = SCRIPT_SPELL;
    return own(BO_ATTACK, BT_NONE);
  }
  own(BO_STAYBEHIND, BT_NONE);
}

void cfc(int32_t cnr) {
  fillcom(cnr, "cfc: bad unr", [cnr](int32_t u, refusedtypes &refused) {
    if (unit[u].snr != -1) return false;
    int32_t cu = com[cnr].unr;
    // Only units that can fight where he can and follow him out of the sea.
    bool sea = (canseeinsea(u) != 0) == (canseeinsea(cu) != 0) && (canleavesea(u) != 0) == (canleavesea(cu) != 0);
    if (!sea || !freeunit(u)) {
      refused.add(unit[u].mnr);
      return false;
    }
    return true;
  });
}

void fc(int32_t cnr) {
  fillcom(cnr, "fc: bad unr", [cnr](int32_t u, refusedtypes &) {
    // In the sea, a unit that cannot leave it would keep an amphibious army
    // from ever landing on the coast.
    // On a sea nation's coast, likewise, one that cannot go into the sea
    // would keep it on land.
    const int32_t cu = com[cnr].unr, l = unit[cu].lnr;
    const int32_t how = crossing(unit[cu].owner, l);
    if (how != 0 && cancross(cu, how) && !cancross(u, how)) return false;
    return freeunit(u) && getunitfx(u, FX_HOMESICK, 1) <= 0;
  });
}

void ai_form(int32_t knr) {
  dbgprintf2("  ai_form\n");
  for (int32_t l = 1; l <= landcount && l < MAXLANDS; l++) {
    if (land[l].owner != knr || land[l].fortowner != knr || random(100) >= 20) continue;
    refreshform();
    // Some home armies are broken up, to be formed anew from what stands there.
    for (int32_t u = firstlandunit(l); u >= 0; u = nextlandunit(l, u))
      if (unit[u].owner == knr && unit[u].home != NAMEDMERC && unit[u].snr != -1) setunitsnr(u, -1);
    for (int32_t c = firstlandcom(l); c >= 0; c = nextlandcom(l, c)) {
      int32_t u = formbody(c, knr);
      if (u < 0 || unit[u].lnr != l || unit[u].home == NAMEDMERC) continue;
      for (int32_t &s : com[c].snr) s = -1;
    }
  }
  for (int32_t c = 0; c <= highestcom; c++)
    if (formbody(c, knr) >= 0) scpo(c);
  // The fills draw a free squad for every refused transfer of a commander
  // without one; the squads' leaders are tallied once for all of them.
  opensquadtally(knr);
  fillpass(knr, "    fill up non spellcasters\n", false, [](int32_t c) { return !ismage(c); }, cfc);
  fillpass(knr, "    fill up priests\n", false, [](int32_t c) { return priestlvl(c) > 0; }, cfc);
  fillpass(knr, "    fill up magic users\n", false, [](int32_t c) { return ismage(c) && priestlvl(c) <= 0; }, cfc);
  fillpass(knr, "    fill up ww\n", true, [](int32_t c) { return !ismage(c); }, fc);
  fillpass(knr, "    fill up wwss\n", true, [](int32_t c) { return ismage(c) != 0; }, fc);
  closesquadtally();
  handacross(knr);
}

int32_t getcomsquad(int32_t cnr, int32_t slot) {
  if (cnr < 0 || cnr >= MAXCOMS || slot < 0 || slot >= COMSQUADS) return -1;
  comrec &c = com[cnr];
  if (c.snr[slot] == -1) {
    int32_t u = c.unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    c.snr[slot] = getfreesquad(unit[u].owner);
    noteledsquad(-1, c.snr[slot]);
  }
  return c.snr[slot];
}

void aisetbatorders(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  comrec &c = com[cnr];
  for (int32_t s = 0; s < COMSQUADS; s++) {
    if (c.snr[s] < 0) continue;
    int32_t f = firstinsquad(c.snr[s]);
    if (f < 0) continue;
    int32_t x = random(5) - 2, y = random(17) - 8, order = 0, target = 0;
    bool mayhold = true;
    c.sqstate[s] = 0;
    if (canfly(f)) {
      x = -8;
      order = BO_FLYER;
      target = BT_REAR;
      mayhold = false;
    }
    if (longrange(f)) x = -4;
    if (getmaxap(f, 0) >= FASTAP) {
      x = 3;
      y = random(100) >= 50 ? random(3) + 9 : -9 - random(3);
      order = BO_ATTACK;
      target = BT_REAR;
      mayhold = false;
    }
    if (hasaura(f)) {
      x = 8;
      y = random(20) - 10;
      order = BO_ATTACK;
      target = BT_REAR;
    }
    // A big squad sometimes holds back in a block.
    if (mayhold && random(100) < 30 && squadcount(c.snr[s]) > 10) {
      c.sqstate[s] = 1;
      y = random(13) - 6;
    }
    c.sxpos[s] = static_cast<int8_t>(x);
    c.sypos[s] = static_cast<int8_t>(y);
    c.sord[s] = static_cast<uint8_t>(order);
    c.starg[s] = static_cast<uint8_t>(target);
    enfpos(cnr, s);
  }
  int32_t at = -1;
  if (!ismage(cnr) || c.snr[1] == -1) {
    if (c.snr[0] >= 0) at = 0;
    else if (c.snr[3] >= 0) at = 3;
    else if (c.snr[1] >= 0) at = 1;
  } else {
    at = 1;
  }
  if (at >= 0) {
    c.cxpos = static_cast<int8_t>(c.sxpos[at] - 1);
    c.cypos = c.sypos[at];
  }
}
