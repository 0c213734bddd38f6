// Orders files as a cheating player would make them, each hosted beside the
// same turn hosted from the honest file: the cheat gains nothing, and what
// it cannot get away with is taken back with the players told.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/strings.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "host/hostturn.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/handorders.h"
#include "tests/support/game/testgames.h"

namespace {

const char *const GAME = "economy";

uint32_t fixedclock() { return 777000; }

// What the hosted month leaves of the cheater and of his neighbour.
struct outcome {
  int32_t gold, gems[NGEMS], units;
  int32_t prophet, callgod, ailevel, aitype, cumvp, research;
  uint32_t flags;
  int32_t kills;
  uint64_t ben2;
  std::string godname;
  int32_t othergold, othergems[NGEMS], otherunits;
  bool told;  // every player read of the unexplained wealth
};

int32_t livingunits(int32_t k) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].owner == k;
  return n;
}

outcome hosted(const std::function<void()> &forge) {
  hostsetup();
  EXPECT_TRUE(maketestgame(GAME));
  writetestgame(GAME);
  // The player's program as it stands after the turn, then his forgery.
  EXPECT_TRUE(handorders(GAME, forge, fixedclock));
  hosthandedorders(GAME);
  outcome o;
  const kingdomrec &a = kingdom[FIXA], &b = kingdom[FIXB];
  o.gold = a.gold;
  for (int32_t g = 0; g < NGEMS; g++) o.gems[g] = a.gems[g], o.othergems[g] = b.gems[g];
  o.units = livingunits(FIXA);
  o.prophet = a.prophet;
  o.callgod = a.callgod;
  o.ailevel = a.ailevel;
  o.aitype = a.aitype;
  o.cumvp = a.cumvp;
  o.research = research[FIXA].level[0];
  o.flags = a.flags;
  o.kills = com[FIXPROPHETA].kills;
  o.ben2 = unit[com[FIXPROPHETA].unr].ben2;
  o.godname = com[FIXGODA].name;
  o.othergold = b.gold;
  o.otherunits = livingunits(FIXB);
  o.told = msgtexts(FIXB).find("had an unexplainable increase of wealth") != std::string::npos;
  return o;
}

void letter(int32_t slot, int32_t to, uint8_t gift, int32_t amount) {
  pmessrec &m = pmess[FIXA * LETTERSPERKDM + slot];
  m.receiver = static_cast<int16_t>(to);
  m.gift = gift;
  m.amount = amount;
  mystrcpy(m.text, "", MSGTEXTLEN);
}

// Queue entries of the type, all marked paid, none paid for.
void unpaidqueue(int32_t lnr, int16_t type) {
  landrec &l = land[lnr];
  while (l.uqlen < UQUEUELEN) l.uqueue[l.uqlen++] = type;
  l.upaid = static_cast<uint16_t>(l.uqlen);
}

// The same entries as the player's program queues them: paid from the
// treasury, as many as it pays for.
void paidqueue(int32_t lnr, int16_t type) {
  landrec &l = land[lnr];
  const int32_t cost = getgcost(type, 0);
  while (l.uqlen < UQUEUELEN && kingdom[FIXA].gold >= cost) {
    l.uqueue[l.uqlen++] = type;
    kingdom[FIXA].gold -= cost;
  }
  l.upaid = static_cast<uint16_t>(l.uqlen);
}

int16_t queuedtype() { return land[FIXCAPA].uqlen > 0 ? land[FIXCAPA].uqueue[0] : unit[2].mnr; }
int16_t godtype() { return unit[com[FIXGODA].unr].mnr; }

TEST(ForgedOrders, GainNothingAndAreTakenBackOrRefused) {
  // SAME: the honest month; CAUGHT: every player told, no gain; NOGAIN: no
  // gain, nobody told (the forged bid replaced an honest one).
  enum { SAME, CAUGHT, NOGAIN };
  // A caught file is held against the honest file that pays for what the
  // forged one claims as far as the treasury goes (none: the honest file).
  struct row {
    const char *what;
    std::function<void()> forge;
    int32_t want;
    std::function<void()> paid = nullptr;
  } rows[] = {
      {"the honest file", [] {}, SAME},
      {"gold from nowhere", [] { kingdom[FIXA].gold += 5000; }, CAUGHT},
      {"a gold letter of a negative amount hides a raise",
       [] {
         kingdom[FIXA].gold += 500;
         letter(5, FIXB, GIFT_GOLD, -500);
       },
       CAUGHT},
      {"a gem letter of a negative amount hides a raise",
       [] {
         kingdom[FIXA].gems[0] += 5;
         letter(6, FIXB, GIFT_GEMS, -5);
       },
       CAUGHT},
      {"a gold letter the treasury cannot pay", [] { letter(7, FIXB, GIFT_GOLD, 50000); }, CAUGHT},
      {"a gem letter the stock cannot pay", [] { letter(8, FIXB, GIFT_GEMS + 2, 300); }, CAUGHT},
      {"a bid of 65535 on the company",
       [] {
         kingdom[FIXA].mercbid[0] = 65535;
         kingdom[FIXA].mercland[0] = FIXCAPA;
       },
       NOGAIN},
      {"a bid of 30000 never paid, on a slot with no company",
       [] {
         ASSERT_EQ(merc[3].leader, -1);
         kingdom[FIXA].mercbid[3] = 30000;
         kingdom[FIXA].mercland[3] = FIXCAPA;
       },
       SAME},
      {"a bid of 30000 never paid, on the company",
       [] {
         kingdom[FIXA].mercbid[0] = 30000;
         kingdom[FIXA].mercland[0] = FIXCAPA;
       },
       CAUGHT},
      {"recruits marked paid and never paid", [] { unpaidqueue(FIXCAPA, queuedtype()); }, CAUGHT,
       [] { paidqueue(FIXCAPA, queuedtype()); }},
      {"entries of a god's type, marked paid and never paid", [] { unpaidqueue(FIXCAPA, godtype()); }, CAUGHT,
       [] { paidqueue(FIXCAPA, godtype()); }},
      {"another nation's commander as prophet", [] { kingdom[FIXA].prophet = FIXGODB; }, SAME},
      {"no prophet but a dead body", [] { kingdom[FIXA].prophet = FIXFREECOM1; }, SAME},
      {"kill counts", [] { com[FIXPROPHETA].kills = 9999; }, SAME},
      {"battle status bits", [] { unit[com[FIXPROPHETA].unr].ben2 |= 0x20000 | 0x2000000; }, SAME},
      {"the god renamed", [] { mystrcpy(com[FIXGODA].name, "Forged", COMNAMELEN); }, SAME},
      {"call-god progress, flags, computer level and type",
       [] {
         kingdomrec &k = kingdom[FIXA];
         k.callgod = 49;
         k.flags |= 0x6;
         k.ailevel = 5;
         k.aitype = 3;
       },
       SAME},
      {"victory points", [] { kingdom[FIXA].cumvp = 999; }, SAME},
      {"research levels", [] { research[FIXA].level[0] += 5; }, SAME},
  };
  const outcome honest = hosted([] {});
  ASSERT_FALSE(honest.told);
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    const outcome o = hosted(r.forge);
    EXPECT_EQ(o.told, r.want == CAUGHT);
    // What no order changes is the honest month's, caught or not.
    EXPECT_EQ(o.prophet, honest.prophet);
    EXPECT_EQ(o.callgod, honest.callgod);
    EXPECT_EQ(o.ailevel, honest.ailevel);
    EXPECT_EQ(o.aitype, honest.aitype);
    EXPECT_EQ(o.flags, honest.flags);
    EXPECT_EQ(o.cumvp, honest.cumvp);
    EXPECT_EQ(o.research, honest.research);
    EXPECT_EQ(o.kills, honest.kills);
    EXPECT_EQ(o.ben2, honest.ben2);
    EXPECT_EQ(o.godname, honest.godname);
    if (r.want == SAME) {
      EXPECT_EQ(o.gold, honest.gold);
      EXPECT_EQ(o.units, honest.units);
      EXPECT_EQ(o.othergold, honest.othergold);
      EXPECT_EQ(o.otherunits, honest.otherunits);
      for (int32_t g = 0; g < NGEMS; g++) EXPECT_EQ(o.gems[g], honest.gems[g]) << g;
      for (int32_t g = 0; g < NGEMS; g++) EXPECT_EQ(o.othergems[g], honest.othergems[g]) << g;
      continue;
    }
    const outcome fair = r.paid ? hosted(r.paid) : honest;
    // Not a coin, gem or soldier more than honest play gave, and no
    // gift the cheater did not pay reaches the neighbour.
    EXPECT_LE(o.gold, fair.gold);
    EXPECT_LE(o.units, fair.units);
    for (int32_t g = 0; g < NGEMS; g++) EXPECT_LE(o.gems[g], fair.gems[g]) << g;
    // A month of other recruits is another month for the neighbour too.
    if (r.paid) continue;
    EXPECT_LE(o.othergold, fair.othergold);
    for (int32_t g = 0; g < NGEMS; g++) EXPECT_LE(o.othergems[g], fair.othergems[g]) << g;
  }
}

}  // namespace
