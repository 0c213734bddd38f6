#include "game/rules_linkrepair.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/records_com.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_squads.h"
#include "game/squads.h"
#include "game/squadunits.h"

namespace {

// A squad number of another kingdom's own numbers; the shared temporary
// numbers belong to none.
bool foreignsquad(int32_t snr, int32_t owner) {
  return snr >= 0 && owner >= 0 && snr / SQUADSPERKDM < TEMPSQUADKDM && snr / SQUADSPERKDM != owner;
}

// Every squad's leader, found once: the lowest living commander record
// listing it, as findsquadcom answers, without a pass over the commanders for
// every unit; sorted by squad. With a sorted list of squads, only those.
std::vector<std::pair<int32_t, int32_t>> squadleaders(const std::vector<int32_t> *wanted = nullptr) {
  std::vector<std::pair<int32_t, int32_t>> leaders;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t cu = com[c].unr;
    if (cu < 0) continue;
    // A commander who changed sides (charmed in battle) still names squads of
    // his old kingdom; his new one would fill them, and its orders would then
    // be refused. He leads none of them.
    for (int32_t &s : com[c].snr) {
      if (cu < MAXUNITS && foreignsquad(s, unit[cu].owner)) s = -1;
      if (s >= 0 && (!wanted || std::binary_search(wanted->begin(), wanted->end(), s))) leaders.emplace_back(s, c);
    }
  }
  std::stable_sort(leaders.begin(), leaders.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  return leaders;
}

void fixunitref(int32_t u, const std::vector<std::pair<int32_t, int32_t>> &leaders) {
  unitrec &r = unit[u];
  if (r.hp <= 0 || r.snr == -1) return;
  auto at = std::lower_bound(leaders.begin(), leaders.end(), r.snr,
                             [](const auto &a, int32_t snr) { return a.first < snr; });
  int32_t c = r.snr >= 0 && at != leaders.end() && at->first == r.snr ? at->second : -1;
  int32_t cu = c >= 0 ? com[c].unr : -1;
  bool broken = cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0 || unit[cu].owner != r.owner ||
                foreignsquad(r.snr, r.owner) || (unit[cu].lnr != r.lnr && unit[cu].lnr != 0);
  if (broken) setunitsnr(u, -1);
}

}  // namespace

void fixunitrefs() {
  const auto leaders = squadleaders();
  for (int32_t u = 0; u <= highestunit; u++) fixunitref(u, leaders);
}

void fixunitrefsof(std::vector<int32_t> units) {
  std::sort(units.begin(), units.end());
  units.erase(std::unique(units.begin(), units.end()), units.end());
  std::vector<int32_t> squads;
  for (int32_t u : units)
    if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].snr >= 0) squads.push_back(unit[u].snr);
  std::sort(squads.begin(), squads.end());
  squads.erase(std::unique(squads.begin(), squads.end()), squads.end());
  const auto leaders = squadleaders(&squads);
  for (int32_t u : units)
    if (u >= 0 && u < MAXUNITS) fixunitref(u, leaders);
}

void fixcomslots() {
  for (int32_t c = 0; c <= highestcom; c++) {
    if (com[c].unr < 0) continue;
    for (int32_t &s : com[c].snr)
      if (s != -1 && squadcount(s) == 0) s = -1;
  }
}
