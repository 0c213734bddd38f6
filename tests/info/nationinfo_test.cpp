// The rules halves of the nation information screens: the scale effect
// texts (with the general constants a mod changes), the site pictures and
// classes, and the score graph's lines as a viewer may see them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/statsvisibility.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "info/nationinfo.h"
#include "info/stats.h"
#include "mods/modexec.h"
#include "mods/modparse.h"
#include "mods/modtext.h"
#include "tests/support/game/fixturegame.h"

namespace nationinfo_test_file {
namespace {

constexpr int32_t IDEALCOLD = 73, SCRATCHSITE = 1990;

std::string effect(int32_t nation, int32_t i, int32_t v) {
  char b[1000];
  scaleeffecttext(nation, i, v, b, sizeof b);
  return b;
}

void runmod(const std::string &text) {
  std::vector<char> t(text.begin(), text.end());
  t.push_back('\n');
  t.push_back(0);
  const int32_t n = static_cast<int32_t>(t.size()) - 1;
  const int32_t len = n - preparemodtext(t.data(), n);
  modpintext("general.om", t.data(), len);
  executemod("general.om");
  modunpin();
}

class NationInfo : public testing::Test {
 protected:
  void SetUp() override {
    makefixturegame();
    resetgeneral();
    keep = sitedata[SCRATCHSITE];
  }
  void TearDown() override {
    resetgeneral();
    sitedata[SCRATCHSITE] = keep;
  }
  siterow keep{};
};

TEST_F(NationInfo, ScaleEffectsFollowTheGeneralConstants) {
  // C prefers heat 1, which is cold -1 on the stored scale.
  nationdata[FIXC].featid[0] = IDEALCOLD, nationdata[FIXC].featval[0] = -1, nationdata[FIXC].featid[1] = 0;
  const struct {
    int32_t i, v;
    const char *plain, *modded;  // modded: coldsupply 7
  } rows[] = {
      {2, -1, "", ""},
      {2, 1, "Income -10%, supplies -20%", "Income -10%, supplies -14%"},
      {3, -2, "Income +6%, supplies +30%, growth +0.40%", "Income +6%, supplies +30%, growth +0.40%"},
      {3, 1, "Income -3%, supplies -15%, growth -0.20%", "Income -3%, supplies -15%, growth -0.20%"},
      {0, 2, "Income -10%, random events +4%, unrest reduction -2", "Income -10%, random events +4%, unrest reduction -2"},
      {0, -1, "Income +5%, random events -2%, unrest reduction +1", "Income +5%, random events -2%, unrest reduction +1"},
      {1, 0, "", ""},
      {4, -2, "Random events +10%, event is good +30%", "Random events +10%, event is good +30%"},
      {4, 1, "Random events +5%, event is good -15%", "Random events +5%, event is good -15%"},
      {6, 1, "Unknown effect", "Unknown effect"},
      {6, 0, "", ""},
  };
  for (const auto &r : rows) EXPECT_EQ(effect(FIXC, r.i, r.v), r.plain) << r.i << " " << r.v;
  runmod("#modname \"cold\"\n#coldsupply 7\n");
  ASSERT_EQ(coldsupply, 7);
  for (const auto &r : rows) EXPECT_EQ(effect(FIXC, r.i, r.v), r.modded) << "mod: " << r.i << " " << r.v;
  // Without supplies in the death scale the supply part goes.
  nationdata[FIXC].featid[1] = 170, nationdata[FIXC].featval[1] = 1, nationdata[FIXC].featid[2] = 0;
  EXPECT_EQ(effect(FIXC, 3, -2), "Income +6%, growth +0.40%");
  EXPECT_EQ(effect(FIXC, 3, 2), "Income -6%, growth -0.40%");
}

TEST_F(NationInfo, SitePicturesAndClasses) {
  siterow &s = sitedata[SCRATCHSITE];
  auto make = [&s](int32_t path, int32_t level, std::vector<uint16_t> feats) {
    memset(s.featid, 0, sizeof s.featid);
    s.path = static_cast<int16_t>(path), s.level = static_cast<int16_t>(level);
    for (size_t i = 0; i < feats.size(); i++) s.featid[i] = feats[i];
  };
  const struct {
    int32_t path, level;
    std::vector<uint16_t> feats;
    int32_t pic, cls;
  } rows[] = {
      {0, 0, {}, 157, 0},                  // fire level 0
      {4, 5, {13}, 171, 0},                // astral level 5: the level stops at 2
      {1, -1, {11, 250}, 159, 3},          // a recruitable unit and a magic range
      {2, 1, {18, 11}, 164, 2},            // summoning beats recruiting
      {3, 2, {60, 250}, 168, 4},           // cheaper magic is the highest class
      {5, 0, {14, 0, 18}, 172, 0},         // a 0 code ends the list
  };
  for (const auto &r : rows) {
    make(r.path, r.level, r.feats);
    EXPECT_EQ(sitepic(SCRATCHSITE), r.pic) << r.path << " " << r.level;
    EXPECT_EQ(siteclass(SCRATCHSITE), r.cls) << r.path << " " << r.level;
  }
  EXPECT_EQ(sitepic(-1), 155);
  EXPECT_EQ(siteclass(-1), 0);
}

int32_t allshown[MAXKINGDOMS];

std::vector<graphseg> lines(int32_t viewer, int32_t graph) {
  std::vector<graphseg> out(4000);
  out.resize(static_cast<size_t>(graphlines(viewer, graph, allshown, 800, out.data(), 4000)));
  return out;
}

float lastx(const std::vector<graphseg> &segs, int32_t k) {
  float x = -1;
  for (const graphseg &g : segs)
    if (g.k == k) x = std::fmax(x, std::fmax(g.x0, g.x1));
  return x;
}

TEST_F(NationInfo, GraphLinesStopWhereTheViewerStopsSeeing) {
  for (int32_t &s : allshown) s = 1;
  endstats.last = 10;
  for (int32_t t = 0; t <= 10; t++) {
    endstats.series[ST_INCOME][t][FIXA] = static_cast<uint16_t>(5 * t);
    endstats.series[ST_INCOME][t][FIXB] = static_cast<uint16_t>(20 * t);
    endstats.series[ST_INCOME][t][FIXC] = 900;  // unseen: no line and not in the maximum
  }
  setinfolevel(FIXA, -1, -1, -1);
  setinfolevel(FIXA, FIXA, 10, -1);
  setinfolevel(FIXA, FIXB, 4, -1);
  EXPECT_EQ(graphmax(FIXA, ST_INCOME), 80);  // B's turn 4
  const auto segs = lines(FIXA, ST_INCOME);
  EXPECT_EQ(lastx(segs, FIXB), 4 * 80.0f) << "B ends at turn 4";
  EXPECT_EQ(lastx(segs, FIXA), 800.5f) << "the own line is shifted by half a unit";
  EXPECT_EQ(lastx(segs, FIXC), -1.0f);
  for (const graphseg &g : segs) {
    EXPECT_TRUE(std::isfinite(g.y0) && std::isfinite(g.y1));
    EXPECT_EQ(g.width, g.k == FIXA ? 2.5f : 2.0f);
  }
  // The host's viewer sees everything, C's 900 included.
  EXPECT_EQ(graphmax(-1, ST_INCOME), 900);
  EXPECT_EQ(lastx(lines(-1, ST_INCOME), FIXC), 800.0f);
}

TEST_F(NationInfo, GraphStepsCountsAndDegenerateHistories) {
  for (int32_t &s : allshown) s = 1;
  const struct {
    int32_t last, step;
  } steps[] = {{0, 1}, {98, 1}, {199, 2}, {249, 2}};
  for (const auto &r : steps) {
    endstats.last = static_cast<int16_t>(r.last);
    EXPECT_EQ(graphstep(), r.step) << r.last;
  }
  // 250 turns: each segment spans two turns.
  endstats.last = 249;
  auto segs = lines(-1, ST_PROVINCES);
  ASSERT_FALSE(segs.empty());
  EXPECT_FLOAT_EQ(segs[0].x1 - segs[0].x0, 2 * 800.0f / 249);
  // One recorded turn and a maximum of 0: points at x 0 on the base line.
  endstats.last = 0;
  memset(endstats.series, 0, sizeof endstats.series);
  segs = lines(-1, ST_FORTS);
  ASSERT_EQ(segs.size(), 3u) << "one point per nation";
  for (const graphseg &g : segs) {
    EXPECT_EQ(g.x0, 0.0f);
    EXPECT_EQ(g.x1, 0.0f);
    EXPECT_EQ(g.y0, 0.0f);
    EXPECT_EQ(g.y1, 0.0f);
  }
  // Victory points: 8 graphs only in the games won by them.
  const struct {
    int32_t victory, count, fromseven, v;
  } games[] = {{VIC_CONQUER, 7, 6, 6}, {VIC_POINTS, 8, 7, 7}, {VIC_CUMPOINTS, 8, 7, 7}, {VIC_THRONES, 7, 6, 6}};
  for (const auto &g : games) {
    gameinfo.victory = static_cast<uint16_t>(g.victory);
    EXPECT_EQ(graphcount(), g.count) << g.victory;
    EXPECT_EQ(graphaction(7, 0), g.fromseven) << g.victory;
    EXPECT_EQ(graphaction(2, 17), g.v == 7 ? 7 : 2) << "'v' " << g.victory;
    EXPECT_EQ(graphaction(g.count - 1, 1), 0) << "Tab wraps";
  }
  // The goal raises the maximum of the series the game is won on.
  gameinfo.victory = VIC_PROVINCES, gameinfo.victoryvalue = 15;
  EXPECT_EQ(graphmax(-1, ST_PROVINCES), 15);
  EXPECT_EQ(graphmax(-1, ST_FORTS), 0);
  EXPECT_EQ(graphgoal(ST_FORTS), -1);
}

}  // namespace
}  // namespace nationinfo_test_file
