// The "Magic item effects" phase: what the items a commander carries and
// his own type do to him and his province once a month.
#include <algorithm>

#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_hp.h"
#include "game/rules_linkrepair.h"
#include "game/rules_predicates.h"
#include "game/unitfx.h"
#include "game/units.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "host/comstuff.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/population.h"
#include "host/voidunits.h"
#include "magic/hitunit.h"

namespace magicitems_file {
namespace {

enum {
  FX_GEMS = 30,  // 30..37: gems of the kind code - 30
  FX_FEVERGEMS = 290,
  FX_EXPERIENCE = 114,
  FX_HORRORMARK = 262,
  FX_ORVANEDRAIN = 184,
  FX_WEREWOLF = 123,
  FX_POLYMORPH = 257,
  FX_INSANE = 312,
  FX_DISEASECARRIER = 124,
  FX_MADNESS = 315,
  FX_AFFLICTOTHERS = 225,
  FX_STRIKEOTHERS = 263,
  FX_VOIDLOSS = 311,
  FX_ASSASSINATION = 119,
  FX_ASSASSIN135 = 136,
  FX_ASSASSINTYPE = 137,
  FX_VANISH = 264,
  FX_VANISHCORRUPT = 274,
  MON_WEREWOLF = 399,
  MAXCARRIED = 30,  // gems of one kind, and all together before more come
  VOIDPLACE = -11,
  ATTACKER = 1,     // the side named for the monsters' fights
};

constexpr uint64_t MF_ANIMAL = 0x4, MF_UNDEAD = 0x20, MF_INANIMATE = 0x40000000;
constexpr uint64_t AFF_ITEMCURSE = 0x2;

bool corruption = false;  // astral corruption is active this month
bool bearerslost = false;  // a bearer vanished or was lost this month

int32_t carriedgems(int32_t cnr) {
  int32_t n = 0;
  for (int32_t i = 0; i < NGEMS; i++) n += com[cnr].gems[i];
  return n;
}

void addgems(int32_t cnr, int32_t kind, int32_t v) {
  // Only the single kind is capped. Callers test the total beforehand, so 29 gems of mixed kinds
  // plus 3 can still end at 32.
  com[cnr].gems[kind] = static_cast<int8_t>(std::clamp(com[cnr].gems[kind] + v, -128, static_cast<int32_t>(MAXCARRIED)));
}

void fevergems(int32_t cnr, int32_t u, int32_t v) {
  dbgprintf2("cnr %d getfevergems %d\n", cnr, v);
  // Needs both room for gems and a bearer who is diseased at this moment.
  if (carriedgems(cnr) >= MAXCARRIED || !(unit[u].aff & AFF_DISEASED)) return;
  const int32_t m = getmaxhp(u), hp = unit[u].hp;
  // The weaker the bearer, the likelier the gems. Of 20 hit points, 17 or fewer make them certain;
  // at 18 the chances join to 55 percent, at 19 to about 32, and at 20 only the last 10 percent
  // remains.
  if (hp > m - 3) {
    const bool come = (hp == m - 2 && random(100) < 50) || (hp == m - 1 && random(100) < 25) || random(100) < 10;
    if (!come) return;
  }
  addgems(cnr, P_FIRE, v);
}

void changetype(int32_t u, int32_t mnr) {
  setunitmnr(u, mnr);
  // Hit points are cut down to the new type's figure, but never raised to it.
  if (unit[u].hp > mondata[mnr].hp) setunithp(u, mondata[mnr].hp);
}

void vanish(int32_t cnr, int32_t u, int32_t lnr) {
  // Tells host_magicitems to mend the unit links once all bearers are done. The message is written
  // before killunit, while owner and name can still be read.
  bearerslost = true;
  t2msg(newmsg(-1, unit[u].owner, MSG_PROVINCE, lnr), "Suddenly %s was nowhere to be found.", com[cnr].name);
  killunit(u);
}

void diseasecarrier(int32_t u, int32_t lnr, int32_t v) {
  landrec &l = land[lnr];
  // Only units in a land of another owner than the bearer's can fall ill; unrest and deaths strike
  // his own side's land as well.
  if (l.owner != unit[u].owner)
    for (int32_t x = firstlandunit(lnr); x >= 0; x = nextlandunit(lnr, x))
      if (random(100) < v) unit[x].aff |= AFF_DISEASED;
  l.unrest = static_cast<int16_t>(std::clamp(l.unrest + drn(v), 0, 500));
  // v / 2 is a whole percentage: with v 25 it is 12, so a population of 400 loses 48. The message
  // says 480, as one unit of population stands for ten people.
  const int32_t k = l.population * (v / 2) / 100;
  killpop(lnr, k, 50);
  t2msg(newmsg(-1, l.owner, MSG_PROVINCE, lnr), "A very deadly disease is spreading in %s. %d people have died.", l.name,
        10 * k);
}

void madness(int32_t u, int32_t lnr, int32_t v) {
  landrec &l = land[lnr];
  // Unlike the disease, madness spares the bearer's own land altogether.
  if (l.owner == unit[u].owner) return;
  for (int32_t x = firstlandunit(lnr); x >= 0; x = nextlandunit(lnr, x))
    if (random(100) < v) addfx309(x, ndrn(6, 2), 0);
  // One percent, rounded down, so a population below 100 loses nobody.
  const int32_t k = l.population / 100;
  killpop(lnr, k, 50);
  t2msg(newmsg(-1, l.owner, MSG_PROVINCE, lnr),
        "People in %s are rambling about strange dreams, the stars and R'lyeh. Madness has struck the province and %d "
        "people have died.",
        l.name, 10 * k);
}

void assassination(int32_t cnr, int32_t u, int32_t mnr) {
  dbgprintf2("  a magic assassination attempt on %s\n", com[cnr].name);
  (void)u;
  monsterassassination(cnr, mnr, 1, "", ATTACKER, 0);
}

// One attribute of an item or of the bearer's type.
void itemeffect(int32_t cnr, int32_t u, int32_t code, int32_t v) {
  // Read anew for every attribute, so one that follows a change of type sees the new type. mnr
  // must lie in 0..MAXMNR to index mondata: bearer tests it at the start, and the polymorph case
  // admits no other.
  const int32_t lnr = unit[u].lnr, p = unit[u].owner, mnr = unit[u].mnr;
  const uint64_t flags = mondata[mnr].flags;
  // Gem codes form one block with the kind as offset: code 33 gives gems of kind 3.
  if (code >= FX_GEMS && code < static_cast<int32_t>(FX_GEMS) + NGEMS) {
    dbgprintf2("cnr %d getvis %d %d\n", cnr, code - static_cast<int32_t>(FX_GEMS), v);
    if (carriedgems(cnr) < MAXCARRIED) addgems(cnr, code - static_cast<int32_t>(FX_GEMS), v);
    return;
  }
  switch (code) {
    case FX_FEVERGEMS: fevergems(cnr, u, v); break;
    case FX_EXPERIENCE:
      // Clamped to what the 16-bit field holds, so experience stops at 32767 instead of wrapping.
      if (!ismor50(u) && !(flags & MF_ANIMAL)) unit[u].xp = static_cast<int16_t>(std::clamp(unit[u].xp + v, -32768, 32767));
      break;
    case FX_HORRORMARK:
      if (random(100) < v && !ismor50(u)) addunitfx(u, FX_HMARKS, 1, 1);
      break;
    case FX_ORVANEDRAIN:
      // Each point of v adds 20 percent, so from 5 on the drain is certain.
      if (random(100) < 20 * v && lnr >= 1 && lnr <= MAXLNR) {
        if (land[lnr].orvane > 0) land[lnr].orvane--;
        // A province without orvane keeps no orvowner, also when it had none left before this
        // drain.
        if (land[lnr].orvane == 0) land[lnr].orvowner = -1;
      }
      break;
    case FX_WEREWOLF:
      if (random(100) < v && !(flags & (MF_INANIMATE | MF_UNDEAD)) && mondata[mnr].size < 4) {
        dbgprintf("  %s has become a werewolf\n", com[cnr].name);
        changetype(u, MON_WEREWOLF);
      }
      break;
    case FX_POLYMORPH:
      if (random(100) < 3 && !(flags & MF_INANIMATE)) {
        // A patched table may name any number: only a type of the table is taken.
        if (v < 1 || v > MAXMNR) {
          dbgprintf("polymorph of cnr %d into bad type %d: skipped\n", cnr, v);
          break;
        }
        dbgprintf("  %s has been polymorphed\n", com[cnr].name);
        changetype(u, v);
      }
      break;
    case FX_INSANE:
      // The test on v keeps the argument of random at 1 or more; the insanity added lies in 0..v.
      if (v >= 0) addunitfx(u, FX_INSANITY, random(v + 1), 1);
      break;
    case FX_DISEASECARRIER:
      if (lnr > 0 && lnr <= MAXLNR) diseasecarrier(u, lnr, v);
      break;
    case FX_MADNESS:
      if (lnr > 0 && lnr <= MAXLNR) madness(u, lnr, v);
      break;
    case FX_AFFLICTOTHERS:
      if (lnr >= 1 && lnr <= MAXLNR)
        for (int32_t i = 0; i < v; i++) {
          // The v draws may hit the same unit twice; the flag is then simply set again. A negative
          // result means that nobody was found.
          const int32_t x = randomunit(lnr, p, -1);
          if (x >= 0) unit[x].aff |= AFF_ITEMCURSE;
        }
      break;
    case FX_STRIKEOTHERS:
      if (lnr >= 1 && lnr <= MAXLNR)
        for (int32_t i = 0; i < v && unit[u].hp > 0; i++) {
          const int32_t x = randomunit(lnr, p, -1);
          if (x >= 0 && x != u) hitunit(u, x, 0x2000000, EF_AFFLICT, 0x21000, 0, 2, 4, 0);
        }
      break;
    case FX_VOIDLOSS:
      if (lnr > 0 && lnr <= MAXLNR && random(100) < v) {
        t2msg(newmsg(-1, p, MSG_PROVINCE, lnr), "Suddenly %s was lost in time and space.", com[cnr].name);
        // Moved only after the message has named the province. Clearing the order keeps him from
        // carrying it out from the void, and the new place makes stillhere end his remaining
        // attributes.
        setunitlnr(u, VOIDPLACE);
        com[cnr].host_order = 0;
        bearerslost = true;
      }
      break;
    case FX_ASSASSINATION:
      if (random(100) < v) assassination(cnr, u, -1);
      break;
    case FX_ASSASSIN135:
      if (random(100) < v) assassination(cnr, u, 135);
      break;
    case FX_ASSASSINTYPE:
      if (random(100) < 10) assassination(cnr, u, v);
      break;
    case FX_VANISH:
      if (lnr > 0 && lnr <= MAXLNR && random(100) < v) vanish(cnr, u, lnr);
      break;
    case FX_VANISHCORRUPT:
      // Under corruption a failed first roll is followed by a second at 50 percent: v 10 then
      // gives 55 percent in all.
      if (lnr >= 1 && lnr <= MAXLNR && (random(100) < v || (corruption && random(100) < 50))) vanish(cnr, u, lnr);
      break;
    default: break;
  }
}

// The bearer still stands where the month found him, alive.
bool stillhere(int32_t cnr, int32_t u, int32_t lnr) {
  // An attribute may kill the bearer, move him or part the commander from his unit; lnr is the
  // place saved before the first of them acted.
  return com[cnr].unr == u && unit[u].hp > 0 && unit[u].lnr == lnr;
}

void bearer(int32_t cnr) {
  const int32_t u = com[cnr].unr;
  const int32_t lnr = unit[u].lnr;
  if (unit[u].mnr < 0 || unit[u].mnr > MAXMNR) return;
  int16_t previous[3] = {0, 0, 0};  // the items of the three last non-empty slots
  for (int32_t s = 0; s < COMITEMS; s++) {
    const int32_t item = com[cnr].items[s];
    if (item == 0) continue;
    // An item met again among the last three filled slots does not act twice: of 7, 7, 9 the
    // second 7 is skipped. In 7, 1, 2, 3, 7 the last one acts, as the first has dropped out. The
    // zeros at the start match nothing, because empty slots were passed over.
    const bool copy = item == previous[0] || item == previous[1] || item == previous[2];
    previous[2] = previous[1];
    previous[1] = previous[0];
    previous[0] = static_cast<int16_t>(item);
    if (copy || item < 0 || item >= ITEMROWS) continue;
    for (int32_t i = 0; i < ITEMFX; i++) {
      // Asked before every attribute and not once per item, since any of them can be the bearer's
      // last.
      if (!stillhere(cnr, u, lnr)) return;
      // A zero code is only a gap in an item's list and the later entries still count, whereas a
      // type's list below ends at its first zero.
      if (itemdata[item].fxid[i] != 0) itemeffect(cnr, u, itemdata[item].fxid[i], itemdata[item].fxval[i]);
    }
  }
  const int32_t mnr = unit[u].mnr;
  if (mnr < 0 || mnr > MAXMNR) return;
  // The type he has after his items acted: a polymorph above changes it.
  for (int32_t i = 0; i < MONFX && mondata[mnr].fxid[i] != 0; i++) {
    if (!stillhere(cnr, u, lnr)) return;
    // Uses the type fixed before the loop: a change of type by one of these attributes does not
    // switch to the new type's list.
    itemeffect(cnr, u, mondata[mnr].fxid[i], mondata[mnr].fxval[i]);
  }
}

}  // namespace
}  // namespace magicitems_file

using namespace magicitems_file;

void host_magicitems() {
  dbgprintf2("host: magicitems\n");
  // Looked up once, so the whole phase goes by the same answer.
  corruption = findench(ENCH_ASTRALCORRUPTION, -1, -1) >= 0;
  // The flag outlives the call, so last month's value has to be cleared.
  bearerslost = false;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    // Commander slots without a living unit are passed over; the range test must come first, as it
    // guards the index into unit.
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
    bearer(c);
  }
  // The troops of a vanished or lost bearer no longer follow him.
  if (bearerslost) fixunitrefs();
}
