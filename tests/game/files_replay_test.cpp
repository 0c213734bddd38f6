// Battle replay records: written before the battle, completed after it, read
// back into reset tables; and the temporary units file around a battle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/files_tmpunits.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "tests/game/filesfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

using bytes = std::vector<uint8_t>;

std::string vcr(int32_t nation, int32_t index) {
  char p[PATHSIZE + 32];
  vcrpath(p, sizeof p, nation, index);
  return p;
}

// A whole record as the host leaves it: header and state, round checksums
// and a unit count block.
void writerecord(int32_t nation, int32_t seed, int32_t nsums) {
  FILE *f = crvcr(nation, FIXBESIEGED, FIXA, FIXC, 1, seed, 1, 0, FIXBESIEGED);
  ASSERT_TRUE(f);
  memset(checksums, 0, sizeof checksums);
  for (int32_t i = 0; i < nsums; i++) checksums[i] = 1000 + i;
  putchecksums(f);
  const uint8_t tag[4] = {0x42, 0x43, 0x44, 0x16};
  fwrite(tag, 1, 4, f);
  for (int32_t v : {0, FIXTROOPTYPE, 4, 1, -1}) putvint(v, f);
  putint(BATTLECOUNTCHECK, f);
  ASSERT_EQ(closegamefile(f), 1);
}

class Replays : public testing::Test {
 protected:
  void SetUp() override {
    mystrcpy(savepath, ".", sizeof savepath);
    mystrcpy(temppath, "tmp", sizeof temppath);
    mkdirs(temppath);
    dbglevel = 1;
    delvcrs();  // the tests of one program share its directory
    makefixturegame();
    endcondition = 1;
  }
};

TEST_F(Replays, ARecordReadsBackTheBattleAsItStood) {
  writerecord(FIXA, 4242, 5);
  FILE *f = fopen(vcr(FIXA, 0).c_str(), "rb");
  ASSERT_TRUE(f);
  cleargame(1);
  setfileversion(FILEVERSION);
  ASSERT_EQ(findvcr(f, 0), 1);
  int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
  ASSERT_EQ(readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f), 1) << gamefileerror;
  EXPECT_EQ(lnr, FIXBESIEGED);
  EXPECT_EQ(def, FIXA);
  EXPECT_EQ(att, FIXC);
  EXPECT_EQ(castle, 1);
  EXPECT_EQ(seed, 4242);
  EXPECT_EQ(lsatt, 1);
  EXPECT_EQ(lsdef, 0);
  EXPECT_EQ(provarg, FIXBESIEGED);
  EXPECT_EQ(endcondition, 1);
  EXPECT_EQ(gameturn, FIXTURETURN);
  // The battle province and both capitals; every living unit, no dead one.
  EXPECT_STREQ(land[FIXBESIEGED].name, "Greystone");
  EXPECT_STREQ(land[FIXCAPA].name, "Ashford");
  EXPECT_STREQ(land[FIXCAPC].name, "Pinecrest");
  EXPECT_EQ(land[FIXCAPB].name[0], 0);
  EXPECT_EQ(unit[FIXCINAPROV].hp, 10);
  EXPECT_EQ(unit[FIXDEADA].owner, -1);
  EXPECT_EQ(com[FIXLEADERC].unr, 21);
  EXPECT_EQ(ench[2].kind, 4);
  EXPECT_EQ(kingdom[FIXC].controller, CTRL_AI);

  memset(checksums, 0xff, sizeof checksums);
  EXPECT_EQ(readchecksums(f), 5);
  EXPECT_EQ(checksums[4], 1004);
  EXPECT_EQ(checksums[5], 0);
  EXPECT_EQ(findvcr(f, 0), 0);
  fclose(f);
}

TEST_F(Replays, HeaderAndProvincesAloneLeaveTheRestUnread) {
  writerecord(FIXA, 7, 0);
  cleargame(1);
  FILE *f = fopen(vcr(FIXA, 0).c_str(), "rb");
  ASSERT_EQ(findvcr(f, 0), 1);
  int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
  ASSERT_EQ(readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 0, f), 1);
  EXPECT_STREQ(land[FIXBESIEGED].name, "Greystone");
  EXPECT_EQ(highestunit, -1);
  EXPECT_EQ(kingdom[FIXA].controller, CTRL_NONE);
  EXPECT_EQ(fgetint(f), 0) << "the kingdom list follows: kingdom 0";
  fclose(f);
}

TEST_F(Replays, ARecordWithoutRoundChecksumsReadsAsNone) {
  FILE *f = crvcr(FIXA, FIXCAPA, FIXA, FIXC, 0, 9, 0, 0, FIXCAPA);
  ASSERT_EQ(closegamefile(f), 1);
  f = fopen(vcr(FIXA, 0).c_str(), "rb");
  int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
  ASSERT_EQ(findvcr(f, 0), 1);
  ASSERT_EQ(readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f), 1);
  checksums[3] = 5;
  long at = ftell(f);
  EXPECT_EQ(readchecksums(f), -1);
  EXPECT_EQ(checksums[3], 0);
  EXPECT_EQ(ftell(f), at);
  fclose(f);
}

TEST_F(Replays, DamagedHeadersAreRefused) {
  writerecord(FIXA, 5, 1);
  const bytes good = filebytes(vcr(FIXA, 0));
  struct {
    int32_t at;
    uint8_t value;
    const char *reason;
  } cases[] = {{5, 'x', "bad vcr header"}, {8, 2, "rvcri: bad ver"}, {28, 0, "rvcri: 0 seed"}};
  for (auto &c : cases) {
    bytes b = good;
    b[c.at] = c.value;
    writebytes("one.vcr", b);
    FILE *f = fopen("one.vcr", "rb");
    int32_t def, att, seed;
    fseek(f, 4, SEEK_SET);  // behind "_vcr", where findvcr leaves a record
    EXPECT_EQ(rvcri(nullptr, nullptr, &def, &att, &seed, f), 0) << c.reason;
    EXPECT_STREQ(gamefileerror, c.reason);
    fclose(f);
  }
}

TEST_F(Replays, IndexesRunOutAfter999Records) {
  // A record being written holds its index before its file exists.
  FILE *a = crvcr(FIXB, FIXCAPB, FIXB, 0, 0, 1, 0, 0, FIXCAPB);
  FILE *b = crvcr(FIXB, FIXCAPB, FIXB, 0, 0, 2, 0, 0, FIXCAPB);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(closegamefile(b), 1);
  ASSERT_EQ(closegamefile(a), 1);
  EXPECT_TRUE(fileexists(vcr(FIXB, 0).c_str()) && fileexists(vcr(FIXB, 1).c_str()));
  for (int32_t i = 2; i < MAXVCRS; i++) savestring(vcr(FIXB, i).c_str(), "x");
  EXPECT_EQ(crvcr(FIXB, FIXCAPB, FIXB, 0, 0, 3, 0, 0, FIXCAPB), nullptr);
  delvcrs();
  EXPECT_FALSE(fileexists(vcr(FIXB, 0).c_str()));
  EXPECT_FALSE(fileexists(vcr(FIXB, MAXVCRS - 1).c_str()));
}

TEST_F(Replays, EachRecordTakesTheLowestFreeIndex) {
  auto make = [](int32_t nation, int32_t seed) {
    FILE *f = crvcr(nation, FIXCAPB, FIXB, 0, 0, seed, 0, 0, FIXCAPB);
    ASSERT_TRUE(f);
    ASSERT_EQ(closegamefile(f), 1);
  };
  for (int32_t seed = 1; seed <= 3; seed++) make(FIXB, seed);
  make(FIXA, 4);
  EXPECT_TRUE(fileexists(vcr(FIXB, 2).c_str()) && fileexists(vcr(FIXA, 0).c_str()));
  EXPECT_FALSE(fileexists(vcr(FIXA, 1).c_str()));
  // A record removed behind the index's back is taken again.
  remove(vcr(FIXB, 2).c_str());
  make(FIXB, 5);
  EXPECT_TRUE(fileexists(vcr(FIXB, 2).c_str()));
  EXPECT_FALSE(fileexists(vcr(FIXB, 3).c_str()));
  delvcrs();
  make(FIXB, 6);
  EXPECT_TRUE(fileexists(vcr(FIXB, 0).c_str()));
  EXPECT_FALSE(fileexists(vcr(FIXB, 1).c_str()));
}

TEST_F(Replays, BadArgumentsStop) {
  EXPECT_EXIT(crvcr(200, 1, 5, 6, 0, 1, 0, 0, 1), testing::ExitedWithCode(1), "crvcr: bad vcrgod");
  EXPECT_EXIT(crvcr(FIXA, 1, 5, 6, 0, 0, 0, 0, 1), testing::ExitedWithCode(1), "crvcr: bad seed");
}

// The host sets aside everything outside the battle province, clears it,
// fights, and brings it back.
TEST_F(Replays, UnitsSetAsideComeBackAfterTheBattle) {
  std::vector<unitrec> before(unit, unit + FIXUNITS);
  char path[PATHSIZE + 16];
  tmpflpath(path, sizeof path);
  FILE *f = opengamefile(path);
  ASSERT_TRUE(f);
  sf(FIXBESIEGED, f);
  ASSERT_EQ(closegamefile(f), 1);
  for (int32_t u = 0; u < FIXUNITS; u++)
    if (unit[u].lnr != FIXBESIEGED) clearunit(u);
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
  highestunit = 21;
  highestcom = FIXLEADERC;
  setunithp(17, 0);  // killed in the battle

  setfileversion(FILEVERSION);
  f = fopen(path, "rb");
  ASSERT_EQ(loadfor(f), 1) << gamefileerror;
  fclose(f);
  EXPECT_EQ(highestunit, 31);
  EXPECT_EQ(highestcom, FIXMERCLEADER);
  for (int32_t u = 0; u < FIXUNITS; u++) {
    const unitrec &was = before[u];
    bool kept = was.lnr != FIXBESIEGED && (was.hp > 0 || (was.ben2 & BEN2_PRETENDER));
    if (was.lnr == FIXBESIEGED) continue;
    EXPECT_EQ(unit[u].owner, kept ? was.owner : -1) << u;
    EXPECT_EQ(unit[u].hp, kept ? was.hp : 0) << u;
  }
  EXPECT_EQ(unit[17].hp, 0);
  EXPECT_EQ(com[FIXGODA].unr, 0);
  EXPECT_EQ(unit[0].cnr, FIXGODA);
  EXPECT_EQ(com[FIXLEADERC].unr, 21);

  bytes b = filebytes(path);
  b[b.size() - 1] = 9;
  writebytes(path, b);
  f = fopen(path, "rb");
  EXPECT_EQ(loadfor(f), 0);
  EXPECT_STREQ(gamefileerror, "readfor: bad CHECK");
  fclose(f);
  b[0] = 0;
  writebytes(path, b);
  f = fopen(path, "rb");
  EXPECT_EQ(loadfor(f), 0);
  EXPECT_STREQ(gamefileerror, "loadfor: bad header");
  fclose(f);
}

// Units raised in the battle took numbers of set-aside ones: they move to
// new numbers with their commander links, and every set-aside one is back.
TEST_F(Replays, UnitsMadeInTheBattleMakeRoomForTheSetAsideOnes) {
  std::vector<unitrec> before(unit, unit + FIXUNITS);
  char path[PATHSIZE + 16];
  tmpflpath(path, sizeof path);
  FILE *f = opengamefile(path);
  ASSERT_TRUE(f);
  sf(FIXBESIEGED, f);
  ASSERT_EQ(closegamefile(f), 1);
  for (int32_t u = 0; u < FIXUNITS; u++)
    if (unit[u].lnr != FIXBESIEGED) clearunit(u);
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
  highestunit = 21;
  highestcom = FIXLEADERC;
  int32_t plain = -1;  // a set-aside number after the god's
  for (int32_t u = 1; u < FIXUNITS && plain < 0; u++)
    if (before[u].lnr != FIXBESIEGED && before[u].hp > 0 && before[u].cnr < 0) plain = u;
  ASSERT_GT(plain, 0);
  // A raised commander on the god's numbers, a raised soldier on another.
  unit[0] = unit[21];  // a participant's record as the pattern
  unit[0].hp = 7;
  unit[0].owner = 3;
  unit[0].lnr = FIXBESIEGED;
  unit[0].cnr = FIXGODA;
  com[FIXGODA] = com[FIXLEADERC];
  com[FIXGODA].unr = 0;
  unit[plain] = unit[0];
  unit[plain].hp = 5;
  unit[plain].cnr = -1;
  relistunits();

  setfileversion(FILEVERSION);
  f = fopen(path, "rb");
  ASSERT_EQ(loadfor(f), 1) << gamefileerror;
  fclose(f);
  for (int32_t u = 0; u < FIXUNITS; u++) {
    if (before[u].lnr == FIXBESIEGED || before[u].hp <= 0) continue;
    EXPECT_EQ(unit[u].hp, before[u].hp) << u;
    EXPECT_EQ(unit[u].owner, before[u].owner) << u;
  }
  EXPECT_EQ(unit[0].cnr, FIXGODA);
  EXPECT_EQ(com[FIXGODA].unr, 0);
  EXPECT_EQ(highestunit, 33);
  EXPECT_EQ(highestcom, FIXMERCLEADER + 1);
  EXPECT_EQ(unit[32].hp, 7);
  EXPECT_EQ(unit[32].cnr, FIXMERCLEADER + 1);
  EXPECT_EQ(com[FIXMERCLEADER + 1].unr, 32);
  EXPECT_EQ(unit[33].hp, 5);
  EXPECT_EQ(unit[33].cnr, -1);
  EXPECT_EQ(unit[33].lnr, FIXBESIEGED);
  checklandlists();
  bool listed = false;
  for (int32_t u = firstlandunit(FIXBESIEGED); u >= 0; u = nextlandunit(FIXBESIEGED, u)) listed = listed || u == 33;
  EXPECT_TRUE(listed);
}

// Every field of the two tables, padding left out.
std::string tablestate() {
  std::string out;
  auto add = [&](const void *p, size_t n) { out.append(static_cast<const char *>(p), n); };
#define F(r, x) add(&(r).x, sizeof (r).x)
  for (int32_t u = 0; u < MAXUNITS; u++) {
    const unitrec &r = unit[u];
    F(r, aff); F(r, ben); F(r, ben2); F(r, snr); F(r, mnr); F(r, hp); F(r, lnr); F(r, home); F(r, xp);
    F(r, fxid); F(r, fxval); F(r, age); F(r, owner); F(r, order); F(r, a1); F(r, tmp); F(r, morbns); F(r, mc);
    F(r, atk); F(r, facing); F(r, a2); F(r, a3); F(r, cnr); F(r, x); F(r, y); F(r, ap); F(r, fatigue); F(r, am);
    F(r, bscratch); F(r, psn); F(r, acted); F(r, path); F(r, pose); F(r, posetimer);
  }
  for (int32_t c = 0; c < MAXCOMS; c++) {
    const comrec &r = com[c];
    F(r, name); F(r, unr); F(r, snr); F(r, items); F(r, _a1); F(r, _a2); F(r, _a3); F(r, _a4); F(r, kills);
    F(r, script); F(r, heroab); F(r, herolvl); F(r, follow); F(r, meleekills); F(r, spare); F(r, orvanestr);
    F(r, paths); F(r, host_order); F(r, gems); F(r, deaths); F(r, sxpos); F(r, sypos); F(r, sord); F(r, starg);
    F(r, cxpos); F(r, cypos); F(r, cord); F(r, ctarg); F(r, sqstate); F(r, spellpos); F(r, viewmark);
    F(r, castround); F(r, battlefx);
  }
#undef F
  add(&highestunit, sizeof highestunit);
  add(&highestcom, sizeof highestcom);
  return out;
}

// The units kept aside in memory come back as the temporary units file
// brings them back, to the last field: over battle-time values left in the
// kept and the cleared records, name bytes past a name's end, a death in the
// battle, units raised on the numbers of kept ones, and a famous commander's
// body lying dead outside the province; also when the pass that keeps them
// empties the records that leave (way 2), and when the battle is fought on a
// table of its own with the bystanders left in place (way 3).
TEST_F(Replays, UnitsKeptAsideInMemoryComeBackAsFromTheFile) {
  for (int32_t variant = 0; variant < 4; variant++) {
    const bool raised = variant & 1, fallen = variant & 2;
    std::string got[4];
    for (int32_t way = 0; way < 4; way++) {
      makefixturegame();
      if (fallen) {
        setunitlnr(21, FIXBESIEGED + 1);
        setunithp(21, 0);
      }
      for (int32_t u = 0; u < FIXUNITS; u++) {
        unit[u].mc = static_cast<int16_t>(u + 3);
        unit[u].x = u;
        unit[u].am[1] = 4;
        unit[u].pose = 2;
        unit[u].tmp = static_cast<int8_t>(u % 3 == 0);
      }
      memset(com[FIXGODA].name + strlen(com[FIXGODA].name) + 1, 'q', 3);
      com[FIXGODA].castround = 1;
      com[FIXGODA].spellpos = 2;
      char path[PATHSIZE + 16];
      tmpflpath(path, sizeof path);
      keptaside kept;
      if (way == 0) {
        FILE *f = opengamefile(path);
        ASSERT_TRUE(f);
        sf(FIXBESIEGED, f);
        ASSERT_EQ(closegamefile(f), 1);
      } else if (way == 3) {
        fightapart(FIXBESIEGED, kept);
        markfieldunits();
      } else {
        keepaside(FIXBESIEGED, kept, way == 2);
      }
      for (int32_t u = 0; u < FIXUNITS; u++)
        if (unit[u].lnr != FIXBESIEGED) {
          clearunit(u);
          unit[u].mc = 9;
        }
      for (int32_t c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) {
          clearcom(c);
          com[c].castround = 1;
        }
      highestunit = 21;
      highestcom = FIXLEADERC;
      setunithp(17, 0);
      if (raised) {
        unit[0] = unit[21];
        unit[0].hp = 7;
        unit[0].lnr = FIXBESIEGED;
        unit[0].cnr = FIXGODA;
        com[FIXGODA] = com[FIXLEADERC];
        com[FIXGODA].unr = 0;
        unit[3] = unit[0];
        unit[3].hp = 5;
        unit[3].cnr = -1;
        noteunitchange(0);
        noteunitchange(3);
        relistunits();
      }
      if (way == 0) {
        setfileversion(FILEVERSION);
        FILE *f = fopen(path, "rb");
        ASSERT_EQ(loadfor(f), 1) << gamefileerror;
        fclose(f);
      } else if (way == 3) {
        std::vector<int32_t> written;
        endfieldunits(&written);
        comeback(kept, written);
      } else {
        takeaside(kept);
      }
      checklandlists();
      got[way] = tablestate();
    }
    EXPECT_TRUE(got[0] == got[1]) << "variant " << variant;
    EXPECT_TRUE(got[0] == got[2]) << "variant " << variant << ", emptied while kept";
    EXPECT_TRUE(got[0] == got[3]) << "variant " << variant << ", fought apart";
  }
}

// Battles fought apart one after another: the second set-aside looks only at
// the records written since the first (the first battle's own, those killed
// or moved between them, the commanders' bodies) and leaves the tables as
// one that reads every record (the tables listed anew between the two):
// battle-time marks of the first battle's units reset when they stand by,
// a unit fallen in it or killed between them emptied, one moved into the
// second battle's province fighting there, a unit made in it.
TEST_F(Replays, BattlesOneAfterAnotherLeaveTheTablesAsAWholeSetAside) {
  struct step {
    const char *what;
    void (*between)();
  };
  const step steps[] = {
      {"nothing between", [] {}},
      {"a bystander killed", [] { setunithp(FIXCINAPROV, 0); }},
      {"a unit moved into the second province", [] { setunitlnr(24, FIXCAPA); }},
      {"a famous commander's body killed", [] { setunithp(8, 0); }},
  };
  for (const step &st : steps) {
    std::string got[2];
    for (int32_t way = 0; way < 2; way++) {
      makefixturegame();
      keptaside kept;
      std::vector<int32_t> written;
      // As the host sets a battle up: the commanders without a living body
      // on the battle's table leave it.
      auto apart = [&](int32_t lnr) {
        fightapart(lnr, kept);
        for (int32_t c = 0; c <= highestcom; c++)
          if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
        markfieldunits();
      };
      apart(FIXBESIEGED);
      for (int32_t u = 17; u <= 21; u++) {
        unit[u].mc = 5;
        unit[u].x = u;
        unit[u].am[0] = 2;
        unit[u].pose = 1;
        noteunitchange(u);
      }
      setunithp(18, 0);
      endfieldunits(&written);
      comeback(kept, written);
      st.between();
      if (way == 1) relistunits();
      apart(FIXCAPA);
      for (int32_t u = 2; u <= 4; u++) {
        unit[u].x = 7;
        noteunitchange(u);
      }
      const int32_t made = nextdeadunit(0);
      unit[made] = unit[2];
      relistunit(made);
      endfieldunits(&written);
      comeback(kept, written);
      checklandlists();
      got[way] = tablestate();
    }
    EXPECT_TRUE(got[0] == got[1]) << st.what;
  }
}

// Turn files come from other people's machines: cut or damaged anywhere,
// they are refused, never a reason to stop or to read out of bounds.
TEST_F(Replays, DamagedTurnFilesAreRefusedWherever) {
  writerecord(FIXA, 11, 3);
  writerecord(FIXA, 12, 0);
  FILE *f = createfileheader("fx", FIXTUREGAMENBR, FIXTURETURN, 1, FIXA, "", 0, FIXTUREKEY);
  putturndata(FIXA, f);
  ASSERT_EQ(closegamefile(f), 1);
  char path[GAMEPATHLEN];
  gamefilename(path, sizeof path, "fx", 1, FIXA, 0);
  const bytes good = filebytes(path);
  const int32_t tries = 60;
  for (int32_t t = 0; t < 2 * tries; t++) {
    bytes b = good;
    size_t at = (good.size() - 60) * (t % tries) / tries + 60;  // past the header
    if (t < tries)
      b.resize(at);
    else
      b[at] ^= static_cast<uint8_t>(0x5a + t);
    writebytes(path, b);
    cleargame(1);
    int32_t turn, lnr, def, att, castle, seed, lsatt, lsdef, provarg;
    f = readfileheader("fx", 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
    if (!f) continue;
    getturndata(FIXA, f);
    fclose(f);
    for (int32_t n = 0; n < 3; n++) {
      f = readfileheader("fx", 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
      if (findvcr(f, n) && readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f))
        readchecksums(f);
      fclose(f);
    }
  }
  SUCCEED();
}

}  // namespace
