// What a player's orders file may change when the host reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_records.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "tests/game/filesfixture.h"
#include "tests/game/unitfixture.h"

namespace {

using bytes = std::vector<uint8_t>;

enum { PLAYER = 5, OTHER = 6, PLAIN = 5990, SHAPER = 5991, BEAST = 5992 };

// The record as the player's file has it: the host's record changed, written,
// and the host's record put back.
template <typename T>
bytes playerfile(T &rec, const std::function<void(T &)> &change, const std::function<void(FILE *)> &put) {
  // put writes from the global tables, so the record has to be changed in place. The copy goes
  // back before the bytes are returned, and the host then reads them over its own unchanged state.
  T host = rec;
  change(rec);
  FILE *f = fopen("o.bin", "wb");
  put(f);
  fclose(f);
  rec = host;
  return filebytes("o.bin");
}

// True only if get accepts the record and uses up all its bytes. A record the host ignores must
// still be read to its end, or the next one in an orders file would start in the middle.
bool hostread(const bytes &b, const std::function<bool(FILE *)> &get) {
  writebytes("o.bin", b);
  FILE *f = fopen("o.bin", "rb");
  bool ok = get(f);
  bool rest = fgetc(f) != EOF;
  fclose(f);
  return ok && !rest;
}

template <typename T>
bool same(const T &a, const T &b) {
  // Comparing all bytes also catches a change in a field that the tests do not name.
  return memcmp(&a, &b, sizeof a) == 0;
}

// Gives the host two nations: PLAYER, who sends the files, and OTHER, whose units, commander and
// province he must not touch. Each nation has one commander, in unit 2 and unit 12, and province 3
// is OTHER's.
class HostMode : public testing::Test {
 protected:
  void SetUp() override {
    setupgamefiles();
    maketype(PLAIN, "Spearman", 10);
    maketype(SHAPER, "Skinchanger", 12);
    maketype(BEAST, "Great Wolf", 30);
    addtypefx(SHAPER, AB_SHAPECHANGE, BEAST);
    highestunit = 20;
    // Units 0 to 9 are PLAYER's and 10 to 20 OTHER's. Units 21 to 25 are PLAYER's too but lie past
    // highestunit, to test that ownership alone is not enough.
    for (int32_t u = 0; u <= 25; u++) {
      unit[u].owner = u < 10 || u > 20 ? PLAYER : OTHER;
      setunitmnr(u, PLAIN);
      setunithp(u, 10);
      setunitlnr(u, 1);
    }
    setunitmnr(4, SHAPER);
    highestcom = 1;
    mystrcpy(com[0].name, "Ulf", COMNAMELEN);
    setcomunr(0, 2);
    // The link is kept on both sides, commander to unit and unit to commander, and both are
    // checked later.
    unit[2].cnr = 0;
    mystrcpy(com[1].name, "Bera", COMNAMELEN);
    setcomunr(1, 12);
    unit[12].cnr = 1;
    landcount = 5;
    for (int32_t l = 1; l <= 5; l++) {
      mystrcpy(land[l].name, "Marsh", LANDNAMELEN);
      land[l].owner = l == 3 ? OTHER : PLAYER;
      land[l].population = 900;
    }
    kingdom[PLAYER].gold = 100;
    kingdom[OTHER].gold = 100;
  }
};

TEST_F(HostMode, UnitsTakeOnlyTheirOrdersAndOnlyTheSendersOwn) {
  // Asks for changes the host must take, such as order and squad, together with ones it must
  // ignore, such as experience, age and place. The same record goes to each unit, so only the
  // host's state explains the different results.
  auto change = [](unitrec &u) {
    u.order = 7;
    u.hp = 3;
    u.snr = PLAYER * 5000 + 2;
    u.ben2 = 0x10 | BEN2_ORDERBITS;  // only the gem-use bit is the player's
    u.mnr = BEAST;
    u.xp = 999;
    u.age = 1;
    u.lnr = 4;
    u.owner = PLAYER;
    u.aff = 0xff;
  };
  for (int32_t unr : {0, 4}) {
    SCOPED_TRACE(unr);
    unitrec before = unit[unr];
    bytes b = playerfile<unitrec>(unit[unr], change, [unr](FILE *f) { put_unit(unr, f); });
    ASSERT_TRUE(hostread(b, [unr](FILE *f) { return get_unit(unr, f, 1, PLAYER); })) << gamefileerror;
    const unitrec &u = unit[unr];
    EXPECT_EQ(u.order, 7);
    EXPECT_EQ(u.hp, 3);
    EXPECT_EQ(u.snr, PLAYER * 5000 + 2);
    EXPECT_EQ(u.ben2, BEN2_ORDERBITS);
    EXPECT_EQ(u.mnr, unr == 4 ? BEAST : PLAIN);  // only a shape changer changes form
    EXPECT_EQ(u.xp, before.xp);
    EXPECT_EQ(u.age, before.age);
    EXPECT_EQ(u.lnr, before.lnr);
    EXPECT_EQ(u.aff, before.aff);
    EXPECT_EQ(u.cnr, before.cnr);
  }
  // Another nation's unit, and one past the host's highest unit, stay as they are.
  for (int32_t unr : {12, 23}) {
    SCOPED_TRACE(unr);
    unitrec before = unit[unr];
    bytes b = playerfile<unitrec>(unit[unr], change, [unr](FILE *f) { put_unit(unr, f); });
    // The file claims PLAYER as owner, but the host's own table decides. The record is skipped,
    // not refused, so the read still succeeds.
    ASSERT_TRUE(hostread(b, [unr](FILE *f) { return get_unit(unr, f, 1, PLAYER); }));
    EXPECT_TRUE(same(unit[unr], before));
  }
  // A dead unit of the sender is not brought back.
  setunithp(5, 0);
  unitrec dead = unit[5];
  // The file gives the unit 3 hit points; the host's 0 wins.
  bytes b = playerfile<unitrec>(unit[5], change, [](FILE *f) { put_unit(5, f); });
  ASSERT_TRUE(hostread(b, [](FILE *f) { return get_unit(5, f, 1, PLAYER); }));
  EXPECT_TRUE(same(unit[5], dead));
  EXPECT_NE(readlog().find("***** get_unit: dead unit 5 for player 5\n"), std::string::npos);
  // The log names the sender, the host's owner, then the unit over highestunit.
  EXPECT_NE(readlog().find("***** get_unit: for bad player 5 6 (unr 12/20)\n"), std::string::npos);
  EXPECT_NE(readlog().find("***** get_unit: for bad player 5 5 (unr 23/20)\n"), std::string::npos);
}

// An orders file cannot make a unit stronger than it is: hit points stop at
// the maximum, a form is the unit's own or its other shape, and whether it
// is a pretender stays the host's.
TEST_F(HostMode, UnitsCannotBeStrengthenedByTheirOrders) {
  unit[6].ben2 = BEN2_PRETENDER;
  struct cheat {
    const char *what;
    int32_t unr, hp, mnr;
    uint64_t ben2;
    int32_t wanthp, wantmnr;
    uint64_t wantben2;
  } cases[] = {
      {"hit points above the maximum", 0, 999, PLAIN, 0, 10, PLAIN, 0},
      {"wounds are taken", 1, 4, PLAIN, 0, 4, PLAIN, 0},
      {"a shape changer into any type", 4, 5, PLAIN, 0, 5, SHAPER, 0},
      {"a shape changer into its other shape, at its maximum", 4, 999, BEAST, 0, 30, BEAST, 0},
      {"a plain unit made a pretender", 3, 5, PLAIN, BEN2_PRETENDER | 0x10, 5, PLAIN, 0},
      {"a pretender made plain", 6, 5, PLAIN, 0x10, 5, PLAIN, BEN2_PRETENDER},
      {"a blessing forged beside the gem use", 3, 5, PLAIN, 0x20000 | BEN2_ORDERBITS, 5, PLAIN, BEN2_ORDERBITS},
  };
  // The rows run one after another on the same units, so unit 4 enters its second row with the
  // form and the 5 hit points left by its first. The cap is taken from the form it ends up with:
  // 999 becomes 30, the maximum of BEAST, not the 12 of SHAPER.
  for (const cheat &c : cases) {
    SCOPED_TRACE(c.what);
    bytes b = playerfile<unitrec>(
        unit[c.unr],
        [&](unitrec &u) {
          u.hp = static_cast<int16_t>(c.hp);
          u.mnr = static_cast<int16_t>(c.mnr);
          u.ben2 = c.ben2;
        },
        [&](FILE *f) { put_unit(c.unr, f); });
    ASSERT_TRUE(hostread(b, [&](FILE *f) { return get_unit(c.unr, f, 1, PLAYER); })) << gamefileerror;
    EXPECT_EQ(unit[c.unr].hp, c.wanthp);
    EXPECT_EQ(unit[c.unr].mnr, c.wantmnr);
    // Only the bits of BEN2_ORDERBITS come from the file and the rest from the host, so the
    // pretender bit can be neither gained nor lost.
    EXPECT_EQ(unit[c.unr].ben2, c.wantben2);
  }
}

// A unit or commander never joins a squad of another nation.
TEST_F(HostMode, SquadsStayTheSenders) {
  unitrec before = unit[1];
  // PLAYER's squads run from 5 * 5000 = 25000 to 29999. This number, 30000, is the first above
  // them, and the commander's 24999 below is the last before them. A foreign squad makes the read
  // fail, unlike a foreign unit, and nothing of the record is kept.
  bytes b = playerfile<unitrec>(unit[1], [](unitrec &u) { u.snr = OTHER * 5000; }, [](FILE *f) { put_unit(1, f); });
  EXPECT_FALSE(hostread(b, [](FILE *f) { return get_unit(1, f, 1, PLAYER); }));
  EXPECT_TRUE(same(unit[1], before));
  comrec cbefore = com[0];
  b = playerfile<comrec>(com[0], [](comrec &c) { c.snr[4] = PLAYER * 5000 - 1; }, [](FILE *f) { put_com(0, f); });
  EXPECT_FALSE(hostread(b, [](FILE *f) { return get_com(0, f, 1, PLAYER); }));
  EXPECT_TRUE(same(com[0], cbefore));
  EXPECT_NE(std::string(gamefileerror).find("foreign squad 24999"), std::string::npos);
}

TEST_F(HostMode, CommandersOfTheSendersUnitsKeepTheirBodyAndPaths) {
  gameinfo.gflags |= GF_RENAMING;
  com[0].paths[2] = 1;
  com[0].kills = 4;
  auto change = [](comrec &c) {
    mystrcpy(c.name, "Ulf the Bold", COMNAMELEN);
    c.items[0] = 12;
    c.paths[2] = 9;
    // Unit 3 is PLAYER's as well, yet the commander must stay in unit 2: his body is not for an
    // orders file to choose.
    c.unr = 3;
    c.host_order = 4;
    c.kills = 900;
    c.meleekills = 90;
    c.heroab = 3;
  };
  bytes b = playerfile<comrec>(com[0], change, [](FILE *f) { put_com(0, f); });
  ASSERT_TRUE(hostread(b, [](FILE *f) { return get_com(0, f, 1, PLAYER); })) << gamefileerror;
  EXPECT_STREQ(com[0].name, "Ulf the Bold");
  EXPECT_EQ(com[0].items[0], 12);
  EXPECT_EQ(com[0].host_order, 4);
  EXPECT_EQ(com[0].paths[2], 1);
  EXPECT_EQ(com[0].unr, 2);
  EXPECT_EQ(com[0].kills, 4) << "kills are the battles' to count";
  EXPECT_EQ(com[0].meleekills, 0);
  EXPECT_EQ(com[0].heroab, 0) << "the hall of fame makes heroes";
  EXPECT_EQ(unit[3].cnr, -1);  // the file's body number makes no link
  EXPECT_EQ(unit[2].cnr, 0);

  comrec before = com[1];
  b = playerfile<comrec>(com[1], change, [](FILE *f) { put_com(1, f); });
  ASSERT_TRUE(hostread(b, [](FILE *f) { return get_com(1, f, 1, PLAYER); }));
  EXPECT_TRUE(same(com[1], before));
  // The unit pair is the host's body for the commander, 12, and the one the file claims, 3.
  EXPECT_NE(readlog().find("***** get_com: for bad player 5 (cnr 1, unr 12/3)\n"), std::string::npos);
  // A free slot belongs to nobody.
  before = com[7];
  b = playerfile<comrec>(com[7], change, [](FILE *f) { put_com(7, f); });
  ASSERT_TRUE(hostread(b, [](FILE *f) { return get_com(7, f, 1, PLAYER); }));
  EXPECT_TRUE(same(com[7], before));

  // Who keeps his name: everybody without renaming, gods and prophets always.
  struct row {
    const char *what;
    bool renaming;
    void (*make)();
  } rows[] = {
      {"renaming not allowed", false, [] {}},
      {"the nation's god", true, [] { kingdom[PLAYER].god = 0; }},
      {"the nation's prophet", true, [] { kingdom[PLAYER].prophet = 0; }},
      {"a pretender body", true, [] { unit[2].ben2 |= BEN2_PRETENDER; }},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    mystrcpy(com[0].name, "Ulf", COMNAMELEN);
    // Cleared for each row, so that the name is kept for the reason in that row and not for one
    // left over.
    kingdom[PLAYER].god = kingdom[PLAYER].prophet = -1;
    unit[2].ben2 = 0;
    gameinfo.gflags = r.renaming ? static_cast<uint32_t>(GF_RENAMING) : 0u;
    r.make();
    b = playerfile<comrec>(com[0], change, [](FILE *f) { put_com(0, f); });
    ASSERT_TRUE(hostread(b, [](FILE *f) { return get_com(0, f, 1, PLAYER); })) << gamefileerror;
    EXPECT_STREQ(com[0].name, "Ulf");
  }
}

TEST_F(HostMode, ProvincesOfTheSenderTakeTheirOrderFields) {
  // The queues, defence, tax and bit 0x10 of lflags are the player's to set; name, sites, unrest,
  // temple and population are not.
  auto change = [](landrec &l) {
    mystrcpy(l.name, "Mine", LANDNAMELEN);
    l.sites[0] = 44;
    l.unrest = 0;
    l.owner = PLAYER;
    l.temple = 1;
    l.population = 30000;
    l.cqlen = 1;
    l.cqueue[0] = 77;
    l.uqlen = 2;
    l.uqueue[0] = l.uqueue[1] = 78;
    l.defence = 20;
    l.lflags = 0x10;
    l.tax = 80;
  };
  land[1].unrest = 40;
  landrec before = land[1];
  bytes b = playerfile<landrec>(land[1], change, [](FILE *f) { put_land(1, f); });
  ASSERT_TRUE(hostread(b, [](FILE *f) { return getland(1, f, 1, PLAYER); })) << gamefileerror;
  const landrec &l = land[1];
  EXPECT_STREQ(l.name, "Marsh");
  EXPECT_EQ(l.sites[0], before.sites[0]);
  EXPECT_EQ(l.unrest, 40);
  EXPECT_EQ(l.temple, before.temple);
  EXPECT_EQ(l.population, 900);
  EXPECT_EQ(l.cqlen, 1);
  EXPECT_EQ(l.cqueue[0], 77);
  EXPECT_EQ(l.uqlen, 2);
  EXPECT_EQ(l.defence, 20);
  EXPECT_EQ(l.lflags, 0x10);
  EXPECT_EQ(l.tax, 80);

  before = land[3];
  // put_land writes the map record along with the province, so both are compared.
  landgeorec geo = landgeo[3];
  b = playerfile<landrec>(land[3], change, [](FILE *f) { put_land(3, f); });
  ASSERT_TRUE(hostread(b, [](FILE *f) { return getland(3, f, 1, PLAYER); }));
  EXPECT_TRUE(same(land[3], before));
  EXPECT_TRUE(same(landgeo[3], geo));
  EXPECT_NE(readlog().find("***** getland: for bad player 5 6 (lnr 3)\n"), std::string::npos);
}

TEST_F(HostMode, ProvincesKeepTheHostsMapAndEverythingNoOrderChanges) {
  landgeo[1].nbr[0] = 2;
  landgeo[1].terrain = TER_FARM;
  land[1].baseinc = 30;
  // The file sends 0x7 over this: the host must keep its two low bits, not gain 0x4, and not lose
  // LF_BATTLE. The test above shows 0x10 being taken.
  land[1].lflags = 0x3 | LF_BATTLE;
  land[1].respool = 12;
  land[1].constrturns = 2;
  landrec hostland = land[1];
  landgeorec hostgeo = landgeo[1];
  auto change = [](landrec &l) {
    l.baseinc = 900;
    l.baseres = 900;
    l.lflags = 0x7;
    l.constrturns = 9;
    l.scouted[OTHER] = 1;
    l.searched[PLAYER][1] = 5;
    l.scales[0] = 3;
    l.evtcode = 4;
    l.tax = 500;
    l.respool = 0;
    l.fortinconstr = 3;
  };
  // playerfile changes and restores only the landrec, so the map is altered here just while
  // put_land writes it and put back at once.
  auto rewire = [&](FILE *f) {
    landgeo[1].nbr[0] = 3;
    landgeo[1].terrain = TER_SEA | TER_MOUNTAIN;
    landgeo[1].hfseed = 77;
    put_land(1, f);
    landgeo[1] = hostgeo;
  };
  bytes b = playerfile<landrec>(land[1], change, rewire);
  ASSERT_TRUE(hostread(b, [](FILE *f) { return getland(1, f, 1, PLAYER); })) << gamefileerror;
  EXPECT_TRUE(same(landgeo[1], hostgeo)) << "neighbours, terrain and the rest of the map stay";
  const landrec &l = land[1];
  EXPECT_EQ(l.baseinc, 30);
  EXPECT_EQ(l.baseres, hostland.baseres);
  EXPECT_EQ(l.lflags, 0x3 | LF_BATTLE) << "victory points and battle marks are the host's";
  EXPECT_EQ(l.constrturns, 2);
  EXPECT_EQ(l.scouted[OTHER], hostland.scouted[OTHER]);
  EXPECT_EQ(l.searched[PLAYER][1], hostland.searched[PLAYER][1]);
  EXPECT_EQ(l.scales[0], hostland.scales[0]);
  EXPECT_EQ(l.evtcode, hostland.evtcode);
  EXPECT_EQ(l.tax, 100) << "cut to the percent range";
  EXPECT_EQ(l.respool, 0) << "emptied queues empty the pool";
  EXPECT_EQ(l.fortinconstr, 3);
}

TEST_F(HostMode, OnlyTheSendersKingdomAndSpells) {
  auto change = [](kingdomrec &k) {
    k.gold = 50000;
    k.gems[0] = 99;
  };
  for (int32_t k : {PLAYER, OTHER}) {
    SCOPED_TRACE(k);
    kingdomrec before = kingdom[k];
    bytes b = playerfile<kingdomrec>(kingdom[k], change, [k](FILE *f) {
      put_kingdom(k, f);
      // playerfile guards only the kingdom record, so the book entry is changed here for the write
      // alone and set back to NONE16 before the host reads.
      spellbook[k][0] = 42;
      put_spellstuff(k, f);
      spellbook[k][0] = NONE16;
    });
    ASSERT_TRUE(hostread(b, [k](FILE *f) {
      // The records are read in the order they were written. A false from the first would leave
      // the second unread, so a kingdom that is skipped must return true as well.
      return get_kingdom(k, f, 1, PLAYER) && get_splstf(k, f, 1, PLAYER);
    })) << gamefileerror;
    if (k == PLAYER) {
      EXPECT_EQ(kingdom[k].gold, 50000);
      EXPECT_EQ(spellbook[k][0], NONE16) << "the book is the host's: a player only shares out his research";
    } else {
      EXPECT_TRUE(same(kingdom[k], before));
      EXPECT_EQ(spellbook[k][0], NONE16);
    }
  }
  EXPECT_NE(readlog().find("***** get_kingdom: for bad player 5 (knr 6)\n"), std::string::npos);
  EXPECT_NE(readlog().find("***** get_splstf: for bad player 5 (knr 6)\n"), std::string::npos);
}

// Fields no order sets stay the host's; the prophet too, even the nation's
// own living commander: only the host's prophet order appoints one.
TEST_F(HostMode, KingdomFieldsNoTurnSets) {
  kingdom[PLAYER].callgod = 3;
  kingdom[PLAYER].ailevel = 2;
  kingdom[PLAYER].aitype = 1;
  kingdom[PLAYER].flags = 0x100;
  kingdom[PLAYER].prophet = -1;
  // Adding 7 to this value below makes the file differ whatever the host holds.
  const uint16_t known = kingdom[PLAYER].natinfo[0][OTHER];
  struct row {
    const char *what;
    int16_t prophet, want;
  } rows[] = {
      {"own living commander", 0, -1},
      {"another nation's commander", 1, -1},
      {"a free commander slot", 7, -1},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    kingdom[PLAYER].prophet = -1;
    bytes b = playerfile<kingdomrec>(
        kingdom[PLAYER],
        [&](kingdomrec &k) {
          k.callgod = 49;
          k.ailevel = 5;
          k.aitype = 3;
          k.flags = KDMFLAG_UNFINISHED | 0x6;
          // Commander 0 is PLAYER's, 1 is OTHER's and 7 is a free slot; the host has no prophet,
          // so -1 must remain for all three.
          k.prophet = r.prophet;
          k.natinfo[0][OTHER] = static_cast<uint16_t>(known + 7);
        },
        [](FILE *f) { put_kingdom(PLAYER, f); });
    ASSERT_TRUE(hostread(b, [](FILE *f) { return get_kingdom(PLAYER, f, 1, PLAYER); })) << gamefileerror;
    const kingdomrec &k = kingdom[PLAYER];
    EXPECT_EQ(k.prophet, r.want);
    EXPECT_EQ(k.callgod, 3);
    EXPECT_EQ(k.ailevel, 2);
    EXPECT_EQ(k.aitype, 1);
    // Host and file mix by bit: 0x100 stays, KDMFLAG_UNFINISHED is taken from the file and its 0x6
    // is dropped.
    EXPECT_EQ(k.flags, 0x100u | KDMFLAG_UNFINISHED);
    EXPECT_EQ(k.natinfo[0][OTHER], known);
  }
}

TEST_F(HostMode, NeedsTheSendingNation) {
  FILE *f = fopen("o.bin", "wb");
  put_unit(0, f);
  fclose(f);
  f = fopen("o.bin", "rb");
  // Both stops must come before anything is read: the file holds just one unit record, and getland
  // is given it too.
  EXPECT_EXIT(get_unit(0, f, 1, -1), testing::ExitedWithCode(1), "get_unit: host mode needs the sending nation");
  EXPECT_EXIT(getland(1, f, 1, 200), testing::ExitedWithCode(1), "getland: host mode needs the sending nation");
  fclose(f);
}

}  // namespace
