// Worlds for the land set-up and start position tests: an empty game with
// provinces 1..n on a picture grid, no neighbours and no units, and the
// site and nation rows a test patches put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// An empty game: provinces 1..n with centres on a grid of 10 pixels, plain
// small land, no names, no neighbours; middle era, no thrones, log level 2.
void emptyworld(int32_t n);
void link(int32_t a, int32_t b);  // neighbours both ways
void chain(int32_t from, int32_t to);  // from - from+1 - ... - to
void setterrain(int32_t p, uint32_t bits);

// Nation n in play under the controller, leading its own team, with only
// these attributes (code, value).
void addnation(int32_t n, uint16_t controller, std::initializer_list<std::pair<int32_t, int32_t>> attrs = {});

// Keeps the site and nation tables and the map settings of the test's
// start and puts them back at its end.
class LandTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The (province, strength) pairs that initlands gave to the independents.
extern std::vector<std::pair<int32_t, int32_t>> poplcalls;
void recordpopl(int32_t lnr, int32_t s);

std::string landlog();  // the log so far
