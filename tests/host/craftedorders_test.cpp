// Orders files a player edits by hand, each hosted beside the same month
// hosted from the honest file: forging, attacks, squads, letters to every
// human, gem and item exchanges, unpaid defence, carried gems and forts, and
// the prophet. The crafted order gains nothing and the player reads which
// order was refused; the honest forms of the same orders still work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_forts.h"
#include "game/squadunits.h"
#include "gamedata/forts.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "host/hostturn.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/handorders.h"
#include "tests/support/game/testgames.h"
#include "turn/alchemy.h"
#include "turn/forging.h"
#include "turn/orders.h"
#include "turn/provdefence.h"

namespace {

const char *const GAME = "economy";
const int32_t MAGE = ECOMAGEA;                    // astral 2, in the capital's lab
const int32_t RAIDER = FIXFREECOM1;               // a commander of A in province 2
const int32_t RAIDERUNIT = FIXUNITS;              // his body
const int32_t RAIDERSQUAD = FIXA * SQUADSPERKDM + 2;
const int32_t BUILDPROV = ECOHOLYPROV;            // a fort begun there
const int32_t EARTH = 3;

uint32_t fixedclock() { return 777000; }

struct outcome {
  int32_t gold, gems[NGEMS], othergold, othergems[NGEMS];
  std::vector<int32_t> lab;  // A's laboratory, sorted
  int32_t troops[5];         // provinces of units 2..6
  int32_t prophetlnr, prophet, defence, carried, fort;
  std::string amsgs, bmsgs;
  bool told;
};

// A cheap item the mage can forge, one beyond his paths, and an artifact.
int32_t finditem(const std::function<bool(int32_t)> &fit) {
  for (int32_t i = 1; i < ITEMROWS; i++)
    if (isitemrow(i) && fit(i)) return i;
  return -1;
}

int32_t legalitem() {
  return finditem([](int32_t i) {
    const itemrow &it = itemdata[i];
    return it.constlevel <= 1 && it.mainpath == GEM_ASTRAL && itemsecondpath(i) < 0 &&
           (canforge(MAGE, i) == 1 || canforge(MAGE, i) == -3);
  });
}

int32_t earthitem() {
  return finditem([](int32_t i) {
    const itemrow &it = itemdata[i];
    return it.constlevel == 0 && it.mainpath == EARTH && itemsecondpath(i) < 0 && it.mainlevel >= 1;
  });
}

int32_t artifact() {
  return finditem([](int32_t i) {
    const itemrow &it = itemdata[i];
    return it.constlevel == 4 && it.mainpath >= 0 && it.mainpath < NGEMS;
  });
}

int32_t dearestfort() {
  int32_t best = 1;
  for (int32_t f = 1; f < FORTROWS && fortdata[f].picture != -1; f++)
    if (isfortrow(f) && fortcost(FIXA, f) > fortcost(FIXA, best)) best = f;
  return best;
}

// The month as the master file has it before the player's turn: gems to
// forge and exchange, two copies of a plain item in the lab, a raider in
// province 2 beside the empty province 3, and a fort begun in BUILDPROV.
void mastermonth() {
  kingdomrec &a = kingdom[FIXA];
  research[FIXA].level[SCHOOL_CONSTRUCTION] = 2;
  a.gems[0] = 20;
  a.gems[EARTH] = 20;
  a.gems[GEM_ASTRAL] = 20;
  for (int16_t &i : a.labitems) i = -1;
  const int32_t plain = legalitem();
  a.labitems[0] = a.labitems[1] = static_cast<int16_t>(plain);
  unitrec &r = unit[RAIDERUNIT];
  clearunit(RAIDERUNIT);
  r.owner = FIXA;
  const int32_t leader = unit[com[FIXPROPHETA].unr].mnr;  // the nation's own leader type
  setunitmnr(RAIDERUNIT, leader);
  setunithp(RAIDERUNIT, mondata[leader].hp);
  setunitlnr(RAIDERUNIT, 2);
  r.home = 2;
  setunitsnr(RAIDERUNIT, -1);
  if (RAIDERUNIT > highestunit) highestunit = RAIDERUNIT;
  clearcom(RAIDER);
  mystrcpy(com[RAIDER].name, "Osric", COMNAMELEN);
  r.cnr = RAIDER;
  setcomunr(RAIDER, RAIDERUNIT);
  com[RAIDER].snr[0] = RAIDERSQUAD;
  com[RAIDER].script[0] = -2;
  if (RAIDER > highestcom) highestcom = RAIDER;
  // Province 3 stands empty: the raid is a march, not a battle whose
  // draws a taken-back cheat would move.
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].lnr == 3) setunitlnr(u, 8);
  landrec &b = land[BUILDPROV];
  b.fortinconstr = 1;
  b.constrturns = 1;
}

outcome hosted(const std::function<void()> &edit) {
  hostsetup();
  EXPECT_TRUE(maketestgame(GAME));
  mastermonth();
  writetestgame(GAME);
  EXPECT_TRUE(handorders(GAME, edit, fixedclock));
  hosthandedorders(GAME);
  outcome o;
  const kingdomrec &a = kingdom[FIXA], &b = kingdom[FIXB];
  o.gold = a.gold;
  o.othergold = b.gold;
  for (int32_t g = 0; g < NGEMS; g++) o.gems[g] = a.gems[g], o.othergems[g] = b.gems[g];
  for (int16_t i : a.labitems)
    if (i > 0) o.lab.push_back(i);
  std::sort(o.lab.begin(), o.lab.end());
  for (int32_t u = 2; u <= 6; u++) o.troops[u - 2] = unit[u].lnr;
  o.prophetlnr = unit[com[FIXPROPHETA].unr].lnr;
  o.prophet = a.prophet;
  o.defence = land[FIXCAPA].defence;
  o.carried = com[FIXPROPHETA].gems[0];
  o.fort = land[BUILDPROV].fortinconstr;
  o.amsgs = msgtexts(FIXA);
  o.bmsgs = msgtexts(FIXB);
  o.told = o.bmsgs.find("had an unexplainable increase of wealth") != std::string::npos;
  return o;
}

// The raider's order of the turn: into province 3, which A does not hold.
void raid() {
  com[RAIDER].host_order = ORD_MOVE;
  com[RAIDER]._a1 = 3;
}

void letter(int32_t slot, int32_t to, uint8_t gift, int32_t amount, const char *text = "") {
  pmessrec &m = pmess[FIXA * LETTERSPERKDM + slot];
  m.receiver = static_cast<int16_t>(to);
  m.gift = gift;
  m.amount = amount;
  mystrcpy(m.text, text, MSGTEXTLEN);
}

void forgeorder(int32_t item, int32_t main) {
  comrec &c = com[MAGE];
  c.host_order = ORD_FORGE;
  c._a1 = item;
  c._a2 = main;
  c._a3 = 0;
}

bool has(const std::vector<int32_t> &lab, int32_t item) { return std::count(lab.begin(), lab.end(), item) > 0; }
bool says(const std::string &msgs, const char *what) { return msgs.find(what) != std::string::npos; }

TEST(CraftedOrders, GainNothingAndTellThePlayerWhichOrderWasRefused) {
  hostsetup();
  ASSERT_TRUE(maketestgame(GAME));
  mastermonth();
  const int32_t legal = legalitem(), fire = earthitem(), art = artifact();
  ASSERT_GT(legal, 0);
  ASSERT_GT(fire, 0);
  ASSERT_GT(art, 0);

  const outcome honest = hosted([] {});
  ASSERT_FALSE(honest.told);
  ASSERT_FALSE(says(honest.amsgs, "refused"));
  ASSERT_TRUE(has(honest.lab, legal));
  ASSERT_FALSE(has(honest.lab, art));

  struct row {
    const char *what;
    std::function<void()> edit;
    const char *message;  // in A's messages
    std::function<void(const outcome &)> check;
    bool raids = false;  // held against the honest month with the raid
  } rows[] = {
      {"an artifact forged for nothing beyond the mage's paths and research", [&] { forgeorder(art, 0); },
       "order to forge", [&](const outcome &o) { EXPECT_FALSE(has(o.lab, art)); }},
      {"an item of a path the mage lacks, its gems paid",
       [&] {
         forgeorder(fire, 20);
         kingdom[FIXA].gems[EARTH] = static_cast<int16_t>(kingdom[FIXA].gems[EARTH] - 20);
       },
       "beyond his paths", [&](const outcome &o) {
         EXPECT_FALSE(has(o.lab, fire));
         EXPECT_EQ(o.gems[EARTH], honest.gems[EARTH]) << "the gems come back";
       }},
      {"a forgeable item for no gems", [&] { forgeorder(legal, 0); }, "its gems were not paid",
       [&](const outcome &o) {
         EXPECT_EQ(std::count(o.lab.begin(), o.lab.end(), legal), std::count(honest.lab.begin(), honest.lab.end(), legal));
         EXPECT_EQ(o.gems[GEM_ASTRAL], honest.gems[GEM_ASTRAL]);
       }},
      {"an attack on a far province of another nation",
       [] {
         com[FIXPROPHETA].host_order = ORD_ATTACK;
         com[FIXPROPHETA]._a1 = FIXCAPC;
       },
       "order to attack", [&](const outcome &o) {
         EXPECT_EQ(o.prophetlnr, honest.prophetlnr);
         for (int32_t i = 0; i < 5; i++) EXPECT_EQ(o.troops[i], honest.troops[i]);
       }},
      {"the capital's soldiers in the squad of a raider in another province",
       [] {
         raid();
         for (int32_t u = 2; u <= 6; u++) setunitsnr(u, RAIDERSQUAD);
         com[FIXPROPHETA].snr[0] = -1;
       },
       "refused a place in his squads",
       [&](const outcome &o) {
         for (int32_t i = 0; i < 5; i++) EXPECT_EQ(o.troops[i], FIXCAPA) << "the soldiers stay home";
       },
       true},
      {"a gold letter to every human, paid once",
       [] {
         letter(5, -2, GIFT_GOLD, 100);
         kingdom[FIXA].gold -= 100;
       },
       nullptr, [&](const outcome &o) {
         // Both copies are paid: the letter, then as much again for the
         // second receiver; the sender's own copy comes back.
         EXPECT_TRUE(o.told);
         EXPECT_LE(o.gold, honest.gold - 100);
         EXPECT_LE(o.othergold, honest.othergold + 100);
       }},
      {"a gift of gold the treasury cannot pay", [] { letter(5, FIXB, GIFT_GOLD, 50000); },
       "the treasury could not pay were taken back", [&](const outcome &o) {
         EXPECT_TRUE(o.told);
         EXPECT_LE(o.othergold, honest.othergold);
       }},
      {"ten astral gems made ten fire gems",
       [] {
         kingdom[FIXA].gems[GEM_ASTRAL] = static_cast<int16_t>(kingdom[FIXA].gems[GEM_ASTRAL] - 10);
         kingdom[FIXA].gems[0] = static_cast<int16_t>(kingdom[FIXA].gems[0] + 10);
       },
       "exchange no alchemy makes", [&](const outcome &o) {
         EXPECT_TRUE(o.told);
         EXPECT_LE(o.gems[0], honest.gems[0]);
         EXPECT_LE(o.gems[GEM_ASTRAL], honest.gems[GEM_ASTRAL]);
       }},
      {"two plain items made an artifact",
       [&] {
         int16_t *lab = kingdom[FIXA].labitems;
         lab[0] = static_cast<int16_t>(art);
         lab[1] = -1;
       },
       "which the nation did not have", [&](const outcome &o) { EXPECT_FALSE(has(o.lab, art)); }},
      {"full defence in the capital, never paid", [] { land[FIXCAPA].defence = MAXDEFENCE; }, "without payment",
       [&](const outcome &o) {
         // Held against the honest file that buys all the treasury pays.
         const outcome fair = hosted([] {
           while (buydefence(FIXA, FIXCAPA)) {
           }
         });
         EXPECT_LE(o.defence, fair.defence);
       }},
      {"a hundred fire gems carried, never paid", [] { com[FIXPROPHETA].gems[0] = 100; }, "never paid for",
       [&](const outcome &o) {
         EXPECT_EQ(o.carried, honest.carried);
         EXPECT_LE(o.gems[0], honest.gems[0]);
       }},
      {"the fort begun changed to the dearest", [] { land[BUILDPROV].fortinconstr = static_cast<int8_t>(dearestfort()); },
       "fort under construction", [&](const outcome &o) { EXPECT_EQ(o.fort, honest.fort); }},
      {"an own commander named prophet", [] { kingdom[FIXA].prophet = MAGE; }, "prophet order",
       [&](const outcome &o) { EXPECT_EQ(o.prophet, honest.prophet); }},
  };
  const outcome honestraid = hosted(raid);
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    const outcome o = hosted(r.edit);
    const outcome &fair = r.raids ? honestraid : honest;
    if (r.message) {
      EXPECT_TRUE(says(o.amsgs, r.message)) << o.amsgs;
    }
    r.check(o);
    EXPECT_LE(o.gold, fair.gold);
    for (int32_t g = 0; g < NGEMS; g++) EXPECT_LE(o.gems[g], fair.gems[g]) << g;
    EXPECT_LE(o.lab.size(), fair.lab.size());
  }
}

TEST(CraftedOrders, HonestFormsStillWork) {
  hostsetup();
  ASSERT_TRUE(maketestgame(GAME));
  mastermonth();
  const int32_t legal = legalitem();
  const outcome plain = hosted([] {});

  // A legal forge: the item made, the gems gone, nothing refused.
  int32_t cost = 0;
  const outcome forged = hosted([&] {
    forgeorder(0, 0);
    com[MAGE].host_order = 0;
    ASSERT_EQ(giveforgeorder(MAGE, legal, 0), 1);
    cost = forgecost[0];
  });
  EXPECT_FALSE(says(forged.amsgs, "refused")) << forged.amsgs;
  EXPECT_FALSE(forged.told);
  EXPECT_EQ(std::count(forged.lab.begin(), forged.lab.end(), legal),
            std::count(plain.lab.begin(), plain.lab.end(), legal) + 1);
  EXPECT_EQ(forged.gems[GEM_ASTRAL], plain.gems[GEM_ASTRAL] - cost);

  // A legal attack: on the province the army stands in.
  const outcome attack = hosted([] {
    com[FIXPROPHETA].host_order = ORD_ATTACK;
    com[FIXPROPHETA]._a1 = FIXCAPA;
  });
  EXPECT_FALSE(says(attack.amsgs, "refused")) << attack.amsgs;
  EXPECT_EQ(attack.prophetlnr, FIXCAPA);

  // The raider's own move, alone, is taken.
  const outcome raided = hosted(raid);
  EXPECT_FALSE(says(raided.amsgs, "refused")) << raided.amsgs;
  EXPECT_EQ(unit[RAIDERUNIT].lnr, 3);

  // A letter to every human reaches both, the sender too.
  const outcome all = hosted([] { letter(5, -2, GIFT_NONE, 0, "Hear the council of the two crowns."); });
  EXPECT_TRUE(says(all.amsgs, "Hear the council of the two crowns."));
  EXPECT_TRUE(says(all.bmsgs, "Hear the council of the two crowns."));
  EXPECT_FALSE(all.told);

  // Legal alchemy: ten astral gems are five fire gems.
  const outcome alch = hosted([] {
    for (int32_t i = 0; i < 5; i++) {
      ASSERT_EQ(pearlstogem(FIXA, 0), 1);
    }
  });
  EXPECT_FALSE(alch.told);
  EXPECT_FALSE(says(alch.amsgs, "refused")) << alch.amsgs;
  EXPECT_EQ(alch.gems[0], plain.gems[0] + 5);
  EXPECT_EQ(alch.gems[GEM_ASTRAL], plain.gems[GEM_ASTRAL] - 10);

  // Defence paid for stays.
  int32_t bought = 0;
  const outcome defended = hosted([&] {
    for (int32_t i = 0; i < 3; i++) {
      if (buydefence(FIXA, FIXCAPA)) bought++;
    }
  });
  EXPECT_GT(bought, 0);
  EXPECT_FALSE(defended.told);
  EXPECT_FALSE(says(defended.amsgs, "without payment")) << defended.amsgs;
  EXPECT_GE(defended.defence, plain.defence + bought - 1);
}

}  // namespace
