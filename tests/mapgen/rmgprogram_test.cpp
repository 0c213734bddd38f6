// The --makemap run mode of the program.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/display/programrun.h"

namespace {

// In the order of printing. The newline is part of each text, so " Dividing the world" cannot
// match the later line that ends in "again".
const char *const RMGPHASES[] = {
    " Filling up with water\n", " Putting down some mountains\n", " Placing capitals\n", " Dividing the world\n",
    " Center capitals\n", " Dividing the world again\n", " Extra sea water\n", " Prettifying borders\n",
    " Calculating sizes\n", " Finding neighbors\n", " Rivers\n", " Chop Sea Borders\n", " Putting in some color\n",
    " Planting trees and grass\n", " Drawing borders\n", " Drawing stuff\n", " Illuminating Map Edges\n"};

// Runs the program in the given tree with a fixed clock text, which takes the place of a seed. The
// size and province count given here are the ones the test looks for in the map's description.
programrun rmgrun(const runtree &t, const char *clock, std::vector<std::string> extra) {
  std::vector<std::string> words{"--textonly", "--makemap", "t", "--mapsize", "400", "300", "--mapprov", "20"};
  words.insert(words.end(), extra.begin(), extra.end());
  return runorv4(t, words, clock);
}

TEST(RmgProgram, MakemapPrintsItsPhasesAndRepeatsByTheClock) {
  // The second run is quiet: it prints nothing and makes the same files.
  runtree a = freshtree("rmga"), q = freshtree("rmgq");
  // Same clock but separate trees, so equal files show that neither the directory nor --quiet
  // influences the map.
  programrun ra = rmgrun(a, "7", {}), rq = rmgrun(q, "7", {"--quiet"});
  ASSERT_EQ(ra.code, 0) << ra.out << ra.err;
  ASSERT_EQ(rq.code, 0) << rq.err;
  size_t at = 0;
  // Each search starts at the previous hit, so a phase printed too early is not found and the
  // order is checked along with the text.
  for (const char *line : RMGPHASES) {
    const size_t next = ra.out.find(line, at);
    ASSERT_NE(next, std::string::npos) << line << ra.out;
    at = next;
  }
  EXPECT_EQ(rq.out, "");
  const auto fa = filetree(a.localmaps()), fq = filetree(q.localmaps());
  ASSERT_EQ(fa.size(), 2u);
  EXPECT_TRUE(fa.count("/t.map") && fa.count("/t.rgb"));
  EXPECT_EQ(fa, fq);
  const std::string map = fa.at("/t.map");
  EXPECT_NE(map.find("It has 20 provinces and is 400 x 300 pixels large."), std::string::npos);
  // The default parts raise border mountains and make river borders.
  int32_t raised = 0, rivers = 0;
  for (size_t at = map.find("#terrain "); at != std::string::npos; at = map.find("#terrain ", at + 1)) {
    // In "#terrain 5 4194304" the search from the 5 finds the space before the value; 4194304 is
    // 0x400000, so this province counts as raised.
    const unsigned long t = std::stoul(map.substr(map.find(' ', at + 9) + 1));
    EXPECT_FALSE(t & 0x10) << "no plain mountain in impassable mode";
    raised += (t & 0x400000) != 0;
  }
  for (size_t at = map.find("#neighbourspec "); at != std::string::npos; at = map.find("#neighbourspec ", at + 1)) {
    // The kind is the last number of the line, found backwards from its end. "#neighbourspec 4 5
    // 2" counts as a river, and so would kind 3, since only bit 2 is tested.
    const size_t end = map.find('\n', at);
    rivers += (std::stoi(map.substr(map.rfind(' ', end) + 1)) & 2) != 0;
  }
  EXPECT_GT(raised, 0);
  EXPECT_GT(rivers, 0);
}

TEST(RmgProgram, KillFileAndTooSmallAreaWriteNothing) {
  runtree k = freshtree("rmgkill"), s = freshtree("rmgsmall");
  // A kill file present from the start ends the run in its first phase.
  writefile(k.root + "/conf/.killorv4_7", "killrmb");
  programrun rk = runorv4(k, {"--textonly", "--makemap", "t", "--mapsize", "800", "600", "--killnbr", "7"}, "7");
  EXPECT_EQ(rk.code, 0) << rk.err;
  EXPECT_NE(slurpfile(k.root + "/run/log.txt").find("orv4 exited on killfile 7\n"), std::string::npos);
  EXPECT_TRUE(filetree(k.localmaps()).empty());
  EXPECT_EQ(slurpfile(k.root + "/run/stdout"), "") << "ended before its first phase line";
  EXPECT_TRUE(filetree(k.root + "/conf").count("/.killorv4_7")) << "left for the other children";
  // 100 x 100 is 10000 pixels, fewer than 7 for each of the 1495 provinces. The run must refuse
  // with code 1 before any map file is written.
  programrun rs = runorv4(s, {"--textonly", "--makemap", "t", "--mapsize", "100", "100", "--mapprov", "1495"}, "7");
  EXPECT_EQ(rs.code, 1);
  EXPECT_NE(rs.err.find("maparea too small for 1495 provinces"), std::string::npos) << rs.err;
  EXPECT_TRUE(filetree(s.localmaps()).empty());
}

}  // namespace
