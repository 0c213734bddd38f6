// The shipped rows that the game's own texts and tables name exist and can
// do what they are named for, and every random event can fire: what its
// requirements ask for is something the game can make.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/monflags.h"
#include "gamedata/events.h"
#include "gamedata/items.h"
#include "gamedata/mercs.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/population.h"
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

// A nation a game can hold: a row in use, offered in an era.
bool playablenation(int64_t n) {
  return n >= 5 && n < NATIONROWS && nationdata[n].state != NS_FREE && nationdata[n].state != NS_END &&
         nationdata[n].era >= 1;
}

// What one requirement asks of the game, apart from the event codes, is
// something the game can hold; "" when it is, else why not.
std::string unmet(const evtrow &r, int32_t i, const std::set<int64_t> &eras) {
  const int64_t v = r.reqval[i];
  const std::string text = r.text ? r.text : "";
  switch (r.reqkind[i]) {
    case 10: return v >= 0 && v < 8 ? "" : "a gem kind beyond the eight";
    case 18: case 47: return playablenation(v) ? "" : "a nation no game holds";
    case 21: return (v >= 0 && v < 5) || playablenation(v) ? "" : "an owner no game holds";
    case 27: return v >= 0 && v < 4 ? "" : "a season beyond the four";
    case 31: return eras.count(v) ? "" : "an era no nation plays";
    case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 46:
      return v <= 10 ? "" : "a path level beyond any commander's";
    case 49: case 50: case 51: case 52: case 62: case 63: {
      const size_t a = text.rfind('['), b = text.rfind(']');
      if (a == std::string::npos || b == std::string::npos || b < a) return "a site requirement without a [site]";
      return sitename2nr(text.substr(a + 1, b - a - 1).c_str()) >= 1 ? "" : "a [site] that is no site";
    }
    case 53: case 58: return v >= 1 ? "" : "a chance or count of nothing";
    case 56: return v >= 0 && v < POPTYPES ? "" : "a population type beyond the table";
    case 61: return realtype(static_cast<int32_t>(v)) ? "" : "a monster type that is no type";
    default: return "";
  }
}

TEST(NamedRows, EveryEventCanFire) {
  std::set<int64_t> eras;
  for (int32_t n = 5; n < NATIONROWS && nationdata[n].state != NS_END; n++)
    if (playablenation(n)) eras.insert(nationdata[n].era);
  const std::set<int32_t> rarities = {EVT_RAREGOOD, EVT_GOOD,          EVT_SCRIPTED, EVT_BAD,
                                      EVT_RAREBAD,  EVT_WORLDSCRIPTED, EVT_WORLD,    EVT_RAREWORLD};
  int32_t rows = 0;
  while (rows < EVENTROWS && evtdata[rows].rarity != EVT_END) rows++;
  // Each row on its own: a class the host draws from, requirements the game
  // can meet, and no pair of them that shuts the other out.
  std::vector<bool> fits(static_cast<size_t>(rows), true);
  for (int32_t e = 0; e < rows; e++) {
    const evtrow &r = evtdata[e];
    const std::string text = r.text ? r.text : "";
    if (!rarities.count(r.rarity)) {
      ADD_FAILURE() << "event " << e << " is of the class " << int(r.rarity) << ", which no draw asks for: " << text;
      fits[static_cast<size_t>(e)] = false;
    }
    std::map<int32_t, int64_t> got;
    for (int32_t i = 0; i < EVTREQS && r.reqkind[i] >= 1; i++) {
      got[r.reqkind[i]] = r.reqval[i];
      const std::string why = unmet(r, i, eras);
      if (why.empty()) continue;
      ADD_FAILURE() << "event " << e << " asks for " << why << " (" << r.reqkind[i] << ":" << r.reqval[i]
                    << "): " << text;
      fits[static_cast<size_t>(e)] = false;
    }
    // At least and at most of one thing; a season and not that season.
    const int32_t pairs[][2] = {{20, 38}, {6, 7}, {8, 9}, {54, 55}, {2, 65}};
    for (const auto &pr : pairs)
      if (got.count(pr[0]) && got.count(pr[1]) && got[pr[0]] > got[pr[1]]) {
        ADD_FAILURE() << "event " << e << " asks for at least " << got[pr[0]] << " and at most " << got[pr[1]]
                      << " (" << pr[0] << ", " << pr[1] << "): " << text;
        fits[static_cast<size_t>(e)] = false;
      }
    if (got.count(27) && got.count(28) && got[27] == got[28]) {
      ADD_FAILURE() << "event " << e << " asks for a season and not that season: " << text;
      fits[static_cast<size_t>(e)] = false;
    }
  }
  // The codes a province can carry: 0, and each one an event that can fire
  // sets, until no more are found.
  std::set<int64_t> codes = {0};
  std::vector<bool> fires(static_cast<size_t>(rows), false);
  for (bool more = true; more;) {
    more = false;
    for (int32_t e = 0; e < rows; e++) {
      const evtrow &r = evtdata[e];
      if (fires[static_cast<size_t>(e)] || !fits[static_cast<size_t>(e)]) continue;
      bool ready = true;
      for (int32_t i = 0; i < EVTREQS && r.reqkind[i] >= 1; i++)
        ready = ready && (r.reqkind[i] != REQ_CODE || codes.count(r.reqval[i]));
      if (!ready) continue;
      fires[static_cast<size_t>(e)] = more = true;
      for (int32_t i = 0; i < EVTEFFS && r.effkind[i] >= 1; i++)
        if (r.effkind[i] == EFF_CODE) codes.insert(r.effval[i]);
    }
  }
  for (int32_t e = 0; e < rows; e++) {
    const evtrow &r = evtdata[e];
    if (!fits[static_cast<size_t>(e)] || fires[static_cast<size_t>(e)]) continue;
    for (int32_t i = 0; i < EVTREQS && r.reqkind[i] >= 1; i++)
      if (r.reqkind[i] == REQ_CODE && !codes.count(r.reqval[i]))
        ADD_FAILURE() << "event " << e << " waits for code " << r.reqval[i]
                      << ", which no event that can fire sets: " << (r.text ? r.text : "");
  }
  EXPECT_GT(rows, 200);
}

}  // namespace
