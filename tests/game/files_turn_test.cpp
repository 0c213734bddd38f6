// A nation's turn file holds what the nation may see; its orders file brings
// back only what the nation may change.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_replay.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "tests/game/filesfixture.h"
#include "tests/support/game/fixturegame.h"

namespace files_turn_test_file {

namespace {

using bytes = std::vector<uint8_t>;

const char *const GAME = "fx";

std::string path(int32_t nation, int32_t trnflag) {
  char p[GAMEPATHLEN];
  gamefilename(p, sizeof p, GAME, trnflag, nation, 0);
  return p;
}

// The nation's turn file read into reset tables; the reason when it fails.
std::string readturn(int32_t nation) {
  cleargame(1);
  int32_t turn = 0;
  FILE *f = readfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN, 1, nation, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return "no header";
  bool ok = getturndata(nation, f);
  fclose(f);
  return ok ? "" : gamefileerror;
}

FILE *openorders(int32_t nation) {
  int32_t turn = 0;
  return readfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN, 0, nation, &turn, nullptr, nullptr, nullptr, 1);
}

// The whole game state as the master body has it, to see whether anything changed.
bytes snapshot() {
  FILE *f = fopen("snap.bin", "wb");
  putfatherland(f);
  fclose(f);
  return filebytes("snap.bin");
}

class TurnFiles : public testing::Test {
 protected:
  void SetUp() override {
    mystrcpy(savepath, ".", sizeof savepath);
    mystrcpy(temppath, "tmp", sizeof temppath);
    mkdirs(temppath);
    dbglevel = 1;
    delvcrs();  // the tests of one program share its directory
    makefixturegame();
    writefixturegame(GAME);
  }
};

TEST_F(TurnFiles, ANationSeesItsOwnTheFamousAndTheGods) {
  for (int32_t k : {FIXA, FIXB}) EXPECT_TRUE(checkcrc(path(k, 1).c_str())) << k;
  ASSERT_EQ(readturn(FIXA), "");
  std::set<int32_t> seen;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner >= 0) seen.insert(u);
  // A's living units, every pretender, C's famous leader and the named mercenary.
  const std::set<int32_t> want = {0, 1, 2, 3, 4, 5, 6, 8, 9, 16, 21, 28};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(unit[FIXCINAPROV].owner, -1) << "C's soldier in A's province stays hidden";
  EXPECT_EQ(com[FIXGODB].unr, 9);
  EXPECT_EQ(com[FIXLEADERC].unr, 21);
  EXPECT_EQ(com[5].unr, -1) << "B's captain is not famous";
  EXPECT_EQ(landcount, FIXTUREPROVS);
  EXPECT_STREQ(land[FIXCAPC].name, "Pinecrest");
  EXPECT_EQ(spellbook[FIXA][0], FIXA);
  EXPECT_EQ(spellbook[FIXB][0], NONE16) << "only its own spells";
  EXPECT_EQ(natpassword[FIXA][0], 0) << "no passwords in a turn file";
  EXPECT_EQ(highestench, 2);
  EXPECT_EQ(scorelist[1], FIXLEADERC);
}

TEST_F(TurnFiles, MessagesReachTheReceiverEverybodyAndTheAlliesOfTheNamedKingdom) {
  struct {
    int32_t nation;
    std::set<int32_t> msgs;
    int16_t statsturns;
  } cases[] = {
      {FIXA, {0, 2, 3}, 2},  // to A, to all, to A's team
      {FIXB, {1, 2, 3}, -1},  // B is in A's team; B sees no statistics
  };
  for (auto &c : cases) {
    ASSERT_EQ(readturn(c.nation), "");
    std::set<int32_t> got;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].receiver != -1) got.insert(m);
    EXPECT_EQ(got, c.msgs) << c.nation;
    EXPECT_EQ(endstats.last, c.statsturns) << c.nation;
  }
  // C's own turn file (a computer player's, when they get them).
  makefixturegame();
  FILE *f = createfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN, 1, FIXC, "", 0, FIXTUREKEY);
  putturndata(FIXC, f);
  ASSERT_EQ(closegamefilecrc(f), 1);
  ASSERT_EQ(readturn(FIXC), "");
  EXPECT_EQ(msg[4].receiver, RCV_ALLIES + FIXC);
  EXPECT_EQ(msg[5].receiver, FIXC);
  EXPECT_EQ(msg[3].receiver, -1);
  EXPECT_EQ(highestmsg, 5);
}

TEST_F(TurnFiles, WithoutReplaysTheBodyEndsWithTheCheckWordAndTrailer) {
  bytes b = filebytes(path(FIXB, 1));
  ASSERT_GT(b.size(), 6u);
  EXPECT_EQ(le32(&b[b.size() - 6]), static_cast<uint32_t>(CHECKWORD));
  EXPECT_EQ(le16(&b[b.size() - 2]), calccrc(b.data(), static_cast<int32_t>(b.size()), 1));
}

TEST_F(TurnFiles, AppendedReplaysAreFoundByIndexAndNotByLookalikeBytes) {
  // Bytes that look like a start mark inside the records before the replays.
  unit[2].a1 = 0x7263765f;  // "_vcr"
  unit[3].a1 = 0x5243565f;  // "_VCR"
  const int32_t seeds[3] = {101, 202, 303};
  for (int32_t s : seeds) {
    FILE *f = crvcr(FIXA, FIXCAPA, FIXA, FIXC, 0, s, 0, 1, FIXCAPA);
    ASSERT_TRUE(f);
    putchecksums(f);
    ASSERT_EQ(closegamefile(f), 1);
  }
  FILE *f = createfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN, 1, FIXA, natpassword[FIXA], 0, FIXTUREKEY);
  putturndata(FIXA, f);
  ASSERT_EQ(closegamefilecrc(f), 1);
  EXPECT_TRUE(checkcrc(path(FIXA, 1).c_str()));

  int32_t turn, def, att, seed;
  // From just after the header, by index.
  for (int32_t n = 2; n >= 0; n--) {
    cleargame(1);
    f = readfileheader(GAME, 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
    ASSERT_TRUE(f);
    ASSERT_EQ(findvcr(f, n), 1) << n << " " << gamefileerror;
    ASSERT_EQ(rvcri(nullptr, nullptr, &def, &att, &seed, f), 1) << gamefileerror;
    EXPECT_EQ(seed, seeds[n]);
    EXPECT_EQ(att, FIXC);
    fclose(f);
  }
  // After the body, one after the other, then the end.
  f = readfileheader(GAME, 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(getturndata(FIXA, f)) << gamefileerror;
  for (int32_t s : seeds) {
    ASSERT_EQ(findvcr(f, 0), 1);
    ASSERT_EQ(rvcri(nullptr, nullptr, &def, &att, &seed, f), 1);
    EXPECT_EQ(seed, s);
  }
  EXPECT_EQ(findvcr(f, 0), 0);
  EXPECT_NE(feof(f), 0);
  fclose(f);
}

// A's orders as a player might send them: some real changes, and claims on
// records that are not A's.
void writeclaims() {
  unit[3].order = 9;
  unit[FIXCINAPROV].owner = FIXA;
  setunithp(FIXCINAPROV, 99);
  land[FIXCAPC].owner = FIXA;
  mystrcpy(land[FIXCAPC].name, "Stolen", LANDNAMELEN);
  land[FIXCAPA].tax = 70;
  kingdom[FIXA].mercbid[0] = 77;
  pmess[FIXA * LETTERSPERKDM + 1] = pmess[FIXA * LETTERSPERKDM];
  pmess[FIXA * LETTERSPERKDM + 1].amount = 5;
  save2h(FIXA, GAME, FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY);
}

TEST_F(TurnFiles, OrdersReadByTheHostChangeOnlyTheSendersRecords) {
  writeclaims();
  ASSERT_TRUE(checkcrc(path(FIXA, 0).c_str()));
  makefixturegame();  // the host's state
  FILE *f = openorders(FIXA);
  ASSERT_TRUE(f);
  ASSERT_TRUE(get2hdata(FIXA, f, 1)) << gamefileerror;
  fclose(f);
  EXPECT_EQ(unit[3].order, 9);
  EXPECT_EQ(land[FIXCAPA].tax, 70);
  EXPECT_EQ(kingdom[FIXA].mercbid[0], 77);
  EXPECT_EQ(pmess[FIXA * LETTERSPERKDM + 1].amount, 5);
  EXPECT_EQ(unit[FIXCINAPROV].owner, FIXC);
  EXPECT_EQ(unit[FIXCINAPROV].hp, 10);
  EXPECT_EQ(land[FIXCAPC].owner, FIXC);
  EXPECT_STREQ(land[FIXCAPC].name, "Pinecrest");
  EXPECT_EQ(highestunit, FIXUNITS - 1);
}

TEST_F(TurnFiles, ARefusedOrdersFileChangesNothing) {
  writeclaims();
  bytes b = filebytes(path(FIXA, 0));
  makefixturegame();
  const bytes before = snapshot();
  struct {
    const char *what;
    size_t keep;
    int32_t flipat;  // -1 none
  } cases[] = {
      {"cut in the letters", b.size() - 12, -1},
      {"cut in the units", b.size() / 2, -1},
      {"bad check word", b.size() - 2, static_cast<int32_t>(b.size()) - 5},
  };
  for (auto &c : cases) {
    bytes d(b.begin(), b.begin() + c.keep);
    if (c.flipat >= 0) d[c.flipat] ^= 0x40;
    writebytes(path(FIXA, 0), d);
    FILE *f = openorders(FIXA);
    ASSERT_TRUE(f) << c.what;
    EXPECT_FALSE(get2hdata(FIXA, f, 1)) << c.what;
    fclose(f);
    EXPECT_EQ(snapshot(), before) << c.what;
    EXPECT_EQ(pmess[FIXA * LETTERSPERKDM + 1].receiver, -1) << c.what;
  }
}

TEST_F(TurnFiles, OrdersHoldTheCountrysideTheNationOwnsAndItsLetters) {
  cleargame(1);
  FILE *f = openorders(FIXA);
  ASSERT_TRUE(f);
  ASSERT_TRUE(get2hdata(FIXA, f, 0)) << gamefileerror;
  fclose(f);
  for (int32_t p = 1; p <= FIXTUREPROVS; p++)
    EXPECT_EQ(land[p].name[0] != 0, p == 1 || p == 2 || p == 6) << p;  // not A's besieged fort
  EXPECT_EQ(highestunit, 8) << "the last living unit of A";
  EXPECT_EQ(unit[FIXDEADA].owner, -1) << "dead units stay behind";
  EXPECT_EQ(com[FIXSCOUTA].unr, 8);
  EXPECT_EQ(unit[8].cnr, FIXSCOUTA);
  EXPECT_EQ(kingdom[FIXA].gold, 300);
  EXPECT_EQ(pmess[FIXA * LETTERSPERKDM + FIXLETTERA].amount, 50);
  EXPECT_EQ(pmess[FIXC * LETTERSPERKDM + FIXLETTERC].receiver, -1) << "C's letter is not A's";
  EXPECT_EQ(pmess[FIXA * LETTERSPERKDM + 1].receiver, -1);
}

TEST_F(TurnFiles, NationsOutOfPlayGetEmptyBodies) {
  for (uint16_t c : {CTRL_NONE, CTRL_OUT}) {
    kingdom[FIXB].controller = c;
    FILE *f = fopen("body.bin", "wb");
    putturndata(FIXB, f);
    put2hdata(FIXB, f);
    fclose(f);
    EXPECT_TRUE(filebytes("body.bin").empty()) << c;
  }
}

// A list of units given to the orders body only spares the walk of the
// table: any list holding the nation's units in rising order, with others
// beside them and numbers past the top, writes the same bytes.
TEST_F(TurnFiles, AListOfTheNationsUnitsWritesTheSameBody) {
  auto body = [](const std::vector<int32_t> *units) {
    FILE *f = fopen("body.bin", "wb");
    put2hdata(FIXB, f, units);
    fclose(f);
    return filebytes("body.bin");
  };
  const auto whole = body(nullptr);
  std::vector<int32_t> all, own;
  for (int32_t u = 0; u <= highestunit; u++) {
    all.push_back(u);
    if (unit[u].owner == FIXB) own.push_back(u);
  }
  ASSERT_FALSE(own.empty());
  own.push_back(highestunit + 1);
  EXPECT_EQ(body(&all), whole);
  EXPECT_EQ(body(&own), whole);
  own.erase(own.begin());
  EXPECT_NE(body(&own), whole) << "a unit left out is not written";
}

TEST_F(TurnFiles, TheSettingsAloneCanBeRead) {
  cleargameinfo();
  int32_t turn;
  FILE *f = readfileheader(GAME, 0, -1, 1, FIXB, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  EXPECT_TRUE(gettrninfo(f));
  fclose(f);
  EXPECT_EQ(gameinfo.era, 2);
  EXPECT_EQ(gameinfo.hofsize, 5);
}

}  // namespace

}  // namespace files_turn_test_file
