// Mod files: the header commands, the scan of the mod directory and the
// enabled list.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "mods/modfiles.h"
#include "tests/mods/modfixture.h"

namespace {

using ModFiles = ModTest;

TEST_F(ModFiles, HeadersAsTheFilesSayThem) {
  // The fields after installed are compared just when it is 1. Two cases rest on sizes: 55
  // characters of a name are cut to 49, and "#version 1.25" without a line end loses the 5, so the
  // minor version is 2.
  struct headercase {
    const char *what, *text;
    int installed;
    const char *name, *descr, *icon;
    int major, minor;
  } cases[] = {
      {"plain", "#modname \"Plain\"\n#description \"Short.\"\n#icon \"plain.tga\"\n#version 2.15\n", 1, "Plain", "Short.",
       "plain.tga", 2, 15},
      {"comment after the name", "#modname \"Named\" -- a remark\n", 1, "Named", "This mod has no description", "", 0, 0},
      {"dashes cut a description", "#modname \"D\"\n#description \"one -- two\"\n\"\n", 1, "D", "one", "", 0, 0},
      {"description over lines", "#modname \"D\"\n#description\n  \"first\nsecond  \n\"\n", 1, "D", "first\nsecond", "", 0,
       0},
      {"percent signs go", "#modname \"50% off\"\n#description \"100%\"\n", 1, "50 off", "100", "", 0, 0},
      {"the last byte is lost", "#modname \"Cut\"\n#version 1.25", 1, "Cut", "This mod has no description", "", 1, 2},
      {"the later name wins", "#modname \"First\"\n#modname \"Second\"\n", 1, "Second", "This mod has no description", "",
       0, 0},
      {"a long name is cut", "#modname \"0123456789012345678901234567890123456789012345678901234\"\n", 1,
       "0123456789012345678901234567890123456789012345678", "This mod has no description", "", 0, 0},
      {"a name without quotes", "#modname Nameless\n", 0, "", "", "", 0, 0},
      {"no name at all", "#description \"x\"\n", 0, "", "", "", 0, 0},
      {"empty", "", 0, "", "", "", 0, 0},
  };
  for (const headercase &c : cases) {
    writemodfile("h.om", c.text);
    testing::internal::CaptureStderr();
    // Each case goes into slot 0 of installedmods, so a refused header must be skipped below: the
    // slot may still hold an earlier case.
    const int32_t ok = readmodheader("h.om", 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ok, c.installed) << c.what;
    if (!c.installed) {
      EXPECT_FALSE(err.empty()) << c.what << ": a file not installed is told";
      continue;
    }
    const installedmod &m = installedmods[0];
    EXPECT_STREQ(m.file, "h.om") << c.what;
    EXPECT_STREQ(m.name, c.name) << c.what;
    EXPECT_STREQ(m.descr, c.descr) << c.what;
    EXPECT_STREQ(m.icon, c.icon) << c.what;
    EXPECT_EQ(m.major, c.major) << c.what;
    EXPECT_EQ(m.minor, c.minor) << c.what;
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(readmodheader("missing.om", 0), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.om"), std::string::npos);
}

TEST_F(ModFiles, TheDirectoryScanListsModFilesOnly) {
  // The ending counts in upper or lower case, but a bare ".om" has no name before it. unnamed.om
  // below has the right ending and is left out because it lacks a #modname.
  for (const char *f : {"A.OM", "b.om", "c.Om", ".om", "d.omx", "e.txt", "om"}) writemodfile(f, "#modname \"x\"\n");
  writemodfile("unnamed.om", "#weapons\n");
  testing::internal::CaptureStderr();
  findmods();
  testing::internal::GetCapturedStderr();
  std::set<std::string> listed;
  // highinstalled is the index of the last entry, hence <=. A set is used because the order of a
  // directory scan is not fixed.
  for (int32_t i = 0; i <= highinstalled; i++) listed.insert(installedmods[i].file);
  EXPECT_EQ(listed, (std::set<std::string>{"A.OM", "b.om", "c.Om"}));
  EXPECT_GE(installedmodnr("b.om"), 0);
  EXPECT_EQ(installedmodnr("B.om"), -1) << "names are compared as they are";
  EXPECT_EQ(installedmodnr("unnamed.om"), -1);

  // Two separate questions: mod asks for the ending, safe whether the name may be used inside the
  // mod directory. "../x.om" has the ending yet fails the second, as do the names with a slash,
  // backslash, colon or leading tilde.
  struct namecase {
    const char *name;
    int mod, safe;
  } names[] = {{"x.om", 1, 1}, {"X.OM", 1, 1},  {".om", 0, 0},      {"a.o", 0, 0},     {"../x.om", 1, 0},
               {"a/b.om", 1, 0}, {"a\\b.om", 1, 0}, {"c:x.om", 1, 0}, {"~x.om", 1, 0}, {"", 0, 0}};
  for (const namecase &n : names) {
    EXPECT_EQ(ismodfile(n.name), n.mod) << n.name;
    EXPECT_EQ(safemodname(n.name), n.safe) << n.name;
  }
}

TEST_F(ModFiles, TheEnabledListKeepsOrderAndTwoHundredNames) {
  enablemod("b.om");
  enablemod("a.om");
  enablemod("b.om");
  // hem is the index of the last entry, so 1 means two: enabling b.om again neither adds an entry
  // nor moves it behind a.om.
  EXPECT_EQ(hem, 1);
  EXPECT_STREQ(enabledmods[0], "b.om");
  EXPECT_STREQ(enabledmods[1], "a.om");
  EXPECT_EQ(enabledmodnr("a.om"), 1);
  EXPECT_EQ(enabledmodnr("c.om"), -1);
  disablemod("c.om");
  EXPECT_EQ(hem, 1);
  disablemod("b.om");
  EXPECT_EQ(hem, 0);
  // The entries behind a removed one move up, keeping their order: a.om goes from 1 to 0.
  EXPECT_STREQ(enabledmods[0], "a.om");

  clearenabledmods();
  for (int32_t i = 0; i < MAXMODFILES; i++) {
    char name[20];
    snprintf(name, sizeof name, "m%d.om", i);
    enablemod(name);
  }
  EXPECT_EQ(hem, MAXMODFILES - 1);
  // A full list ignores another name without dropping one: hem stays at MAXMODFILES - 1.
  enablemod("more.om");
  EXPECT_EQ(hem, MAXMODFILES - 1);
  EXPECT_EQ(enabledmodnr("more.om"), -1);
}

}  // namespace
