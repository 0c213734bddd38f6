/*
 * Answers team questions by scanning the teamleader words of the kingdom table, measures
 * battlefield distance and checks the unit table. A leader below FIRSTNATION means no team, so the
 * counts fall back to the kingdom alone. A kingdom number outside the table gives 0 before
 * anything is read.
 */
#include "frontend/teams.h"

#include <cstdlib>
#include <initializer_list>

#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_links.h"

static int32_t okkdm(int32_t k) { return k >= 0 && k < MAXKINGDOMS; }

int32_t isteamleader(int32_t k) {
  if (!okkdm(k) || kingdom[k].teamleader != k) return 0;
  for (int32_t o = FIRSTNATION; o < MAXKINGDOMS; o++)
    if (o != k && kingdom[o].teamleader == k) return 1;
  return 0;
}

// Read as signed, a controller word of 0x8000 or more is negative and does not count.
static int32_t counts(int32_t k) { return (int16_t)kingdom[k].controller >= 1; }

int32_t teamhumans(int32_t k) {
  if (!okkdm(k)) return 0;
  int32_t leader = kingdom[k].teamleader;
  if (leader < FIRSTNATION) return counts(k);
  int32_t n = 0;
  for (int32_t o = FIRSTNATION; o < MAXKINGDOMS; o++)
    if (kingdom[o].teamleader == leader && counts(o)) n++;
  // k itself counts even when its word is outside 5..199.
  if (k < FIRSTNATION && counts(k)) n++;
  return n;
}

int32_t teamsize(int32_t k) {
  if (!okkdm(k)) return 0;
  int32_t leader = kingdom[k].teamleader;
  if (leader < FIRSTNATION) return 1;
  int32_t n = 0;
  for (int32_t o = FIRSTNATION; o < MAXKINGDOMS; o++)
    if (kingdom[o].teamleader == leader) n++;
  if (k < FIRSTNATION) n++;
  return n;
}

// Starts from dx + dy and takes off one step for each threshold that both axes exceed: dx 7 and dy
// 4 pass 0 and 3, giving 11 - 2 = 9.
int32_t griddist(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  int32_t dx = abs(x1 - x2), dy = abs(y1 - y2);
  int32_t d = dx + dy;
  for (int32_t step : {0, 3, 6, 9})
    if (dx > step && dy > step) d--;
  return d;
}

void checkunits(int32_t level) {
  quitif(highestunit >= MAXUNITS, "unit overflow");
  if (level < 1) return;
  for (int32_t u = 0; u <= highestunit; u++) {
    int32_t c = u2c(u);
    if (c >= 0) quitif(com[c].unr != u, "damn inconsistency!");
    quitif(unit[u].mnr < 0 || unit[u].mnr > MAXMNR, "bad unit type");
  }
}
