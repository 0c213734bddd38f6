// The host phases: every step once, in order, with the labels the players see.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/phases.h"

namespace {

// Collects the step of every table entry with this name, in table order. A phase that runs several
// times gives several steps, and an unknown name gives an empty list.
std::vector<int32_t> stepsof(const char *name) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < nhostphases; i++)
    if (!strcmp(hostphases[i].name, name)) out.push_back(hostphases[i].step);
  return out;
}

const char *labelof(int32_t step) {
  for (int32_t i = 0; i < nhostphases; i++)
    if (hostphases[i].step == step) return hostphases[i].label;
  return "<none>";
}

TEST(Phases, EveryStepInOrder) {
  int32_t last = 0;
  for (int32_t i = 0; i < nhostphases; i++) {
    const hostphase &p = hostphases[i];
    // Entries may share a step, but the number never falls or skips one. Together with the check
    // of the last step below, this shows that no step up to HOSTSTEPS is left out.
    EXPECT_TRUE(p.step == last || p.step == last + 1) << p.name;
    // The three pointers are alternative signatures for the operation, and an entry must fill
    // exactly one.
    EXPECT_EQ((p.op != nullptr) + (p.opturn != nullptr) + (p.opgame != nullptr), 1) << p.name;
    last = p.step;
  }
  EXPECT_EQ(last, HOSTSTEPS);
  EXPECT_STREQ(hostphases[nhostphases - 1].name, "checkgame");
  EXPECT_STREQ(hostphases[nhostphases - 1].label, "Checking");
}

TEST(Phases, RepeatedOperationsAndSharedLabels) {
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(stepsof("fightbattles"), (std::vector<int32_t>{38, 41, 62}));
  EXPECT_EQ(stepsof("host_drown"), (std::vector<int32_t>{37, 40}));
  EXPECT_EQ(stepsof("host_upditemsinplay"), (std::vector<int32_t>{11, 80}));
  EXPECT_EQ(stepsof("host_updsupply"), (std::vector<int32_t>{50, 75}));
  EXPECT_EQ(stepsof("host_validatecomorders"), (std::vector<int32_t>{6, 81}));
  EXPECT_EQ(stepsof("host_blessings"), (std::vector<int32_t>{17, 77}));
  for (int32_t s : {50, 51}) EXPECT_STREQ(labelof(s), "Starvation");
  for (int32_t s : {11, 80}) EXPECT_STREQ(labelof(s), "Update Items");
  EXPECT_EQ(labelof(73), nullptr) << "the end statistics keep the label of the scorelist";
  // The final scores go out after the throne effects and the known-by lists of
  // the turn and before the second item update.
  EXPECT_EQ(stepsof("finalscores"), (std::vector<int32_t>{79}));
  EXPECT_EQ(stepsof("updknowby"), (std::vector<int32_t>{78}));
}

TEST(Phases, ConsistencyChecksWhereTheRulesAskForThem) {
  std::vector<int32_t> unchecked;
  for (int32_t i = 0; i < nhostphases; i++)
    if (!hostphases[i].check) unchecked.push_back(hostphases[i].step);
  // The list has one element per entry, not per step, so 17 stands twice for two unchecked entries
  // sharing that step.
  EXPECT_EQ(unchecked, (std::vector<int32_t>{1, 2, 3, 8, 11, 12, 13, 14, 15, 16, 17, 17, 18, 19, 20, 21, 22, 23, 24,
                                             25, 37, 40, 50, 81, 83}));
}

}  // namespace
