/*
 * Runs the monthly market for mercenary companies. host_mercs drops companies whose leader fails
 * leaderok, counts running contracts down and puts the rest up for auction, where each ends in
 * hire or goidle. Bids have left the treasury before this runs, so hire keeps the winner's money
 * by zeroing the bid, and the sweep after the auctions pays the others back. Recruiting follows,
 * for companies held by MERCHOLDER, then the draw for a new band. A slot is free when its leader
 * is -1.
 */
#include "host/mercs.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/mercbands.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_leadership.h"
#include "game/squads.h"
#include "game/squadunits.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "host/phases.h"

namespace {

enum { CONTRACTMONTHS = 3 };

void addgold(int32_t k, int32_t gold) {
  // The sum is made in 64 bits and capped: a treasury 10 short of INT32_MAX that gets 50 back ends
  // at INT32_MAX.
  kingdom[k].gold = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(kingdom[k].gold) + gold, INT32_MAX));
}

// Only what was paid is paid back: a bid on no company or past the signed
// range was never taken from the treasury.
void refund(int32_t k, int32_t b) {
  addgold(k, paidbid(k, b));
  kingdom[k].mercbid[b] = 0;
  kingdom[k].mercland[b] = -1;
}

bool inplay(int32_t k) { return kingdom[k].controller >= 1; }

// The company's troops: the living units of its leader's first squad, and
// the leader's own unit last.
std::vector<int32_t> company(int32_t leader) {
  // The numbers are copied out before anything changes: moveunits gives the units new squad
  // numbers and goidle may kill them, and either would disturb a walk along the squad.
  std::vector<int32_t> out;
  const int32_t snr = com[leader].snr[0], lu = com[leader].unr;
  if (snr >= 0)
    for (int32_t u = firstsquadunit(snr); u >= 0; u = nextsquadunit(snr, u))
      if (u != lu) out.push_back(u);
  out.push_back(lu);
  return out;
}

// A squad number of the owner for the company: the one of the same offset
// when it is free, else the next free one. Without it the new side's orders
// file would carry a squad of another side and be refused.
int32_t squadfor(int32_t owner, int32_t leader) {
  // Were SQUADSPERKDM 100, squad 205 going to owner 5 would have base 500 and start 5, so 505 is
  // tried first, then 506, wrapping from 599 to 500.
  const int32_t old = com[leader].snr[0], base = owner * SQUADSPERKDM;
  if (old >= base && old < base + SQUADSPERKDM) return old;
  const int32_t start = old >= 0 ? old % SQUADSPERKDM : 0;
  for (int32_t i = 0; i < SQUADSPERKDM; i++) {
    const int32_t s = base + (start + i) % SQUADSPERKDM;
    if (firstsquadunit(s) >= 0) continue;
    bool led = false;
    // A squad without units is still taken when another commander lists it.
    for (int32_t c = 0; c <= highestcom && c < MAXCOMS && !led; c++)
      if (c != leader && com[c].unr >= 0)
        for (int32_t t : com[c].snr) led = led || t == s;
    if (!led) return s;
  }
  return -1;
}

// The company's troops and leader go to the province under the owner.
void moveunits(int32_t leader, const std::vector<int32_t> &units, int32_t lnr, int32_t owner) {
  // With -1, for a leader without a squad or an owner without a free number, the units move but
  // keep their squad numbers.
  const int32_t snr = com[leader].snr[0] >= 0 ? squadfor(owner, leader) : -1;
  for (int32_t u : units) {
    setunitlnr(u, lnr);
    unit[u].owner = static_cast<int16_t>(owner);
    if (u != com[leader].unr && snr >= 0) setunitsnr(u, snr);
  }
  if (snr >= 0) com[leader].snr[0] = snr;
}

int32_t leaderunit(int32_t leader, const char *badc, const char *badu) {
  quitif(leader < 0 || leader >= MAXCOMS, badc);
  const int32_t u = com[leader].unr;
  quitif(u < 0 || u >= MAXUNITS, badu);
  return u;
}

void tellold(int32_t employer, const char *fmt, const char *name, const char *other) {
  if (employer < 0 || employer >= MAXKINGDOMS) return;
  t2msg(newmsg(-1, employer, MSG_GENERAL, 0), fmt, name, other);
}

// A leader in range with a living mercenary body, else the warning.
bool leaderok(int32_t leader) {
  if (leader < 0 || leader > highestcom || leader >= MAXCOMS || com[leader].unr < 0 || com[leader].unr >= MAXUNITS) {
    dbgprintf("*** Warning: bad merc unr %d\n", leader >= 0 && leader < MAXCOMS ? com[leader].unr : leader);
    return false;
  }
  const unitrec &u = unit[com[leader].unr];
  if (u.hp <= 0) {
    dbgprintf("*** Warning: merc dead leader %d\n", leader);
    return false;
  }
  if (u.home != MERCHOME) {
    dbgprintf("*** Warning: bad merc home %d\n", u.home);
    return false;
  }
  return true;
}

void hire(int32_t b, int32_t winner, int32_t lnr) {
  mercrec &m = merc[b];
  kingdom[winner].mercbid[b] = 0;
  kingdom[winner].mercland[b] = -1;
  // The present employer only gets a fresh contract: the company stays where it stands and keeps
  // its orders.
  if (m.employer == winner) {
    m.monthsleft = CONTRACTMONTHS;
    return;
  }
  tellold(m.employer, "%s have left us and joined %s.", m.name, nationdata[winner].name);
  m.employer = static_cast<int16_t>(winner);
  m.monthsleft = CONTRACTMONTHS;
  leaderunit(m.leader, "hostm: bad c1", "hostm: bad u1");
  moveunits(m.leader, company(m.leader), lnr, winner);
  com[m.leader].host_order = 0;
  t2msg(newmsg(-1, winner, MSG_PROVINCE, lnr),
        "%s have been bought and will fight for our cause this and two more months.", m.name);
}

void goidle(int32_t b) {
  mercrec &m = merc[b];
  tellold(m.employer, "%s have left us and are seeking employment in other nations.", m.name, "");
  m.employer = -1;
  // The price falls by a tenth each time nobody takes the company, 100 to 90 to 81; the division
  // rounds down, so from 9 it falls no further.
  m.minpay = static_cast<int16_t>(m.minpay - m.minpay / 10);
  m.monthsleft = 0;
  leaderunit(m.leader, "hostm: bad c2", "hostm: bad u2");
  com[m.leader].host_order = 0;
  const std::vector<int32_t> units = company(m.leader);
  moveunits(m.leader, units, MERCPROVINCE, MERCHOLDER);
  // When leadership gives less than minmen the company is disbanded: the leader, last in the list,
  // dies with his troops and the slot is freed.
  if (leadership(m.leader) >= m.minmen) return;
  for (int32_t u : units) killunit(u);
  releasemercband(b);
}

void auction(int32_t b) {
  mercrec &m = merc[b];
  int32_t best = 0, winner = -1, wanted = -1;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!inplay(k) || paidbid(k, b) < 1) continue;
    int32_t value = paidbid(k, b);
    // The employer's bid counts double before the percentage scales it: 60 from him at pct 80
    // counts as 60 * 2 * 100 / 80 = 150.
    if (k == m.employer) value *= 2;
    const int32_t pct = mercminbid(k, b);
    if (pct >= 1 && pct != 100) value = value * 100 / pct;
    // A province the map has not is no province the bidder owns.
    const int32_t lnr = kingdom[k].mercland[b];
    if (lnr < 1 || lnr > landcount || land[lnr].owner != k) value = -1;
    // On a tie the later kingdom takes the lead in 40 draws of 100. A value of -1 never wins,
    // since best starts at 0.
    if (value > best || (value == best && random(100) < 40)) {
      best = value;
      winner = k;
      wanted = lnr;
    }
  }
  // The company asks minpay less a draw: at minpay 50 and a drn(6) of 4, a weighted value of 47 is
  // enough.
  if (winner >= 0 && best >= m.minpay - drn(6) + 1)
    hire(b, winner, wanted);
  else
    goidle(b);
}

// An idle company below strength takes on troops with its recruitment chance.
void recruit(int32_t b) {
  mercrec &m = merc[b];
  quitif(m.leader > highestcom || m.leader >= MAXCOMS, "hostm: bad c3");
  const int32_t lu = com[m.leader].unr;
  quitif(lu < 0 || lu >= MAXUNITS, "hostm: bad u3");
  if (unit[lu].owner != MERCHOLDER || m.trooptype < 1) return;
  const int32_t have = leadership(m.leader);
  if (have >= m.nrunits) return;
  dbgprintf2("fillmerc: %s, nu %d, mu %d\n", m.name, have, m.nrunits);
  // Each full hundred is a sure recruit and the rest a chance: 250 gives two and, half of the
  // time, a third, as chance goes 250, 150, 50.
  int32_t chance = m.recrate;
  if (random(100) >= chance) return;
  do {
    const int32_t u = newunit1(m.trooptype, MERCHOLDER);
    if (u < 0) return;  // the unit table is full
    dbgprintf("  rec a new %s\n", mondata[m.trooptype].name);
    unit[u].home = MERCHOME;
    setunitlnr(u, MERCPROVINCE);
    if (!addtosquad(u, m.leader)) {
      dbgprintf("  failed to assign (%d) unit, kill him\n", u);
      killunit(u);
    }
    chance -= 100;
  } while (random(100) < chance);
}

}  // namespace

void releasemercband(int32_t b) {
  quitif(b < 0 || b >= MAXMERCS, "releasemercband: bad merc");
  for (int32_t k = 0; k < MAXKINGDOMS; k++) refund(k, b);
  merc[b].leader = -1;
}

int32_t countplayers() {
  int32_t n = 0;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) n += kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_AI;
  return n;
}

int32_t addtosquad(int32_t unr, int32_t cnr) {
  quitif(unr < 0 || unr >= MAXUNITS, "addtosquad: bad unr");
  quitif(cnr < 0 || cnr >= MAXCOMS, "addtosquad: bad cnr");
  for (int32_t s : com[cnr].snr)
    if (s != -1) {
      setunitsnr(unr, s);
      return 1;
    }
  const int32_t s = getfreesquad(unit[unr].owner);
  if (s < 0) return 0;
  setunitsnr(unr, s);
  return 1;
}

void host_mercs(int32_t turn) {
  dbgprintf2("host: mercs\n");
  int32_t inuse = 0;
  // Counted before the auctions, so a slot freed this month still counts as used in the draw for a
  // new band.
  for (const mercrec &m : merc) inuse += m.leader != -1;
  for (int32_t b = 0; b < MAXMERCS; b++) {
    mercrec &m = merc[b];
    if (m.leader == -1) continue;
    if (!leaderok(m.leader)) {
      releasemercband(b);
      continue;
    }
    dbgprintf2("Merc %d %s owner %d cnr %d turnsleft %d\n", b, m.name, m.employer, m.leader, m.monthsleft);
    // A new contract of 3 goes to 2 and 1 on the next two runs and to 0 on the third, when the
    // company is auctioned again. An idle one stands at 0 and is auctioned on each run.
    if (m.monthsleft > 0 && --m.monthsleft > 0) continue;
    auction(b);
  }
  // Winners' bids are zero by now; what remains are lost bids and those on empty slots or on
  // companies still under contract.
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (inplay(k))
      for (int32_t b = 0; b < MAXMERCS; b++)
        if (kingdom[k].mercbid[b] != 0) refund(k, b);
  for (int32_t b = 0; b < MAXMERCS; b++)
    if (merc[b].leader != -1) recruit(b);
  if (random(100) < (countplayers() + 4) * 5 && inuse < MAXMERCS) {
    int32_t level = 2;
    if (drn(turn) < 36) level = drn(turn) < 13 ? 0 : 1;
    newmercband(gameinfo.era, level);
  }
}
