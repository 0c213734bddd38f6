/*
 * Chooses the soulless body by a chain of tests in which the first match decides, so their order
 * is part of the rule: flags, pretenders and size 1 refuse, then come single types and ranges, the
 * strange list, size and flags, and last the resource cost.
 */
#include "battle/soulless.h"
#include "foundation/fatal.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "gamedata/monsters.h"

namespace {

// One of these flags is enough to refuse.
constexpr uint64_t NEVERRISE = MF_UNDEAD | MF_IMMORTAL | MF_INANIMATE | MF_DEMON | MF_ETHEREAL | MF_ANIMAL;

struct span {
  int16_t lo, hi;
};

// Types whose bodies are too strange to rise.
const span strange[] = {
    {27, 27},   {87, 87},   {109, 109}, {121, 121}, {138, 138}, {150, 150}, {157, 157}, {227, 239},
    {247, 247}, {265, 266}, {269, 269}, {284, 284}, {294, 295}, {299, 299}, {303, 308}, {330, 333},
    {359, 362}, {366, 366}, {407, 407}, {430, 430}, {438, 438}, {445, 445}, {464, 467}, {469, 470},
    {487, 487}, {490, 490}, {514, 514}, {516, 517}, {521, 521}, {525, 525}, {540, 540}, {543, 543},
    {560, 563}, {592, 592}, {609, 611}, {614, 614}, {627, 627}, {640, 640}, {660, 660}, {697, 709},
    {751, 759}, {769, 770}, {780, 780}, {787, 787}, {901, 904}, {906, 912},
};

int32_t in(int32_t t, int32_t lo, int32_t hi) { return t >= lo && t <= hi; }

}  // namespace

int32_t soullessform(int32_t unr) {
  if (unr < 0) return -1;
  quitif(unr >= MAXUNITS, "soullessform: bad unr");
  int32_t t = unit[unr].mnr;
  if (t < 0 || t > MAXMNR) return -1;
  const monrow &m = mondata[t];
  if ((m.flags & NEVERRISE) || (unit[unr].ben2 & BEN2_PRETENDER) || m.size <= 1) return -1;
  int32_t r = m.rcost;
  if (t == 156) return 771;
  if (in(t, 160, 173) || t == 177) return r >= 15 ? 922 : 921;
  if (t == 107 || t == 108 || t == 110 || t == 111) return r >= 15 ? 920 : 919;
  if (in(t, 127, 132) || in(t, 202, 205) || t == 215 || t == 252) return 918;
  if (in(t, 274, 279) || t == 300) return r >= 25 ? 917 : 916;
  // Stands before the size test, so a listed type of size 4 gives -1 and not 315.
  for (const span &s : strange)
    if (in(t, s.lo, s.hi)) return -1;
  if (m.size >= 4) return 315;
  if (m.flags & MF_COLDBLOOD) return r >= 15 ? 922 : 921;
  if (m.size == 3 && (m.flags & MF_FLYING)) return 918;
  // Other bodies go by getrescost, not the table's rcost: 2 or less gives 197, 3 to 14 gives 914,
  // 15 and up gives 915.
  int32_t rc = getrescost(t);
  if (rc > 2) return rc >= 15 ? 915 : 914;
  return 197;
}
