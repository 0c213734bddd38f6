/*
 * Tests the option parser by handing it argument words and then reading the global settings it
 * wrote. The helper run puts the settings, the parser and the mod list back to their start before
 * each call, so table rows don't depend on their order. Options that end the program run in a
 * child process, where the exit code and the output are checked. One test reads this source file
 * itself to make sure that each option name the program knows is mentioned here.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "foundation/fatal.h"
#include "startup/modlist.h"
#include "startup/options.h"
#include "game/runpaths.h"
#include "game/settings.h"

namespace {

// Runs the words as the program's arguments over start values.
void run(const std::vector<const char *> &words) {
  resetsettings();
  resetoptions();
  cfgclearmods();
  // -d counts upwards, so the level has to start at 0, or the row that gives it twice and expects
  // 2 would depend on the row before.
  dbglevel = 0;
  // Word 0 stands for the program's name, as in main. There is no null pointer after the last
  // word, so the count is the only end mark. The casts drop const from string literals, which
  // readargs therefore must not write to.
  std::vector<char *> argv{(char *)"orv4"};
  for (const char *w : words) argv.push_back((char *)w);
  readargs((int32_t)argv.size(), argv.data());
}

// One row of the big table: the words to parse, the global to look at and its value afterwards.
// The pointer is read only after the run. An option that sets several globals gets a row for each,
// as --team does for team, role and the team game switch.
struct intcase {
  std::vector<const char *> words;
  int32_t *setting;
  int32_t expect;
};

// SetUp works out the paths anew for each test, and TearDown removes the temporary directory, so
// that neither carries over to the next test.
class Options : public testing::Test {
 protected:
  void SetUp() override { freshstart(); }
  void TearDown() override { removetempdir(); }
};

}  // namespace

// A number out of range is treated in one of two ways, and the rows fix which one each option has.
// Some are clamped to the nearest limit: --randmap 150 gives 100. Others fall back to a fixed
// value: --research 4 gives 1 and --magicsites 76 gives -1. A new row should probe just past the
// limit, since a value well inside it can't tell the two apart. Options that look alike may differ
// too: --seapart 150 becomes 100, but --forestpart keeps 150.
TEST_F(Options, EveryNumberAndSwitch) {
  // Some values are converted on the way. Volumes are given in percent and stored on a scale up to
  // 255, rounded down: 50 gives 127.5 and so 127, 25 gives 63.75 and so 63. Hours are stored as
  // minutes: 99999999 hours would be 5999999940 minutes, more than an int32_t holds, so the result
  // stops at INT32_MAX. Several rows read a neighbour of the slot named, such as hosthour[0] after
  // day 7, to show that a bad index doesn't wrap round to a valid one.
  const intcase cases[] = {
      // Program, logging and hosting.
      {{"-d"}, &dbglevel, 1}, {{"-d", "-d"}, &dbglevel, 2}, {{"-dd", "-d"}, &dbglevel, 3},
      {{"--textonly"}, &textonly, 1}, {{"-T"}, &textonly, 1},
      {{"--host"}, &hostmode, 1}, {{"-g"}, &hostmode, 1}, {{"--finalhost"}, &hostmode, 2},
      {{"--host", "--finalhost"}, &hostmode, 2},
      {{"--superhost"}, &superhost, 1}, {{"--verify"}, &verifymode, 1},
      {{"--statfile"}, &statfile, 1}, {{"--scoredump"}, &scoredump, 1},
      {{"--endturn", "12"}, &endturn, 12}, {{"--endturn", "x12"}, &endturn, -1},
      {{"--comptrn"}, &comptrn, 1}, {{"--allai"}, &allai, 1}, {{"--almostallai"}, &allai, 2},
      {{"--nocredits"}, &credits, 0}, {{"-c"}, &credits, 0},
      {{"--fullgrx", "--intro", "--nointro", "-i"}, &fullscreen, 1},
      {{"--multiai", "4"}, &multiai, 4}, {{"--multiai", "-2"}, &multiai, 0},
      {{"--multiai", "999"}, &multiai, 200},
      // Play and interface.
      {{"--noedgescroll"}, &edgescroll, 0}, {{"--noedgescroll", "--edgescroll"}, &edgescroll, 1},
      {{"--winedgescroll"}, &edgescroll, 2}, {{"--askifplayed"}, &askifplayed, 1},
      {{"--noshowscouts"}, &showscouts, 0}, {{"--noshowscouts", "--showscouts"}, &showscouts, 1},
      {{"--autoorder"}, &autoorder, 1}, {{"--autoorder", "--noautoorder"}, &autoorder, 0},
      {{"--nopopups"}, &popups, 0}, {{"--badmouse"}, &badmouse, 1}, {{"--shiftbug"}, &shiftbug, 1},
      // Network.
      {{"--tcpclient"}, &netmode, 2}, {{"-C"}, &netmode, 2}, {{"--tcpserver"}, &netmode, 1},
      {{"-S"}, &musicvol, 0}, {{"--tcpserver"}, &sounddev, 0}, {{"--tcpquery"}, &netmode, 3},
      {{"--port", "2000"}, &port, 2000}, {{"--port", "20x"}, &port, 0},
      {{"--hosttime", "1", "20"}, &hosthour[1], 20}, {{"-t", "6", "0"}, &hosthour[6], 0},
      {{"--hosttime", "7", "3"}, &hosthour[0], -1}, {{"--hosttime", "2", "24"}, &hosthour[2], -1},
      {{"--minutes", "90"}, &hostinterval, 90}, {{"--hours", "2"}, &hostinterval, 120},
      {{"--hours", "99999999"}, &hostinterval, INT32_MAX}, {{"--minutes", "0"}, &hostinterval, 0},
      {{"--minutes", "5", "--hosttime", "1", "1"}, &hostinterval, 0},
      {{"--pauseday", "3"}, &pauseday[3], 1}, {{"--pauseday", "7"}, &pauseday[0], 0},
      {{"--noquickhost"}, &quickhost, 0}, {{"--noquickhost", "--quickhost"}, &quickhost, 1},
      {{"--nonationsel"}, &nonationsel, 1}, {{"-n"}, &nonationsel, 1},
      {{"--onserver"}, &onserver, 1}, {{"-o"}, &onserver, 1}, {{"--noclientstart"}, &clientstart, 0},
      {{"--uploadmaxp", "12"}, &uploadmaxp, 12}, {{"--uploadmaxp", "250"}, &uploadmaxp, 200},
      {{"--uploadmaxp", "-1"}, &uploadmaxp, 0},
      {{"--closed", "0"}, &nationai[0], -3}, {{"--closed", "199"}, &nationai[199], -3},
      {{"--closed", "200", "--closed", "-5"}, &nationai[5], 0},
      {{"--easyai", "5"}, &nationai[5], 20}, {{"--normai", "6"}, &nationai[6], 21},
      {{"--diffai", "7"}, &nationai[7], 22}, {{"--mightyai", "8"}, &nationai[8], 23},
      {{"--masterai", "9"}, &nationai[9], 24}, {{"--impai", "199"}, &nationai[199], 25},
      {{"--team", "7", "2", "0"}, &nationteam[7], 2}, {{"--team", "7", "2", "0"}, &nationrole[7], 1},
      {{"--team", "7", "2", "0"}, &ngteamgame, 1}, {{"--team", "3", "20", "5"}, &nationteam[5], 15},
      {{"--team", "3", "20", "5"}, &nationrole[5], 2}, {{"--team", "9", "-4", "x"}, &nationteam[9], 0},
      {{"--noturnsound"}, &turnsound, 0}, {{"--noturnsound", "--turnsound"}, &turnsound, 1},
      // New game settings.
      {{"--randmap", "15"}, &ngrandmap, 15}, {{"--randmap", "150"}, &ngrandmap, 100},
      {{"--randmap", "-5"}, &ngrandmap, 0},
      {{"--research", "3"}, &ngresearch, 3}, {{"--research", "4"}, &ngresearch, 1},
      {{"--hofsize", "15"}, &nghofsize, 15}, {{"--hofsize", "4"}, &nghofsize, 10},
      {{"--indepstr", "0"}, &ngindepstr, 0}, {{"--indepstr", "10"}, &ngindepstr, 5},
      {{"--magicsites", "75"}, &ngmagicsites, 75}, {{"--magicsites", "76"}, &ngmagicsites, -1},
      {{"--eventrarity", "2"}, &ngeventrarity, 2}, {{"--eventrarity", "0"}, &ngeventrarity, -1},
      {{"--richness", "20"}, &ngrichness, 50}, {{"--resources", "400"}, &ngresources, 300},
      {{"--supplies", "120"}, &ngsupplies, 120},
      {{"--startprov", "9"}, &ngstartprov, 9}, {{"--startprov", "10"}, &ngstartprov, 1},
      {{"--renaming"}, &ngrenaming, 1}, {{"--scoregraphs"}, &ngscoregraphs, 1},
      {{"--nonationinfo"}, &ngnonationinfo, 1}, {{"--nocheatdet"}, &ngnocheatdet, 1},
      {{"--era", "3"}, &ngera, 3}, {{"--era", "4"}, &ngera, 0},
      {{"--noartrest"}, &ngartrest, 0}, {{"--teamgame"}, &ngteamgame, 1},
      {{"--clustered"}, &ngclustered, 1}, {{"--conqall"}, &ngconqall, 1},
      {{"--thrones", "5", "200", "-3"}, &ngthrones[0], 5}, {{"--thrones", "5", "200", "-3"}, &ngthrones[1], 100},
      {{"--thrones", "5", "200", "-3"}, &ngthrones[2], 0},
      {{"--requiredap", "2000"}, &ngrequiredap, 1000},
      {{"--totalvp", "30"}, &ngtotalvp, 25}, {{"--totalvp", "-1"}, &ngtotalvp, -1},
      {{"--capitalvp"}, &ngcapitalvp, 1},
      {{"--requiredvp", "12"}, &ngrequiredvp, 12}, {{"--requiredvp", "26"}, &ngrequiredvp, 25},
      {{"--summervp"}, &ngsummervp, 1},
      // Random maps.
      {{"--riverpart", "2000"}, &rmriverpart, 1000}, {{"--seapart", "150"}, &rmseapart, 100},
      {{"--mountpart", "-5"}, &rmmountpart, 0}, {{"--forestpart", "150"}, &rmforestpart, 150},
      {{"--farmpart", "-3"}, &rmfarmpart, -3}, {{"--wastepart", "70"}, &rmwastepart, 70},
      {{"--swamppart", "0"}, &rmswamppart, 0}, {{"--cavepart", "101"}, &rmcavepart, 100},
      {{"--mapaa"}, &rmmapaa, 1},
      {{"--mapsize", "50", "20000"}, &rmmapsize[0], 100}, {{"--mapsize", "50", "20000"}, &rmmapsize[1], 11000},
      {{"--mapprov", "5"}, &rmmapprov, 10}, {{"--mapprov", "2000"}, &rmmapprov, 1495},
      {{"--passmount"}, &rmpassmount, 1},
      {{"--mapgcol", "1", "2", "3", "-4"}, &rmgcol[3], -4}, {{"--mapscol", "1", "2", "3", "4"}, &rmscol[0], 1},
      {{"--mapbcol", "1", "2", "3", "4"}, &rmbcol[1], 2}, {{"--mapsbcol", "1", "2", "300", "4"}, &rmsbcol[2], 300},
      {{"--mapnoise", "300"}, &rmmapnoise, 255}, {{"--mapnoise", "-3"}, &rmmapnoise, 0},
      {{"--borderwidth", "600"}, &rmborderwidth, 500},
      {{"--hills", "7"}, &rmhills, 7}, {{"--mapnospr"}, &rmnospr, 1},
      {{"--vwrap"}, &rmvwrap, 1}, {{"--vwrap", "--novwrap"}, &rmvwrap, 0},
      {{"--nohwrap"}, &rmhwrap, 0}, {{"--nohwrap", "--hwrap"}, &rmhwrap, 1},
      {{"--mapbunch", "1"}, &rmmapbunch, 2}, {{"--mapbunch", "500"}, &rmmapbunch, 100},
      {{"--killnbr", "9"}, &rmkillnbr, 9}, {{"--quiet"}, &rmquiet, 1},
      // Video.
      {{"--window"}, &fullscreen, 0}, {{"--windowed"}, &fullscreen, 0}, {{"-w"}, &fullscreen, 0},
      {{"-w", "--fullscreen"}, &fullscreen, 1}, {{"--window", "-u"}, &fullscreen, 1},
      {{"--bitplanes", "0"}, &bitplanes, -1}, {{"--bitplanes", "300"}, &bitplanes, 256},
      {{"--zbuffer", "-1"}, &zbuffer, 16}, {{"--zbuffer", "40"}, &zbuffer, 32},
      {{"--opacity", "150"}, &guiopacity, 100}, {{"--opacity", "-3"}, &guiopacity, 0},
      {{"--res", "1280", "1024"}, &fullscrw, 1280}, {{"--res", "1280", "1024"}, &windowh, 1024},
      {{"-r", "1280", "90"}, &fullscrh, -2}, {{"-r", "1280", "90"}, &windoww, 1280},
      {{"--animback"}, &animback, 1}, {{"--noanimback"}, &animback, 0}, {{"-a"}, &animback, 0},
      {{"-f", "--fade"}, &fadefx, 1}, {{"--nofade"}, &fadefx, 0}, {{"-f"}, &fadefx, 0},
      {{"--maxfps", "0"}, &maxfps, 60}, {{"--maxfps", "500"}, &maxfps, 200},
      {{"--fps", "1"}, &secondfps, 4}, {{"--fps", "300"}, &secondfps, 200},
      {{"--filtering", "5"}, &glfiltering, 3}, {{"--filtering", "-1"}, &glfiltering, 2},
      {{"--maxtexsize", "4"}, &optmaxtexsize, 8}, {{"--maxtexsize", "-1"}, &optmaxtexsize, 0},
      {{"--maxtexsize", "4096"}, &optmaxtexsize, 4096},
      {{"--texqual", "9"}, &texqual, 5}, {{"--texqual", "0"}, &texqual, 1},
      {{"--nolightfx"}, &lightfx, 0}, {{"--nolightfx", "--lightfx"}, &lightfx, 1},
      {{"--partamount", "9"}, &partamount, 9}, {{"--partamount", "10"}, &partamount, -1},
      {{"--noglext"}, &noglext, 1}, {{"--badgl"}, &badgl, 1},
      {{"--vsync"}, &vsync, 1}, {{"--novsync"}, &vsync, 0}, {{"-V"}, &vsync, 0},
      {{"--noarcade"}, &noarcade, 0},
      {{"--fastgrx"}, &fastgrx, 1}, {{"-x", "-x", "--fastgrx"}, &fastgrx, 3},
      {{"--gfxlevel", "0"}, &optgfxlevel, -1}, {{"--gfxlevel", "3"}, &optgfxlevel, 5},
      {{"--gfxlevel", "30"}, &optgfxlevel, 20}, {{"--benchmark"}, &benchmark, 1},
      // Audio.
      {{"--nosound"}, &sounddev, 0}, {{"-s"}, &sounddev, 0}, {{"--nomusic"}, &musicvol, 0},
      {{"-m"}, &musicvol, 0}, {{"--musicvol", "50"}, &musicvol, 127}, {{"--fxvol", "200"}, &fxvol, 255},
      {{"--clickvol", "-5"}, &clickvol, 0}, {{"--clickvol", "25"}, &clickvol, 63},
      {{"-s", "--defsound"}, &sounddev, 1}, {{"--arts"}, &sounddev, 2}, {{"--oss"}, &sounddev, 3},
      {{"--pulseaudio"}, &sounddev, 4}, {{"--directsound"}, &sounddev, 4}, {{"--jack"}, &sounddev, 5},
      {{"--waveout"}, &sounddev, 5}, {{"--alsa"}, &sounddev, 6},
  };
  for (const intcase &c : cases) {
    run(c.words);
    std::string tag;
    for (const char *w : c.words) tag += std::string(w) + " ";
    EXPECT_EQ(*c.setting, c.expect) << tag;
    // Zero means that no option is still waiting for a value, so the row gave as many as the
    // option takes.
    EXPECT_EQ(optpending, 0) << tag;
    // A word that no option takes becomes the game name. An option that read one value too few
    // would leave the last one here.
    EXPECT_STREQ(gamename, "") << tag;
  }
}

TEST_F(Options, TextsFractionsAndTimes) {
  // The 60-letter password is a temporary that lives until run returns. The check below comes
  // after that, so it reads the setting's own text.
  run({"--ipadr", "10.0.0.1", "--preexec", "make backup", "--postexec", "-v", "--statuspage", "/s/p.html",
       "--mapfile", "eye.map", "--masterpass", std::string(60, 'p').c_str()});
  EXPECT_STREQ(ipadr, "10.0.0.1");
  EXPECT_STREQ(preexec, "make backup");
  EXPECT_STREQ(postexec, "-v");  // an awaited value is taken whatever it looks like
  EXPECT_STREQ(statuspage, "/s/p.html");
  EXPECT_STREQ(ngmapfile, "eye.map");
  // A password that is too long is cut to 49 characters without a message, unlike the commands of
  // --preexec and --postexec, which are refused when too long.
  EXPECT_EQ(std::string(ngmasterpass), std::string(49, 'p'));

  // --gamma is kept between 0.1 and 5, and a word that is no number gives -1. --seasize is in
  // percent: 150 becomes 1.5, 5 would be 0.05 and is raised to 0.1, 2000 would be 20 and is
  // lowered to 10. The text 1.5 gives 4.0, not the 0.1 that clamping 0.015 would give.
  struct {
    const char *option, *value;
    float *setting;
    float expect;
  } fractions[] = {
      {"--gamma", "2.5", &optgamma, 2.5f},  {"--gamma", "0.01", &optgamma, 0.1f},
      {"--gamma", "9", &optgamma, 5.0f},    {"--gamma", "bright", &optgamma, -1.0f},
      {"--seasize", "5", &rmseasize, 0.1f}, {"--seasize", "2000", &rmseasize, 10.0f},
      {"--seasize", "150", &rmseasize, 1.5f}, {"--seasize", "1.5", &rmseasize, 4.0f},
  };
  for (auto &c : fractions) {
    run({c.option, c.value});
    EXPECT_FLOAT_EQ(*c.setting, c.expect) << c.option << " " << c.value;
  }

  run({"--uploadtime", "2"});
  // Minutes are stored as milliseconds: 2 * 60000 = 120000.
  EXPECT_EQ(uploadtime, 120000);
  run({"--uploadtime", "100000"});
  // 100000 * 60000 is 6000000000, which doesn't fit in 32 bits, so both the product and the
  // setting need a wider type.
  EXPECT_EQ(uploadtime, 6000000000LL);
  run({"--uploadtime", "-1"});
  // -1 is kept as it is and not multiplied to -60000.
  EXPECT_EQ(uploadtime, -1);

  // A later interval clears the host hours again.
  run({"--hosttime", "1", "20", "--hosttime", "3", "8"});
  EXPECT_EQ(hosthour[1], 20);
  EXPECT_EQ(hosthour[3], 8);
  EXPECT_EQ(hostinterval, 0);
  run({"--hosttime", "1", "20", "--hosttime", "3", "8", "--minutes", "90"});
  EXPECT_EQ(hosthour[1], -1);
  EXPECT_EQ(hosthour[3], -1);
  EXPECT_EQ(hostinterval, 90);
}

TEST_F(Options, WordsBetweenOptions) {
  // A width out of range ends the option, and the height becomes the game name.
  run({"--res", "100", "768"});
  EXPECT_EQ(fullscrw, -2);
  EXPECT_STREQ(gamename, "768");

  run({"first", "--port", "5", "second"});
  // The option between the two bare words takes only its own value, and the later bare word
  // replaces the earlier one as game name.
  EXPECT_EQ(port, 5);
  EXPECT_STREQ(gamename, "second");

  run({"--port", "abc", "game"});
  // A value that is no number is still used up by --port, which becomes 0. It must not end up as
  // the game name, unlike the height after a bad width above.
  EXPECT_EQ(port, 0);
  EXPECT_STREQ(gamename, "game");

  // -wm is a cluster and acts as -w and then -m. A single dash is passed over: it is neither an
  // error nor a game name, while a double dash alone ends the program.
  run({"-wm", "-", "mygame"});
  EXPECT_EQ(fullscreen, 0);
  EXPECT_EQ(musicvol, 0);
  EXPECT_STREQ(gamename, "mygame");

  // The dash word "-1" is split like a cluster, and its "-1" is the awaited value.
  run({"--closed", "-1", "g"});
  // -1 is no valid nation, so the option must leave the whole table untouched.
  for (int32_t n = 0; n < OPTNATIONS; n++) ASSERT_EQ(nationai[n], 0) << n;
  EXPECT_STREQ(gamename, "g");

  run({"--makemap", "Big.map"});
  // The ending .map is taken off, and a name without it is kept as given. Names with other dots
  // are refused, as the table of early ends shows.
  EXPECT_STREQ(makemapname, "Big");
  run({"--makemap", "Plain"});
  EXPECT_STREQ(makemapname, "Plain");
}

TEST_F(Options, ModOptions) {
  // The mod directory has to exist before the two files are made, because touch says nothing when
  // it fails and the mods would then simply be missing.
  makedirs();
  touch(std::string(modpath) + "/a.om");
  touch(std::string(modpath) + "/b.om");
  // Gives the enabled mods in their order, so the comparisons below check the order as well as the
  // names.
  auto list = [] {
    std::vector<std::string> v;
    for (int32_t i = 0; i < cfgmodcount(); i++) v.push_back(cfgmodname(i));
    return v;
  };
  // The first mod option replaces the stored list; later ones add to it.
  resetoptions();
  cfgclearmods();
  // The helper run can't be used for this case: it clears the mod list, and the stored mod that
  // the first -M has to replace would be gone already.
  cfgenablemod("stored.om");
  std::vector<char *> argv{(char *)"orv4", (char *)"-M", (char *)"a.om", (char *)"--enablemod", (char *)"b.om"};
  readargs((int32_t)argv.size(), argv.data());
  EXPECT_EQ(list(), (std::vector<std::string>{"a.om", "b.om"}));

  testing::internal::CaptureStdout();
  run({"-M", "missing.om", "-M", "a.om"});
  // A missing mod is named on standard output and left out of the list, but the words after it are
  // still read.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't find mod: missing.om\n");
  EXPECT_EQ(list(), std::vector<std::string>{"a.om"});

  // --nomods drops what was enabled before it, and a later -M adds to the empty list again, so the
  // order of the words decides.
  run({"-M", "a.om", "--nomods"});
  EXPECT_TRUE(list().empty());
  run({"--nomods", "-M", "b.om"});
  EXPECT_EQ(list(), std::vector<std::string>{"b.om"});
}

TEST_F(Options, EveryNameIsKnownAndCovered) {
  // If this file can't be read, slurp gives an empty text and the search below fails for each
  // name.
  const std::string tests = slurp(ORV4_SOURCE_DIR "/tests/startup/options_test.cpp");
  std::set<std::string> names;
  int32_t longnames = 0, shortnames = 0;
  // A null name marks the end of the option table.
  for (int32_t i = 0; optionname(i); i++) {
    std::string n = optionname(i);
    EXPECT_TRUE(names.insert(n).second) << "twice: " << n;
    (n.size() == 2 ? shortnames : longnames)++;
    // The quotes belong to the search: without them --host would count as covered by --hosttime. A
    // hit shows only that the name is written somewhere in this file, not that its effect is
    // checked.
    EXPECT_NE(tests.find("\"" + n + "\""), std::string::npos) << "no case gives " << n;
  }
  // Fixed counts, so that an option can't vanish from the table unnoticed. Whoever adds or removes
  // one has to change the number here as well as the cases. A short name is a dash and one letter,
  // hence the size of 2 above.
  EXPECT_EQ(longnames, 159);
  EXPECT_EQ(shortnames, 22);
}

TEST_F(Options, HelpPrintsTheUsageText) {
  for (const char *word : {"--help", "-h"}) {
    // The statement runs in a child process, so only the child's standard output goes to the file
    // and the child's exit doesn't end the tests. Code 3 tells a failed redirection from the
    // expected 0.
    EXPECT_EXIT(
        {
          if (!freopen("usage.out", "w", stdout)) _exit(3);
          readoption(word);
        },
        testing::ExitedWithCode(0), "");
    // The whole text is compared, so a change to the help needs the same change in the golden
    // file. Opening with "w" empties the file, so the second word can't pass on the output of the
    // first.
    EXPECT_EQ(slurp("usage.out"), slurp(ORV4_SOURCE_DIR "/tests/startup/golden/usage.txt")) << word;
  }
}

TEST_F(Options, VersionPrintsTheVersionLine) {
  for (const char *word : {"--version", "-v"}) {
    EXPECT_EXIT(
        {
          if (!freopen("version.out", "w", stdout)) _exit(3);
          readoption(word);
        },
        testing::ExitedWithCode(0), "");
    std::string line = slurp("version.out");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the text. What follows the bracket is left open.
    EXPECT_EQ(line.rfind("Orvanes 4, version 4.01 (", 0), 0u) << line;
    EXPECT_EQ(line.back(), '\n');
  }
}

TEST_F(Options, EveryEarlyEndRemovesTheTemporaryDirectory) {
  const std::string base = here() + "/ends";
  // SetUp has already worked out this process's paths with the old base. Only the children, which
  // call setpaths again, use the new one, so whatever is found there is theirs.
  setenv("TMPDIR", base.c_str(), 1);
  // A command cut short would run something else.
  const std::string longcommand(500, 'x');
  // The error text is a pattern searched for in the child's standard error: with ^ and $ it has to
  // be the whole output, and an empty one matches anything. The word -wq shows that a cluster
  // fails at its first unknown letter and names only that one. For --closed -12, the part -1 is
  // taken as the awaited value, and -2 is then the unknown switch. The long commands have 500
  // characters, one more than allowed.
  struct {
    std::vector<const char *> words;
    int code;
    const char *err;
  } ends[] = {
      {{"--help"}, 0, ""},
      {{"--version"}, 0, ""},
      {{"--check"}, 0, ""},
      {{"--exit"}, 15, ""},
      {{"--bogus"}, 1, "^unknown switch: --bogus\n$"},
      {{"--"}, 1, "^unknown switch: --\n$"},
      {{"-wq"}, 1, "^unknown switch: -q\n$"},
      {{"--closed", "-12"}, 1, "^unknown switch: -2\n$"},
      {{"--easyai", "4"}, 1, "bad ai player"},
      {{"--impai", "ai"}, 1, "bad ai player"},
      {{"--makemap", "a.b.c"}, 1, "Bad filename for random map"},
      {{"--makemap", "bad name.map"}, 1, "Bad filename for random map"},
      {{"--preexec", longcommand.c_str()}, 1, "^--preexec: the command is longer than 499 characters\n$"},
      {{"--postexec", longcommand.c_str()}, 1, "^--postexec: the command is longer than 499 characters\n$"},
  };
  for (auto &e : ends) {
    // setpaths comes first in the child so that there is a path setup under the new base to clean
    // up. The closing quit ends the child when readargs returns, so each row ends through an exit.
    EXPECT_EXIT(
        {
          if (!freopen("/dev/null", "w", stdout)) _exit(3);
          setpaths("prog");
          std::vector<char *> argv{(char *)"orv4"};
          for (const char *w : e.words) argv.push_back((char *)w);
          readargs((int32_t)argv.size(), argv.data());
          quit("");
        },
        testing::ExitedWithCode(e.code), e.err)
        << e.words[0];
    // entries gives -1 for a directory that doesn't exist, so 0 shows both that the base was made
    // and that nothing is left in it.
    EXPECT_EQ(entries(base), 0) << e.words[0];
  }
}
