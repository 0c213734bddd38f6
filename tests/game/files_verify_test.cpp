/*
 * Writes small game files under one directory, some of them damaged or misplaced, runs
 * checkgamefiles over the game and compares the .chk reports it leaves. Files are built with
 * createfileheader and closed before the check, so that all their bytes are on disk. Orders files
 * also get a check word and a trailer from addcrc.
 */
#include "game/files_verify.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/binio.h"
#include "foundation/files.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "tests/game/filesfixture.h"

namespace {

std::string text(const std::string &path) {
  std::vector<uint8_t> b = filebytes(path);
  return std::string(b.begin(), b.end());
}

void orders(int32_t realm, int32_t turn, int32_t stardate, int32_t key) {
  FILE *f = createfileheader("g", 41, turn, 0, realm, "", stardate, key);
  putint(CHECKWORD, f);
  closegamefile(f);
  // The trailer goes on last, after the close, because it must cover the finished file.
  addcrc(lastcreatedpath);
}

TEST(VerifyReports, GoodCorruptedForeignAndStale) {
  setupgamefiles();
  FILE *f = createfileheader("g", 41, 6, 1, -1, "filler", 17, 999);
  closegamefile(f);
  orders(5, 6, 3, 2024);

  orders(6, 6, 0, 1);
  std::vector<uint8_t> b = filebytes("./g/nat6.2h");
  // One bit flipped after the trailer was written, so the sum no longer matches.
  b[20] ^= 1;
  writebytes("./g/nat6.2h", b);

  orders(8, 6, 0, 1);  // copied under nation 7's name
  copyfile("./g/nat8.2h", "./g/nat7.2h");
  remove("./g/nat8.2h");

  orders(9, 6, 0, 1);  // a newer program's file, with a sound trailer
  b = filebytes("./g/nat9.2h");
  // The two trailer bytes come off before the version is changed, and addcrc appends a matching
  // pair, so the header alone causes the refusal.
  b.resize(b.size() - 2);
  setle32(&b[10], 401);
  writebytes("./g/nat9.2h", b);
  addcrc("./g/nat9.2h");

  // A report with no orders file beside it; the check deletes it.
  writebytes("./g/nat10.chk", {'o', 'l', 'd'});

  checkgamefiles("g");
  EXPECT_EQ(text("./g/nat5.chk"),
            "2h file is OK!\n  gamenbr 41\n  turnnbr 6\n  reserved 1\n  stardate 3\n  2024\n");
  EXPECT_EQ(text("./g/nat6.chk"), "Error: corrupted file\n");
  EXPECT_EQ(text("./g/nat7.chk"), "Error: something is rotten\n");
  EXPECT_EQ(text("./g/nat9.chk"), "Error: something is rotten\n");
  EXPECT_FALSE(fileexists("./g/nat10.chk"));
  EXPECT_FALSE(fileexists("./g/nat11.chk"));
  EXPECT_EQ(text("./g/vuzizuzu.chk"), "Davadezivo file\n  gamenbr 41\n  turnnbr 6\n  stardate 17\n");
}

TEST(VerifyReports, NoOrdersStillReportsTheMasterFile) {
  setupgamefiles();
  FILE *f = createfileheader("h", 3, 2, 1, -1, "", 0, 5);
  closegamefile(f);
  checkgamefiles("h");
  EXPECT_EQ(text("./h/vuzizuzu.chk"), "Davadezivo file\n  gamenbr 3\n  turnnbr 2\n  stardate 0\n");
  // An unreadable master file leaves its older report in place.
  writebytes("./h/vuzizuzu", {1, 2, 3});
  checkgamefiles("h");
  EXPECT_EQ(text("./h/vuzizuzu.chk"), "Davadezivo file\n  gamenbr 3\n  turnnbr 2\n  stardate 0\n");
}

}  // namespace
