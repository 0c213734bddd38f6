// The shipped rows that the game's own texts and tables name exist and can
// do what they are named for, and every random event can fire: what its
// requirements ask for is something the game can make.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/monflags.h"
#include "gamedata/events.h"
#include "gamedata/items.h"
#include "gamedata/mercs.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "magic/spells.h"

namespace {

enum { EFF_CODE = 93, EA_PRIZE = 239, RITUALFATIGUE = 100, PATH_AIR = 1, PATH_DEATH = 5, PATH_FIRE = 0 };

bool hasfx(const itemrow &it, int32_t id) {
  for (int32_t i = 0; i < ITEMFX && it.fxid[i] != 0; i++)
    if (it.fxid[i] == id && it.fxval[i] != 0) return true;
  return false;
}

bool realtype(int32_t m) {
  return m > 0 && m < MONROWS && mondata[m].spr >= 0 && strcmp(mondata[m].name, "Unused Type") != 0 &&
         mondata[m].name[0] != 0;
}

bool recruitable(int32_t m) {
  for (int32_t n = 5; n < NATIONROWS && strcmp(nationdata[n].name, "end") != 0; n++)
    for (int32_t i = 0; i < NATIONRECRUIT && nationdata[n].recruit[i] != -1; i++)
      if (nationdata[n].recruit[i] == m) return true;
  return false;
}

int32_t mercnr(const char *name) {
  for (int32_t i = 0; i < MERCROWS && mercdata[i].level != MERC_ENDLEVEL; i++)
    if (strcmp(mercdata[i].name, name) == 0) return i;
  return -1;
}

TEST(NamedRows, SpellsOfTheirKind) {
  struct want {
    const char *name;
    bool ritual;
    int32_t path;
  };
  for (const want &w : {want{"Thunder Shock", false, PATH_AIR}, want{"Army of Zombies", true, PATH_DEATH},
                        want{"Area Decay", false, PATH_DEATH}}) {
    const int32_t s = spellname2nbr(w.name);
    ASSERT_GT(s, 0) << w.name;
    const spellrow &r = spelldata[s];
    EXPECT_EQ(r.fatiguecost >= RITUALFATIGUE, w.ritual) << w.name;
    EXPECT_EQ(r.path[0], w.path) << w.name;
    EXPECT_GE(r.school, 0) << w.name << " cannot be researched";
  }
  EXPECT_GT(spelldata[spellname2nbr("Area Decay")].aoe, 1) << "an area spell";
  const spellrow &zombies = spelldata[spellname2nbr("Army of Zombies")];
  EXPECT_GE(zombies.effect, 10001) << "a ritual, cast from a laboratory";
  EXPECT_TRUE(realtype((int32_t)zombies.damage)) << "the ritual raises a real type";
  EXPECT_GT(zombies.nreff, 1);
}

TEST(NamedRows, ItemsAndTheArenaPrize) {
  const int32_t sword = mitemnr("Fire Sword"), trident = mitemnr("Champion's Trident");
  ASSERT_GT(sword, 0);
  ASSERT_GT(trident, 0);
  EXPECT_EQ(itemdata[sword].mainpath, PATH_FIRE);
  EXPECT_GT(itemdata[sword].weapon, 0);
  EXPECT_LT(itemdata[sword].constlevel, 6) << "a sword mages can forge";
  // The arena's call promises the trident: it must be among the prizes.
  EXPECT_TRUE(hasfx(itemdata[trident], EA_PRIZE));
  EXPECT_GT(itemdata[trident].weapon, 0);
}

TEST(NamedRows, SitesThatCanBePlaced) {
  struct want {
    const char *name;
    int32_t terrain;
  };
  // The location bits of the random picker: 0x4 mountains, 0x20 sea, 0x2 forest;
  // the land draws ask for rarity 0..2 only.
  for (const want &w : {want{"The Smouldercone", 0x4}, want{"The Coral Towers", 0x20}, want{"Forest of Avalon", 0x2}}) {
    const int32_t s = sitename2nr(w.name);
    ASSERT_GT(s, 0) << w.name;
    EXPECT_GE(sitedata[s].rarity, 0) << w.name << " is never placed";
    EXPECT_LE(sitedata[s].rarity, 2) << w.name << " is never placed";
    EXPECT_NE(sitedata[s].loc & w.terrain, 0) << w.name;
    EXPECT_NE(sitedata[s].featid[0], 0) << w.name << " gives nothing";
  }
}

TEST(NamedRows, NationBandsAndTypes) {
  int32_t varn = -1;
  for (int32_t n = 5; n < NATIONROWS && strcmp(nationdata[n].name, "end") != 0; n++)
    if (strcmp(nationdata[n].name, "Varn") == 0 && strcmp(nationdata[n].epithet, "Realm of Iron") == 0) varn = n;
  EXPECT_GE(varn, 5) << "Varn, Realm of Iron, is a playable nation";
  for (const char *band : {"Quickspears", "The Green Horde"}) {
    const int32_t b = mercnr(band);
    ASSERT_GE(b, 0) << band;
    EXPECT_TRUE(realtype(mercdata[b].com)) << band;
    EXPECT_TRUE(realtype(mercdata[b].unit)) << band;
  }
  const int32_t theurg = monnr("Arch Theurg");
  ASSERT_GT(theurg, 0);
  EXPECT_TRUE(recruitable(theurg));
  bool magic = false;
  for (int32_t i = 0; i < SPELLABROWS && spellab[i].mnr >= 0; i++) magic |= spellab[i].mnr == theurg;
  EXPECT_TRUE(magic) << "a theurg knows magic";
  // Type 218 is one of the soulless that leave a corpse when they fall.
  EXPECT_TRUE(realtype(218));
  EXPECT_EQ(mondata[218].mor, 50);
  EXPECT_NE(mondata[218].flags & MF_UNDEAD, 0u);
}

TEST(NamedRows, EveryEventCanFire) {
  std::set<int64_t> codes = {0};
  for (int32_t e = 0; e < EVENTROWS && evtdata[e].rarity != EVT_END; e++)
    for (int32_t i = 0; i < EVTEFFS && evtdata[e].effkind[i] >= 1; i++)
      if (evtdata[e].effkind[i] == EFF_CODE) codes.insert(evtdata[e].effval[i]);
  for (int32_t e = 0; e < EVENTROWS && evtdata[e].rarity != EVT_END; e++) {
    const evtrow &r = evtdata[e];
    for (int32_t i = 0; i < EVTREQS && r.reqkind[i] >= 1; i++) {
      if (r.reqkind[i] == REQ_CODE) {
        EXPECT_TRUE(codes.count(r.reqval[i])) << "event " << e << " waits for code " << r.reqval[i]
                                               << ", which no event sets: " << (r.text ? r.text : "");
      }
      if (r.reqkind[i] == REQ_MONSTER) {
        EXPECT_TRUE(realtype(r.reqval[i])) << "event " << e;
      }
    }
  }
}

}  // namespace
