// The unit pictures: every monster type has one from the installed art
// package, a nation's line-up is told apart at a glance, and every
// pretender form looks like no other.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/unitart.h"

namespace {

int32_t artrows() {
  int32_t n = 0;
  while (n < MONROWS && mondata[n].spr != -1) n++;
  return n;
}

// Row 0 stands for no one; the spare rows are no one's either.
bool named(int32_t m) { return m > 0 && std::strcmp(mondata[m].name, "Unused Type") != 0; }

bool packagefile(const char *rel) {
  if (!rel) return false;
  char path[1024];
  snprintf(path, sizeof path, "%s/data/core/images/units/%s", ORV4_ARTDIR, rel);
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The nations' line-ups: units, commanders and the foreign ones, no markers.
std::map<int32_t, std::set<int32_t>> lineups() {
  std::map<int32_t, std::set<int32_t>> out;
  for (int32_t n = 5; n < NATIONROWS && nationdata[n].state != -999; n++) {
    if (nationdata[n].state == -998) continue;
    for (int32_t i = 0; i < 42 && nationdata[n].recruit[i] != -1; i++)
      if (nationdata[n].recruit[i] > 0) out[n].insert(nationdata[n].recruit[i]);
  }
  return out;
}

TEST(UnitArt, EveryTypeHasPicturesOfThePackage) {
  const int32_t rows = artrows();
  ASSERT_GT(rows, 1000);
  int32_t types = 0;
  for (int32_t m = 0; m < rows; m++) {
    if (!named(m)) continue;
    types++;
    const unitartrow &r = unitart[m];
    ASSERT_TRUE(r.pic && r.pic[0]) << "type " << m << " " << mondata[m].name << " has no picture";
    EXPECT_TRUE(packagefile(r.pic)) << "type " << m << ": " << r.pic << " is not in the package";
    if (r.attack && r.attack[0]) {
      EXPECT_TRUE(packagefile(r.attack)) << "type " << m << ": " << r.attack;
    }
    EXPECT_TRUE(r.scale >= 30 && r.scale <= 300) << "type " << m << " scale " << r.scale;
    EXPECT_LE(r.tc, 0xffffffu);
    EXPECT_GE(unitartslot(m), UNITARTFIRST);
  }
  EXPECT_GT(types, 1000);
  // No row past the monster table's end has a picture: the two tables
  // number the same types.
  for (int32_t m = rows; m < UNITARTROWS; m++) EXPECT_EQ(unitartslot(m), -1) << m;
}

TEST(UnitArt, LargerTypesAreDrawnLarger) {
  // Of two types with the same picture the larger is drawn at the larger scale.
  std::map<std::string, std::pair<int32_t, int32_t>> seen;  // picture: size, scale
  for (int32_t m = 0; m < artrows(); m++) {
    if (!named(m)) continue;
    const auto [it, fresh] = seen.emplace(unitart[m].pic, std::make_pair((int32_t)mondata[m].size, (int32_t)unitart[m].scale));
    if (fresh) continue;
    const auto [size, scale] = it->second;
    if (mondata[m].size > size) {
      EXPECT_GT(unitart[m].scale, scale) << mondata[m].name;
    } else if (mondata[m].size < size) {
      EXPECT_LT(unitart[m].scale, scale) << mondata[m].name;
    }
  }
}

TEST(UnitArt, NoTwoTroopsOfANationLookAlike) {
  int32_t checked = 0;
  for (const auto &[n, types] : lineups()) {
    std::map<std::pair<std::string, uint32_t>, int32_t> looks;
    for (int32_t t : types) {
      ASSERT_TRUE(t < UNITARTROWS && unitart[t].pic) << nationdata[n].name << " recruits type " << t;
      const auto [it, fresh] = looks.emplace(std::make_pair(std::string(unitart[t].pic), unitart[t].tc), t);
      EXPECT_TRUE(fresh) << nationdata[n].name << " (" << n << "): " << mondata[t].name << " (" << t << ") and "
                         << mondata[it->second].name << " (" << it->second << ") are both " << unitart[t].pic;
      checked++;
    }
  }
  EXPECT_GT(checked, 500);
}

TEST(UnitArt, TroopsWearTheirNationsColour) {
  // A type only one nation recruits shows that nation's colour.
  std::map<int32_t, std::set<int32_t>> nations;
  for (const auto &[n, types] : lineups())
    for (int32_t t : types) nations[t].insert(n);
  int32_t checked = 0;
  for (const auto &[t, ns] : nations) {
    if (ns.size() != 1) continue;
    const float *c = nationdata[*ns.begin()].color;
    const uint32_t want = (uint32_t)(c[0] * 255 + 0.5f) << 16 | (uint32_t)(c[1] * 255 + 0.5f) << 8 |
                          (uint32_t)(c[2] * 255 + 0.5f);
    EXPECT_EQ(unitart[t].tc, want) << mondata[t].name << " (" << t << ")";
    checked++;
  }
  EXPECT_GT(checked, 300);
}

TEST(UnitArt, EveryPretenderFormDiffers) {
  std::map<std::string, int32_t> forms;
  std::set<int32_t> gods;
  for (int32_t n = 5; n < NATIONROWS && nationdata[n].state != -999; n++)
    for (int32_t i = 0; i < 64 && nationdata[n].pretenders[i] > 0; i++) gods.insert(nationdata[n].pretenders[i]);
  ASSERT_GT(gods.size(), 10u);
  for (int32_t g : gods) {
    ASSERT_TRUE(unitart[g].pic) << g;
    const auto [it, fresh] = forms.emplace(unitart[g].pic, g);
    EXPECT_TRUE(fresh) << mondata[g].name << " (" << g << ") and " << mondata[it->second].name << " ("
                       << it->second << ") are both " << unitart[g].pic;
  }
}

}  // namespace
