// The fixture battles of missiles, sieges, summonings and fire: the same
// seed fights the same battle twice, and its replay record fights it again
// with every checksum equal.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string battlerun(const std::string &args) {
  std::string out;
  FILE *p = popen((std::string(ORV4_BATTLERUN) + " " + args).c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

}  // namespace

TEST(BattleKinds, EachFixtureFightsAlikeTwiceAndReplaysEqual) {
  for (const char *kind : {"archers", "siege", "summons", "fire"}) {
    std::string args = std::string("--fixture ") + kind + " --size 30 --seed 77 --replay";
    std::string a = battlerun(args), b = battlerun(args);
    EXPECT_NE(a.find("slot 1 "), std::string::npos) << kind << "\n" << a;
    EXPECT_EQ(a, b) << kind;
    EXPECT_NE(a.find(" 0 differ"), std::string::npos) << kind << "\n" << a;
    // Each fixture is its own battle, not the plain one.
    EXPECT_NE(a, battlerun("--fixture plain --size 30 --seed 77 --replay")) << kind;
  }
  EXPECT_EQ(battlerun("--fixture nosuch 2>/dev/null"), "");
}
