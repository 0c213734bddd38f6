// The province picker, scripted frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/records_land.h"
#include "gfx/window.h"
#include "gui/guidata.h"
#include "tests/screens/mapscreens.h"
#include "tests/support/game/fixturegame.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/picker.h"

namespace picker_test {

using ProvincePicker = MapWindowTest;

bool has(const std::vector<std::string> &texts, const std::string &t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

bool hasprefix(const std::vector<std::string> &texts, const std::string &t) {
  for (const std::string &s : texts)
    if (s.rfind(t, 0) == 0) return true;
  return false;
}

// Province p without neighbours: no path reaches it.
void isolate(int32_t p) {
  for (int16_t &n : landgeo[p].nbr) n = 0;
  for (int32_t q = 1; q <= landcount; q++) {
    int16_t *nb = landgeo[q].nbr;
    int32_t k = 0;
    for (int32_t i = 0; i < 20; i++)
      if (nb[i] != p) nb[k++] = nb[i];
    while (k < 20) nb[k++] = 0;
  }
}

TEST_F(ProvincePicker, EscCancelsAndAClickSelectsWithItsRange) {
  fixturemap();
  typekey(27);
  EXPECT_EQ(selectland(FIXA, FIXCAPA, 0, 10, 0x300, "Select target province"), 0);
  typekey(27);
  EXPECT_EQ(pickprovince(FIXA, FIXCAPA, "Select target province"), -1);  // the order menu's form

  // No province yet: no Ok. A click on one names it, then Ok returns it.
  const int32_t target = 8;
  std::vector<std::string> first, chosen;
  everyframe([&](int32_t n) {
    if (n == 1) first = boxtexts(), clickat(L2Sx(target), L2Sy(target));
    if (n == 3) chosen = boxtexts(), typekey(13);
  });
  EXPECT_EQ(selectland(FIXA, FIXCAPA, 0, 10, 0x300, "Select target province for %s", "Haste"), target);
  EXPECT_TRUE(has(first, "Select target province for Haste"));
  EXPECT_FALSE(has(first, "Ok"));
  EXPECT_TRUE(has(first, "Cancel"));
  EXPECT_TRUE(has(chosen, std::string(land[target].name) + " (8)"));
  EXPECT_TRUE(has(chosen, "Ok"));
  EXPECT_TRUE(hasprefix(chosen, "range: "));

  // The start has range 0, an unreachable province 999; a maximum of 50 shows no range.
  isolate(FIXSEA);
  struct row {
    int32_t initial, maxrange;
    const char *line;  // null: no range line
  } rows[] = {{FIXCAPA, 10, "range: 0 (max 10)"}, {FIXSEA, 10, "range: 999 (max 10)"}, {FIXCAPA, 50, nullptr}};
  for (const row &r : rows) {
    std::vector<std::string> shown;
    everyframe([&](int32_t n) {
      if (n == 1) shown = boxtexts(), typekey(27);
    });
    EXPECT_EQ(selectland(FIXA, FIXCAPA, r.initial, r.maxrange, 0x300, "Select target province"), 0);
    if (r.line) EXPECT_TRUE(has(shown, r.line)) << r.line;
    else EXPECT_FALSE(hasprefix(shown, "range: "));
    EXPECT_TRUE(has(shown, "Ok"));
  }
}

// The picker and a map frame over the fixture game open at every window
// size and leave on Esc.
TEST_F(ProvincePicker, OpensAtEveryWindowSizeAndLeavesOnEsc) {
  for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1600, 1200}}) {
    resizewindow(w, h);
    fixturemap();
    typekey(27);
    EXPECT_EQ(selectland(FIXA, FIXCAPA, FIXCAPA, 10, 0x300, "Select target province"), 0) << w;
    typekey(27);
    EXPECT_LE(mapframe(FIXA), 3) << w;
  }
  resizewindow(1024, 768);
}

}  // namespace picker_test
