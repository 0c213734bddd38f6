// The graphics level's detail distances and particle capacity.
#include <gtest/gtest.h>

#include "battleview/massboxcells.h"
#include "battleview/worldpatches.h"
#include "frontend/screens/frontstart.h"
#include "frontend/screens/grxquality.h"
#include "gfx/particles.h"

namespace {

// qualityparticles() answers with the level's wish, however large. SetGraphicsQuality() cuts it to
// MAXPARTICLES, so the expected capacity is the smaller of the two.
TEST(GraphicsQuality, ParticleCapacityByLevel) {
  struct {
    int32_t level, asked;
  } cases[] = {{12, 48000}, {9, 15000}, {20, 1000000}, {14, 56000}};
  for (auto &c : cases) {
    EXPECT_EQ(qualityparticles(c.level), c.asked) << c.level;
    SetGraphicsQuality(c.level);
    EXPECT_EQ(particlecap, c.asked < MAXPARTICLES ? c.asked : MAXPARTICLES) << c.level;
  }
}

// The percentage scales only the four mb distances; the world range and its lod steps stay as they
// are. Levels 10 and -1 share the unscaled values 30, 50, 110 and 190: 120 percent makes the first
// 36, and 80 percent makes it 24.
TEST(GraphicsQuality, DetailDistancesByLevel) {
  struct {
    int32_t level, percent;
    float d[9];  // worldrange, lod1..lod4, mbnear, mbmid, mbbillboard, mbfar
  } cases[] = {
      {0, 100, {400, 9999, 200, 150, 100, 0, 0, 30, 50}},
      {6, 100, {300, 9999, 300, 200, 100, 0, 30, 50, 70}},
      {16, 100, {600, 9999, 9999, 500, 400, 80, 140, 250, 600}},
      {28, 100, {600, 9999, 9999, 9999, 9999, 600, 600, 600, 600}},
      {10, 120, {450, 9999, 450, 350, 250, 36, 60, 132, 228}},
      {-1, 80, {450, 9999, 450, 350, 250, 24, 40, 88, 152}},
  };
  for (auto &c : cases) {
    applygrxquality(c.level, c.percent);
    const float got[9] = {worldrange, worldlod1, worldlod2, worldlod3, worldlod4, mbnear, mbmid, mbbillboard, mbfar};
    for (int32_t i = 0; i < 9; i++) EXPECT_FLOAT_EQ(got[i], c.d[i]) << "level " << c.level << " distance " << i;
  }
}

// Not every level has a name: -1 comes back as its own number in text, and 5 as an empty string,
// not a null pointer.
TEST(GraphicsQuality, Names) {
  struct {
    int32_t level;
    const char *name;
  } cases[] = {{16, "Too High"}, {15, "Very High"}, {12, "High"}, {11, "Normal"}, {8, "Low"},
               {7, "Very Low"},  {-1, "-1"},        {5, ""}};
  for (auto &c : cases) EXPECT_STREQ(qualityname(c.level), c.name) << c.level;
}

}  // namespace
