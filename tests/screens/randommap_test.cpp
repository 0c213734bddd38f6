// The Random Map Creator scripted: values typed, a map created and shown,
// saved under names good and bad; and a bunch of maps made by child copies
// of the program, one picked and saved, or cancelled while they run.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "game/records_land.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "mapgen/mapbunch.h"
#include "mapgen/screens/randommapscreen.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "worldmap/mapfile.h"
#include "worldmap/picture.h"
#include "worldmap/screens/choosemap.h"

namespace randommap_test {

// Each test lists its steps first, lets uirun work them against randommapscreen, and then compares
// the files below the map directory with what the saves should have left. The lambdas in the steps
// run only during uirun, long after the list is built, so what they capture by reference are
// locals of the test body that pass values from one step to a later one. The steps find their box
// by its title, which is why this title and the prompts must match the screen's letter for letter.
const char *const CREATOR = "Random Map Creator";

// Compares whole item texts, not parts, so an item that carries its value, like "Set number of
// provinces (30)", is found only while that value stands. highestitem is the last index in use,
// hence the <=.
bool hastext(const std::string &t) {
  for (int32_t i = 0; i <= highestitem; i++)
    if (t == boxitems[i].text) return true;
  return false;
}

// Joins the items of the box with spaces, so that a check can search for part of a message and a
// failure can print what was there instead.
std::string itemtexts() {
  std::string all;
  for (int32_t i = 0; i <= highestitem; i++) all += std::string(boxitems[i].text) + " ";
  return all;
}

// A number typed into the dialog that the item opens.
std::vector<uistep> setvalue(const std::string &item, const std::string &prompt, const std::string &value) {
  // The item's text includes its present value, so the caller must name the value that stands at
  // that point of the script: once 30 was typed over 150, the next call has to click "(30)".
  return {uiclicktext(CREATOR, item), uitype(prompt, value), uikey(prompt, SDLK_RETURN)};
}

void add(std::vector<uistep> &to, const std::vector<uistep> &steps) { to.insert(to.end(), steps.begin(), steps.end()); }

uistep expecttext(const std::string &box, const std::string &text, bool shown) {
  // The comparison is made when the step runs. The texts are captured by value because the
  // arguments are gone by then.
  return uicheck(box, [=] {
    if (hastext(text) != shown) uifail((shown ? "no \"" : "still \"") + text + "\" in " + itemtexts());
  });
}

// The user's directories below the test's own, for this program and its children.
class RandomMaps : public ScreenTest {
 protected:
  // Absolute path of the directory the test runs in, without a slash at its end; the paths built
  // from it add their own.
  std::string here;
  void SetUp() override {
    ScreenTest::SetUp();
    char buf[4096];
    ASSERT_TRUE(getcwd(buf, sizeof buf));
    here = buf;
    childdirs(here);
    // The general map path gets a directory that nothing here creates, so only the local map
    // directory below the test's own plays a part.
    mystrcpy(mappath, (here + "/nomaps").c_str(), PATHSIZE);
    // The program that a bunch starts as its children; TearDown empties it again.
    mystrcpy(rmbprogram, ORV4_BINARY, sizeof rmbprogram);
    registermapscreens();
  }
  // These globals outlive the fixture. A uieveryframe left set would go on checking the frames of
  // later tests.
  void TearDown() override {
    rmbprogram[0] = 0;
    uieveryframe = nullptr;
    ScreenTest::TearDown();
  }
  // Reads the directory anew at each call and gives the bytes of each file by its path below maps,
  // with a leading slash as in "/rmc1.map". Two results are thus snapshots that can be compared.
  std::map<std::string, std::string> maps() { return filetree(here + "/maps"); }
  // The provinces of a saved map, read as the editor reads it.
  int32_t provinces(const char *map) {
    // The game is cleared first so that landcount can come only from this map. -1 means that the
    // map file or its picture could not be read. The call overwrites the global game tables, so it
    // belongs after the script has ended.
    cleargame(1);
    if (readmapfile("", map, 1) != 1 || FindCapitals("", mapimagename) != 1) return -1;
    return landcount;
  }
};

using RandomMapCreator = RandomMaps;
using MapBunch = RandomMaps;

TEST_F(RandomMapCreator, CreatesShowsAndSavesAMap) {
  uiscript s;
  s.name = "randommapcreator";
  s.shots = false;
  s.waitframes = 2000;
  // No map exists yet, so there is nothing to save. This test does not set rmmapbunch, so the
  // bunch item must be absent too; the MapBunch test sets it to 2 and expects the item.
  s.steps = {expecttext(CREATOR, "Save map", false), expecttext(CREATOR, "Create a bunch of random maps", false)};
  add(s.steps, setvalue("Set number of provinces (150)", "Number of Provinces (10-1500)", "30"));
  add(s.steps, setvalue("Set map width (2000 pixels)", "Enter new image width in pixels (100-10000)", "800"));
  add(s.steps, setvalue("Set map height (1500 pixels)", "Enter new image height in pixels (100-10000)", "600"));
  s.steps.push_back(uikey(CREATOR, 'c'));
  // Samples every fourth pixel in both directions. The sum of the three colours is compared before
  // it is added, so each sample adds 0 or 1: colours 10, 10, 10 make 30 and stay dark, 10, 10, 11
  // count as lit.
  s.steps.push_back(uicheck(CREATOR, [] {
    int64_t lit = 0;
    for (int32_t y = 0; y < lastframe.h; y += 4)
      for (int32_t x = 0; x < lastframe.w; x += 4) lit += lastframe.at(x, y, 0) + lastframe.at(x, y, 1) + lastframe.at(x, y, 2) > 30;
    // At least half of the samples must be lit. A frame of 800 by 600 has 150 * 200 = 30000
    // samples and needs 15000.
    const int64_t all = static_cast<int64_t>(lastframe.h / 4) * (lastframe.w / 4);
    if (lit * 2 < all) uifail("the map is not shown: " + std::to_string(lit) + " of " + std::to_string(all) + " lit");
  }));
  // Names to save under, and what each must leave in the map directory.
  const char *const prompt = "Save map as (e.g. my_pretty_world)";
  // The first two must each leave a map and a picture, with ".map" not doubled. The two with a
  // slash are refused with a message, and the empty one saves nothing and shows none.
  for (const char *name : {"rmc1", "rmc2.map", "../x", "a/b", ""}) {
    s.steps.push_back(uiclicktext(CREATOR, "Save map"));
    s.steps.push_back(uitype(prompt, name));
    s.steps.push_back(uikey(prompt, SDLK_RETURN));
    // The first letter picks out the refused names, "../x" and "a/b". A name added to the list
    // that begins with '.' or 'a' would be expected to fail as well.
    if (name[0] == '.' || name[0] == 'a') {
      s.steps.push_back(uicheck("Ok", [] {
        if (itemtexts().find("is no map name") == std::string::npos) uifail("no message in " + itemtexts());
      }));
      s.steps.push_back(uikey("Ok", SDLK_RETURN));
    }
  }
  // A map directory nothing can be written into, even for root: a file.
  std::string keptdir;
  // localmappath is turned to rmc1.map, which an earlier step has saved. Opening a path below a
  // regular file fails whatever rights the user has, while root would pass mere permission bits.
  s.steps.push_back(uicheck(CREATOR, [&] {
    keptdir = localmappath;
    mystrcpy(localmappath, (keptdir + "/rmc1.map").c_str(), PATHSIZE);
  }));
  s.steps.push_back(uiclicktext(CREATOR, "Save map"));
  s.steps.push_back(uitype(prompt, "rmc3"));
  s.steps.push_back(uikey(prompt, SDLK_RETURN));
  s.steps.push_back(uicheck("Ok", [&] {
    if (itemtexts().find("cannot be written") == std::string::npos) uifail("no message in " + itemtexts());
    // Restored as soon as the message is seen, since the saves that follow need the real
    // directory.
    mystrcpy(localmappath, keptdir.c_str(), PATHSIZE);
  }));
  s.steps.push_back(uikey("Ok", SDLK_RETURN));
  // A picture that cannot be copied leaves the older one of the name.
  const std::string source = here + "/maps/tmp_randommap.rgb", away = here + "/away.rgb";
  // Without its source the copy of the picture must fail, although the directory itself can be
  // written.
  s.steps.push_back(uicheck(CREATOR, [=] { rename(source.c_str(), away.c_str()); }));
  s.steps.push_back(uiclicktext(CREATOR, "Save map"));
  s.steps.push_back(uitype(prompt, "rmc1"));
  s.steps.push_back(uikey(prompt, SDLK_RETURN));
  s.steps.push_back(uicheck("Ok", [=] {
    if (itemtexts().find("rmc1.rgb cannot be written") == std::string::npos) uifail("no message in " + itemtexts());
    // The generator's picture goes back before the next save, which needs it, and the file count
    // at the end includes it.
    rename(away.c_str(), source.c_str());
  }));
  s.steps.push_back(uikey("Ok", SDLK_RETURN));
  // A map file that cannot be written after its picture was: the older pair
  // stays whole (a directory stands where the map's part would go).
  std::map<std::string, std::string> before;
  const std::string blocker = here + "/maps/rmc1.map.part";
  // The snapshot is taken before the blocking directory is made, so it holds just the files the
  // failed save must leave alone.
  s.steps.push_back(uicheck(CREATOR, [&] {
    before = maps();
    mkdir(blocker.c_str(), 0755);
  }));
  s.steps.push_back(uiclicktext(CREATOR, "Save map"));
  s.steps.push_back(uitype(prompt, "rmc1"));
  s.steps.push_back(uikey(prompt, SDLK_RETURN));
  s.steps.push_back(uicheck("Ok", [&] {
    if (itemtexts().find("rmc1.map cannot be written") == std::string::npos) uifail("no message in " + itemtexts());
    // The blocker goes before the second snapshot, so that a difference can come only from the
    // save.
    rmdir(blocker.c_str());
    const auto after = maps();
    // Each name is counted before it is looked up, as at() would throw for a lost file instead of
    // letting the script report it.
    for (const char *f : {"/rmc1.map", "/rmc1.rgb"})
      if (!after.count(f) || after.at(f) != before.at(f)) uifail(std::string(f) + " was not kept as it was");
    if (after.size() != before.size()) uifail("files of the failed save are left");
  }));
  s.steps.push_back(uikey("Ok", SDLK_RETURN));
  // 0 lies below the range of 10 to 1000, so the value is refused and the item must still show
  // 400. In the same way 5 provinces leave the 30 in place.
  add(s.steps, setvalue("Set size of sea provinces (400)", "Enter sea size (10-1000) 400=default", "0"));
  s.steps.push_back(expecttext(CREATOR, "Set size of sea provinces (400)", true));
  add(s.steps, setvalue("Set number of provinces (30)", "Number of Provinces (10-1500)", "5"));
  s.steps.push_back(expecttext(CREATOR, "Set number of provinces (30)", true));
  // The space bar hides the box so that the map stands alone; the next step checks that it is
  // gone.
  s.steps.push_back(uikey(CREATOR, ' '));
  s.steps.push_back(uicheck("", [] {
    if (uiboxup(CREATOR)) uifail("the box is still shown");
  }));
  s.steps.push_back(uikey("", SDLK_ESCAPE));
  // uirun returns the reason a script failed, and an empty string when all its steps went through.
  ASSERT_EQ(uirun(s, [] { randommapscreen(); }), "");
  const auto files = maps();
  for (const char *f : {"/rmc1.map", "/rmc1.rgb", "/rmc2.map", "/rmc2.rgb"}) EXPECT_TRUE(files.count(f)) << f;
  // Two pairs of map and picture plus tmp_randommap.rgb. A sixth file would come from one of the
  // refused or failed saves.
  EXPECT_EQ(files.size(), 5u) << "and the generator's own picture";
  EXPECT_NE(files.at("/rmc1.map").find("#orv2title rmc1\n"), std::string::npos);
  EXPECT_EQ(provinces("rmc1.map"), 30);
  // "../x" taken literally would have landed here, one level above the map directory.
  EXPECT_TRUE(filetree(here).count("/x.map") == 0 && filetree(here).count("/x.rgb") == 0);
}

TEST_F(MapBunch, PickedMapIsSavedUnderATypedName) {
  rmmapbunch = 2;
  rmmapsize[0] = rmmapsize[1] = 200;
  // No thumbnail of a map that is not finished.
  uieveryframe = [] {
    // Looks through the boxes of each frame for the progress title and skips those that do not
    // give all three numbers. "Working on 1 maps, 1/2 completed" reads as running 1, completed 1,
    // n 2, so one thumbnail at most may be shown.
    for (int32_t b = 0; b <= highestbox; b++) {
      int32_t running, completed, n;
      if (sscanf(boxes[b].title, "Working on %d maps, %d/%d completed", &running, &completed, &n) != 3) continue;
      int32_t thumbs = 0;
      // Thumbnails have actions from 1000 on, 1000 for the first map and 1001 for the second.
      // Areas without height are not counted.
      for (int32_t i = 0; i <= highestarea; i++) thumbs += guiareas[i].h > 0 && guiareas[i].action >= 1000;
      if (thumbs > completed) uifail(std::to_string(thumbs) + " thumbnails of " + std::to_string(completed) + " maps");
    }
  };
  uiscript s;
  s.name = "mapbunch";
  s.shots = false;
  s.waitframes = 3000;
  s.steps = {expecttext(CREATOR, "Create a bunch of random maps", true)};
  add(s.steps, setvalue("Set number of provinces (150)", "Number of Provinces (10-1500)", "10"));
  // This title stands only when no child is running any more, so a click that names it waits for
  // both maps.
  const std::string done = "Working on 0 maps, 2/2 completed";
  // Picks the second map. The refused "../x" leads back to the name prompt, not to the creator, so
  // "b1" can be typed without picking the map again.
  add(s.steps, {uikey(CREATOR, 'b'), uiclick(done, 1001), uiclicktext("Save Map", "Save Map"),
                uitype("Enter map name", "../x"), uikey("Enter map name", SDLK_RETURN), uikey("Ok", SDLK_RETURN),
                uitype("Enter map name", "b1"), uikey("Enter map name", SDLK_RETURN), uikey(CREATOR, SDLK_ESCAPE)});
  ASSERT_EQ(uirun(s, [] { randommapscreen(); }), "");
  const auto files = maps();
  // Only the saved pair may remain: the map that was not picked and the children's working files
  // must have been removed.
  ASSERT_EQ(files.size(), 2u) << "the temporaries are gone";
  EXPECT_NE(files.at("/b1.map").find("#orv2title b1\n"), std::string::npos);
  // The map file must name the picture by its saved name, since the temporary one it was made
  // under no longer exists.
  EXPECT_NE(files.at("/b1.map").find("#imagefile b1.rgb\n"), std::string::npos);
  EXPECT_TRUE(files.count("/b1.rgb"));
  EXPECT_EQ(provinces("b1.map"), 10);
}

// A name in a path is asked again; a map directory that cannot be written,
// or a picture that cannot be copied, shows the file and goes back to the
// maps, an older file of the name kept; an empty name saves nothing.
TEST_F(MapBunch, NamesThatCannotBeSavedKeepTheMaps) {
  rmmapbunch = 2;
  rmmapsize[0] = rmmapsize[1] = 200;
  // Filled by one step and read by a later one, so they live here and are captured by reference
  // until uirun returns.
  std::string keptdir, hidden;
  uiscript s;
  s.name = "mapbunch_names";
  s.shots = false;
  s.waitframes = 3000;
  add(s.steps, setvalue("Set number of provinces (150)", "Number of Provinces (10-1500)", "10"));
  const std::string done = "Working on 0 maps, 2/2 completed";
  // Four tries in one run: a name with a slash, a directory that cannot be written, a picture that
  // cannot be copied, and an empty name. After the two failed writes the script clicks a thumbnail
  // again, which proves that the maps are still offered.
  add(s.steps, {uikey(CREATOR, 'b'), uiclick(done, 1000), uiclicktext("Save Map", "Save Map"),
                uitype("Enter map name", "a/b"), uikey("Enter map name", SDLK_RETURN), uikey("Ok", SDLK_RETURN),
                uicheck("Enter map name",
                        [&] {
                          // Nothing can be written into a file, even by root.
                          keptdir = localmappath;
                          // localmappath is changed first and the empty file then created under
                          // that very path, so the save finds a file where it needs a directory.
                          mystrcpy(localmappath, (keptdir + "/__nodir").c_str(), PATHSIZE);
                          writefile(localmappath, "");
                        }),
                uitype("Enter map name", "b2"), uikey("Enter map name", SDLK_RETURN),
                uicheck("Ok",
                        [&] {
                          if (itemtexts().find("__nodir/b2.map cannot be written") == std::string::npos)
                            uifail("no message in " + itemtexts());
                          // The file must be removed while localmappath still names it. With the
                          // two lines swapped, remove would be aimed at the real map directory.
                          remove(localmappath);
                          mystrcpy(localmappath, keptdir.c_str(), PATHSIZE);
                        }),
                uikey("Ok", SDLK_RETURN), uiclick(done, 1000), uiclicktext("Save Map", "Save Map"),
                uicheck("Enter map name",
                        [&] {
                          // The picked picture cannot be copied over an older one of the name.
                          for (const auto &[name, bytes] : maps())
                            if (name.rfind("/__rmb", 0) == 0 && name.size() > 6 &&
                                name.compare(name.size() - 6, 6, "_0.rgb") == 0)
                              hidden = name;
                          // hidden is the picture of child 0, matching the click on 1000, and
                          // begins with a slash, so none is added after "/maps". Moving it away
                          // takes the source from the copy.
                          rename((here + "/maps" + hidden).c_str(), (here + "/away.rgb").c_str());
                          // Known contents under the wanted names, so that an overwritten file is
                          // told from a kept one.
                          writefile(here + "/maps/b3.rgb", "older");
                          writefile(here + "/maps/b3.map", "older map");
                        }),
                uitype("Enter map name", "b3"), uikey("Enter map name", SDLK_RETURN),
                uicheck("Ok",
                        [&] {
                          if (itemtexts().find("b3.rgb cannot be written") == std::string::npos)
                            uifail("no message in " + itemtexts());
                          const auto files = maps();
                          if (!files.count("/b3.rgb") || files.at("/b3.rgb") != "older")
                            uifail("the older b3.rgb is lost");
                          if (!files.count("/b3.map") || files.at("/b3.map") != "older map")
                            uifail("the older b3.map is lost");
                          // A save that failed halfway must not leave its .part files behind.
                          for (const auto &[f, bytes] : files)
                            if (f.find(".part") != std::string::npos) uifail(f + " is left");
                          // The picture returns to its temporary name before the maps are shown
                          // again. The two planted files go because the directory must be empty at
                          // the end.
                          rename((here + "/away.rgb").c_str(), (here + "/maps" + hidden).c_str());
                          remove((here + "/maps/b3.rgb").c_str());
                          remove((here + "/maps/b3.map").c_str());
                        }),
                uikey("Ok", SDLK_RETURN), uiclick(done, 1001), uiclicktext("Save Map", "Save Map"),
                uikey("Enter map name", SDLK_RETURN), uikey(CREATOR, SDLK_ESCAPE)});
  ASSERT_EQ(uirun(s, [] { randommapscreen(); }), "");
  EXPECT_TRUE(maps().empty()) << "nothing saved, the temporaries gone";
}

TEST_F(MapBunch, CancelStopsTheChildrenThroughTheKillFile) {
  rmmapbunch = 2;
  // A larger map than in the other bunch tests keeps the children busy: the click needs the title
  // with 0 of 2 completed.
  rmmapsize[0] = 1200, rmmapsize[1] = 900;
  uiscript s;
  s.name = "mapbunch_cancel";
  s.shots = false;
  s.waitframes = 1000;
  // Action 1 of the working box is the cancel.
  s.steps = {uikey(CREATOR, 'b'), uiclick("Working on 2 maps, 0/2 completed", 1), uikey(CREATOR, SDLK_ESCAPE)};
  ASSERT_EQ(uirun(s, [] { randommapscreen(); }), "");
  int32_t kills = 0;
  // One kill file serves both children, so exactly one must be found among the configuration
  // files.
  for (const auto &[name, bytes] : filetree(here + "/conf"))
    if (name.rfind("/.killorv4_", 0) == 0) {
      kills++;
      EXPECT_EQ(bytes, "killrmb");
    }
  EXPECT_EQ(kills, 1);
  for (int32_t i = 0; i < 2; i++) {
    int status = -1;
    // waitpid takes 0 or -1 to mean other children than the one asked for, so the number must be
    // positive first. The wait has no time limit and returns only when the child has ended.
    ASSERT_GT(rmbchildren[i].pid, 0);
    ASSERT_EQ(waitpid(rmbchildren[i].pid, &status, 0), rmbchildren[i].pid);
    // The child must have ended by itself with status 0; one killed by a signal would fail
    // WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // Checked after both children were waited for, since one still running could write a file later.
  EXPECT_TRUE(maps().empty()) << "nothing written, the temporaries gone";
  // The kill file stays until now because the children have to find it before they can stop.
  removebunchkillfile();
}

}  // namespace randommap_test
