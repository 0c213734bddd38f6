// A battle whose attackers raise the slain as soulless, fought as the host
// fights it: the bystanders set aside in the temporary units file, cleared,
// the counters lowered, and brought back afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battle/soulless.h"
#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/checkgame.h"
#include "game/commanders.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/files_tmpunits.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "tests/support/battle/plainbattle.h"

namespace soulraise_test_file {

namespace {

enum { SR_THIRD = 7, SR_AWAY = 2, SR_REANIMATOR = 405 };

struct bystander {
  int32_t unr;
  unitrec rec;
};

// Units beside the battle: some in the other province, the gods there,
// and a third kingdom's units in the battle province itself.
std::vector<int32_t> addbystanders() {
  std::vector<int32_t> made;
  for (int32_t i = 0; i < 4; i++) made.push_back(newunits(PB_DEFTYPE, PB_DEF, 1, SR_AWAY, -1));
  for (int32_t k : {PB_DEF, PB_ATT}) {  // the nations' gods, far from the battle
    int32_t c = newcom(PB_COMTYPE, k);
    setunitlnr(com[c].unr, SR_AWAY);
    kingdom[k].god = (int16_t)c;
    made.push_back(com[c].unr);
  }
  for (int32_t i = 0; i < 3; i++) made.push_back(newunits(PB_DEFTYPE, SR_THIRD, 1, PB_LAND, -1));
  return made;
}

}  // namespace

TEST(BattleSetAside, RaisedUnitsLiveBesideTheSetAsideOnes) {
  mystrcpy(temppath, ".", sizeof temppath);
  dbglevel = 1;
  plainbattle(40, 0);
  for (int32_t l = 1; l <= 2; l++) land[l].population = 1000;
  std::vector<int32_t> bys = addbystanders();
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner == PB_ATT && unit[u].cnr < 0 && unit[u].lnr == PB_LAND) {
      unit[u].fxid[0] = SR_REANIMATOR;  // every blow of theirs raises the slain
      unit[u].fxval[0] = 100;
    }
  // Tough risen bodies that need no leader, so that the first ones raised
  // stand at the end.
  int32_t risen = -1;
  for (int32_t u = 0; u <= highestunit && risen < 0; u++)
    if (unit[u].owner == PB_DEF && unit[u].mnr == PB_DEFTYPE) risen = soullessform(u);
  ASSERT_GE(risen, 0);
  monrow body = mondata[risen];
  mondata[risen].hp = 300;
  mondata[risen].flags3 &= ~0x4u;
  std::vector<bystander> was;
  for (int32_t u : bys) was.push_back({u, unit[u]});
  int32_t comsbefore = highestcom;

  // As the host does: the third kingdom stands aside, everybody outside the
  // battle is saved and cleared, and the counters come down.
  for (int32_t u : bys)
    if (unit[u].lnr == PB_LAND) setunitlnr(u, -8);
  char tmp[PATHSIZE + 16];
  tmpflpath(tmp, sizeof tmp);
  FILE *f = opengamefile(tmp);
  ASSERT_TRUE(f);
  sf(PB_LAND, f);
  ASSERT_EQ(closegamefile(f), 1);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp <= 0 || unit[u].lnr != PB_LAND) clearunit(u);
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && (unit[com[c].unr].hp <= 0 || unit[com[c].unr].lnr != PB_LAND)) clearcom(c);
  relistunits();
  while (highestunit >= 0 && unit[highestunit].hp <= 0) highestunit--;
  while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
  ASSERT_LT(highestunit, bys.front());

  char path[PATHSIZE + 32];
  int32_t w = fightrecorded(99, path, sizeof path);
  ASSERT_TRUE(path[0]);
  int32_t stored = 0;
  for (int32_t s : checksums) stored += s != 0;

  // Who rose for the attacker, and where.
  std::vector<int32_t> raised;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].owner == PB_ATT && unit[u].mnr != PB_ATTTYPE && unit[u].cnr < 0) raised.push_back(u);
  ASSERT_FALSE(raised.empty());
  bool onsetaside = false;
  for (int32_t r : raised)
    for (int32_t b : bys) onsetaside = onsetaside || r == b;
  EXPECT_TRUE(onsetaside);  // the clash the restore must settle

  setfileversion(400);
  f = fopen(tmp, "rb");
  ASSERT_TRUE(f);
  ASSERT_EQ(loadfor(f), 1) << gamefileerror;
  fclose(f);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].lnr == -8 && unit[u].hp > 0) setunitlnr(u, PB_LAND);

  for (const bystander &b : was) {
    const unitrec &u = unit[b.unr];
    EXPECT_EQ(u.mnr, b.rec.mnr) << b.unr;
    EXPECT_EQ(u.owner, b.rec.owner) << b.unr;
    EXPECT_EQ(u.hp, b.rec.hp) << b.unr;
    EXPECT_EQ(u.lnr, b.rec.lnr) << b.unr;
    EXPECT_EQ(u.cnr, b.rec.cnr) << b.unr;
    if (u.cnr >= 0) {
      EXPECT_EQ(com[u.cnr].unr, b.unr);
    }
  }
  EXPECT_GE(highestcom, comsbefore);
  // The raised ones live on at numbers of their own, in their squads.
  int32_t living = 0;
  for (int32_t u = 0; u <= highestunit; u++) {
    bool bystanderslot = false;
    for (int32_t b : bys) bystanderslot = bystanderslot || u == b;
    if (bystanderslot || unit[u].hp <= 0 || unit[u].owner != PB_ATT || unit[u].cnr >= 0 || unit[u].mnr == PB_ATTTYPE)
      continue;
    living++;
    EXPECT_EQ(unit[u].lnr, PB_LAND) << u;
  }
  EXPECT_EQ(living, (int32_t)raised.size());
  checkgame(1);

  EXPECT_EQ(replayrecord(path), w);
  EXPECT_EQ(roundsequal, stored);
  EXPECT_EQ(roundsdiffer, 0);
  remove(path);
  mondata[risen] = body;
}

}  // namespace soulraise_test_file
