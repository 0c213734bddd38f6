/*
 * Exercises the header that opens a game file: createfileheader writes it, and readfileheader
 * checks it, hands back its fields and leaves the file at the first byte after it. A new file
 * takes the place of the old one only in closegamefile, so a header is closed before it is read
 * back. A refusal is a null file, often with a reason in rfherror; when the quiet argument is 0, a
 * bad version or check word stops the program instead. Version, master password and the last paths
 * travel through globals.
 */
#include "game/files_header.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "game/passwords.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "tests/game/filesfixture.h"
#include "tests/game/unitfixture.h"

namespace {

class FileHeader : public testing::Test {
 protected:
  void SetUp() override { setupgamefiles(); }
};

// Opens the orders file of one nation. Game number 0 and turn -1 accept whatever the header holds,
// which lets a test reach the other checks without matching them.
FILE *openorders(int32_t quiet, int32_t realm = 5, int32_t gamenbr = 0, int32_t turn = -1) {
  int32_t t = 0;
  return readfileheader("g", gamenbr, turn, 0, realm, &t, nullptr, nullptr, nullptr, quiet);
}

// The version follows the 6 magic bytes and the 4 of the reserved word, hence offset 10. The check
// word is left as it was.
void setversion(const char *path, int32_t v) {
  std::vector<uint8_t> b = filebytes(path);
  setle32(&b[10], static_cast<uint32_t>(v));
  writebytes(path, b);
}

TEST_F(FileHeader, GoldenBytes) {
  kingdom[5].flags = 1;
  FILE *f = createfileheader("g", 7, 3, 0, 5, "", 9, 1234);
  ASSERT_EQ(closegamefile(f), 1);
  // Numbers are stored low byte first: version 400 is 0x190, written 90 01 00 00, and the turn key
  // 1234 is 0x4d2.
  const std::vector<uint8_t> want = {
      0x01, 0x02, 0x04, 'O',  'R',  'V',                       // magic
      0x01, 0x00, 0x00, 0x00, 0x90, 0x01, 0x00, 0x00,          // reserved word 1, version 400
      0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,          // turn, turn-file flag
      0x07, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,          // game number, realm
      0x01, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00,          // flags, stardate
      0xc0, 0xa7,                                              // "g" masked
      0x5b, 0x5b,                                              // two empty keyed passwords
      0xd2, 0x04, 0x00, 0x00, 0x3a, 0x30, 0x00, 0x00};         // turn key, check word
  EXPECT_EQ(filebytes("./g/nat5.2h"), want);
}

TEST_F(FileHeader, WrittenThenReadFieldByField) {
  char pw[PASSWORDLEN], boss[PASSWORDLEN];
  hashpassword("secret", pw, sizeof pw);
  hashpassword("boss", boss, sizeof boss);
  strcpy(masterpassword, boss);
  kingdom[6].flags = 0x12345;
  FILE *f = createfileheader("g", 77, 12, 1, 6, pw, 99, 4321);
  putint(555, f);
  ASSERT_EQ(closegamefile(f), 1);
  EXPECT_STREQ(lastcreatedpath, "./g/nat6.trn");

  // The version and the result variables start with wrong values, so only a real read can make the
  // checks below pass.
  setfileversion(0);
  int32_t turn = -5, stardate = 0, reserved = 0, flags = 0, key = 0;
  char got[PASSWORDLEN] = "x";
  f = readfileheader("g", 77, 12, 1, 6, &turn, got, &stardate, &reserved, 0, &flags, &key);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fgetint(f), 555);  // positioned right after the header
  fclose(f);
  EXPECT_EQ(turn, 12);
  EXPECT_STREQ(got, pw);
  EXPECT_STREQ(hdrmasterpw, boss);
  EXPECT_EQ(stardate, 99);
  EXPECT_EQ(reserved, HDRWORD1);
  EXPECT_EQ(flags, 0x12345);
  EXPECT_EQ(key, 4321);
  EXPECT_EQ(lastgamenbr, 77);
  EXPECT_EQ(fileversion, FILEVERSION);
  EXPECT_EQ(rfherror, 0);
  EXPECT_STREQ(lastreadpath, "./g/nat6.trn");
}

TEST_F(FileHeader, PathsOfEveryKind) {
  char p[GAMEPATHLEN];
  gamefilename(p, sizeof p, "g", 1, -1, 0);
  EXPECT_STREQ(p, "./g/vuzizuzu");
  gamefilename(p, sizeof p, "g", 1, 5, 0);
  EXPECT_STREQ(p, "./g/nat5.trn");
  gamefilename(p, sizeof p, "g", 0, 5, 0);
  EXPECT_STREQ(p, "./g/nat5.2h");
  gamefilename(p, sizeof p, "newlords", 0, 5, 17);
  EXPECT_STREQ(p, "./newlords/nat5_17.2h");

  writeheader(5, 0, 1, 0);
  FILE *f = createfileheader("newlords", -1, 0, 0, 5, "", 0, 0);
  closegamefile(f);
  // The second file for the same nation takes the next free index, 1, and leaves the first in
  // place; newlordindex then says which of them is read.
  f = createfileheader("newlords", -1, 0, 0, 5, "", 0, 0);
  closegamefile(f);
  EXPECT_TRUE(fileexists("./newlords/nat5_0.2h"));
  EXPECT_TRUE(fileexists("./newlords/nat5_1.2h"));
  newlordindex = 1;
  int32_t t = 0;
  f = readfileheader("newlords", -1, 0, 0, 5, &t, nullptr, nullptr, nullptr, 1);
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_STREQ(lastreadpath, "./newlords/nat5_1.2h");
}

TEST_F(FileHeader, TwoHundredSavedGodsAreTheLimit) {
  mkdirs("./newlords");
  for (int32_t i = 0; i < MAXNEWLORDS; i++) writebytes("./newlords/nat7_" + std::to_string(i) + ".2h", {1});
  // With all MAXNEWLORDS indices taken there is no free one: the search says -1, and
  // createfileheader stops instead of overwriting a saved god.
  EXPECT_EQ(freenewlordindex(7), -1);
  EXPECT_EXIT(createfileheader("newlords", -1, 0, 0, 7, "", 0, 0), testing::ExitedWithCode(1),
              "too many saved gods");
}

TEST_F(FileHeader, CreateChecksItsArguments) {
  EXPECT_EXIT(createfileheader("g", 1, 0, 0, 200, "", 0, 0), testing::ExitedWithCode(1), "cfh: bad realmnbr");
  EXPECT_EXIT(createfileheader("g", 1, 0, 0, -2, "", 0, 0), testing::ExitedWithCode(1), "cfh: bad realmnbr");
  EXPECT_EXIT(createfileheader("", 1, 0, 0, 5, "", 0, 0), testing::ExitedWithCode(1), "cfh: bad gname");
  EXPECT_EXIT(createfileheader("g", 1, 30001, 0, 5, "", 0, 0), testing::ExitedWithCode(1), "cfh: bad turnnbr");
  int32_t t;
  EXPECT_EXIT(readfileheader("g", 0, 0, 0, 200, &t, nullptr, nullptr, nullptr, 1), testing::ExitedWithCode(1),
              "rfh: bad realmnbr");
  EXPECT_EXIT(readfileheader("g", 0, 0, 0, 5, nullptr, nullptr, nullptr, nullptr, 1), testing::ExitedWithCode(1),
              "rfh: bad pointer");
}

TEST_F(FileHeader, OldFileStaysWholeUntilTheNewOneIsClosed) {
  mkdirs("./g");
  writebytes("./g/nat5.2h", {9, 9, 9});
  FILE *f = createfileheader("g", 1, 0, 0, 5, "", 0, 0);
  EXPECT_EQ(filebytes("./g/nat5.2h"), (std::vector<uint8_t>{9, 9, 9}));
  ASSERT_EQ(closegamefile(f), 1);
  EXPECT_GT(filebytes("./g/nat5.2h").size(), 40u);
  // Once closed, f is no longer known as a created file, and closing it again stops the program.
  EXPECT_EXIT(closegamefile(f), testing::ExitedWithCode(1), "closegamefile: not a created file");
}

// Versions 390..400 are read; the rest stop the program, or are refused quietly.
TEST_F(FileHeader, VersionGates) {
  struct gate {
    int32_t version;
    const char *stop;       // message of the stop when read loudly, none when it opens
    const char *quietline;  // log line when read quietly, none when it opens
  } gates[] = {
      {400, nullptr, nullptr},
      {394, nullptr, nullptr},
      {391, nullptr, nullptr},
      {390, nullptr, nullptr},
      {389, "Save file too old\nDelete saved game\nmyversion400 fileversion389 nation5", "Save file too old\n"},
      {349, "third edition", "Save file too old\n"},
      {249, "second edition", "Save file too old\n"},
      {0, "first edition", "Save file too old\n"},
      {401, "Orvanes version is too old\n.*\nmyversion400 fileversion401 nation5", "Orvanes version too old\n"},
      {-5, "first edition", "Save file too old\n"},
  };
  writeheader(5, 0, 1, 0);
  for (const gate &g : gates) {
    SCOPED_TRACE(g.version);
    setversion("./g/nat5.2h", g.version);
    dbgreset();
    FILE *f = openorders(1);
    // The version is stored even when the file is refused, so a caller can still report it.
    EXPECT_EQ(fileversion, g.version);
    if (!g.quietline) {
      ASSERT_NE(f, nullptr);
      fclose(f);
      f = openorders(0);
      ASSERT_NE(f, nullptr);
      fclose(f);
      continue;
    }
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(rfherror, RFH_VERSION);
    EXPECT_NE(readlog().find(g.quietline), std::string::npos);
    // EXPECT_EXIT runs the loud read in a child process, so the loop goes on with the next
    // version.
    EXPECT_EXIT(openorders(0), testing::ExitedWithCode(1), g.stop);
  }
}

TEST_F(FileHeader, RefusesOtherNationsGamesAndTurns) {
  writeheader(5, 0, 31, 4);
  writeheader(-1, 1, 31, 4);
  int32_t t = 0;
  EXPECT_NE(readfileheader("g", 31, 4, 0, 5, &t, nullptr, nullptr, nullptr, 0), nullptr);

  EXPECT_EQ(openorders(0, 5, 32, 4), nullptr);
  EXPECT_EQ(rfherror, RFH_WRONGGAME);
  EXPECT_EQ(openorders(0, 5, 31, 5), nullptr);
  // A wrong turn gives null without an error code, just as a missing file does below, while
  // another game sets one.
  EXPECT_EQ(rfherror, 0);
  // openorders keeps its own turn variable, so t still holds the 4 of the first read.
  EXPECT_EQ(t, 4);

  // A file copied under another nation's name.
  copyfile("./g/nat5.2h", "./g/nat6.2h");
  dbglevel = 2;
  // The nation stored in the header decides, not the one in the file name.
  EXPECT_EQ(openorders(0, 6), nullptr);
  EXPECT_NE(readlog().find("rfh: wrong nation, got 5, wanted 6\n"), std::string::npos);

  // The master file is never refused for its turn.
  FILE *f = readfileheader("g", 31, 9, 1, -1, &t, nullptr, nullptr, nullptr, 0);
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(t, 4);

  EXPECT_EQ(openorders(0, 7), nullptr);  // no file
  EXPECT_EQ(rfherror, 0);

  writebytes("./g/nat8.2h", {0x01, 0x02, 0x04, 'O', 'R', 'W', 0, 0, 0, 0});
  EXPECT_EQ(openorders(0, 8), nullptr);
  EXPECT_EQ(rfherror, RFH_BADMAGIC);
}

// A header cut anywhere, or with a wrong check word, never stops a quiet reader.
TEST_F(FileHeader, DamagedHeaderQuietAndLoud) {
  char pw[PASSWORDLEN];
  hashpassword("pw", pw, sizeof pw);
  writeheader(5, 0, 1, 0, pw);
  const std::vector<uint8_t> whole = filebytes("./g/nat5.2h");
  // Every shorter length is tried, from the empty file to one byte short of whole. Unlike a
  // missing file, each must set rfherror.
  for (size_t n = 0; n < whole.size(); n++) {
    SCOPED_TRACE(n);
    writebytes("./g/nat5.2h", std::vector<uint8_t>(whole.begin(), whole.begin() + n));
    EXPECT_EQ(openorders(1), nullptr);
    EXPECT_NE(rfherror, 0);
  }
  std::vector<uint8_t> bad = whole;
  // The last byte belongs to the check word, so the fields are intact and the comparison alone can
  // refuse the file.
  bad.back() ^= 1;
  writebytes("./g/nat5.2h", bad);
  EXPECT_EQ(openorders(1), nullptr);
  EXPECT_EQ(rfherror, RFH_DAMAGED);
  EXPECT_EXIT(openorders(0), testing::ExitedWithCode(1), "readfileheader: bad CHECK");
}

}  // namespace
