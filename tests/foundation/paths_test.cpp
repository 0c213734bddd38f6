/*
 * Checks the path text functions, which edit or fill a buffer of given size, and then the
 * directory functions on real directories. A listing runs through a handle: myopendir takes a
 * slot, myreaddir walks the entries, and myclosedir gives the slot back. direxists and mkdirs need
 * a free slot from the same table, so a listing left open can change what later calls and tests
 * see.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string>

#include "foundation/files.h"
#include "foundation/paths.h"

TEST(Paths, PathTexts) {
  char b[100];
  strippath("games\\x/map1.map", b, sizeof b);
  EXPECT_STREQ(b, "map1.map");
  strippath("map1", b, sizeof b);
  EXPECT_STREQ(b, "map1");
  strippath("a/b\\c", b, sizeof b);
  EXPECT_STREQ(b, "c");

  struct {
    // Only a dot behind the last separator starts an extension, and both '/' and '\' separate:
    // "a.b.c" loses ".c", while "x\y.z\w" stays whole.
    const char *in, *expect;
  } cuts[] = {{"dir.old/file", "dir.old/file"}, {"a.b.c", "a.b"}, {"x\\y.z\\w", "x\\y.z\\w"}, {"plain", "plain"}};
  for (auto &c : cuts) {
    snprintf(b, sizeof b, "%s", c.in);
    cutextension(b);
    EXPECT_STREQ(b, c.expect) << c.in;
  }

  snprintf(b, sizeof b, "a\\b/c/d");
  cutlastslash(b);
  EXPECT_STREQ(b, "a\\b/c");
  // cutlastslash knows only '/', so without one the text stays as it is.
  snprintf(b, sizeof b, "a\\b");
  cutlastslash(b);
  EXPECT_STREQ(b, "a\\b");

  EXPECT_EQ(hasextcase("Map.MAP", ".map"), 1);
  EXPECT_EQ(hasextcase("map", ".map"), 0);
  EXPECT_EQ(hasextcase("a.map.tga", ".map"), 0);
  EXPECT_EQ(hasext("Map.MAP", ".map"), 0);
  EXPECT_EQ(hasext("Map.map", ".map"), 1);

  snprintf(b, sizeof b, "world.map");
  stripsuffix(b, ".map");
  EXPECT_STREQ(b, "world");
  stripsuffix(b, "longer than world");
  stripsuffix(b, "");
  EXPECT_STREQ(b, "world");

  getext("x/a.tga", b, sizeof b);
  EXPECT_STREQ(b, ".tga");
  getext("x.d/a", b, sizeof b);
  EXPECT_STREQ(b, "");
  snprintf(b, sizeof b, " pic.tga ");
  setextension(b, sizeof b, " .sgi");
  EXPECT_STREQ(b, "pic.sgi");
  // The result is the length with the separator kept: "maps/x\" has 7 characters. A bare name
  // gives "./" instead of an empty text.
  EXPECT_EQ(dirpart("maps/x\\a.map", b, sizeof b), 7);
  EXPECT_STREQ(b, "maps/x\\");
  dirpart("a.map", b, sizeof b);
  EXPECT_STREQ(b, "./");
  snprintf(b, sizeof b, "./././saves//\r\n");
  tidypath(b, sizeof b);
  EXPECT_STREQ(b, "saves");
}

TEST(Paths, ExpandVariablesAndHome) {
  setenv("HOME", "/home/u", 1);
  setenv("ORVDATA", "/opt/data", 1);
  unsetenv("NOPE");
  // An unset variable becomes "." and is reported on stdout, whereas an unclosed '%' or a '~'
  // followed by a name is left as written.
  struct {
    const char *in, *expect, *printed;
  } cases[] = {
      {"~/saves/", "/home/u/saves", ""},
      {"~", "/home/u", ""},
      {"~/", "/home/u", ""},
      {"~other", "~other", ""},
      {"%ORVDATA%/maps", "/opt/data/maps", ""},
      {"%NOPE%/x", "./x", "env var 'NOPE' not found\n"},
      {"%ORVDATA", "%ORVDATA", ""},
      {"maps\\//", "maps", ""},
      {"/", "/", ""},
  };
  for (auto &c : cases) {
    char b[2500];
    snprintf(b, sizeof b, "%s", c.in);
    testing::internal::CaptureStdout();
    expandpath(b, sizeof b);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.in;
    EXPECT_STREQ(b, c.expect) << c.in;
  }
  // "/home/u" and its NUL fill the 8 bytes exactly, so "/saves" is cut off.
  char small[8] = "~/saves";
  expandpath(small, sizeof small);
  EXPECT_STREQ(small, "/home/u");

  unsetenv("HOME");
  char b[100] = "~/saves";
  expandpath(b, sizeof b);
  EXPECT_STREQ(b, "~/saves");
}

TEST(Paths, ListingReturnsEntriesThenNone) {
  mkdir("lst", 0777);
  savestring("lst/a.map", "1");
  savestring("lst/b.tga", "2");
  int32_t h = myopendir("lst");
  ASSERT_GE(h, DIRHANDLEBASE);
  EXPECT_EQ(dirok(h), 1);
  std::set<std::string> names;
  while (const char *n = myreaddir(h)) names.insert(n);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "a.map", "b.tga"}));
  // Reaching the end doesn't free the slot; the listing stays open, still answering null, until
  // myclosedir.
  EXPECT_EQ(myreaddir(h), nullptr);
  EXPECT_EQ(myreaddir(h), nullptr);
  EXPECT_EQ(myclosedir(h), 0);
  EXPECT_EQ(myreaddir(h), nullptr);

  for (int32_t bad : {0, 9, 110, -1}) {
    EXPECT_EQ(myreaddir(bad), nullptr) << bad;
    EXPECT_EQ(myclosedir(bad), -1) << bad;
  }
  EXPECT_EQ(myopendir("nolist"), 0);
  EXPECT_EQ(direxists("lst"), 1);
  EXPECT_EQ(direxistsf("%s", "nolist"), 0);
  EXPECT_EQ(direxists("lst/a.map"), 0);
}

TEST(Paths, HundredListingSlots) {
  mkdir("many", 0777);
  // The handle numbers below count up from slot 0, so the tests before this one must have closed
  // their listings.
  int32_t first = freedirslot();
  ASSERT_EQ(first, 0);
  int32_t handles[DIRSLOTS];
  for (int32_t i = 0; i < DIRSLOTS; i++) {
    handles[i] = myopendir("many");
    ASSERT_EQ(handles[i], i + DIRHANDLEBASE);
  }
  EXPECT_EQ(myopendir("many"), 0);
  EXPECT_EQ(freedirslot(), -1);
  EXPECT_EQ(direxists("many"), 0);  // no slot left to look with
  EXPECT_EQ(mkdirs("many"), -1);
  myclosedir(handles[40]);
  EXPECT_EQ(myopendir("nolist"), 0);  // a failed open leaves the slot free
  // The lowest free slot is taken, here the one just released, so the array again holds every open
  // handle for the closing loop.
  EXPECT_EQ(myopendir("many"), handles[40]);
  for (int32_t h : handles) myclosedir(h);
  EXPECT_EQ(myopendir("many"), DIRHANDLEBASE);
  myclosedir(DIRHANDLEBASE);
}

TEST(Paths, MakeDirectoriesWithParents) {
  mkdir("a", 0777);
  // The result is 1 when something was created, 0 when the whole path was already there and -1
  // when a file stands in the way.
  EXPECT_EQ(mkdirs("a/b/c"), 1);
  EXPECT_EQ(direxists("a/b"), 1);
  EXPECT_EQ(direxists("a/b/c"), 1);
  EXPECT_EQ(mkdirs("a/b/c"), 0);
  EXPECT_EQ(mkdirs("x/y/z//"), 1);
  EXPECT_EQ(direxists("x/y/z"), 1);
  EXPECT_EQ(mkdirs("deep\\one"), 1);  // '\' is no separator here
  savestring("afile", "");
  EXPECT_EQ(mkdirs("afile/sub"), -1);
  EXPECT_EQ(mkdirs("afile"), -1);
}
