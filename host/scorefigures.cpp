/*
 * Computes the figures in each kingdom's scores array and writes the closing message when the game
 * ends. updatescorefigures first gathers totals for the whole world into per-kingdom arrays, then
 * walks the kingdoms and stores each figure through scorefigure. finalscores only prints what is
 * already stored, so the scores must be brought up to date before it runs.
 */
#include "host/scorefigures.h"

#include <algorithm>
#include <vector>

#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/settings.h"
#include "game/statsvisibility.h"
#include "gamedata/nations.h"
#include "host/phases.h"
#include "host/progress.h"

namespace {

// A plain cast would wrap and store 70000 as 4464. Clamped, it becomes 65535, and a negative sum
// becomes 0.
uint16_t scorefigure(int64_t v, int64_t limit = UINT16_MAX) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, limit)); }

// Read as a signed 16-bit value, a negative controller is out of play here, although
// updatescorefigures still scores that kingdom.
bool scoreinplay(int32_t k) { return static_cast<int16_t>(kingdom[k].controller) > 0; }

}  // namespace

void updatescorefigures() {
  // One pass over the units and one over the provinces serve every kingdom.
  std::vector<int64_t> army(MAXKINGDOMS, 0), forts(MAXKINGDOMS, 0);
  std::vector<int32_t> gold(MAXKINGDOMS);
  unitgold(gold.data());
  armysizes(army.data());
  for (int32_t p = 1; p <= landcount; p++) {
    const int32_t f = land[p].fortowner;
    if (land[p].fort >= 1 && f >= 0 && f < MAXKINGDOMS) forts[static_cast<size_t>(f)]++;
  }
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_NONE) continue;
    waitscreen("");
    const int64_t gems = allgeminc(k);
    int64_t orvprovs = 0;
    // A province with friendlyorv above 0 counts one, and one more where k is also its fort owner:
    // 12 such provinces, 5 of them with k as fort owner, give 17.
    for (int32_t p = 1; p <= landcount; p++)
      if (friendlyorv(k, p) > 0) orvprovs += 1 + (land[p].fortowner == k);
    uint16_t *s = kingdom[k].scores;
    s[SCORE_PROVINCES] = scorefigure(nbrlandsof(k));
    s[SCORE_FORTS] = scorefigure(forts[static_cast<size_t>(k)]);
    s[SCORE_ORVANE] = scorefigure(orvanesum(k));
    s[SCORE_ARMY] = scorefigure(army[static_cast<size_t>(k)], ARMYSCORELIMIT);
    s[SCORE_GEMINC] = scorefigure(gems);
    s[SCORE_RESEARCH] = scorefigure(resspent(k));
    s[SCORE_INCOME] = scorefigure(landkinc(k) + gold[static_cast<size_t>(k)]);  // getkinc
    s[SCORE_ORVPROVS] = scorefigure(orvprovs);
    s[SCORE_THRONES] = scorefigure(nbrthrones(k));
  }
}

void finalscores(int32_t turn) {
  if (hostmode != 2) return;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    setinfolevel(k, -1, turn, -1);
    const int32_t m = newmsg(-1, k, MSG_GENERAL, 0);
    if (m < 0) continue;
    t2msg(m, "The game has come to an end!\n\n");
    t2msg(m, "Final Scores\n\n");
    for (int32_t j = 0; j < MAXKINGDOMS; j++) {
      const int32_t g = kingdom[j].god;
      // The line needs the name of the kingdom's god, so a kingdom whose god has no valid
      // commander record or no unit is left out.
      if (!scoreinplay(j) || g < 0 || g >= MAXCOMS || com[g].unr < 0) continue;
      t2msg(m, "%s of %s %d points\n\n", com[g].name, nationdata[j].name, kingdom[j].scores[SCORE_ORVPROVS]);
    }
  }
}
