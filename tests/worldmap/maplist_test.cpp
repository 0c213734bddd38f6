// The map lists, their header and settings passes, and choosing a map.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "tests/support/game/fixturegame.h"
#include "tests/worldmap/mapfixture.h"
#include "worldmap/mapfile.h"
#include "worldmap/maplist.h"

namespace {

// Back to the test directory after each test.
class MapDirs : public testing::Test {
 protected:
  // mapdirs goes one directory down, so one step up undoes it; a test calls mapdirs once for this
  // to hold.
  void TearDown() override { EXPECT_EQ(chdir(".."), 0); }
};

std::string header(const char *title, const char *pic) {
  return std::string("#orv2title ") + title + "\n#imagefile " + pic + "\n";
}

// A user's and a data map directory with maps of both.
// Each test has its own, under its own name.
void mapdirs() {
  mapgame(0);
  const std::string dir = testing::UnitTest::GetInstance()->current_test_info()->name();
  mkdirs((dir + "/local").c_str());
  mkdirs((dir + "/data").c_str());
  EXPECT_EQ(chdir(dir.c_str()), 0);
  mystrcpy(localmappath, "local", PATHSIZE);
  mystrcpy(mappath, "data", PATHSIZE);
  // With no map file and no random size preset, choosemap has to ask, and textonly makes it do so
  // on standard input and output.
  ngmapfile[0] = 0;
  ngrandmap = 0;
  textonly = 1;
  choosemap_hooks = {};
}

int32_t listed(const char *name) {
  for (int32_t i = 0; i <= highmaplist; i++)
    if (strcmp(maplist[i], name) == 0) return 1;
  return 0;
}

const mapentry *entry(const char *title) {
  for (int32_t i = 0; i <= highmapentry; i++)
    if (strcmp(mapentries[i].title, title) == 0) return &mapentries[i];
  return nullptr;
}

TEST_F(MapDirs, MapListFindsMapsOnceAndLeavesOutGeneratedOnes) {
  mapdirs();
  writefile("local/both.map", header("Local copy", "b.tga"));
  writefile("data/both.map", header("Data copy", "b.tga"));
  writefile("data/UPPER.MAP", header("Upper", "u.tga"));
  writefile("local/__randommap7.map", header("Random", "r.tga"));
  writefile("local/__rmb3.map", header("Busy", "r.tga"));
  writefile("local/.map", "");
  writefile("local/notes.txt", "");
  // both.map lies in both directories but is listed once. With UPPER.MAP, whose extension is in
  // capitals, that makes two names and a highest index of 1; the name without a stem, the text
  // file and the generated maps stay out.
  findmaps(0);
  EXPECT_EQ(highmaplist, 1);
  EXPECT_TRUE(listed("both.map"));
  EXPECT_TRUE(listed("UPPER.MAP"));
  // An argument of 1 lets in __randommap names, while __rmb names stay out even then.
  findmaps(1);
  EXPECT_TRUE(listed("__randommap7.map"));
  EXPECT_FALSE(listed("__rmb3.map"));
  // The returned text belongs to the caller, who frees it with myfree. Of the two copies of
  // both.map the one in localmappath is loaded, as the title shows.
  char *text = loadmapheaders();
  EXPECT_NE(entry("Local copy"), nullptr);
  EXPECT_EQ(entry("Data copy"), nullptr);
  myfree(text);
}

TEST_F(MapDirs, MapListHeadersOfEveryMap) {
  mapdirs();
  // The province count comes out as 7, the highest province number in these lines. Terrain 4 has
  // the sea bit, and 516 is 512 + 4, so provinces 2 and 3 make two seas while terrain 0 adds none.
  writefile("local/a.map", header("Alpha", "a.tga") + "#scenario\n#hwraparound\n#neighbor 1 7\n#neighbour 3 2\n"
                                                      "#terrain 2 4\n#terrain 3 516\n#terrain 1 0\n#computerplayer 6 3\n");
  writefile("local/b.map", header("Beta", "b.tga") + "#neighbour 1 7\n#neighbour 2 3\n#scenarios\n");
  // A last line without its line end must not run into the next map.
  writefile("local/c.map", header("Gamma", "c.tga") + "-- a comment at the end");
  writefile("local/d.map", "#title Old\n#imagefile d.tga\n");
  writefile("local/e.map", "#orv2title No picture\n");
  // A picture name with directories in it counts as no picture, so this map gets the same log line
  // as the one before.
  writefile("local/f.map", "#orv2title Bad picture\n#imagefile ../../etc/x.tga\n");
  writefile("local/g.map", "no title at all\n");
  char *text = loadmapheaders();
  ASSERT_NE(entry("Alpha"), nullptr);
  const mapentry &a = *entry("Alpha");
  EXPECT_EQ(a.scenario, 1);
  EXPECT_EQ(a.wrap, 1);
  EXPECT_EQ(a.provinces, 7);
  EXPECT_EQ(a.seas, 2);
  EXPECT_EQ(a.aiplayer[6], 3);
  EXPECT_STREQ(a.picture, "a.tga");
  ASSERT_NE(entry("Beta"), nullptr);
  EXPECT_EQ(entry("Beta")->provinces, 7);  // #neighbor counts like #neighbour
  EXPECT_EQ(entry("Beta")->scenario, 1);
  EXPECT_NE(entry("Gamma"), nullptr);
  EXPECT_EQ(highmapentry, 2);  // the old, pictureless and untitled maps are left out
  const std::string log = maplog();
  EXPECT_NE(log.find("map Old is from Orvanes I\n"), std::string::npos);
  EXPECT_NE(log.find("map No picture has no imagefile\n"), std::string::npos);
  EXPECT_NE(log.find("map Bad picture has no imagefile\n"), std::string::npos);
  myfree(text);
}

TEST_F(MapDirs, MapListTooManyMapsLeavesTheRestOut) {
  mapdirs();
  const std::string filler = header("Big", "big.tga") + std::string(490000, 'x') + "\n";
  // Each file takes a little over 490,000 bytes. All eleven names are listed, last index 10, but
  // ten texts fit within MAPHEADERSMAX, so the entries end at index 9.
  for (int32_t i = 0; i < 11; i++) writefile("local/big" + std::to_string(i) + ".map", filler);
  char *text = loadmapheaders();
  EXPECT_EQ(highmaplist, 10);
  EXPECT_EQ(highmapentry, 9);
  EXPECT_LE(loadsize, MAPHEADERSMAX);
  EXPECT_NE(maplog().find("Too many maps: "), std::string::npos);
  myfree(text);
}

TEST_F(MapDirs, MapSettingsStartsSettingsAndComputerPlayers) {
  mapdirs();
  std::string s = header("Settled", "s.tga");
  // These are 102 starts for a list of 100: index 0 holds 10, index 99 holds 109, and 110 and 111
  // find no room.
  for (int32_t p = 10; p <= 111; p++) s += "#start " + std::to_string(p) + "\n";
  // Values past a limit are cut to it, 15 to 10 for the independents and 150 to 100 for the
  // features. The settings after the second #orv2title belong to the next map, so its 3 must not
  // replace the 10.
  s += "#start 13\n#startspell 5 \"Scrying\"\n#specstart 6 17\n#specstart 300 2\n#independents 15\n#features 150\n"
       "#computerplayer 7 5\n#computerplayer 80 3\n#nohomelandnames\n#scenario\n#description \"About it\"\n"
       "#orv2title Next\n#imagefile n.tga\n#independents 3\n";
  writefile("local/settled.map", s);
  char *text = loadmapheaders();
  const mapentry *e = entry("Settled");
  ASSERT_NE(e, nullptr);
  resetmapsettings();
  mapsettingspass(text, *e);
  EXPECT_EQ(highstart, 99);
  EXPECT_EQ(startlist[3], 13);
  EXPECT_EQ(startlist[99], 109);
  for (int32_t i = 0; i <= highstart; i++) EXPECT_NE(startlist[i], 5) << "#startspell 5 taken as #start 5";
  EXPECT_EQ(specstart[6], 17);
  EXPECT_EQ(mapindepstr, 10);
  EXPECT_EQ(mapfeatures, 100);
  EXPECT_EQ(kingdom[7].controller, CTRL_AI);
  EXPECT_EQ(kingdom[7].ailevel, 5);
  EXPECT_EQ(kingdom[80].controller, CTRL_NONE);
  EXPECT_EQ(nohomelandnames, 1);
  EXPECT_EQ(mapscenario, 1);
  EXPECT_STREQ(mapdescr, "About it");
  EXPECT_STREQ(mapfilename, "settled.map");
  EXPECT_STREQ(mapimagename, "s.tga");
  myfree(text);
}

// Text-only choice: standard input gives the number.
int32_t choosewith(const std::string &input, char *name, char *pic, std::string *out) {
  writefile("input.txt", input);
  // Reopening stdin starts each choice at the front of its own input, even after an earlier one
  // ran to the end.
  EXPECT_NE(freopen("input.txt", "r", stdin), nullptr);
  testing::internal::CaptureStdout();
  int32_t r = choosemap(1, name, pic);
  *out = testing::internal::GetCapturedStdout();
  return r;
}

TEST_F(MapDirs, ChooseMapTextOnlyListsAndReadsANumber) {
  mapdirs();
  writefile("local/a.map", header("Plain", "a.tga") + "#start 3\n");
  writefile("local/b.map", header("Story", "b.tga") + "#scenario\n#computerplayer 7 2\n");
  writefile("local/c.map", header("Versus A", "c.tga") + "#computerplayer 5 2\n");
  char name[MAPNAMELEN], pic[2500];
  std::string out;
  int32_t r = choosewith("1000\n", name, pic, &out);
  EXPECT_NE(out.find("--------------\n5 <small random map>\n6 <medium random map>\n7 <large random map>\n"),
            std::string::npos);
  EXPECT_NE(out.find(" Plain\n"), std::string::npos);
  EXPECT_NE(out.find(" * Story\n"), std::string::npos);
  EXPECT_EQ(out.find("Versus A"), std::string::npos);  // A is human here
  EXPECT_NE(out.find("1 Cancel\n"), std::string::npos);
  EXPECT_NE(out.find("Choose map number: "), std::string::npos);
  ASSERT_EQ(r, 1);
  // Code 1000 picks entry 0, which refers to its file name by an index into maplist; comparing
  // through it leaves the check free of a fixed listing order.
  EXPECT_STREQ(maplist[mapentries[0].file], name);
  EXPECT_STREQ(pic, mapentries[0].picture);
  EXPECT_STREQ(maptitle, mapentries[0].title);
  // A random size answers 2 and gives a reserved name with no picture; cancelling answers 0.
  EXPECT_EQ(choosewith("6\n", name, pic, &out), 2);
  EXPECT_STREQ(name, "__mediumrandommap");
  EXPECT_STREQ(pic, "");
  EXPECT_EQ(choosewith("1\n", name, pic, &out), 0);
  EXPECT_EQ(choosewith("", name, pic, &out), 0);  // the end of the input cancels
  EXPECT_EQ(choosewith("999999\n4\n1\n", name, pic, &out), 0);  // asks again until a listed code
}

TEST_F(MapDirs, ChooseMapPreselectedByTheOptions) {
  mapdirs();
  writefile("local/pick.map", header("Picked", "pick.tga") + "#start 2\n");
  char name[MAPNAMELEN], pic[2500];
  mystrcpy(ngmapfile, "pick.map", sizeof ngmapfile);
  ASSERT_EQ(choosemap(1, name, pic), 1);
  EXPECT_STREQ(name, "pick.map");
  EXPECT_STREQ(mapfilename, "pick.map");
  EXPECT_EQ(startlist[0], 2);
  ngmapfile[0] = 0;
  const struct {
    int32_t n;
    const char *name;
  } cases[] = {{12, "__smallrandommap"}, {13, "__mediumrandommap"}, {17, "__mediumrandommap"}, {18, "__largerandommap"}};
  // 12 and 13, then 17 and 18, stand on the two sides of each limit: 13 to 17 is medium.
  for (const auto &c : cases) {
    ngrandmap = c.n;
    EXPECT_EQ(choosemap(1, name, pic), 2) << c.n;
    EXPECT_STREQ(name, c.name) << c.n;
  }
  ngrandmap = 0;
  mystrcpy(ngmapfile, "../local/pick.map", sizeof ngmapfile);
  // Joined to the local directory this path would reach the existing file, but the name matches no
  // listed map. The exit happens in the child process of the death test.
  EXPECT_EXIT(choosemap(1, name, pic), testing::ExitedWithCode(1), "Map specified by --mapfile was not found");
}

}  // namespace
