/*
 * Settles a hosted turn's fight over a province. host_battle picks at most one attacker and one
 * defender, then scatters leaderless attackers, hands over undefended land, or passes both sides
 * to hbfight. There the units that may not fight are parked and unused records put away before the
 * battle engine runs; all come back before ownership, messages and diplomacy change. The unit,
 * commander, land and message tables are globals edited in place, so the order of these steps
 * matters. Mercenary companies and squad links are put right last.
 */
#include "host/provbattle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ai/diplo.h"
#include "battle/aftermath.h"
#include "battle/battlemap.h"
#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "game/busycom.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/files_tmpunits.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_linkrepair.h"
#include "game/rules_links.h"
#include "game/rules_squads.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "game/records_numbers.h"
#include "game/squads.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "host/battlesupport.h"
#include "host/dispersal.h"
#include "host/mercs.h"
#include "host/ownership.h"
#include "host/unitforms.h"
#include "turn/infolevel.h"
#include "turn/orders.h"

int16_t battlewitness = -1;
uint16_t battleforall;
int32_t hostbattlecount;

void beginhostbattles() {
  memset(seedring, 0, sizeof seedring);
  seedringpos = 0;
  hostbattlecount = 0;
  forgetbattlefields();
}

namespace {

// The sides of one battle and what the set-up found out about them.
struct hbsides {
  int32_t lnr, castlemode, att = -1, def = -1;
  bool fort;
};

// Province 0, where intercepted raids are fought, takes busy commanders as well. hbsetaside makes
// the same exception, so a side chosen for such a commander does not lose him there.
bool hbcandidate(int32_t lnr, int32_t u) { return unit[u].hp > 0 && (lnr == 0 || !isbusycom(u)); }

// The owner of the first candidate unit the test accepts, -1 none.
template <typename F>
int32_t hbfirstowner(int32_t lnr, F accepts) {
  // When several kingdoms qualify, the one whose unit comes first in the province's list becomes
  // the side; the others are bystanders.
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
    if (hbcandidate(lnr, u) && accepts(u)) return unit[u].owner;
  return -1;
}

// A candidate commander of the kingdom with the map order stands here.
bool comwithorder(int32_t lnr, int32_t kdm, int32_t order) {
  return hbfirstowner(lnr, [&](int32_t u) {
           int32_t c = u2c(u);
           return unit[u].owner == kdm && c >= 0 && com[c].host_order == order;
         }) >= 0;
}

// The holder itself, else the first ally of it that stands here.
int32_t holderorally(int32_t lnr, int32_t holder, bool holderfirst) {
  // Without holderfirst only allies are looked for, so the result can be -1 even while the
  // holder's own units stand here.
  if (holderfirst) {
    int32_t d = hbfirstowner(lnr, [&](int32_t u) { return unit[u].owner == holder; });
    if (d >= 0) return d;
  }
  return hbfirstowner(lnr, [&](int32_t u) { return unit[u].owner != holder && allied(unit[u].owner, holder); });
}

int32_t notallied(int32_t lnr, int32_t holder) {
  return hbfirstowner(lnr, [&](int32_t u) { return !allied(unit[u].owner, holder); });
}

// Either side may stay -1, which host_battle reads as no battle or as an undefended province. The
// cases run from no fort, through storming and a fort held by another kingdom than the province,
// to fort and province in one hand.
void choosesides(hbsides &s) {
  const landrec &l = land[s.lnr];
  const int32_t lnr = s.lnr, owner = l.owner, fo = l.fortowner;
  if (!s.fort) {
    // Local defence makes the owner the defender even with no unit present: defence 10 and an
    // empty province still give def = owner.
    s.def = l.defence > 0 ? owner : holderorally(lnr, owner, true);
    s.att = s.castlemode == 3 ? hbfirstowner(lnr, [&](int32_t u) { return unit[u].owner != owner; })
                              : notallied(lnr, owner);
  } else if (s.castlemode == 1) {
    s.def = hbfirstowner(lnr, [&](int32_t u) { return unit[u].owner == fo; });
    // Only a unit for which u2c finds a commander passes, so troops without a storming commander
    // never make their kingdom the attacker.
    s.att = hbfirstowner(lnr, [&](int32_t u) {
      int32_t c = u2c(u);
      return c >= 0 && !allied(unit[u].owner, fo) && com[c].host_order == ORD_STORM;
    });
  } else if (fo != owner) {
    // The province's owner is the besieger here. The fort's owner attacks only through a commander
    // ordered to break the siege, and castlemode 2 leaves it out in favour of a third party. With
    // neither, att stays -1 and nothing is fought.
    s.def = holderorally(lnr, owner, true);
    if (s.castlemode == 2)
      s.att = hbfirstowner(lnr, [&](int32_t u) { return !allied(unit[u].owner, owner) && unit[u].owner != fo; });
    else if (comwithorder(lnr, fo, ORD_BREAKSIEGE))
      s.att = fo;
  } else {
    // Holding the fort is not enough to defend the province: that takes local defence or a
    // patrolling commander. Otherwise an ally may take the role, or def stays -1 and the province
    // counts as undefended although the owner's men are there.
    bool defends = l.defence > 0 || comwithorder(lnr, owner, ORD_PATROL);
    s.def = defends ? owner : holderorally(lnr, owner, false);
    s.att = notallied(lnr, owner);
  }
}

// Counts living commanders, not troops. A count of 0 for the attacker sends host_battle to
// hbleaderless, however many units it has here.
int32_t comsin(int32_t lnr, int32_t kdm) {
  int32_t n = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c))
    if (unit[com[c].unr].owner == kdm && unit[com[c].unr].hp > 0) n++;
  return n;
}

const char *hbnation(int32_t k) { return k >= 0 && k < MAXKINGDOMS ? nationdata[k].name : "?"; }

int32_t provmsg(int32_t to, int32_t lnr, const char *text) {
  int32_t m = newmsg(-1, to, MSG_PROVINCE, lnr);
  t2msg(m, text, land[lnr].name);
  return m;
}

// A battle report: subject the seed, second subject the province.
int32_t battlemsg(int32_t to, int32_t seed, int32_t lnr) {
  int32_t m = newmsg(-1, to, MSG_BATTLE, seed);
  if (m >= 0) msg[m].subject2 = lnr;
  return m;
}

// Leaderless attackers scatter without a battle; those who fled retreat as
// the dispersed of a battle do, so that the flight phase moves or kills them.
void hbleaderless(const hbsides &s) {
  // The list is taken before disperseunits, because a scattered unit leaves the province and could
  // no longer be found by walking it.
  std::vector<int32_t> mine;
  for (int32_t u = firstlandunit(s.lnr); u >= 0; u = nextlandunit(s.lnr, u))
    if (unit[u].owner == s.att) mine.push_back(u);
  int32_t fled = 0, killed = 0;
  int32_t all = disperseunits(s.att, s.lnr, &fled, &killed);
  // Killed units fail the first test and units not marked dispersed the second. The rest become
  // retreaters, with this province kept in a1 as the place they fled from.
  for (int32_t u : mine)
    if (unit[u].hp > 0 && unit[u].lnr == LNR_DISPERSED) {
      unit[u].a1 = s.lnr;
      unit[u].order = 10;
      setunitlnr(u, LNR_RETREATING);
    }
  int32_t m = newmsg(-1, s.att, MSG_PROVINCE, s.lnr);
  t2msg(m,
        "There were %d leaderless unit in the hostile province %s. %d units have retreated to neighboring "
        "provinces and %d units have deserted.\n",
        all, land[s.lnr].name, fled, killed);
}

void hbundefended(const hbsides &s) {
  landrec &l = land[s.lnr];
  if (s.castlemode == 1 && s.fort) {
    dbgprintf("  Undefended castle conquered\n");
    int32_t old = l.fortowner;
    setlandowner(s.lnr, s.att);
    provmsg(s.att, s.lnr, "We have now taken control of the fortress in %s. Our forces met no resistance.\n");
    provmsg(old, s.lnr, "Our undefended fortress in %s has been conquered by the enemy.\n");
    return;
  }
  dbgprintf2("  Undefended land %d was conquered by %d\n", s.lnr, s.att);
  provmsg(l.owner, s.lnr, "Our undefended province %s has been conquered by the enemy.\n\n");
  int32_t m = provmsg(s.att, s.lnr, "We have now taken control of the province %s. Our forces met no resistance.\n\n");
  // The loss message above and this temple test need the land record as it was, so conquerland
  // comes last.
  if (l.temple && !l.fort) t2msg(m, "An enemy Temple was found and it was swiftly razed.\n\n");
  conquerland(s.lnr, s.att);
}

// Each index is checked before it is used; a kingdom without a god, or whose god's commander
// record has no unit, counts as having none alive.
bool hbgodalive(int32_t k) {
  if (k < 0 || k >= MAXKINGDOMS) return false;
  int32_t c = kingdom[k].god;
  if (c < 0 || c >= MAXCOMS || com[c].unr < 0) return false;
  return unit[com[c].unr].hp > 0;
}

// Who may not fight: bystanders, hidden units, and those who stay inside
// the walls. They stand at -8 for the length of the battle.
void hbsetaside(const hbsides &s) {
  for (int32_t i = nextdeadunit(0); i >= 0 && i <= highestunit; i = nextdeadunit(i + 1))
    if (unit[i].lnr != -1) setunitlnr(i, -1);
  const landrec &l = land[s.lnr];
  const bool fortside = s.fort && (l.fortowner == s.att || l.fortowner == s.def);
  for (int32_t u = firstlandunit(s.lnr); u >= 0; u = nextlandunit(s.lnr, u)) {
    const unitrec &r = unit[u];
    const char *name = mondata[r.mnr].name;
    const bool side = r.owner == s.att || r.owner == s.def;
    if (!side) {
      dbgprintf2("  creature %s removed from combat\n", name);
    } else if (s.lnr != 0 && isbusycom(u)) {
      dbgprintf2("  sneaker %s removed from combat\n", name);
    } else if (s.fort && s.castlemode == 1) {
      // In a storm the defenders stay in, while of the attackers only troops under a commander
      // with the storm order fight; an attacking unit with no commander found is parked.
      int32_t c = unitcom(u);
      if (r.owner != s.att || (c >= 0 && com[c].host_order == ORD_STORM)) continue;
      dbgprintf2("  non-sieger %s removed from combat\n", name);
    } else if (fortside && r.owner == l.fortowner) {
      // Troops of the fort's owner stay behind the walls unless their commander patrols or breaks
      // the siege, whether that kingdom attacks or defends.
      int32_t c = unitcom(u);
      if (c >= 0 && (com[c].host_order == ORD_BREAKSIEGE || com[c].host_order == ORD_PATROL)) continue;
      dbgprintf2("  coward %s removed from combat (c=%d)\n", name, c);
    } else {
      continue;
    }
    setunitlnr(u, LNR_SETASIDE);
  }
}

// The units and commanders not in the battle leave the tables while it is
// fought, so that the battle engine sees its participants alone: the
// commanders wait in memory as records, the units stay where they are while
// the battle is fought on a table of its own, and all come back exactly as
// the temporary units file would give them back.
keptaside aside;

void saveunused(int32_t lnr) {
  dbgprintf("  saving unused units\n");
  // Emptied whole and listed anew once: most of a full game's units leave.
  // Those who stay are the province's list, and only they need filing.
  static std::vector<int32_t> stay;
  stay.clear();
  // hbsetaside must already have moved the bystanders out, since whatever is still in the province
  // list now is kept as a participant.
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) stay.push_back(u);
  fightapart(lnr, aside);
  dbgprintf("  erase non participating units\n");
  relistliving(stay);
  dbgprintf("  erase non participating coms\n");
  // Commanders whose unit did not stay now point at a record without hit points and are cleared;
  // highestcom is then lowered past the empty records at the top.
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = com[c].unr;
    if (u >= 0 && (u >= MAXUNITS || unit[u].hp <= 0)) clearcom(c);
  }
  dbgprintf("  recalc highcom highunit\n");
  // The living units left are those who stay, the highest of them the top:
  // no walk down the emptied records.
  highestunit = stay.empty() ? -1 : stay.back();
  while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
}

void loadunused(std::vector<int32_t> &written) {
  // As reading the file did: the file readers after the battle find the version it left.
  setfileversion(400);
  comeback(aside, written);
}

// Two message slots held empty during the battle, so that the first two
// outcome messages come first in the store.
struct hbreserved {
  int32_t slot[2] = {-1, -1};
  // Takes the lowest two free slots, raising highestmsg when they lie above it. With slots 0 to 4
  // in use and highestmsg 4, it takes 5 and 6 and highestmsg becomes 6. In a full store a slot
  // stays -1, which release and settle skip.
  void take() {
    int32_t m = 0;
    for (int32_t &s : slot) {
      while (m <= highestmsg && msg[m].kind != MSG_FREE) m++;
      if (m >= MAXMSGS) return;
      msg[m].kind = MSG_EMPTY;
      msg[m].receiver = -1;
      msg[m].text[0] = 0;
      if (m > highestmsg) highestmsg = m;
      s = m++;
    }
  }
  void release() {
    for (int32_t s : slot)
      if (s >= 0) msg[s].kind = MSG_FREE;
  }
  // A released slot that no message claimed turns back into an empty message, so it does not stay
  // marked free.
  void settle() {
    for (int32_t s : slot)
      if (s >= 0 && msg[s].kind == MSG_FREE) {
        msg[s].kind = MSG_EMPTY;
        msg[s].receiver = -1;
        msg[s].text[0] = 0;
      }
  }
};

void hboutcome(const hbsides &s, int32_t winner, int32_t seed, bool write, const std::vector<int32_t> &viewers) {
  landrec &l = land[s.lnr];
  const int32_t lnr = s.lnr, att = s.att, def = s.def;
  const char *where = l.name;
  // A battle without a winner counts as held by the defender.
  const bool held = winner < 0 || winner == def;
  // Storming reports to both sides even when the caller asked for no messages. Ownership and
  // unrest change below whatever this flag says.
  const bool tell = write || s.castlemode == 1;
  int32_t ma = tell ? battlemsg(att, seed, lnr) : -1;
  int32_t md = tell ? battlemsg(def, seed, lnr) : -1;
  if (held && lnr == 0) {
    t2msg(ma, "There was a battle in %s.\n", where);
    t2msg(md, "There was a battle in %s.\n", where);
  } else if (held) {
    t2msg(ma, "There was a battle in %s.\n\n\nOur forces were beaten by the defending forces of %s.\n", where,
          hbnation(def));
    t2msg(md, "There was a battle in %s.\n\n\nOur forces defeated the attacking force from %s.\n", where,
          hbnation(att));
    // Even a successful defence can raise unrest: a draw of 9 adds 4, a draw of 5 or less adds
    // nothing.
    int32_t rise = ndrn(6, 2) - 5;
    if (rise > 0) l.unrest = static_cast<int16_t>(l.unrest + rise);
  } else if (s.castlemode == 1) {
    t2msg(ma, "There was a battle at the fortress of %s.\n\n\nWe captured the fortress!\n", where);
    t2msg(md, "There was a battle at our fortress in %s.\n\n\nThe Enemy captured our fortress!\n", where);
    setlandowner(lnr, winner);
  } else if (lnr == 0) {
    t2msg(ma, "There was a battle in %s.\n", where);
    t2msg(md, "There was a battle in %s.\n", where);
    conquerland(0, winner);
  } else if (s.fort && l.fortowner != winner) {
    // Winner and fort owner differ here, so the fort holds out. In the next branch they are the
    // same: the fort's owner has beaten its besiegers.
    t2msg(ma,
          "There was a battle in %s.\n\n\nMost of the province has been conquered by our forces, but there is a "
          "strong fortress that is still held by the enemy.\n",
          where);
    t2msg(md, "There was a battle in %s.\n\n\nOur patrolling forces have been beaten by the enemy, but we still have our fortress.\n",
          where);
    conquerland(lnr, winner);
  } else if (s.fort) {
    t2msg(ma, "There was a battle in %s.\n\n\nThe sieging force has been beaten by our forces.\n", where);
    t2msg(md,
          "There was a battle in %s.\n\n\nOur sieging force has been beaten by a stronger enemy force. The enemy is "
          "now in full control of this province.\n",
          where);
    conquerland(lnr, winner);
  } else {
    t2msg(ma, "There was a battle in %s.\n\n\nThe province previously owned by %s has been conquered by our forces. \n",
          where, hbnation(def));
    if (l.temple) t2msg(ma, "An enemy Temple was found and it was swiftly razed.\n");
    t2msg(md,
          "There was a battle in %s.\n\n\nOur military force has been beaten by a stronger force from %s. The enemy "
          "now controls our province.\n",
          where, hbnation(att));
    conquerland(lnr, winner);
  }
  if (!write) return;
  for (int32_t p : viewers) {
    if (p == att || p == def) continue;
    t2msg(battlemsg(p, seed, lnr), "There was a battle in %s.\n\n%s attacked %s.", where, hbnation(att),
          hbnation(def));
  }
}

bool hbcomputer(int32_t k) { return k >= 0 && k < MAXKINGDOMS && kingdom[k].controller == CTRL_AI; }

// A computer player whose god fell swears revenge.
void godkilled(const hbsides &s, const bool alive[2]) {
  // alive was taken before the battle, so a god that was already dead or missing stirs no new vow.
  if (alive[0] && !hbgodalive(s.att) && hbcomputer(s.att)) {
    t2msg(newmsg(static_cast<int16_t>(s.att), s.def, MSG_GENERAL, 0),
          "A message from %s\n\nYou killed our God!\n\nThis war will not end until every one of your people is dead!",
          hbnation(s.att));
    adddiplo(s.att, s.def, 0, 75);
  }
  if (alive[1] && !hbgodalive(s.def) && hbcomputer(s.def)) {
    t2msg(newmsg(static_cast<int16_t>(s.def), s.att, MSG_GENERAL, 0),
          "A message from %s\n\nYou killed our God!\n\nThis war will not end until the nation of %s is annihilated!",
          hbnation(s.def), hbnation(s.att));
    adddiplo(s.def, s.att, 0, 75);
  }
}

// Only human players, and computer players while comptrn is set, can qualify. battleforall waives
// the tests of knowledge and alliance but not that one.
std::vector<int32_t> replayreceivers(const hbsides &s, int32_t witness) {
  std::vector<int32_t> out;
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++) {
    uint16_t c = kingdom[p].controller;
    if (!(c == CTRL_HUMAN || (c == CTRL_AI && comptrn))) continue;
    if ((infolevel(s.lnr, p, 0) & 0x4) || allied(p, s.att) || allied(p, s.def) || allied(p, witness) ||
        battleforall)
      out.push_back(p);
  }
  return out;
}

// The seed, the replays opened for it, the fight and the return of everybody.
int32_t hbfight(const hbsides &s, int32_t witness, uint16_t messages, int32_t showland) {
  const int32_t lnr = s.lnr;
  const bool alive[2] = {hbgodalive(s.att), hbgodalive(s.def)};
  // The defender's flag is set when a fort is stormed; in province 0 both flags are.
  const int16_t lsdef = s.castlemode == 1 || lnr == 0, lsatt = lnr == 0;
  dbgprintf("  %d vs %d in lnr %d (castlemode %d) laststand_att%d laststand_def%d\n", s.att, s.def, lnr,
            s.castlemode, lsatt, lsdef);
  // Chosen before the fight, because the outcome can change who owns the province and so who would
  // qualify.
  const std::vector<int32_t> viewers = replayreceivers(s, witness);
  dowatershape();
  // This must precede saveunused, which keeps just the units still in the province list.
  // Afterwards they are undone in reverse: loadunused brings back the records, then the parked
  // units return from LNR_SETASIDE.
  hbsetaside(s);
  saveunused(lnr);
  markfieldunits();
  // Slots 0 and 2 take the attacker's and the defender's count before the fight, slots 1 and 3
  // after it. The second pair must be taken before putbattlecounts writes to the replays.
  countbattleunits(s.att, 0);
  countbattleunits(s.def, 2);
  clearbattlesums();
  hbreserved slots;
  slots.take();

  int32_t seed = -1;
  std::vector<FILE *> vcrs;
  if (gameinfo.gametype > 0 && gameinfo.replays) {
    // Redrawn until unused, so that a seed can stand for one battle in the messages. The + 1 turns
    // a draw of 0 into 1, because callers take a result of 0 to mean no battle.
    do seed = random(50000) + 1;
    while (seedused(static_cast<uint32_t>(seed)));
    noteseed(static_cast<uint32_t>(seed));
    // The battle runs on the stream of the seed given to the replays; a random draw added between
    // here and dobatl would shift that stream.
    seedrandom(static_cast<uint32_t>(seed));
    for (int32_t p : viewers) {
      dbgprintf("  createvcr to%d lnr%d def%d att%d cstlmode%d seed%d\n", p, lnr, s.def, s.att, s.castlemode, seed);
      FILE *f = crvcr(p, lnr, s.def, s.att, s.castlemode, seed, lsatt, lsdef, showland < 0 ? lnr : showland);
      if (f) vcrs.push_back(f);
    }
  }

  dbgprintf("  setup battle lnr %d, hfseed %d\n", lnr, landgeo[lnr].hfseed);
  initbattle(lnr, s.def, s.att, s.castlemode, lsdef, lsatt);
  if (dbglevel >= 2) dbgprintf2("  setup done, checksum %d\n", battlechecksum());
  int32_t winner = dobatl(s.def, s.att, gameinfo.gametype > 0, gameinfo.gametype == 2, 0, showland < 0 ? lnr : showland);
  static std::vector<int32_t> written;
  // The list filled here is the one loadunused later hands to comeback.
  endfieldunits(&written);
  countbattleunits(s.att, 1);
  countbattleunits(s.def, 3);
  for (FILE *f : vcrs) {
    putchecksums(f);
    putbattlecounts(f);
    closegamefile(f);
  }
  // Everybody returns to the tables before hboutcome, so that a change of ownership works on the
  // whole game and not on the fighters alone.
  loadunused(written);
  slots.release();
  hboutcome(s, winner, seed, messages != 0, viewers);
  returnimmortals();
  static std::vector<int32_t> back;
  offmapunits(LNR_SETASIDE, back);
  for (int32_t u : back) setunitlnr(u, lnr);
  // The clock alone would give two battles in one second the same stream.
  hostbattlecount++;
  seedrandom(randomclock() + static_cast<uint32_t>(hostbattlecount));
  godkilled(s, alive);
  // Comes after godkilled, whose messages may still claim a released slot.
  slots.settle();
  return seed;
}

// A company whose leader fell loses the men he led, and its slot.
void mercleaders() {
  for (int32_t b = 0; b < MAXMERCS; b++) {
    int32_t c = merc[b].leader;
    if (c < 0 || c >= MAXCOMS) continue;
    int32_t u = com[c].unr;
    if (u >= 0 && u < MAXUNITS && unit[u].hp > 0) continue;
    dbgprintf("  merc boss dead for %s (cnr%d unr%d)\n", merc[b].name, c, u);
    for (int32_t i = 0; i <= highestunit; i++) {
      const unitrec &r = unit[i];
      if (r.hp <= 0 || r.home != -2 || u2c(i) >= 0) continue;
      int32_t lead = r.snr == -1 ? -1 : findsquadcom(r.snr);
      // A unit in no squad, or in a squad with no commander found, falls with this leader; one led
      // by another commander is spared. The line above has already passed over commanders and
      // units whose home is not -2.
      if (lead != -1 && lead != c) continue;
      dbgprintf("Merc %s was killed due to dead boss\n", mondata[r.mnr].name);
      prophetdied(i);
    }
    releasemercband(b);
  }
}

// The units whose squad links one call can break: those that stood in the
// province before it or stand there after it, and the men of the squads led
// from it, wherever they stand.
struct hbtouched {
  std::vector<int32_t> units, squads;
  void note(int32_t lnr) {
    for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) units.push_back(u);
    for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c))
      for (int32_t s : com[c].snr)
        if (s >= 0 && s < (TEMPSQUADKDM + 1) * SQUADSPERKDM) squads.push_back(s);
  }
  // Notes the province a second time to add those who stand there after the battle, then adds the
  // men of the noted squads. The unit list is moved away at the end, so one object serves one
  // repair.
  void repair(int32_t lnr) {
    note(lnr);
    std::sort(squads.begin(), squads.end());
    squads.erase(std::unique(squads.begin(), squads.end()), squads.end());
    for (int32_t s : squads) eachinsquad(s, [&](int32_t u) { units.push_back(u); });
    fixunitrefsof(std::move(units));
  }
};

}  // namespace

int32_t host_battle(int32_t lnr, int32_t castlemode, uint16_t messages, int32_t showland) {
  quitif(lnr < 0 || lnr > MAXLNR, "h_b: bad lnr");
  // Taken and cleared before any return below, so a request cannot carry over to a later battle.
  const int32_t witness = battlewitness;
  battlewitness = -1;
  hbsides s;
  s.lnr = lnr;
  s.castlemode = castlemode;
  s.fort = land[lnr].fort > 0;
  if (!s.fort && castlemode == 1) return 0;
  choosesides(s);
  int32_t attcoms = s.att >= 0 ? comsin(lnr, s.att) : 0, defcoms = s.def >= 0 ? comsin(lnr, s.def) : 0;
  dbgprintf2("host_battle lnr %d, castlemode %d, att %d, def %d, attcoms %d, defcoms %d\n", lnr, castlemode, s.att,
             s.def, attcoms, defcoms);
  quitif(s.att >= MAXKINGDOMS, "hb: badatt");
  quitif(s.def >= MAXKINGDOMS, "hb: baddefender");
  // Nothing has been moved or changed yet, so the repairs at the end can be skipped.
  if (s.att < 0) return 0;
  hbtouched touched;
  // Must come before the branches below move or kill units, or repair would miss those who leave
  // the province.
  touched.note(lnr);
  int32_t seed = -1;
  // The order of the tests matters: with 0 attacking commanders and def -1 the attackers scatter
  // instead of taking the province. Province 0 cannot be conquered undefended; without a defender
  // it passes all three branches and -1 is returned.
  if (attcoms == 0)
    hbleaderless(s);
  else if (s.def < 0 && lnr >= 1)
    hbundefended(s);
  else if (s.def >= 0)
    seed = hbfight(s, witness, messages, showland);
  mercleaders();
  touched.repair(lnr);
  return seed;
}
