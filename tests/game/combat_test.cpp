// Attack, defence, precision, action points, encumbrance and map move of
// units, and the attack and range of their weapons.
#include <gtest/gtest.h>
#include <cstring>
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "game/rules_combat.h"
#include "game/rules_mapmove.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "game/squadunits.h"

namespace {

// Checks the combat and movement numbers of a single made-up fighter whose base values are mostly
// 10, so an expected result reads as ten plus or minus the effects under test. SetUp builds the
// type, two hostile nations and a sea province, then places the unit. The tests change type, unit,
// province or enchantments directly and ask the rule functions again, which must answer from the
// current state. Many checks build on the changes made above them, so the order of lines within a
// test matters.
enum { T = 6920, T2 = 6921, ME = 5, THEM = 6, LAND = 2, SEA = 3, VOIDP = 0 };
enum { SWORD = 1992, SPEAR = 1993, BOW = 1994, SLING = 1995, SHIELD = 992, MAIL = 993 };
// Bits of a unit's ben field.
constexpr uint64_t BERSERK = 0x100, QUICK = 0x40000;

// Fills a test weapon with one attack per turn. Its defence is not set here; a test that needs it
// writes the row itself.
void makeweapon(int32_t w, int16_t att, int16_t len, int16_t range, uint64_t flags) {
  weaponrow &r = testweapon(w);
  r.att = att;
  r.len = len;
  r.range = range;
  r.nratt = 1;
  r.flags = flags;
}

void makearmor(int32_t a, uint16_t type, int16_t def, int16_t enc) {
  armorrow &r = testarmor(a);
  r.type = type;
  r.def = def;
  r.enc = enc;
}

class Combat : public testing::Test {
 protected:
  // The two nations lead teams of their own, so each counts as the other's enemy when an
  // enchantment takes sides.
  void SetUp() override {
    emptygame(10);
    maketype(T, "Test Fighter", 10);
    monrow &m = mondata[T];
    m.att = m.def = m.prec = 10;
    m.ap = 12;
    m.enc = 2;
    m.mapmove = 2;
    m.str = 10;
    m.mor = 10;
    kingdom[ME].controller = kingdom[THEM].controller = CTRL_HUMAN;
    kingdom[ME].teamleader = ME;
    kingdom[THEM].teamleader = THEM;
    setterrain(SEA, TER_SEA);
    u = placeunit(T, ME, LAND);
  }
  int32_t u = -1;
};

TEST_F(Combat, CrippledUnitsCrawl) {
  unit[u].aff = AFF_CRIPPLED;
  unit[u].ben = QUICK;
  // With quickness and a base of 30 the unit would have 60 points in battle, yet the crippled one
  // gets 2.
  mondata[T].ap = 30;
  EXPECT_EQ(getmaxap(u, 1), 2);
  unit[u].aff = 0;
  EXPECT_EQ(getmaxap(u, 1), 60) << "quickness doubles in battle only";
  EXPECT_EQ(getmaxap(u, 0), 30);
  mondata[T].ap = 1;
  EXPECT_EQ(getmaxap(u, 0), 2) << "never below 2";
}

TEST_F(Combat, BlindnessUnlessTheUnitSeesWithoutEyes) {
  // Values are taken before the wound, so the checks below measure only what blindness costs: 9 on
  // each skill and half the action points.
  int32_t att = getatt(u), def = getdef(u, DEF_SHIELD), prec = getprec(u), ap = getmaxap(u, 1);
  unit[u].aff = AFF_BLIND;
  EXPECT_EQ(getatt(u), att - 9);
  EXPECT_EQ(getdef(u, DEF_SHIELD), def - 9);
  EXPECT_EQ(getprec(u), prec - 9);
  EXPECT_EQ(getmaxap(u, 1), ap / 2);
  // This attribute lets a unit see without eyes, and all four losses vanish together.
  addtypefx(T, 171, 1);
  EXPECT_EQ(getatt(u), att);
  EXPECT_EQ(getdef(u, DEF_SHIELD), def);
  EXPECT_EQ(getprec(u), prec);
  EXPECT_EQ(getmaxap(u, 1), ap);
  // Making the type again drops the attribute just given. It also resets the skills, so they are
  // set back to 10.
  maketype(T, "Test Fighter", 10);
  mondata[T].att = mondata[T].def = mondata[T].prec = 10;
  unit[u].aff = 0;
  // One lost eye costs 2 attack, 2 defence and 3 precision instead of 9 each.
  giveownfx(u, {{602, 1}});  // one eye lost: the other still sees
  EXPECT_EQ(getatt(u), 8);
  EXPECT_EQ(getdef(u, DEF_SHIELD), 8);
  EXPECT_EQ(getprec(u), 7);
}

TEST_F(Combat, ShieldModes) {
  makearmor(SHIELD, 4, 4, 2);
  makearmor(MAIL, 5, 3, 1);
  mondata[T].armors[0] = SHIELD;
  mondata[T].armors[1] = MAIL;
  makeweapon(SPEAR, 0, 3, 0, 0);
  weapondata[SPEAR].def = 1;
  mondata[T].weapons[0] = SPEAR;
  // The modes differ in what they count: 11 without the shield's value but with its weight of 2,
  // 17 with the shield, 18 when the spear's defence is added, and 10 for the bare unit.
  EXPECT_EQ(getdef(u, DEF_NOSHIELD), 10 - 2 + 3) << "the shield only weighs";
  EXPECT_EQ(getdef(u, DEF_SHIELD), 10 + 4 + 3);
  EXPECT_EQ(getdef(u, DEF_ARMED), 10 + 4 + 3 + 1);
  EXPECT_EQ(getdef(u, DEF_BARE), 10);
  mondata[T].flags = MF_MOUNTED;
  // Being mounted adds 3 even to the bare value.
  EXPECT_EQ(getdef(u, DEF_BARE), 13);
  EXPECT_EXIT(getdef(-1, 0), testing::ExitedWithCode(1), "getdef: bad unr");
}

TEST_F(Combat, ALandUnitAtSea) {
  mondata[T].enc = 5;
  int32_t att = getatt(u), def = getdef(u, 0), ap = getmaxap(u, 0), enc = getenc(u, 0);
  setunitlnr(u, SEA);
  EXPECT_EQ(getatt(u), att - 3);
  EXPECT_EQ(getdef(u, 0), def - 3);
  EXPECT_EQ(getmaxap(u, 0), ap / 2);
  EXPECT_EQ(getenc(u, 0), enc + 1);
  // An amphibian loses nothing at sea and even tires one point less there than on land.
  mondata[T].flags = MF_AMPHIBIAN;
  EXPECT_EQ(getatt(u), att);
  EXPECT_EQ(getmaxap(u, 0), ap);
  EXPECT_EQ(getenc(u, 0), enc - 1);
  // The sea current helps its caster's side and hinders the others.
  int32_t e = addench(2, SEA, ME);
  EXPECT_EQ(getmaxap(u, 0), ap + 4);
  EXPECT_EQ(getenc(u, 0), enc - 1 - 2);
  // Only the enchantment's owner changes, and the same current turns round: 4 action points gained
  // become 4 lost, and 2 less encumbrance becomes 2 more.
  ench[e].eowner = THEM;
  EXPECT_EQ(getmaxap(u, 0), ap - 4);
  EXPECT_EQ(getenc(u, 0), enc - 1 + 2);
}

TEST_F(Combat, PrecisionHalvingsStackBeforeExperience) {
  mondata[T].prec = 16;
  unit[u].xp = 15;
  strcpy(land[VOIDP].name, "The Void");
  setunitlnr(u, VOIDP);
  addench(1, VOIDP, THEM);   // storm
  addench(70, VOIDP, THEM);  // fog
  // Void, storm and fog halve in turn: 16, 8, 4, 2. Experience then adds 1 for a result of 3;
  // added first, it would be lost in the halving, as 17 / 8 is 2.
  EXPECT_EQ(getprec(u), 16 / 8 + 1);
  addtypefx(T, 175, 1);  // storm immunity
  EXPECT_EQ(getprec(u), 16 / 4 + 1);
}

TEST_F(Combat, AttackSteps) {
  // Each row is one state of the unit with the attack it must give. In the row with two
  // attributes, values of 2 and 3 raise 10 to 13 and not to 15, so they do not simply add up.
  struct row {
    uint64_t aff, ben;
    uint8_t order;
    uint32_t terrain;
    fxlist fx;
    int32_t want;
    const char *why;
  } rows[] = {
      {0, 0, 0, 0, {}, 10, ""},
      {0, 0, 5, 0, {}, 6, "holding back"},
      {0, BERSERK, 5, 0, {{190, 3}}, 13, "a berserker never holds back"},
      {0, QUICK, 0, 0, {}, 13, ""},
      {0, 0, 0, TER_SWAMP, {}, 9, "swamp"},
      {AFF_CRIPPLED | AFF_LIMP, 0, 0, 0, {}, 6, "crippled, the limp not on top"},
      {AFF_FEEBLEMINDED | 0x8000000, 0, 0, 0, {}, 4, "halved after the penalties"},
      {0, 0, 0, 0, {{150, 2}, {291, 3}}, 13, ""},
      {0, 0, 0, 0, {{186, 1}}, 0, "cannot fight"},
  };
  for (const row &r : rows) {
    // The type is rebuilt for each row, as attributes would otherwise pile up from one row to the
    // next. Afflictions, blessings, order and terrain are overwritten for the same reason.
    maketype(T, "Test Fighter", 10);
    mondata[T].att = 10;
    for (auto &f : r.fx) addtypefx(T, (uint16_t)f.first, f.second);
    unit[u].aff = r.aff;
    unit[u].ben = r.ben;
    unit[u].order = r.order;
    setterrain(LAND, r.terrain);
    EXPECT_EQ(getatt(u), r.want) << r.why;
  }
  maketype(T, "Test Fighter", 10);
  mondata[T].att = 10;
  setterrain(LAND, TER_SWAMP);
  mondata[T].flags = MF_SWAMPSURVIVAL;
  EXPECT_EQ(getatt(u), 10);
  // No unit gives 0 here, whereas getdef ends the program.
  EXPECT_EQ(getatt(-1), 0);
}

TEST_F(Combat, WeaponsInBothHandsAndAtSea) {
  makeweapon(SWORD, 1, 2, 0, WF_SLASH);
  makeweapon(SPEAR, 2, 3, 0, WF_PIERCE | WF_SLASH);
  mondata[T].weapons[0] = SWORD;
  mondata[T].weapons[1] = SPEAR;
  EXPECT_EQ(gwa(u, 0), 1 + 10 - 5) << "two weapons: their lengths hinder";
  addtypefx(T, 217, 3);
  // The attribute takes 3 off the penalty of 5, which is the sum of both lengths, and leaves 2.
  EXPECT_EQ(gwa(u, 1), 2 + 10 - 2);
  setunitlnr(u, SEA);
  // Aquatic, so that the loss of a land unit at sea does not mix with the cost of the swing.
  mondata[T].flags = MF_AQUATIC;
  EXPECT_EQ(gwa(u, 0), 1 + 10 - 2 - 2) << "a slash costs its length in water";
  // The spear can do both and pays the cheaper price: half of length 3, rounded down to 1.
  EXPECT_EQ(gwa(u, 1), 2 + 10 - 2 - 1) << "a thrust half of it";

  makeweapon(BOW, 0, 0, 20, 0);
  // A negative range divides the thrower's strength: 10 / 2 gives 5.
  makeweapon(SLING, 0, 0, -2, 0);
  mondata[T].weapons[0] = BOW;
  mondata[T].weapons[1] = 0;
  EXPECT_EQ(getrange(u), 20);
  mondata[T].weapons[0] = SLING;
  EXPECT_EQ(getrange(u), 10 / 2) << "half the strength";
  mondata[T].weapons[0] = 0;
  EXPECT_EQ(getrange(u), 0);
}

TEST_F(Combat, EncumbranceOfArmorAndClimate) {
  makearmor(MAIL, 5, 3, 2);
  mondata[T].armors[0] = MAIL;
  EXPECT_EQ(getenc(u, 0), 4);
  // Base 2 plus the armor's 2 is 4 on the map; in battle the armor counts double, 2 + 4.
  EXPECT_EQ(getenc(u, 1), 6);
  mondata[T].flags = MF_MOUNTED;
  EXPECT_EQ(getenc(u, 0), 2) << "on the map a mount carries the armor";
  EXPECT_EQ(getenc(u, 1), 6) << "in battle it weighs twice";
  mondata[T].flags = 0;
  // The cold adds 2 to the 4 from before. A resistance of 3 takes back one of them and a
  // resistance of 5 both.
  land[LAND].scales[2] = 3;  // the cold extreme
  EXPECT_EQ(getenc(u, 0), 6);
  giveownfx(u, {{201, 3}});
  EXPECT_EQ(getenc(u, 0), 5);
  giveownfx(u, {{201, 5}});
  EXPECT_EQ(getenc(u, 0), 4);
  mondata[T].flags = MF_COLDBLOOD;
  EXPECT_EQ(getenc(u, 0), 4 + 10);
  mondata[T].flags = 0;
  unit[u].aff = AFF_CHESTWOUND;
  unit[u].xp = 200;
  EXPECT_EQ(getenc(u, 0), 8);
  // A base of 0 wins over all that is still in force here: armor, wound and cold.
  mondata[T].enc = 0;
  EXPECT_EQ(getenc(u, 0), 0) << "a type that never tires";
}

TEST_F(Combat, MapMove) {
  mondata[T].flags = MF_FLYING;
  EXPECT_EQ(getmapmove(u), 3);
  setunitlnr(u, SEA);
  EXPECT_EQ(getmapmove(u), 2);
  setunitlnr(u, LAND);
  mondata[T].mapmove = 3;
  // Flying lifts a move of 2 to 3 but leaves 3 alone, so it is a minimum on land and not a bonus.
  EXPECT_EQ(getmapmove(u), 3);
  mondata[T].flags = 0;
  giveownfx(u, {{425, 1}});
  EXPECT_EQ(getmapmove(u), 4);

  maketype(T2, "Test Plodder", 10);
  mondata[T2].mapmove = 1;
  int32_t c = placecom(T, ME, LAND);
  com[c].snr[0] = ME * 5000 + 1;
  int32_t slow = placeunit(T2, ME, SEA);
  setunitsnr(slow, com[c].snr[0]);
  EXPECT_EQ(armymapmove(c), 3) << "a squad member elsewhere does not count";
  setunitlnr(slow, LAND);
  // The army goes at the pace of its slowest living member in the commander's province, here 1.
  EXPECT_EQ(armymapmove(c), 1);
  setunithp(slow, 0);
  EXPECT_EQ(armymapmove(c), 3) << "nor a dead one";
  EXPECT_EQ(armymapmove(-1), 0);
}

}  // namespace
