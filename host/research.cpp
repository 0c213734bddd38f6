/*
 * Turns each kingdom's research points of the month into school levels. The points join those
 * saved in the school, and levels are bought while they cover the cost, with a message for each.
 * The remainder is kept for next month. Spell books are rebuilt last, once all levels are final.
 */
#include "host/research.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/records_gameinfo.h"
#include "game/records_numbers.h"
#include "game/records_tables.h"
#include "gamedata/vocabulary.h"
#include "host/phases.h"
#include "host/progress.h"
#include "magic/spells.h"
#include "turn/research.h"

namespace {

constexpr int32_t levelcost[12] = {0, 25, 50, 100, 200, 400, 700, 1300, 2400, 4400, 8100, 14900};

}  // namespace

int32_t researchcost(int32_t level, int32_t speed) {
  // Speed shifts the row: level 2 at speed 1 reads row 4, 200 points. The clamp keeps extreme
  // settings inside the table.
  return levelcost[std::clamp(level + speed + 1, 0, 11)];
}

void host_research() {
  dbgprintf2("host: research\n");
  int32_t speed = gameinfo.researchspeed;
  static int64_t totals[MAXKINGDOMS];
  researchtotals(totals);
  for (int32_t p = 0; p < MAXKINGDOMS; p++) {
    fixresearch(p, -1);
    researchrec &r = research[p];
    calcresearchfrom(p, totals[p], -1);
    for (int32_t s = 0; s < RESEARCHSCHOOLS; s++) {
      int32_t rp = std::max(researchshare(s), 0);
      dbgprintf2("  p%d class%d - %d rp\n", p, s, rp);
      // A level from a bad file is brought back into the table.
      r.level[s] = static_cast<int16_t>(std::clamp<int32_t>(r.level[s], 0, MAXRESEARCHLEVEL));
      if (r.level[s] >= MAXRESEARCHLEVEL) rp = 0;
      int32_t points = std::clamp<int32_t>(r.points[s] + rp, 0, INT16_MAX);
      if (rp > 0) dbgprintf2("  player %d researching %d pnt in %d\n", p, rp, s);
      int32_t cost = researchcost(r.level[s], speed);
      // One month can buy several levels: 160 points at level 0 and speed 0 pay 25 and 50, leaving
      // level 2 with 85 points.
      while (r.level[s] < MAXRESEARCHLEVEL && points >= cost) {
        points -= cost;
        r.level[s]++;
        cost = researchcost(r.level[s], speed);
        t2msg(newmsg(-1, p, MSG_RESEARCH, 0), "Research in %s is completed", schoolnames[s]);
        dbgprintf2("  new spell level researched\n");
      }
      r.points[s] = static_cast<int16_t>(points);
    }
    waitscreen("Research");
  }
  for (int32_t p = 0; p < MAXKINGDOMS; p++) makespellbook(p);
}
