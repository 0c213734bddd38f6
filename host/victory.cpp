/*
 * Decides who falls out of the game and who wins it. host_losers removes kingdoms in play that
 * have run out of forts or orvane, then counts points and teams on what remains, stores the winner
 * in gameinfo.winner and has announce tell the others. host_winners reads that field and either
 * lets the game go on or ends it. The order inside host_losers matters, because eliminations
 * change the controllers and provinces that the later counts read.
 */
#include "host/victory.h"

#include <cstdio>
#include <string>

#include "foundation/fatal.h"
#include "frontend/teams.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_calendar.h"
#include "game/rules_kingdom.h"
#include "game/rules_orvane.h"
#include "game/settings.h"
#include "game/statsvisibility.h"
#include "game/units.h"
#include "gamedata/nations.h"
#include "host/gameover.h"
#include "host/ownership.h"
#include "host/phases.h"
#include "host/progress.h"

const char *const victorytext =
    "Victory!\n\n"
    "The last of the false pretenders has fallen and the world kneels before you. From the highest mountain "
    "to the deepest trench of the sea, every living soul now knows your name, and every temple rings with "
    "hymns in your honour. The old gods who were banished long ago will never return, for you have taken "
    "their place and your power has no rival.\n\n"
    "For a thousand years you rule the world. Kingdoms rise and fall beneath your gaze, and wars end at a "
    "single word from your lips. Your prophets carry your will to the farthest shores, and the faithful "
    "build cities of marble and gold in your name. Famine and plague are forgotten where your orvane "
    "reaches, and even the dead rest quietly in their tombs, for they fear to wake you.\n\n"
    "Yet in time the worship of mortals no longer satisfies you. The world has become too small, its "
    "prayers too faint, its quarrels too petty. One night, when the stars stand in the pattern you have "
    "waited for, you leave your throne and step beyond the edge of creation. Your priests find the temple "
    "empty at dawn, with only a faint light lingering on the altar.\n\n"
    "Beyond the world lies the void, endless and silent, where other gods of other worlds wander and "
    "wonder. You go out to meet them, and what you find there no mortal will ever know. But the world you "
    "left behind still remembers you, and as long as a single candle burns in your honour, your reign "
    "shall never truly end.";

namespace {

bool isplaying(int32_t k) {
  uint16_t c = kingdom[k].controller;
  return c == CTRL_HUMAN || c == CTRL_AI;
}

// Messages of the end go to every kingdom that has a side in the game;
// those never in play would only fill the message table.
bool hasside(int32_t k) { return kingdom[k].controller != CTRL_NONE || k == 0; }

const char *godtitle(int32_t k) { return isdisciple(k) ? "Ruler" : "God"; }

// Pronouns of a god whose body may be gone: male without one.
const char *godheshe(int32_t u) { return u >= 0 ? heshe(u) : "he"; }
const char *godhis(int32_t u) { return u >= 0 ? hishers(u) : "his"; }

// host_losers calls this before eliminate, so the god's unit is read before the units of its
// kingdom are killed. orv picks the story: with some orvane left it was the provinces that ran
// out, and with none left the orvane text is used even if the provinces are gone too.
void vanquished(int32_t p, int32_t orv) {
  int32_t g = kingdom[p].god;
  quitif(g < 0 || g >= MAXCOMS, "hl: bad king cnr");
  int32_t u = com[g].unr;
  const char *name = com[g].name, *title = godtitle(p), *nation = nationdata[p].name;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!hasside(k)) continue;
    int32_t m = newmsg(-1, k, MSG_GENERAL, 0);
    if (orv > 0)
      t2msg(m,
            "%s the %s of %s has been permanently vanquished. At the end %s did not rule a single province and %s "
            "now has nowhere to return.",
            name, title, nation, godheshe(u), godheshe(u));
    else
      t2msg(m,
            "%s the %s of %s has been permanently vanquished. At the end %s orvane did not touch a single province "
            "and %s lifeforce died with %s orvane.",
            name, title, nation, godhis(u), godhis(u), godhis(u));
  }
}

// vp holds a team's points in its leader's slot only, so for points and thrones a member who does
// not lead compares 0 with the goal. The other goals ask about k itself.
bool meetsvictory(int32_t k, const int32_t vp[]) {
  int32_t v = gameinfo.victoryvalue;
  switch (gameinfo.victory) {
    case VIC_POINTS:
    case VIC_THRONES: return vp[k] >= v;
    case VIC_ORVANE: return orvanesum(k) >= v;
    case VIC_PROVINCES: return nbrlandsof(k) >= v;
    case VIC_RESEARCH: return resspent(k) >= v;
    case VIC_CUMPOINTS: return kingdom[k].cumvp >= v;
    default: return false;
  }
}

// "at his side is/are ... ready to strike ...", empty without allies.
std::string alliestext(int32_t w) {
  int32_t n = 0;
  std::string names;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    // Read as signed, a controller from 0x8000 up is negative and is left out along with 0.
    if (k == w || static_cast<int16_t>(kingdom[k].controller) < 1 || !allied(k, w)) continue;
    int32_t g = kingdom[k].god;
    names += g >= 0 && g < MAXCOMS ? com[g].name : nationdata[k].name;
    names += " and ";
    n++;
  }
  if (n == 0) return "";
  names.resize(names.size() - 5);  // the trailing " and "
  return (n == 1 ? "at his side is " : "at his side are ") + names +
         " ready to strike anyone who opposes the new god. ";
}

// What every other nation is told of the winner's ascension; empty when the
// winner has no god in a body.
std::string ascension(int32_t w) {
  if (w < 0 || w >= MAXKINGDOMS) return "";
  int32_t g = kingdom[w].god;
  if (g < 0 || g >= MAXCOMS) return "";
  int32_t u = com[g].unr;
  // announce quits on these same conditions, whereas here they give an empty text, which
  // host_winners replaces with a plain ending.
  if (u < 0 || u >= MAXUNITS || unit[u].mnr < 0) return "";
  const std::string allies = alliestext(w), god = com[g].name;
  return "Rejoice! A true god has ascended!\n\n" + god + ", " + orvanes[w].title + ", great ruler of " +
         nationdata[w].name + ", " +
         (allies.empty() ? std::string("has led ") + hishers(u) + " people to victory!"
                         : "has ascended and " + allies) +
         "\n\nIn all the temples of this world, hymns are sung to " + god +
         "'s glory, offerings made to the great God of All. This world is now at peace. One "
         "being rules supreme and has banished the false pretenders to places of darkness and "
         "eternal suffering.";
}

void announce(int32_t w) {
  int32_t g = kingdom[w].god;
  quitif(g < 0 || g >= MAXCOMS, "bad wingod");
  int32_t u = com[g].unr;
  quitif(u < 0 || u >= MAXUNITS, "bad winunr");
  quitif(unit[u].mnr < 0, "bad winmnr");
  const std::string story = ascension(w);
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    // Only the controller and the units of a human rival change here; eliminate is not called, so
    // this code leaves the rival's provinces alone. The new controller still has a side, so the
    // rival is sent the story too.
    if (!allied(k, w) && kingdom[k].controller == CTRL_HUMAN) {
      kingdom[k].controller = CTRL_ELIMINATED;
      killall(k);
    }
    if (!hasside(k)) continue;
    t2msg(newmsg(-1, k, MSG_GENERAL, 0), "%s", k == w ? victorytext : story.c_str());
  }
}

}  // namespace

void killall(int32_t k) {
  if (k < 0 || k >= MAXKINGDOMS) return;
  auto hit = [k](int32_t u) {
    if (unit[u].owner != k || unit[u].hp <= 0) return;
    killunit(u);
    if (unit[u].hp > 0) killunit(u);
  };
  // Every unit on the map stands in its province's list; only the few off
  // the map (planes, the void, retreating) need the walk of the living.
  for (int32_t l = 0; l <= MAXLNR; l++)
    for (int32_t u = firstlandunit(l); u >= 0; u = nextlandunit(l, u)) hit(u);
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1))
    if (listedprovince(u) < 0) hit(u);
}

void eliminate(int32_t k) {
  quitif(k < 0 || k >= MAXKINGDOMS, "eliminate: bad k");
  kingdomrec &kd = kingdom[k];
  // Set first, so that the teamhumans test below already sees k as out of play. Anything but a
  // human becomes CTRL_OUT.
  kd.controller = kd.controller == CTRL_HUMAN ? CTRL_ELIMINATED : CTRL_OUT;
  for (int32_t l = 0; l <= landcount && l < MAXLANDS; l++) {
    landrec &r = land[l];
    if (r.owner == k) {
      r.owner = 0;
      r.defence = 0;
    }
    // The queues go with their payments and repeat marks.
    if (r.fortowner == k) setlandowner(l, 0);
  }
  // Orvane is kept as long as the team still has a human. Otherwise only k's own is wiped, not
  // that of its team mates, and an orvowner of -1 marks nobody.
  if (teamhumans(k) < 1)
    for (int32_t l = 0; l <= landcount && l < MAXLANDS; l++)
      if (land[l].orvowner == k) {
        land[l].orvane = 0;
        land[l].orvowner = -1;
      }
  killall(k);
}

// vp must have room for MAXKINGDOMS entries and is cleared first. Two forts of one team at levels
// 1 and 3 give its leader 4 and leave the other members at 0.
void victorypoints(int32_t vp[]) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) vp[k] = 0;
  for (int32_t l = 1; l <= landcount && l < MAXLANDS; l++) {
    int32_t level = land[l].lflags & LF_VPMASK;
    if (level < 1) continue;
    int32_t by = gameinfo.victory == VIC_THRONES ? land[l].sitevalue : land[l].fortowner;
    int32_t tl = teamleader(by);
    if (tl >= 0 && tl < MAXKINGDOMS) vp[tl] += level;
  }
}

void host_losers() {
  dbgprintf2("host: losers\n");
  for (int32_t p = 0; p < MAXKINGDOMS; p++) {
    if (!isplaying(p)) continue;
    int32_t lands = 0, orv = 0;
    for (int32_t l = 1; l <= landcount && l < MAXLANDS; l++) {
      if (land[l].fortowner == p) lands++;
      if (friendlyorv(p, l) > 0) orv++;
    }
    // Both are needed: 5 provinces without friendly orvane put a kingdom out just as 0 provinces
    // with orvane do. Provinces are counted by fort owner, not by owner.
    if (lands > 0 && orv > 0) continue;
    vanquished(p, orv);
    eliminate(p);
    setinfolevel(p, -1, gameturn, -1);
    dbgprintf(" %s is out! (lands %d) (orv %d)\n", nationdata[p].name, lands, orv);
  }

  int32_t players = 0;
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (isplaying(k)) players++;
  int32_t vp[MAXKINGDOMS];
  victorypoints(vp);
  dbgprintf2("______ month %d _______\n", month());
  if (month() == 4)
    for (int32_t k = 0; k < MAXKINGDOMS; k++) {
      if (!isplaying(k)) continue;
      // Added before the winner is sought, so this month's points already count for VIC_CUMPOINTS.
      // Only month 4 adds to the total.
      kingdom[k].cumvp = static_cast<uint16_t>(kingdom[k].cumvp + vp[k]);
      dbgprintf2("Summer vp__  %d for %d\n", vp[k], k);
    }

  int32_t winner = gameinfo.winner;
  // A winner already stored is kept. The last kingdom in play wins whatever canwin says. The loop
  // runs to the end, so if kingdoms 7 and 12 both meet the goal, 12 is taken.
  if (winner < 0)
    for (int32_t k = 0; k < MAXKINGDOMS; k++)
      if (isplaying(k) && (players == 1 || (kingdom[k].canwin && meetsvictory(k, vp)))) winner = k;

  // Counts the different team leaders among those in play. With kingdoms 5 and 6 under leader 5,
  // and 9 leading itself, teams is 2; once 9 is out it is 1 and lastteam is 5.
  int32_t teams = 0, lastteam = -1;
  bool seen[MAXKINGDOMS] = {};
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!isplaying(k)) continue;
    int32_t tl = teamleader(k);
    quitif(tl < 0, "hw: bad tl");
    if (tl < MAXKINGDOMS && !seen[tl]) {
      seen[tl] = true;
      teams++;
      lastteam = tl;
    }
  }
  if (teams == 1) {
    dbgprintf("Only one team left %d\n", MAXKINGDOMS);
    winner = lastteam;
  }
  if (winner < 0) return;
  // The win goes to the team's leader, and announce quits unless that leader's god has a unit.
  int32_t tl = teamleader(winner);
  if (tl >= 0 && tl < MAXKINGDOMS) winner = tl;
  gameinfo.winner = static_cast<int8_t>(winner);
  announce(winner);
}

// Gets past the two early returns when a winner is stored, or when no human is left and superhost
// does not keep at least two computers playing.
void host_winners() {
  dbgprintf2("host: winners\n");
  int32_t humans = 0, computers = 0;
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_HUMAN) humans++;
    if (kingdom[k].controller == CTRL_AI) computers++;
  }
  if (humans > 0 && gameinfo.winner == -1) return;
  // Once somebody has won, the superhost stops too: victory takes out only
  // humans, so a game of computers won would be hosted for ever.
  if (superhost && humans + computers >= 2 && gameinfo.winner == -1) {
    dbgprintf("Game Over!\n");
    return;
  }
  dbgprintf0("The true God has ascended!\n");
  // A window's host asks; a server goes on with its other games instead.
  if (!textonly && netmode != 1 && gameover_screen && gameover_screen()) {
    waitscreen("Thinking...");
    return;
  }
  if (textonly && netmode != 1) {
    // Without a winner the index is -1, for which ascension returns an empty text, and "Game
    // Over!" is printed.
    const std::string story = ascension(gameinfo.winner);
    printf("%s\n", story.empty() ? "Game Over!" : story.c_str());
    fflush(stdout);
  }
  endgame();
}
