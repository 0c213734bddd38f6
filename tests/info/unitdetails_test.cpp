// The unit box's detail boxes as their rules halves build them: the modifier
// lines of the detailed statistics add up to what the rules getters give,
// the weapon and armour texts, the magic item lines, the gem transfer clicks
// and the item transfer with the displaced item's way home.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "game/rules_ages.h"
#include "game/rules_combat.h"
#include "game/rules_hp.h"
#include "game/rules_protection.h"
#include "game/rules_slots.h"
#include "game/rules_unitstats.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "info/gemtransfer.h"
#include "info/itemtexts.h"
#include "info/unitdetails.h"
#include "info/weapontexts.h"
#include "magic/itemtransfer.h"
#include "tests/support/game/fixturegame.h"

namespace unitdetails_test_file {
namespace {

// Spare rows of the built-in tables that the tests fill.
enum { W1 = 1990, W2 = 1991, W3 = 1992, SHIELD = 990, RINGA = 990, RINGB = 991, RINGC = 992, PLAIN = 993 };

weaponrow savedweapons[WEAPONROWS];
armorrow savedarmors[ARMORROWS];
itemrow saveditems[ITEMROWS];

std::vector<std::string> texts(const infolines &l) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < l.n; i++) v.push_back(l.line[i].text);
  return v;
}

bool has(const infolines &l, const std::string &t) {
  for (int32_t i = 0; i < l.n; i++)
    if (t == l.line[i].text) return true;
  return false;
}

void statted(int32_t mnr) {
  monrow &m = mondata[mnr];
  m.ap = 12, m.str = 10, m.att = 10, m.def = 10, m.mr = 10, m.mor = 10, m.prec = 10, m.prot = 2, m.enc = 2;
  m.hp = 20;
}

class UnitDetails : public testing::Test {
 protected:
  void SetUp() override {
    memcpy(savedweapons, weapondata, sizeof weapondata);
    memcpy(savedarmors, armordata, sizeof armordata);
    memcpy(saveditems, itemdata, sizeof itemdata);
    makefixturegame();
    for (int32_t m : {FIXTROOPTYPE, FIXLEADERTYPE, FIXGODTYPE}) statted(m);
  }
  void TearDown() override {
    memcpy(weapondata, savedweapons, sizeof weapondata);
    memcpy(armordata, savedarmors, sizeof armordata);
    memcpy(itemdata, saveditems, sizeof itemdata);
  }
};

// ---- Detailed statistics

struct dsfound {
  infoline b[4], m[DSLINES], c[DSLINES];
  dslists l{{b, 0, 4}, {m, 0, DSLINES}, {c, 0, DSLINES}};
};

int32_t gettertotal(int32_t unr, int32_t index) {
  switch (index) {
    case DS_HP: return getmaxhp(unr) - getundying(unr);
    case DS_STR: return getstr(unr);
    case DS_ATT: return getatt(unr);
    case DS_MR: return getmr(unr);
    case DS_PROT: return getprot(unr, 0, 0);
    case DS_PREC: return getprec(unr);
    case DS_DEF: return getdef(unr, 2);
    case DS_MORALE: return getmaxmorale(unr);
    default: return -999;
  }
}

TEST_F(UnitDetails, ModifierLinesSumWithTheBasicValueToTheGettersTotal) {
  struct state {
    const char *what;
    int32_t unr;
    std::function<void()> set;
  };
  const state states[] = {
      {"a soldier as he is", 2, [] {}},
      {"a veteran", 3, [] { unit[3].xp = 150; }},
      {"berserk", 4, [] { unit[4].ben |= 0x100; }},
      {"weakened and limping", 5, [] { unit[5].aff |= AFF_WEAKENED | AFF_LIMP; }},
      {"crippled and demented", 6, [] { unit[6].aff |= AFF_CRIPPLED | AFF_DEMENTIA; }},
      {"quick, empowered, with a never healing wound", 2,
       [] { unit[2].ben |= 0x40000, unit[2].ben2 |= 0x20000, unit[2].aff |= AFF_NEVERHEAL; }},
      {"holding back", 3, [] { unit[3].order = 5; }},
      {"one arm lost", 4, [] { unit[4].fxid[0] = 600, unit[4].fxval[0] = 1; }},
      {"under the sea", 5, [] { setunitlnr(5, FIXSEA); }},
      {"a prophet in his god's orvane", 8,
       [] { unit[8].ben |= BEN_PROPHET, land[2].orvane = 3; }},
      {"a famous attacker", 8, [] { com[FIXSCOUTA].heroab = 2, com[FIXSCOUTA].herolvl = 150; }},
      {"the pretender in his capital", 0, [] {}},
  };
  const int32_t stats[] = {DS_HP, DS_STR, DS_ATT, DS_MR, DS_PROT, DS_PREC, DS_DEF, DS_MORALE};
  std::vector<state> all(std::begin(states), std::end(states));
  for (int32_t u = 0; u < FIXUNITS; u++)
    if (unit[u].hp > 0) all.push_back({"a fixture unit as it is", u, [] {}});
  for (const state &s : all) {
    makefixturegame();
    for (int32_t m : {FIXTROOPTYPE, FIXLEADERTYPE, FIXGODTYPE}) statted(m);
    s.set();
    for (int32_t index : stats) {
      dsfound f;
      dslines(s.unr, unit[s.unr].mnr, index, f.l);
      int32_t sum = dsbasic(unit[s.unr].mnr, index);
      std::string shown;
      for (int32_t i = 0; i < f.l.mods.n; i++) {
        shown += std::string(f.m[i].text) + "; ";
        if (f.m[i].counts) sum += f.m[i].value;
      }
      const int32_t total = gettertotal(s.unr, index);
      // The hit points that old age takes and 200 experience gives have no line of their own.
      if (index == DS_HP && (oldage(s.unr) > 0 || unit[s.unr].xp >= 200)) continue;
      if (index == DS_MORALE && total >= 30) {
        EXPECT_EQ(f.l.mods.n, 0) << s.what << ": " << shown;
        continue;
      }
      EXPECT_EQ(sum, total) << s.what << " (unit " << s.unr << "), " << dstitle(index) << ": " << shown;
    }
  }
}

TEST_F(UnitDetails, SpecialCasesOfTheLines) {
  // Morale 30 or more: the basic and current lines only.
  mondata[FIXTROOPTYPE].mor = 30;
  unit[2].xp = 100;
  {
    dsfound f;
    dslines(2, FIXTROOPTYPE, DS_MORALE, f.l);
    EXPECT_EQ(f.l.mods.n, 0);
    EXPECT_EQ(texts(f.l.basic), std::vector<std::string>{"Basic Morale: 30"});
    EXPECT_TRUE(has(f.l.current, "Current Morale: 30"));
  }
  // Reinvigoration alone among the Fatigue modifiers, experience or not.
  unit[3].fxid[0] = 117, unit[3].fxval[0] = 3;
  unit[3].xp = 60;
  {
    dsfound f;
    dslines(3, FIXTROOPTYPE, DS_FATIGUE, f.l);
    EXPECT_EQ(texts(f.l.mods), std::vector<std::string>{"Extra Reinvigoration: 3"});
  }
  // A prophet in a friendly province of orvane strength 1: on Strength, not on Magic Resistance.
  unit[8].ben |= BEN_PROPHET;
  ASSERT_EQ(unit[8].lnr, 2);
  ASSERT_EQ(land[2].orvane, 1);
  {
    dsfound str, mr;
    dslines(8, FIXLEADERTYPE, DS_STR, str.l);
    dslines(8, FIXLEADERTYPE, DS_MR, mr.l);
    EXPECT_TRUE(has(str.l.mods, "Orvane Bonus: +1"));
    for (int32_t i = 0; i < mr.l.mods.n; i++) EXPECT_EQ(std::string(mr.m[i].text).find("Orvane"), std::string::npos);
  }
  // The army's speed only for a commander.
  {
    dsfound plain, leader;
    dslines(2, FIXTROOPTYPE, DS_AP, plain.l);
    dslines(8, FIXLEADERTYPE, DS_AP, leader.l);
    for (int32_t i = 0; i < plain.l.current.n; i++)
      EXPECT_EQ(std::string(plain.c[i].text).find("Army Map Movement Speed"), std::string::npos);
    bool army = false;
    for (int32_t i = 0; i < leader.l.current.n; i++)
      army |= std::string(leader.c[i].text).rfind("Army Map Movement Speed: ", 0) == 0;
    EXPECT_TRUE(army);
  }
  // Without a unit only the basic line; an unknown index shows nothing.
  {
    dsfound f, g;
    dslines(-1, FIXTROOPTYPE, DS_STR, f.l);
    EXPECT_EQ(texts(f.l.basic), std::vector<std::string>{"Basic Strength: 10"});
    EXPECT_EQ(f.l.mods.n + f.l.current.n, 0);
    dslines(2, FIXTROOPTYPE, 12, g.l);
    EXPECT_EQ(g.l.basic.n + g.l.mods.n + g.l.current.n, 0);
    EXPECT_STREQ(dstitle(12), "");
  }
}

// ---- Weapons and armour

TEST_F(UnitDetails, WeaponAndArmourTable) {
  weaponrow &thrown = weapondata[W1];
  thrown = weapondata[12];
  thrown.range = -3;
  armorrow &sh = armordata[SHIELD];
  memset(&sh, 0, sizeof sh);
  mystrcpy(sh.name, "Test Shield", NAMELEN);
  sh.protpart[0] = AP_SHIELD, sh.protval[0] = 4, sh.def = 2, sh.enc = 1, sh.type = 4;
  monrow &m = mondata[FIXTROOPTYPE];
  m.weapons[0] = 3, m.weapons[1] = 5, m.weapons[2] = 10;  // two melee weapons and a bow
  m.armors[0] = SHIELD;
  weaponarmorrow rows[TABLEROWS];
  weaponarmorrows(2, rows);
  EXPECT_EQ(rows[0].wpn, 3);
  EXPECT_EQ(rows[1].wpn, 5);
  EXPECT_EQ(rows[2].wpn, 10);
  EXPECT_STREQ(rows[2].reach, "r40");
  EXPECT_EQ(rows[3].wpn, 0);
  EXPECT_EQ(rows[0].dmg, weapondata[3].dmg + getstr(2));  // the strength is added
  EXPECT_EQ(rows[0].arm, SHIELD);
  EXPECT_TRUE(rows[0].shield);
  EXPECT_EQ(rows[0].def, -1);
  EXPECT_EQ(rows[0].parry, 3);
  EXPECT_EQ(rows[1].arm, 0);

  m.weapons[2] = W1;  // thrown: strength / 3
  weaponarmorrows(2, rows);
  EXPECT_STREQ(rows[2].reach, ("r" + std::to_string(getstr(2) / 3)).c_str());
  infoline buf[64];
  infolines l{buf, 0, 64};
  weaponpanellines(l, W1, 0);
  EXPECT_TRUE(has(l, "Range: strength / 3"));
}

TEST_F(UnitDetails, ChainsOfSecondaryEffectsEndAtAWeaponShown) {
  for (int32_t w : {W1, W2, W3}) weapondata[w] = weapondata[3];
  struct chain {
    const char *what;
    int16_t e1, e2, e3;
    std::vector<int32_t> shown;
  } cases[] = {
      {"none", 0, 0, 0, {W1}},
      {"two", W2, 0, 0, {W1, W2}},
      {"three, on hit", -W2, W3, 0, {W1, W2, W3}},
      {"back to the first", W2, -W1, 0, {W1, W2}},
      {"onto itself", W1, 0, 0, {W1}},
      {"back to the second", W2, W3, W2, {W1, W2, W3}},
  };
  for (const chain &c : cases) {
    weapondata[W1].secondary = c.e1, weapondata[W2].secondary = c.e2, weapondata[W3].secondary = c.e3;
    int32_t out[MAXWEAPONPANELS];
    const int32_t n = weaponchain(W1, out);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), c.shown) << c.what;
  }
}

TEST_F(UnitDetails, DamageValuesAndFlagTexts) {
  struct value {
    int32_t dt;
    const char *text;
    bool darkblue;
  } values[] = {{2, "7", false}, {3, "7", true}, {46, "7", true}, {4, "fear", false},
                {11, "special", false}, {500, "special", false}, {699, "special", false}, {700, "7", false},
                {66, "special", false}, {116, "special", false}};
  for (const value &v : values) {
    infoline l;
    dmgvalue(v.dt, 7, &l);
    EXPECT_STREQ(l.text, v.text) << v.dt;
    EXPECT_EQ(l.r == 0 && l.g == 0 && l.b > 0.59f && l.b < 0.61f, v.darkblue) << v.dt;
  }
  struct flags {
    int32_t dt;
    uint32_t lo, hi;
    int32_t caster;
    std::vector<std::string> lines;
  } cases[] = {
      {2, 0x1 | 0x80 | 0x40, 0, 0, {"(armor negating)"}},
      {2, 0x1 | 0x40, 0, 0, {"(armor piercing)"}},
      {2, 0, 0, 0, {"(strength of wielder not added)"}},
      {2, 0x1, 0, 1, {"(strength of caster added)"}},
      {2, 0, 0, 1, {}},
      {3, 0x1 | 0x1000000 | 0x1000, 0x1000, 0, {"(stun damage)", "(magic resistance negates easily)"}},
      {2, 0x1, 0x1000 | 0x400, 0, {"(difficult to negate with magic resistance)", "(can be negated by large beings)"}},
      {103, 0x1 | 0x80000000 | 0x4, 0, 0, {"(life drain)", "(charge bonus for first strike)", "(+2 Att vs shield)"}},
  };
  for (const flags &c : cases) {
    infoline buf[32];
    infolines l{buf, 0, 32};
    weaponflaglines(l, c.dt, c.lo, c.hi, c.caster);
    EXPECT_EQ(texts(l), c.lines) << c.dt << " " << c.lo;
  }
  dmgicon icons[DMGICONS];
  EXPECT_EQ(dmgicons(0x200000, 0x100, icons), 1);  // slash, mundane
  EXPECT_EQ(icons[0].sprite, 131);
  EXPECT_EQ(dmgicons(0x20, 0, icons), 2);  // fire, magic
  EXPECT_EQ(icons[1].sprite, 137);
}

TEST_F(UnitDetails, ArmourPanels) {
  armorrow &a = armordata[SHIELD];
  memset(&a, 0, sizeof a);
  a.protpart[0] = AP_SHIELD, a.protval[0] = 4, a.def = 2, a.enc = 1;
  infoline buf[16];
  infolines l{buf, 0, 16};
  armorpanellines(l, SHIELD);
  EXPECT_EQ(texts(l), (std::vector<std::string>{"Protection, Shield: 4", "Defence: -1", "Parry: 3", "Encumbrance: 1"}));
}

// ---- Magic items

TEST_F(UnitDetails, MagicItemLines) {
  auto fresh = [](int32_t type) {
    itemrow &it = itemdata[PLAIN];
    memset(&it, 0, sizeof it);
    mystrcpy(it.name, "Test Trinket", NAMELEN);
    it.type = static_cast<int8_t>(type);
    it.mainpath = -1;
    it.secondarypath = 255;
    return &it;
  };
  struct itemcase {
    const char *what;
    std::function<void(itemrow &)> set;
    std::vector<std::string> lines;
  } cases[] = {
      {"nothing at all", [](itemrow &) {}, {"Item type: Miscellaneous", " ", " ", " "}},
      {"slot type 3", [](itemrow &it) { it.type = 3; }, {"Item type: ???", " ", " ", " "}},
      {"code 119", [](itemrow &it) { it.fxid[0] = 119, it.fxval[0] = 7; },
       {"Item type: Miscellaneous", "Fire magic bonus: 2", "Astral magic bonus: 2", " ", " "}},
      {"cold resistance with the status bit", [](itemrow &it) { it.fxid[0] = 201, it.fxval[0] = 5, it.ben = 0x2000; },
       {"Item type: Miscellaneous", "Cold resistance: +15", " ", " "}},
      {"morale -2", [](itemrow &it) { it.fxid[0] = 308, it.fxval[0] = -2; },
       {"Item type: Miscellaneous", "Morale: -2", " ", " "}},
      {"secondary level 0",
       [](itemrow &it) { it.mainpath = 0, it.mainlevel = 2, it.secondarypath = 4, it.secondarylevel = 0; },
       {"Item type: Miscellaneous", "Fire magic level 2, cost 10", " ", " "}},
      {"two paths, levels beyond the table",
       [](itemrow &it) { it.mainpath = 3, it.mainlevel = 12, it.secondarypath = 5, it.secondarylevel = 1; },
       {"Item type: Miscellaneous", "Earth magic level 12, cost 110", "Death magic level 1, cost 5", " "}},
      {"movement lines do not count", [](itemrow &it) { it.fxid[0] = 421, it.fxid[1] = 425, it.fxval[1] = 2; },
       {"Item type: Miscellaneous", "Mountain Survival", "Map Move: +2", " ", " ", " "}},
      {"restrictions and abilities",
       [](itemrow &it) { it.fxid[0] = 455, it.fxval[0] = 0x2 | 0x20, it.ben = 0x2, it.aff = 0x8000; },
       {"Item type: Miscellaneous", "Cannot be used by mounted units", "Cannot be used by undead beings", "Luck",
        "Item is cursed"}},
  };
  for (const itemcase &c : cases) {
    itemrow *it = fresh(8);
    c.set(*it);
    infoline buf[ITEMLINES];
    infolines l{buf, 0, ITEMLINES};
    mitemlines(l, PLAIN);
    EXPECT_EQ(texts(l), c.lines) << c.what;
  }
}

// ---- Gem transfer

// The god and the prophet of A in A's capital, and A's treasury, without gems.
void nogems() {
  makefixturegame();
  memset(com[FIXGODA].gems, 0, sizeof com[FIXGODA].gems);
  memset(com[FIXPROPHETA].gems, 0, sizeof com[FIXPROPHETA].gems);
  memset(kingdom[FIXA].gems, 0, sizeof kingdom[FIXA].gems);
}

TEST_F(UnitDetails, GemTransferPlaces) {
  nogems();
  const gemplace g = gemplaces(FIXGODA, -1);
  EXPECT_EQ(g.cnr2, FIXPROPHETA);  // the lowest other commander of A in the capital
  EXPECT_EQ(g.lab, 1);
  EXPECT_EQ(gemplaces(FIXPROPHETA, -1).cnr2, FIXGODA);  // never the first place's own
  const gemplace alone = gemplaces(FIXSCOUTA, -1);
  EXPECT_EQ(alone.cnr2, -1);
  EXPECT_EQ(alone.lab, 0);
}

TEST_F(UnitDetails, GemTransferOneGemPerClick) {
  int8_t *god = com[FIXGODA].gems, *prophet = com[FIXPROPHETA].gems;
  int16_t *treasury = kingdom[FIXA].gems;
  struct click {
    const char *what;
    bool lab;
    std::function<void()> set;
    int32_t action, moved;
    int32_t god, prophet, treasury;  // kind 2 afterwards
  } clicks[] = {
      {"lab: from the treasury first", true, [&] { treasury[2] = 1, prophet[2] = 1; }, 102, 1, 1, 1, 0},
      {"lab: from the other when the treasury has none", true, [&] { prophet[2] = 1; }, 102, 1, 1, 0, 0},
      {"lab: a right click gives to the treasury", true, [&] { god[2] = 2; }, -102, 1, 1, 0, 1},
      {"no lab: a right click gives to the other", false, [&] { god[2] = 2; }, -102, 1, 1, 1, 0},
      {"no lab: the treasury column is inert", false, [&] { god[2] = 2, treasury[2] = 4; }, 302, 0, 2, 0, 4},
      {"no lab: the treasury is never drawn from", false, [&] { treasury[2] = 4; }, 102, 0, 0, 0, 4},
      {"lab: the treasury takes the first place's gem", true, [&] { god[2] = 1, prophet[2] = 1; }, 302, 1, 0, 1, 1},
      {"lab: then the second place's", true, [&] { prophet[2] = 1; }, 302, 1, 0, 0, 1},
      {"30 gems receive none from the treasury", true, [&] { god[0] = 30, treasury[2] = 3; }, 102, 0, 0, 0, 3},
      {"30 gems receive none from the other", false, [&] { god[0] = 30, prophet[2] = 3; }, 102, 0, 0, 3, 0},
      {"30 gems still give", false, [&] { god[0] = 28, god[2] = 2; }, 202, 1, 1, 1, 0},
      {"a hired leader receives", false, [&] { unit[1].home = -2, god[2] = 1; }, 202, 1, 0, 1, 0},
      {"a hired leader never gives", false, [&] { unit[1].home = -2, prophet[2] = 1; }, -202, 0, 0, 1, 0},
      {"nor to the treasury", true, [&] { unit[1].home = -2, prophet[2] = 1; }, 302, 0, 0, 1, 0},
      {"an empty source moves nothing", true, [&] {}, -102, 0, 0, 0, 0},
  };
  for (const click &c : clicks) {
    nogems();
    c.set();
    gemplace g = gemplaces(FIXGODA, FIXPROPHETA);
    g.lab = c.lab;
    EXPECT_EQ(gemclick(g, c.action), c.moved) << c.what;
    EXPECT_EQ(god[2], c.god) << c.what;
    EXPECT_EQ(prophet[2], c.prophet) << c.what;
    EXPECT_EQ(treasury[2], c.treasury) << c.what;
  }
}

TEST_F(UnitDetails, GemTransferAloneGoesThroughTheTreasury) {
  nogems();
  com[FIXGODA].gems[4] = 1;
  gemplace g = gemplaces(FIXGODA, -1);
  g.cnr2 = -1;
  EXPECT_EQ(gemclick(g, 204), 0);
  EXPECT_EQ(gemclick(g, -104), 1);
  EXPECT_EQ(kingdom[FIXA].gems[4], 1);
  EXPECT_EQ(gemclick(g, 104), 1);
  EXPECT_EQ(com[FIXGODA].gems[4], 1);
}

// ---- Item transfer

// Three plain rings in spare rows; A's god and prophet carry nothing, A's laboratory is empty.
void rings() {
  for (int32_t r : {RINGA, RINGB, RINGC}) {
    itemrow &it = itemdata[r];
    memset(&it, 0, sizeof it);
    snprintf(it.name, NAMELEN, "Ring %d", r);
    it.type = 8;
    it.mainpath = -1;
    it.secondarypath = 255;
  }
  memset(com[FIXGODA].items, 0, sizeof com[FIXGODA].items);
  memset(com[FIXPROPHETA].items, 0, sizeof com[FIXPROPHETA].items);
  memset(kingdom[FIXA].labitems, 0, sizeof kingdom[FIXA].labitems);
}

// The misc slots of the commander's body.
std::vector<int32_t> miscslots(int32_t c) {
  std::vector<int32_t> v;
  for (int32_t n = 0; n < COMITEMS; n++)
    if (slotfor(com[c].unr, -1, n) == SK_MISC) v.push_back(n);
  return v;
}

TEST_F(UnitDetails, ItemTransferOfARingToFullSlotsSwapsTheRings) {
  rings();
  const std::vector<int32_t> gm = miscslots(FIXGODA), pm = miscslots(FIXPROPHETA);
  ASSERT_GE(gm.size(), 1u);
  ASSERT_GE(pm.size(), 1u);
  com[FIXGODA].items[gm[0]] = RINGA;
  for (int32_t s : pm) com[FIXPROPHETA].items[s] = RINGB;
  const uint8_t order = com[FIXPROPHETA].host_order;
  char why[200];
  EXPECT_EQ(itemtocom(itemsourceof(FIXGODA, FIXCAPA, gm[0]), FIXPROPHETA, why, sizeof why), GIVE_DONE);
  EXPECT_EQ(com[FIXPROPHETA].items[pm[0]], RINGA);
  EXPECT_EQ(com[FIXGODA].items[gm[0]], RINGB);
  EXPECT_EQ(com[FIXPROPHETA].host_order, order);  // his order given again
  EXPECT_STREQ(why, "");
}

TEST_F(UnitDetails, ItemTransferToTheLaboratoryAndAway) {
  rings();
  com[FIXGODA].items[miscslots(FIXGODA)[0]] = RINGA;
  const itemsource s = itemsourceof(FIXGODA, FIXCAPA, miscslots(FIXGODA)[0]);
  EXPECT_EQ(s.lab, 1);
  EXPECT_EQ(itemtolab(s), GIVE_DONE);
  EXPECT_EQ(kingdom[FIXA].labitems[0], RINGA);
  EXPECT_EQ(com[FIXGODA].items[s.slot], 0);
  // From the pool to a commander, and away.
  const itemsource pool = itemsourceof(-1, FIXCAPA, 0);
  EXPECT_EQ(pool.item, RINGA);
  EXPECT_EQ(itemtocom(pool, FIXPROPHETA, nullptr, 0), GIVE_DONE);
  EXPECT_EQ(kingdom[FIXA].labitems[0], 0);
  const std::vector<int32_t> pm = miscslots(FIXPROPHETA);
  EXPECT_EQ(com[FIXPROPHETA].items[pm[0]], RINGA);
  EXPECT_EQ(throwitem(itemsourceof(FIXPROPHETA, FIXCAPA, pm[0])), GIVE_DONE);
  EXPECT_EQ(com[FIXPROPHETA].items[pm[0]], 0);
  // The scout's province has no laboratory: none is offered.
  com[FIXSCOUTA].items[miscslots(FIXSCOUTA)[0]] = RINGC;
  EXPECT_EQ(itemsourceof(FIXSCOUTA, 2, miscslots(FIXSCOUTA)[0]).lab, 0);
  // An empty slot gives nothing to do.
  EXPECT_EQ(itemsourceof(FIXGODA, FIXCAPA, 15).item, 0);
}

TEST_F(UnitDetails, ItemTransferWithNowhereForTheDisplacedItemIsUndone) {
  rings();
  // The scout stands where there is no laboratory; the god's ring needs
  // more strength than the scout has, so the scout's displaced ring cannot
  // go to him, and the scout's slots hold the god's ring now.
  const std::vector<int32_t> sm = miscslots(FIXSCOUTA), gm = miscslots(FIXGODA);
  setunitlnr(com[FIXGODA].unr, 2);
  itemdata[RINGB].fxid[0] = 386, itemdata[RINGB].fxval[0] = 99;  // strength required
  com[FIXGODA].items[gm[0]] = RINGA;
  for (int32_t s : sm) com[FIXSCOUTA].items[s] = RINGB;
  int16_t godbefore[COMITEMS], scoutbefore[COMITEMS], poolbefore[LABITEMS];
  memcpy(godbefore, com[FIXGODA].items, sizeof godbefore);
  memcpy(scoutbefore, com[FIXSCOUTA].items, sizeof scoutbefore);
  memcpy(poolbefore, kingdom[FIXA].labitems, sizeof poolbefore);
  const uint64_t ben = unit[com[FIXGODA].unr].ben;
  char why[200];
  EXPECT_EQ(itemtocom(itemsourceof(FIXGODA, 2, gm[0]), FIXSCOUTA, why, sizeof why), GIVE_UNDONE);
  EXPECT_EQ(memcmp(godbefore, com[FIXGODA].items, sizeof godbefore), 0);
  EXPECT_EQ(memcmp(scoutbefore, com[FIXSCOUTA].items, sizeof scoutbefore), 0);
  EXPECT_EQ(memcmp(poolbefore, kingdom[FIXA].labitems, sizeof poolbefore), 0);
  EXPECT_EQ(unit[com[FIXGODA].unr].ben, ben);
  EXPECT_NE(std::string(why).find("Ring 991"), std::string::npos) << why;
}

}  // namespace
}  // namespace unitdetails_test_file
