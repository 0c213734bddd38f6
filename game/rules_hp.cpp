/*
 * Works out a unit's maximum hit points, its undying points and its regeneration. The maximum
 * starts from the monster type and passes through a chain of flat and percentage steps in whole
 * numbers, so moving a step changes the result. Undying points join at the very end, and the
 * healing per round takes them off again before applying the regeneration percentage.
 */
#include "game/rules_hp.h"
#include <algorithm>
#include "game/monflags.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_calendar.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "game/rules_statterms.h"
#include "game/rules_ages.h"
#include "game/rules_dump.h"

namespace {

enum { H_VITALITY = 7, H_TOUGHNESS = 11 };
enum { AB_HOMESICK = 253, AB_HPFROMTYPE = 237, AB_HPPERTYPE = 238 };
enum { SF_GOLEMHP = 43 };  // site attribute: golems of the sway nation grow

// The four season abilities: each raises hit points in one season and
// lowers them in the opposite one.
struct seasonpower {
  int32_t ability, up, down;
};
constexpr seasonpower seasonpowers[4] = {
    {231, SEASON_SPRING, SEASON_FALL},
    {232, SEASON_SUMMER, SEASON_WINTER},
    {233, SEASON_FALL, SEASON_SPRING},
    {234, SEASON_WINTER, SEASON_SUMMER},
};

}  // namespace

int32_t getmaxhp(int32_t unr) {
  bug3(unr < 0 || unr > highestunit || unit[unr].mnr < 0 || unit[unr].mnr > MAXMNR, "getmaxhp: bad unr", unr);
  statunit s = statunitof(unr);
  const unitrec &u = *s.u;
  int32_t o = orvterm(s, true);
  int32_t hp = s.m->hp;
  int32_t d = getsizediff(unr);
  // A type with 10 hit points gets 10 * 13 / 10 + 1 = 14 when larger than normal and 7 when
  // smaller.
  if (d > 0) hp = hp * 13 / 10 + 1;
  if (d < 0) hp = hp * 7 / 10;
  hp += hero(s, H_VITALITY) * hp / 200;
  hp += hero(s, H_TOUGHNESS) * hp / 250;
  // Most units have none of these abilities: one walk instead of eight lookups.
  const bool any = anyfxslot(unr, {AB_MAXHP, AB_HEROIC, seasonpowers[0].ability, seasonpowers[1].ability,
                                   seasonpowers[2].ability, seasonpowers[3].ability, AB_HPFROMTYPE});
  // When the walk finds none of the listed abilities, this answers 0 without a lookup. An ability
  // read through fx must therefore also stand in the list above.
  auto fx = [&](int32_t attr) { return any ? getunitfx(unr, attr, 1) : 0; };
  hp += fx(AB_MAXHP);
  bool sacred = issacred(unr);
  if (sacred) hp += getbes(u.owner, BE_HP);
  // A term of 0 changes nothing, since 5 * 2 / 10 is 1; a term of 5 doubles the points.
  if (u.ben2 & BEN2_PRETENDER) hp = (o + 5) * hp * 2 / 10;
  if (u.ben & BEN_PROPHET) hp = (o + 5) * hp * 2 / 10;
  // With 8 points a fifth is only 1, so the loss is 2.
  if (u.aff & AFF_NEVERHEAL) hp -= std::max(hp / 5, 2);
  int32_t a = oldage(unr);
  if (a > 0) hp -= a * hp / 20;
  if (u.xp >= 200) hp += 2;
  int32_t g = sacred ? godpath(u.owner, 6) : 0;
  if (g >= 4) hp += g - 1;
  hp += 5 * fx(AB_HEROIC);
  int32_t now = season();
  for (const seasonpower &sp : seasonpowers) {
    int32_t f = fx(sp.ability);
    if (f == 0) continue;
    if (now == sp.up) hp = hp * (100 + f) / 100;
    if (now == sp.down) hp = hp * (100 - f) / 100;
  }
  int32_t f = fx(AB_HPFROMTYPE);
  if (f > 0) hp += getunitfx(unr, AB_HPPERTYPE, 1) * f;
  if (o >= 1 && anyglobal(EN_HEALTH, [&](const enchrec &e) { return allied(e.eowner, u.owner) != 0; })) hp = (o + 10) * hp / 10;
  uint64_t mf = s.m->flags;
  if ((mf & MF_INANIMATE) && !(mf & MF_UNDEAD) && s.m->mor == 50 && o >= 1)
    hp += gf2orv(s.p, SF_GOLEMHP, 1, 0) * hp * o / 100;
  // The floor of 1 comes before the undying points, so subtracting those again leaves at least 1.
  return std::max(hp, 1) + getundying(unr);
}

int32_t getundying(int32_t unr) {
  if (unr < 0) return 0;
  int32_t v = 0;
  if (issacred(unr)) {
    int32_t k = unit[unr].owner;
    v = getbes(k, BE_UNDYING);
    int32_t g = godpath(k, 5);
    if (g >= 4) v += g + 1;
  }
  return getunitfx(unr, AB_UNDYING, 1) + v;
}

int32_t getregen(int32_t unr) {
  if (unr < 0) return 0;
  const unitrec &u = unit[unr];
  // Away from home this cancels the other sources of regeneration too.
  if (getunitfx(unr, AB_HOMESICK, 1) > 0 && u.lnr != u.home) return 0;
  int32_t r = getunitfx(unr, AB_REGENERATION, 1);
  if (u.lnr >= 0 && u.lnr <= MAXLNR && (landgeo[u.lnr].terrain & TER_SEA)) r += getunitfx(unr, AB_UWREGEN, 1);
  if (islifeless(unr)) return r;
  return r + getunitfx(unr, AB_LIMITEDREGEN, 1);
}

int32_t regenhp(int32_t unr) {
  int32_t r = getregen(unr);
  if (r < 1) return 0;
  // Adding 99 rounds up: 10 percent of 25 gives (250 + 99) / 100 = 3.
  return ((getmaxhp(unr) - getundying(unr)) * r + 99) / 100;
}
