// The master file: the whole game survives a write and a read byte for byte.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_lists.h"
#include "game/files_master.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/passwords.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "tests/game/filesfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

using bytes = std::vector<uint8_t>;

const char *const GAME = "fx";

std::string masterpath() { return std::string(savepath) + "/" + GAME + "/vuzizuzu"; }

// Reads the master file into reset tables; the reason when it fails.
std::string readmaster() {
  // Empties the tables first, so whatever a test finds afterwards came from the file. gameturn is
  // set from the header only once the body has been accepted.
  cleargame(1);
  int32_t turn = 0;
  FILE *f = readfileheader(GAME, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return "no header";
  bool ok = getfatherland(f);
  fclose(f);
  if (ok) gameturn = turn;
  return ok ? "" : gamefileerror;
}

// Writes the game now in the tables over the master file. closegamefile has to succeed, because
// until it runs the old file is still the one under that name.
void writemaster() {
  FILE *f = createfileheader(GAME, FIXTUREGAMENBR, gameturn, 1, -1, "", 0, FIXTUREKEY);
  putfatherland(f);
  ASSERT_EQ(closegamefile(f), 1);
}

int32_t entries(const char *dir) {
  DIR *d = opendir(dir);
  int32_t n = 0;
  while (dirent *e = readdir(d)) n += e->d_name[0] != '.';
  closedir(d);
  return n;
}

// Starts each test with the fixture game both in the tables and on disk under ./fx. The paths are
// set before writefixturegame, since the file's place is built from savepath.
class MasterFile : public testing::Test {
 protected:
  void SetUp() override {
    mystrcpy(savepath, ".", sizeof savepath);
    mystrcpy(temppath, "tmp", sizeof temppath);
    mkdirs(temppath);
    dbglevel = 1;
    makefixturegame();
    writefixturegame(GAME);
  }
};

TEST_F(MasterFile, WriteReadWriteGivesTheSameBytes) {
  const bytes first = filebytes(masterpath());
  ASSERT_EQ(readmaster(), "");
  // The second write works from tables filled by the read alone, so a field lost in reading would
  // change the bytes.
  writemaster();
  EXPECT_EQ(filebytes(masterpath()), first);

  // Record numbers stay where they were: dead units and free commander slots too.
  EXPECT_EQ(highestunit, FIXUNITS - 1);
  EXPECT_EQ(highestcom, FIXMERCLEADER);
  EXPECT_EQ(unit[FIXDEADA].hp, 0);
  EXPECT_EQ(unit[FIXDEADA].owner, FIXA);
  EXPECT_EQ(unit[FIXDEADC].hp, -3);
  EXPECT_EQ(com[FIXFREECOM1].unr, -1);
  EXPECT_EQ(com[FIXFREECOM2].unr, -1);
  EXPECT_EQ(com[FIXLEADERC].unr, 21);
  EXPECT_EQ(unit[21].cnr, FIXLEADERC);
  EXPECT_STREQ(land[FIXCAPC].name, "Pinecrest");
  EXPECT_EQ(landgeo[12].nbr[3], 17);
  EXPECT_EQ(mapzoom, 1.5f);
  EXPECT_EQ(gameturn, FIXTURETURN);
  EXPECT_TRUE(checkpassword(FIXAPASSWORD, natpassword[FIXA]));
}

TEST_F(MasterFile, MessagesAndLettersAreNotInIt) {
  ASSERT_EQ(readmaster(), "");
  EXPECT_EQ(highestmsg, -1);
  for (const pmessrec &p : pmess) ASSERT_EQ(p.receiver, -1);
}

TEST_F(MasterFile, OlderEventCountsReadAsFarAsTheyGo) {
  // An older writer put the mark 4474 and exactly 1000 counts.
  bytes b = filebytes(masterpath());
  // The tail is the mark, another 4-byte word, 2 bytes for each of MAXEVENTS counts and the 4-byte
  // check word. The old form is rebuilt as mark, 2000 bytes for 1000 counts and the check word, so
  // the copy of the counts starts 8 bytes in.
  const size_t tail = 4 + 4 + 2 * MAXEVENTS + 4;
  bytes old(b.begin(), b.end() - tail);
  const int32_t mark = OLDEVENTCOUNTMARK;
  old.insert(old.end(), reinterpret_cast<const uint8_t *>(&mark), reinterpret_cast<const uint8_t *>(&mark) + 4);
  old.insert(old.end(), b.end() - tail + 8, b.end() - tail + 8 + 2000);
  old.insert(old.end(), b.end() - 4, b.end());
  writebytes(masterpath(), old);
  ASSERT_EQ(readmaster(), "");
  EXPECT_EQ(evthappen[3], 2);
  // Counts past the 1000 in the old file read as 0.
  EXPECT_EQ(evthappen[1500], 0);
}

TEST_F(MasterFile, EmptyHallOfFameAndNoMercenariesTakeNoRoom) {
  const size_t full = filebytes(masterpath()).size();
  const size_t company = strlen(merc[0].name) + 1 + 2 * 23 + 2;
  gameinfo.hofsize = 0;
  // A leader of -1 marks the company as gone, and its name with NUL and 48 more bytes drop out.
  // Another 14 bytes go with it and the emptied hall of fame.
  merc[0].leader = -1;
  writemaster();
  EXPECT_EQ(filebytes(masterpath()).size(), full - 5 * 2 - 4 - company);
  ASSERT_EQ(readmaster(), "");
  EXPECT_EQ(scorelist[0], -1);
  EXPECT_EQ(merc[0].leader, -1);

  FILE *f = fopen("mercs.bin", "wb");
  putmercs(f);
  fclose(f);
  EXPECT_EQ(filebytes("mercs.bin"), (bytes{0xff, 0xff, 0xff, 0xff}));
}

TEST_F(MasterFile, DamagedBodiesAreRefusedWithTheirReason) {
  const bytes good = filebytes(masterpath());
  struct {
    const char *what;
    size_t keep;  // bytes kept from the start
    bool flipcheck;
    const char *reason;
  } cases[] = {
      {"cut in the provinces", 400, false, "file ends"},
      {"cut in the units", good.size() / 3, false, "file ends"},
      {"cut before the check word", good.size() - 4, false, "getfather: bad CHECK"},
      {"wrong check word", good.size(), true, "getfather: bad CHECK"},
  };
  for (auto &c : cases) {
    bytes b(good.begin(), good.begin() + c.keep);
    if (c.flipcheck) b[b.size() - 1] ^= 1;
    writebytes(masterpath(), b);
    std::string why = readmaster();
    // An accepted file gives an empty reason, in which no expected text is found, so it fails here
    // too.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
  // The event-count mark must be one of the two.
  bytes b = good;
  // This is the first byte of the mark: 4 for the check word, 2 * MAXEVENTS for the counts and 8
  // for the mark and the word after it, counted back from the end.
  b[good.size() - 4 - 2 * MAXEVENTS - 8] = 0;
  writebytes(masterpath(), b);
  EXPECT_EQ(readmaster(), "getfather: bad 4474");
}

TEST_F(MasterFile, SnapshotWithoutHeaderReadsBack) {
  const std::string path = std::string(temppath) + "/tmp_fl";
  FILE *f = opengamefile(path.c_str());
  ASSERT_TRUE(f);
  putfatherland(f);
  ASSERT_EQ(closegamefile(f), 1);
  cleargame(1);
  // A snapshot has no header to tell the version, so it must be set by hand before getfatherland
  // reads the body.
  setfileversion(FILEVERSION);
  f = fopen(path.c_str(), "rb");
  ASSERT_TRUE(getfatherland(f)) << gamefileerror;
  fclose(f);
  EXPECT_EQ(unit[FIXCINAPROV].lnr, 2);
  EXPECT_EQ(ench[2].elnr, 3);
}

TEST_F(MasterFile, AnUnfinishedWriteLeavesTheOldFile) {
  const bytes old = filebytes(masterpath());
  // Changes the game so that the new file must differ from the old one.
  setunithp(3, 1);
  FILE *f = createfileheader(GAME, FIXTUREGAMENBR, gameturn, 1, -1, "", 0, FIXTUREKEY);
  putfatherland(f);
  // Pushes the bytes out of the stdio buffer, so the old file is not unchanged merely because
  // nothing had been written yet.
  fflush(f);
  EXPECT_EQ(filebytes(masterpath()), old);
  EXPECT_EQ(closegamefile(f), 1);
  EXPECT_NE(filebytes(masterpath()), old);
  EXPECT_EQ(entries(GAME), 5) << "the master, two turn and two orders files, no leftovers";
}

}  // namespace
