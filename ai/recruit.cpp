/*
 * Spends the computer player's gold on commanders, troops, province defence and mercenary bids.
 * Each phase takes the gold from the kingdom record at once, so a phase sees only what earlier
 * ones left. Recruiting walks the provinces in shuffled order, fills the shared recruit list for
 * one province, draws from it at random and writes the choice into that province's queue.
 * Commanders are bought where leaderless troops wait, and defence grows in separate passes with
 * their own gold floors.
 */
#include "ai/recruit.h"

#include "ai/diplo.h"
#include "ai/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/mercbands.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_costs.h"
#include "game/rules_income.h"
#include "game/rules_leadership.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_recruit.h"
#include "gamedata/monsters.h"
#include "host/shuffle.h"

namespace {

enum {
  RECNAT_MAGECOMS = 198,
  RECNAT_TROOPMIX = 199,
  RECFX_AINOREC = 429,
  RECFX_AISINGLEREC = 331,
  RECFX_RECLIMIT = 381,
  RECUNDEADKINGDOM = 34,
  RECDEFMAX = 100,
};

// Both province and fort must be held, so besieged or besieging kingdoms neither recruit nor buy
// defence there.
bool recwholly(int32_t knr, int32_t lnr) { return land[lnr].owner == knr && land[lnr].fortowner == knr; }

// A recruitment province of the phase: held wholly, with a fort exactly
// when the phase is the fort phase.
bool recfits(int32_t knr, int32_t lnr, int32_t fort) {
  // Any fort value other than 1 selects the provinces without a fort.
  return lnr >= 1 && lnr <= landcount && recwholly(knr, lnr) && ((land[lnr].fort != 0) == (fort == 1));
}

// Needs a filled list: callers check that last is not below 0, and another createslist call
// replaces the contents.
int32_t recslistpick() { return slist.mon[random(slist.last + 1)]; }

// One defence step: d gold for the level d, none at the population or the
// defence limit (0 returned).
int32_t recdefstep(int32_t knr, int32_t lnr) {
  landrec &l = land[lnr];
  if (l.defence >= RECDEFMAX || l.defence >= l.population) return 0;
  // The price is the level before the step: going from 5 to 6 costs 5, and the first step is free.
  // Gold is not tested here, so callers must do it.
  kingdom[knr].gold -= l.defence;
  l.defence = static_cast<uint8_t>(l.defence + 1);
  return 1;
}

// The target of passes 1 and 3: a roll, and a second one when the first is
// below the maximum, never above the maximum.
int32_t recdeftarget(int32_t die, int32_t max) {
  int32_t t = dn(die);
  if (t < max) {
    // The second roll replaces the first even when lower: with maximum 10, rolls of 4 and 2 give
    // 2, rolls of 4 and 13 give 10.
    t = dn(die);
    if (t > max) t = max;
  } else {
    t = max;
  }
  return t;
}

// A new target is rolled before every step, so the higher the defence, the sooner a roll fails to
// exceed it and the buying ends. mingold has to cover the dearest step the die allows.
void recdefrolls(int32_t knr, int32_t lnr, int32_t die, int32_t max, int32_t mingold) {
  for (;;) {
    int32_t t = recdeftarget(die, max);
    if (land[lnr].defence >= t || kingdom[knr].gold < mingold) return;
    if (!recdefstep(knr, lnr)) return;
  }
}

}  // namespace

// Counts living units without a commander. A negative province means the whole map, where units
// standing in no province are skipped.
int32_t nbrfreeunits(int32_t knr, int32_t lnr, int32_t withundead) {
  int32_t n = 0;
  int32_t from = lnr < 0 ? -1 : lnr;
  for (int32_t u = firstlandunit(from); u >= 0; u = nextlandunit(from, u)) {
    if (unit[u].owner != knr || unit[u].hp <= 0 || unit[u].snr != -1 || unit[u].cnr >= 0) continue;
    if (lnr < 0 && unit[u].lnr < 0) continue;
    if (!withundead && (monflags(u) & MF_UNDEAD)) continue;
    n++;
  }
  return n;
}

// Adds up the unused unit places of mobile commanders without magic; mages are not counted as
// troop leaders. An overfull commander counts as zero and takes nothing from the others.
int32_t freeleadership(int32_t knr, int32_t lnr, bool landers) {
  int32_t sum = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    if (!aiowncom(c, knr) || magicsum(c) != 0 || isimmobile(com[c].unr)) continue;
    if (landers && !canleavesea(com[c].unr)) continue;
    int32_t room = maxcomunits(c, nullptr, nullptr) - comunits(c, nullptr, nullptr);
    if (room > 0) sum += room;
  }
  return sum;
}

void ai_recruitcom(int32_t knr, int32_t f, int32_t minunits) {
  dbgprintf2("  ai_recruitcom\n");
  kingdomrec &k = kingdom[knr];
  // What is left of a sea nation once its commanders are gone has no one to
  // lead the troops it waits for: it takes a leader where any troop stands.
  const bool seanation = aiseanation(knr);
  if (minunits > 0 && seanation) {
    bool leader = false;
    for (int32_t c : aiowncoms(knr))
      if (aiowncom(c, knr) && canleadarmy(c)) {
        leader = true;
        break;
      }
    if (!leader) minunits = 1;
  }
  dbgprintf("ai_recruitcom (fort %d, minunits %d, money %d)\n", f, minunits, k.gold);
  shufflelands(knr, f);
  // No province changes hands in the phase: the border count is counted once.
  int32_t undeadborder = -1;
  // Considers each province once and queues at most one commander there. An already filled
  // commander queue, too few waiting units or less than 50 gold rules it out.
  for (int32_t l = nextshuffledland(); l >= 0; l = nextshuffledland()) {
    landrec &ld = land[l];
    int32_t free = nbrfreeunits(knr, l, 0);
    dbgprintf2("  lnr %d, cql %d, units %d\n", l, ld.cqlen, free);
    if (ld.cqlen != 0 || !recfits(knr, l, f) || free < minunits || k.gold < 50) continue;
    createslist(l, SL_COMSAI);
    // A sea nation's fort in the sea: only leaders who can land count as
    // room, and a leader who cannot land is not what it lacks.
    const bool seafort = seanation && f == 1 && (landgeo[l].terrain & TER_SEA);
    const int32_t fls = freeleadership(knr, l, seafort);
    dbgprintf2("  lnr %d, hsl %d, money %d, fls %d\n", l, slist.last, k.gold, fls);
    // Seven draws at most; a purchase sets the queue length and so ends the loop.
    for (int32_t t = 0; t < 7 && slist.last >= 0 && ld.cqlen == 0; t++) {
      int32_t m = recslistpick();
      quitif(m < 0, "  ai_recruit: bad com m");
      dbgprintf2("  try %s (%d)\n", mondata[m].name, t);
      // A refusal is only noted at first, so the roll of the undead test below is still made.
      bool refused = false;
      if (natattr(knr, RECNAT_MAGECOMS) != 0 && getsa(m, SA_SUMNOHOLY) == 0) {
        if (random(100) < 1) {
          dbgprintf2("  not a mage, retrying\n");
          refused = true;
        }
      } else if (random(100) < 98 && fls > 10 && getsa(m, SA_SUM) == 0 && !(mondata[m].flags3 & LEAD_NONE)) {
        dbgprintf2("  already have leader with space, retrying\n");
        refused = true;
      }
      if (undeadborder < 0) undeadborder = knr != RECUNDEADKINGDOM ? nbrborderlands(knr, RECUNDEADKINGDOM) : 0;
      // At war with the bordering undead kingdom, three of four draws without the needed skill are
      // refused.
      if (knr != RECUNDEADKINGDOM && undeadborder > 0 && warmatrix[knr][RECUNDEADKINGDOM] != 0 && random(100) < 75 &&
          getsa(m, 8) == 0) {
        dbgprintf2("  not an anti undead priest, retrying\n");
        continue;
      }
      if (refused) continue;
      // In a sea fort a leader without magic who cannot leave the water is passed over, as the
      // troops wait for one who can take them ashore.
      if (seafort && (mondata[m].flags & MF_AQUATIC) && getmonfx(m, AB_LEAVESEA) <= 0 && getsa(m, SA_SUMNOHOLY) == 0 &&
          !(mondata[m].flags3 & LEAD_NONE))
        continue;
      int32_t cost = getgcost(m, 1);
      // Too dear a commander costs one try, and a cheaper one may still be drawn.
      if (cost > k.gold) continue;
      // Gold is taken now, and cpaid records that the queued commander is paid for.
      k.gold -= cost;
      ld.cqlen = 1;
      ld.cpaid = 1;
      ld.cqueue[0] = static_cast<int16_t>(m);
    }
  }
}

void ai_recruit(int32_t knr, int32_t f, int32_t margin, int32_t qmax) {
  dbgprintf2("  ai_recruit\n");
  kingdomrec &k = kingdom[knr];
  dbgprintf("ai_recruit: gold %d\n", k.gold);
  shufflelands(knr, f);
  for (int32_t l = nextshuffledland(); l >= 0; l = nextshuffledland()) {
    landrec &ld = land[l];
    // The gold threshold is random: a margin of 200 asks for 50 to 249. qmax is tested only on
    // entry, so the loop below can fill the queue beyond it.
    if (!recfits(knr, l, f) || k.gold < random(margin) + 50 || ld.uqlen >= qmax) continue;
    createslist(l, SL_UNITS);
    if (slist.last < 0) continue;
    int32_t m = -1;
    // Aquatic kinds are usually redrawn and those marked against computer recruiting always. If
    // 100 draws find nothing, m stays -1 and no troops are queued.
    for (int32_t d = 0; d < 100; d++) {
      int32_t c = recslistpick();
      if ((mondata[c].flags & MF_AQUATIC) && random(100) < 75) continue;
      if (getmonfx(c, RECFX_AINOREC) > 0) continue;
      m = c;
      break;
    }
    if (m >= 0) {
      // The number to queue follows from resources: 60 with a cost of 12 gives 5. Costs below 5
      // count as 5, so very cheap troops do not flood the queue, and two are tried at the least.
      int32_t div = mondata[m].rcost > 5 ? mondata[m].rcost : 5;
      int32_t limit = (gr(l, knr) + airesbonus) / div;
      if (limit < 2) limit = 2;
      for (int32_t n = 0; n < limit; n++) {
        if (getgcost(m, 0) > k.gold) continue;
        if (ld.uqlen >= UQUEUELEN) break;
        k.gold -= getgcost(m, 0);
        ld.uqueue[ld.uqlen] = static_cast<int16_t>(m);
        ld.uqlen++;
        ld.upaid = static_cast<uint16_t>(ld.uqlen);
        // After each queued unit the kind may change for the next place: by the nation's chance
        // for cheap kinds, and regularly for kinds limited in number.
        if (random(100) < natattr(knr, RECNAT_TROOPMIX) && getrescost(m) < 15) m = recslistpick();
        if (getmonfx(m, RECFX_AISINGLEREC) > 0) m = recslistpick();
        if (getmonfx(m, RECFX_RECLIMIT) > 0) m = recslistpick();
      }
    }
    // The bonus goes into the stored resources too, so that the units queued with it can be built;
    // pools of 100 or more get none.
    if (ld.respool < 100) ld.respool = static_cast<int16_t>(ld.respool + airesbonus);
  }
}

void ai_buydef(int32_t knr, int32_t max) {
  dbgprintf2("  ai_buydef\n");
  kingdomrec &k = kingdom[knr];
  dbgprintf("ai_buydef: gold %d, max %d\n", k.gold, max);
  // First pass: small defences in about three of four provinces, stopping below 21 gold.
  for (int32_t l = 1; l <= landcount; l++)
    if (random(100) < 75 && recwholly(knr, l)) recdefrolls(knr, l, 5, max, 21);
  // Second pass: provinces with victory points get a target of their own, not bound by max. Gold
  // must exceed the price, so it cannot reach zero here.
  for (int32_t l = 1; l <= landcount; l++) {
    if (!recwholly(knr, l) || !(land[l].lflags & LF_VPMASK)) continue;
    int32_t t = drn(25) + 5;
    while (land[l].defence < t && k.gold > land[l].defence)
      if (!recdefstep(knr, l)) break;
  }
  // Third pass: a few provinces get a much larger die. It runs from the highest number down, so
  // the last provinces have first call on the remaining gold.
  for (int32_t l = landcount; l >= 1; l--)
    if (random(100) < 10 && recwholly(knr, l)) recdefrolls(knr, l, 35, max, 51);
  // Fourth pass: a rich kingdom fortifies one random province. A step costs at most 99, so at
  // least 902 gold remains.
  if (k.gold >= 5001) {
    int32_t l = randownland(knr);
    if (l >= 1 && l <= landcount && recwholly(knr, l)) {
      int32_t t = drn(20) + 30;
      if (t > RECDEFMAX) t = RECDEFMAX;
      while (land[l].defence < t && k.gold >= 1001)
        if (!recdefstep(knr, l)) break;
    }
  }
}

// Places at most one bid per call, for a province with two or more hostile neighbours.
void ai_mercs(int32_t knr) {
  kingdomrec &k = kingdom[knr];
  dbgprintf2("  ai_mercs\n");
  if (k.gold < 76) return;
  dbgprintf("AI %d might decide to get some mercs\n", knr);
  for (int32_t l = landcount; l >= 1; l--) {
    if (!recwholly(knr, l) || random(100) >= 50) continue;
    const bool seal = (landgeo[l].terrain & TER_SEA) != 0;
    int32_t hostile = 0;
    // The neighbour list ends at its first entry below 1.
    for (int32_t i = 0; i < MAXNBR; i++) {
      int32_t n = landgeo[l].nbr[i];
      if (n < 1) break;
      if (n > landcount) continue;
      // Only neighbours of the same kind count, sea for sea and land for land, since the others
      // are harder to attack from.
      if (((landgeo[n].terrain & TER_SEA) != 0) == seal && hostileland(knr, n)) hostile++;
      if (hostile < 2) continue;
      for (int32_t d = 0; d < 10; d++) {
        int32_t b = random(MAXMERCS);
        // The band must suit both the province and the neighbour at hand, be nearly out of
        // contract and have no bid from this kingdom yet.
        if (!mercok(b, l) || !mercok(b, n) || merc[b].monthsleft >= 2 || k.mercbid[b] >= 1) continue;
        int32_t price = merc[b].minpay;
        // Keeping a band already employed is offered at half its minimum.
        if (merc[b].employer == knr) price /= 2;
        int32_t t = k.gold > 2000 ? 6 : k.gold > 1000 ? 3 : k.gold > 500 ? 2 : 1;
        random((price + 10) * t);
        // The cap keeps the gold from going negative, as the bid is deducted at once.
        if (price > k.gold) price = k.gold;
        if (price < 0) price = 0;
        k.mercbid[b] = static_cast<uint16_t>(price);
        k.mercland[b] = static_cast<int16_t>(l);
        k.gold -= price;
        return;
      }
    }
  }
}
