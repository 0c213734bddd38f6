// An all-computer game run by the program: every computer nation plays its
// turn through the whole driver, and the next turn comes out the same with
// or without child processes for the computer players.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/display/programrun.h"

namespace {

const char *const AICLOCK = "1700000000";

// The phase lines of one computer nation's turn, in the driver's order (the
// recruiting phases that depend on the gold left are not among them).
const char *const AIPHASELINES[] = {
    "  ai_remres\n",         "  ai_pm\n",           "  ai_distr\n",       "  ai_depos\n",
    "  ai_arena\n",          "  ai_prophet\n",      "  ai_form\n",        "  ai_breaksiege\n",
    "  ai_stormcastle\n",    "  ai_buildlab\n",     "  ai_buildfort\n",   "  ai_dedtemple\n",
    "  ai_buildtemple\n",    "  ai_dedsearch\n",    "  ai_search\n",      "  ai_callgod\n",
    "  ai_forge\n",          "  aic\n",             "  ai_makemonster\n", "  ai_captureslaves\n",
    "  ai_researchschool\n", "  ai_research\n",     "  ai_bloodhunt\n",   "  ai_sacrifice\n",
    "  ai_empowerment\n",    "  ai_claimthrones\n", "  ai_magnet\n",      "  ai_move2thrones\n",
    "  ai_reanimate\n",      "  ai_sneak\n",        "  ai_attack\n",      "  ai_recruitcom\n",
    "  ai_buydef\n",         "  ai_recruitcom\n",   "  ai_recruit\n",     "  ai_recruitcom\n",
    "  ai_mercs\n",          "  ai_buydef\n",       "  ai_recruit\n",     "  sharewars\n",
    "  ai_assassinate\n",    "  ai_movetoarmies\n", "  ai_magnet\n",      "  ai_movetofront\n",
    "  ai_randmove\n",       "  ai_preach\n",       "  ai_patrol\n",      "  ai_entersite\n",
    "  aialchemy\n",
};

// Whether the turn of one nation, from its "-- AI running" line to the next,
// logs the phase lines in order.
std::string aiprogrammissing(const std::string &turn) {
  size_t at = 0;
  for (const char *line : AIPHASELINES) {
    size_t next = turn.find(line, at);
    if (next == std::string::npos) return line;
    at = next + 1;
  }
  return "";
}

void aiprogramcopy(const runtree &from, const runtree &to) {
  for (const auto &[name, bytes] : filetree(from.save())) {
    const std::filesystem::path path = to.save() + "/" + name;
    std::filesystem::create_directories(path.parent_path());
    writefile(path.string(), bytes);
  }
}

TEST(AiProgram, EveryComputerNationPlaysAndChildrenChangeNothing) {
  runtree made = freshtree("aimade");
  programrun r = runorv4(made,
                         {"--textonly", "--allai", "--era", "1", "--mapfile", "small.map", "--comptrn", "--superhost",
                          "--endturn", "1", "g"},
                         AICLOCK);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  runtree inhost = freshtree("aihost"), forked = freshtree("aiforked");
  aiprogramcopy(made, inhost);
  aiprogramcopy(made, forked);
  // With no human left a plain hosting ends the game at once: the superhost
  // hosts the next turn.
  r = runorv4(inhost, {"--textonly", "-d", "-d", "--comptrn", "--superhost", "--endturn", "2", "g"}, AICLOCK);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  r = runorv4(forked, {"--textonly", "--comptrn", "--multiai", "4", "--superhost", "--endturn", "2", "g"}, AICLOCK);
  ASSERT_EQ(r.code, 0) << r.out << r.err;

  const std::string log = slurpfile(inhost.root + "/run/log.txt");
  std::vector<size_t> starts;
  for (size_t at = log.find("-- AI running "); at != std::string::npos; at = log.find("-- AI running ", at + 1))
    starts.push_back(at);
  EXPECT_EQ(starts.size(), 4u) << "the small map's four early nations";
  for (size_t i = 0; i < starts.size(); i++) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : log.size();
    EXPECT_EQ(aiprogrammissing(log.substr(starts[i], end - starts[i])), "") << "nation " << i;
  }

  const auto before = filetree(made.save()), a = filetree(inhost.save()), b = filetree(forked.save());
  EXPECT_NE(a, before) << "a turn was hosted";
  ASSERT_EQ(a.size(), b.size());
  for (const auto &[name, bytes] : a) {
    auto other = b.find(name);
    ASSERT_NE(other, b.end()) << name;
    EXPECT_TRUE(bytes == other->second) << name << " differs with --multiai 4";
  }
}

}  // namespace
