/*
 * Creates a new game, from the choice of map to the files of the first turn. cng drives it: a loop
 * that can go back a step settles map, name, era and participants, then the world is built in a
 * fixed order of capitals, armies, titles, extra provinces and wealth, and the files are written
 * last. The steps share the global records of lands, kingdoms, commanders and units, and build on
 * what earlier ones stored, such as the capital and god that setupcapital sets for initkingdom and
 * imprisondisciples.
 */
#include "frontend/newgame.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "frontend/epithets.h"
#include "frontend/gamesettings.h"
#include "frontend/godpaths.h"
#include "frontend/netteams.h"
#include "frontend/participants.h"
#include "frontend/savedgames.h"
#include "frontend/teams.h"
#include "ai/pretender.h"
#include "game/sitelists.h"
#include "game/armies.h"
#include "game/commanders.h"
#include "game/dialogs.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_pretender.h"
#include "game/files_turn.h"
#include "game/gamenames.h"
#include "game/landunits.h"
#include "game/mercbands.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_alliance.h"
#include "game/rules_forts.h"
#include "game/rules_hp.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "game/squads.h"
#include "game/units.h"
#include "gamedata/descriptions.h"
#include "gamedata/forts.h"
#include "gamedata/nations.h"
#include "host/events.h"
#include "host/forts.h"
#include "host/newturnfiles.h"
#include "host/orvane.h"
#include "host/population.h"
#include "host/progress.h"
#include "info/stats.h"
#include "magic/spells.h"
#include "mapgen/randommap.h"
#include "mods/modexec.h"
#include "worldmap/landsetup.h"
#include "worldmap/mapfile.h"
#include "worldmap/maplist.h"
#include "worldmap/picture.h"
#include "worldmap/startpos.h"

int32_t (*designgod)(int32_t n, int32_t era, int32_t tosaved, const char *gname, int32_t mode);

namespace {

enum {
  UNITLIMIT = 160000,
  COMLIMIT = 9900,
  OFFMAP = -7,          // where a sleeping god waits
  STARTDEFENCE = 25,
  STARTPOP = 2950,      // population / 10 before the roll
  STARTRESOURCES = 80,
  WALKSTEPS = 1000,     // steps of the walk for one extra start province
  NOSTARTCOM = 148,     // the start army of a nation without its own
  NOSTARTUNIT1 = 221,
  NOSTARTUNIT2 = 218,
  NOSTARTSCOUT = 2107,
  NOSTARTCOUNT = 10,
  ATTRSTARTCOM = 90,    // nation attributes of the start army: commander,
  ATTRUNIT1 = 91,       // first squad's type and count,
  ATTRCOUNT1 = 92,
  ATTRUNIT2 = 93,       // second squad's type and count,
  ATTRCOUNT2 = 94,
  ATTRSCOUT = 95,       // the scout
  ATTRSTARTCOUNT = 20,  // squad size when the count is not given
  ATTRSITE = 52,        // a start site
  ATTRRICHSITE = 100,   // a start site that gets better with the money multiple
  ATTRPOPKILL = 263,    // percent of the population that dies at start
  MERCCHANCE = 90,
};

bool inplay(int32_t k) { return kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_AI; }

int32_t playercount(int32_t *humans) {
  int32_t players = 0;
  *humans = 0;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    *humans += kingdom[k].controller == CTRL_HUMAN;
    players += inplay(k);
  }
  return players;
}

// Kingdoms the map does not allow leave a game of computer players.
void dropdisallowed() {
  if (!mapallowedflag) return;
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++)
    if (kingdom[k].controller == CTRL_AI && !mapallowed[k]) {
      dbgprintf("%s is not allowed on this map and leaves the game\n", nationdata[k].name);
      kingdom[k].controller = CTRL_NONE;
    }
}

// Makes a random map sized to the players, saves it in the game's own directory and loads it in
// place of the last one. It leaves the names of the new map and picture in mapfile and picname for
// the rest of cng.
void randommap(const char *gname, const char *mapname, int32_t players, int32_t humans, char *mapfile,
               char *picname) {
  dbgprintf("random map size '%s'\n", mapname);
  int32_t perplayer = strcmp(mapname, "__smallrandommap") == 0   ? 10
                      : strcmp(mapname, "__largerandommap") == 0 ? 20
                                                                 : 15;
  // Four players at 15 provinces each give 65, and with crandf at 0 the factor 0.85 makes that 55.
  // The limits below keep the number within 10 to 500.
  int32_t prov = static_cast<int32_t>(static_cast<float>(players * perplayer + 5) * (0.85f + 0.3f * crandf()));
  if (prov <= 10) prov = 10;
  if (prov >= 500) prov = 500;
  char name[2 * GAMENAMELEN], dir[2 * PATHSIZE];
  snprintf(name, sizeof name, "__randommap_%s", gname);
  snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
  dbgprintf("randommap '%s', prov %d (%d,%d)\n", dir, prov, players, humans);
  int32_t w, h;
  if (rmmapsize[0] >= 0 && rmmapsize[1] >= 0) {
    w = rmmapsize[0], h = rmmapsize[1];
  } else if (perplayer == 10) {
    w = 1600, h = 1200;
  } else if (perplayer == 20) {
    w = 2400, h = 1800;
  } else {
    w = 2000, h = 1500;
  }
  float sea = static_cast<float>(rmseapart) / 100.0f;
  int32_t water = 0;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) water += inplay(k) && watnation(k);
  // The sea share must leave room for the water nations: 3 of them among 5 players need at least 3
  // / 6 = 0.5, so a setting of 30 percent is raised to 50.
  const float least = static_cast<float>(water) / static_cast<float>(players + 1);
  if (sea < least) {
    sea = least;
    dbgprintf("Seapart inc to %f\n", static_cast<double>(sea));
  }
  const float rough = 0.05f + 0.4f * crandf();
  CreateRandomMap(name, dir, w, h, prov, rough, sea, static_cast<float>(rmmountpart) / 100.0f, 1, 0, rmriverpart,
                  rmhwrap, rmvwrap, rmhills, rmcavepart, rmseasize);
  char path[2 * PATHSIZE];
  snprintf(path, sizeof path, "%s/%s/__randommap_%s.map", savepath, gname, gname);
  writemapfile(path, name, 1);
  snprintf(picname, MAPTEXTLEN, "__randommap_%s.rgb", gname);
  // cng passes one buffer as both mapname and mapfile, so this write destroys the size word and
  // must come after its last use.
  snprintf(mapfile, MAPNAMELEN, "__randommap_%s.map", gname);
  clearlands();
  FindCapitals(gname, picname);
  CalcAutozoom();
}

// Takes the next slot and keeps the new highest below the limit: with COMLIMIT at 9900 the last
// slot given is 9899.
int32_t checkedslot(int32_t *counter, int32_t limit, const char *message) {
  quitif(*counter + 1 >= limit, message);
  return ++*counter;
}

// The god of kingdom k in its capital: a designed one loaded from the game
// directory or a random one for a computer player.
void setupgod(const char *gname, int32_t k, int32_t cap, int32_t net) {
  int32_t cnr;
  if (kingdom[k].controller == CTRL_HUMAN) {
    dbgprintf("Load user created god (net %d)\n", net);
    quitif(k >= MAXKINGDOMS, "cng: too high player nbr");
    checkunits(dbglevel);
    int32_t unr = checkedslot(&highestunit, UNITLIMIT, "cng44: bad highestunit");
    cnr = checkedslot(&highestcom, COMLIMIT, "cng55: bad highestcom");
    lnl(gname, k, cnr, unr, natpassword[k], -1, nullptr);
    relistunit(unr);
    relistcom(cnr);
  } else {
    dbgprintf("Creating random god player %d level %d\n", k, kingdom[k].ailevel);
    quitif(k >= MAXKINGDOMS, "cng: too high player nbr");
    cnr = randgod(k, aigodpoints(kingdom[k].ailevel), -1);
  }
  quitif(cnr < 0 || com[cnr].unr < 0, "bad godu");
  const int32_t unr = com[cnr].unr;
  unitrec &u = unit[unr];
  u.ben2 |= BEN2_PRETENDER;
  mystrcpy(kingdom[k].name, com[cnr].name, KDMNAMELEN);
  setunitlnr(unr, cap);
  u.owner = static_cast<int16_t>(k);
  // Two separate rolls: the first decides whether the god is too young, the second sets the age. A
  // god of 300 can therefore stay as it is or get an age from 275 to 324; one of 325 or more is
  // left alone.
  if (u.age <= 275 + random(50)) u.age = static_cast<int16_t>(275 + random(50));
  kingdom[k].prophet = -1;
  kingdom[k].god = static_cast<int16_t>(cnr);
  setunithp(unr, getmaxhp(unr));
  dbgprintf("starthp %s = %d (%d), lnr %d, orv %d\n", com[cnr].name, u.hp, getmaxhp(unr), u.lnr,
            com[cnr].orvanestr);
  // A god that is not awake at the start waits off the map with no hit points, which undoes the
  // place and health set above.
  if (orvanes[k].godstate > 0) {
    dbgprintf("God %d prison %d\n", k, orvanes[k].godstate);
    setunitlnr(unr, OFFMAP);
    setunithp(unr, 0);
  }
  // Must come after kingdom[k].god is set, because storegodpaths finds the god through it.
  storegodpaths(k);
}

// Clears the start land, gives it to k and puts the god in it. The start positions must have been
// found, as a kingdom without a start land stops the creation.
void setupcapital(const char *gname, int32_t k, int32_t net) {
  dbgprintf("Setup nation %d\n", k);
  checkunits(dbglevel);
  waitscreen("");
  const int32_t cap = startland[k];
  // No god until setupgod stores one, so a leftover index cannot be taken for it.
  kingdom[k].god = -1;
  quitif(cap < 1, "bad startpos");
  dbgprintf("nation %d  start land %d, geo.spec %d\n", k, cap, landgeo[cap].terrain);
  killand(cap);
  checkunits(dbglevel);
  landrec &l = land[cap];
  l.owner = l.fortowner = static_cast<int16_t>(k);
  for (int32_t s = 0; s < 4; s++) l.scales[s] = 0;
  if (!nohomelandnames) mystrcpy(l.name, nationdata[k].name, KDMNAMELEN);
  plopp(k, cap, 100);
  plopp(k, cap, 100);
  l.defence = STARTDEFENCE;
  l.defence2 = STARTDEFENCE;
  l.lab = 1;
  l.temple = 1;
  kingdom[k].capital = static_cast<int16_t>(cap);
  // The field holds tens of people, so 2950 stands for 29500 before the roll.
  l.population = static_cast<int16_t>(STARTPOP + dn(100));
  l.baseres = STARTRESOURCES;
  setupgod(gname, k, cap, net);
}

// A commander in the capital with up to two squads; -1 when no slot is left.
int32_t startcom(int32_t k, int32_t cap, int32_t mnr, int32_t t1, int32_t n1, int32_t t2, int32_t n2) {
  const int32_t cnr = newcom(mnr, k);
  if (cnr < 0) return -1;
  const int32_t unr = com[cnr].unr;
  setunitlnr(unr, cap);
  unit[unr].home = static_cast<int16_t>(cap);
  const int32_t types[2] = {t1, t2}, counts[2] = {n1, n2};
  for (int32_t i = 0; i < 2; i++) {
    if (types[i] < 1) continue;
    const int32_t snr = getfreesquad(k);
    // Without a free squad the units are not made at all, but the commander stays.
    if (snr < 0) continue;
    newunits(types[i], k, counts[i], cap, snr);
    com[cnr].snr[i] = snr;
  }
  return cnr;
}

void startarmy(int32_t k, int32_t cap) {
  dbgprintf("populate kingdom %d\n", k);
  checkunits(dbglevel);
  int32_t scout;
  // The commander attribute decides alone: without it the nation gets the fixed army and scout,
  // even if it lists units.
  if (getnatattr(k, ATTRSTARTCOM, 0, 0) < 1) {
    startcom(k, cap, NOSTARTCOM, NOSTARTUNIT1, NOSTARTCOUNT, NOSTARTUNIT2, NOSTARTCOUNT);
    scout = NOSTARTSCOUT;
  } else {
    startcom(k, cap, getnatattr(k, ATTRSTARTCOM, 0, 0), getnatattr(k, ATTRUNIT1, 0, 0),
             getnatattr(k, ATTRCOUNT1, ATTRSTARTCOUNT, 0), getnatattr(k, ATTRUNIT2, 0, 0),
             getnatattr(k, ATTRCOUNT2, ATTRSTARTCOUNT, 0));
    scout = getnatattr(k, ATTRSCOUT, 0, 0);
  }
  if (scout >= 1) startcom(k, cap, scout, 0, 0, 0, 0);
}

void startsites(int32_t k, int32_t cap) {
  dbgprintf("start sites for player %d\n", k);
  quitif(k >= MAXKINGDOMS, "strsits");
  landrec &l = land[cap];
  int32_t slot = 0;
  const nationrow &n = nationdata[k];
  for (int32_t i = 0; i < NATIONATTRS && n.featid[i] != 0; i++) {
    int32_t site = 0;
    if (n.featid[i] == ATTRSITE) site = n.featval[i];
    // Richness moves the site number itself: with 150 a value of 300 becomes site 301, with 200 or
    // more it becomes 302.
    if (n.featid[i] == ATTRRICHSITE)
      site = n.featval[i] + (gameinfo.richness >= 200 ? 2 : gameinfo.richness >= 100 ? 1 : 0);
    if (site == 0 || slot >= LANDSITES) continue;
    setlandsite(cap, slot, site);
    l.siteknown[slot++] = 1;
  }
  checkunits(dbglevel);
}

// Gives the capital its fort, sites, units and, where the rules ask for it, a victory point.
// setupcapital must have run for k, as it stores the capital.
void initkingdom(int32_t k) {
  dbgprintf("Init fort\n");
  checkunits(dbglevel);
  const int32_t cap = kingdom[k].capital;
  quitif(cap < 1, "bad home");
  const int32_t ft = startfort(k, -1);
  quitif(ft < 0, "bad ft");
  land[cap].fort = static_cast<uint8_t>(ft);
  land[cap].defleft = fortdata[ft].defence;
  maxfort(cap);
  makespellbook(k);
  // The old sites must go before startsites fills the slots from 0, or a leftover would stay in a
  // slot that the nation does not use.
  for (int32_t s = 0; s < LANDSITES; s++) setlandsite(cap, s, 0), land[cap].siteknown[s] = 0;
  land[cap].siteknown[0] = 1;
  startarmy(k, cap);
  // The points sit in the low bits of lflags; stopping at 7 keeps the addition from spilling into
  // the next flag.
  if ((gameinfo.gflags & GF_CAPITALVP) && (gameinfo.victory == VIC_POINTS || gameinfo.victory == VIC_CUMPOINTS) &&
      (land[cap].lflags & LF_VPMASK) != 7)
    land[cap].lflags = static_cast<uint16_t>(land[cap].lflags + 1);
  startsites(k, cap);
}

// One more province next to what k holds, by a walk from the capital; none
// when the walk finds nothing in its steps.
void extraprovince(int32_t k) {
  const int32_t cap = kingdom[k].capital;
  int32_t at = cap;
  for (int32_t step = 0; step < WALKSTEPS; step++) {
    const int32_t n = randnbor(at);
    if (n < 1) {
      at = cap;
      continue;
    }
    const int32_t owner = land[n].owner;
    // These provinces can be neither taken nor crossed: another kingdom's, sea when k is no water
    // nation, and those worth victory points. The walk starts again at the capital.
    if ((owner >= 1 && owner < MAXKINGDOMS && owner != k) ||
        ((landgeo[n].terrain & TER_SEA) && !watnation(k)) || (land[n].lflags & LF_VPMASK)) {
      at = cap;
    } else if (owner <= 0) {
      killand(n);
      land[n].owner = land[n].fortowner = static_cast<int16_t>(k);
      land[n].defence = static_cast<uint8_t>(dn(10));
      land[n].defence2 = static_cast<int8_t>(land[n].defence);
      return;
    } else {
      // Land that k already holds is a step on the way, so the walk can reach beyond the capital's
      // neighbours when a kingdom gets several provinces.
      at = n;
    }
  }
}

void startpopulation() {
  for (int32_t p = 1; p <= landcount; p++) {
    const int32_t pct = gf2orv(p, ATTRPOPKILL, 1, 1);
    if (pct > 0) popkillpct(p, pct, 50);
  }
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_NONE || kingdom[k].capital < 1) continue;
    const int32_t pct = natattr(k, ATTRPOPKILL);
    if (pct > 0) popkillpct(kingdom[k].capital, pct, 50);
  }
}

void startwealth() {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!inplay(k)) continue;
    const int32_t cap = kingdom[k].capital;
    quitif(cap < 1, "bad home");
    // A richness of 100 gives 400 gold and one of 300 gives 800.
    kingdom[k].gold = gameinfo.richness * 200 / 100 + 200;
    // Only a kingdom that leads itself gets the orvane of its capital; a disciple's capital is
    // left as it is.
    if (kingdom[k].teamleader == k) {
      if (land[cap].orvane < 1) land[cap].orvane = 1;
      land[cap].orvowner = static_cast<int16_t>(k);
    }
    for (int32_t s = 0; s < NSCALES && s < 6; s++) land[cap].scales[s] = orvanes[k].godscales[s];
    for (int32_t g = 0; g < NGEMS; g++) kingdom[k].gems[g] = static_cast<int16_t>(kingdom[k].gems[g] + getgeminc(k, g));
    for (const char *key : {"start story 1", "start story 2"}) {
      const int32_t m = newmsg(-1, k, 0, 0);
      t2msg(m, "%s", descrdata[finddescr("%s", key)]);
    }
  }
}

void cheatcheck() {
  if (gameinfo.gflags & GF_NOCHEATDET) return;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    // fg is asked about human players only, and a result other than 0 sends the message to each
    // kingdom number, in play or not.
    if (kingdom[k].controller != CTRL_HUMAN || fg(k, -1, -1) == 0) continue;
    const char *n = nationdata[k].name;
    for (int32_t to = 0; to < MAXKINGDOMS; to++)
      t2msg(newmsg(-1, to, 0, 0),
            "%s has cheated\n\n%s has a God that is too powerful considering the current Orvanes 4 rules. This might "
            "be caused by cheating or by using the wrong mod when designing the God.",
            n, n);
  }
}

// The master file and every turn file appear together: a stop half way
// leaves the game as it was.
void writegame(const char *gname, int32_t gamenbr) {
  dbgprintf("create fatherland file\n");
  // One key, drawn once, goes into the header of the master file and of each turn file, so all of
  // them carry the same number.
  const int32_t key = 1 + crandom(10000000);
  beginstagedturn(gname);
  FILE *f = createfileheader(gname, gamenbr, 1, 1, -1, "", 0, key);
  putfatherland(f);
  closegamefile(f);
  waitscreen("");
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    const bool ai = kingdom[k].controller == CTRL_AI;
    // Computer players get a turn file only with comptrn set, and then with an empty password.
    if (kingdom[k].controller != CTRL_HUMAN && !(ai && comptrn)) continue;
    dbgprintf("create return file %d\n", k);
    if (ai) natpassword[k][0] = 0;
    f = createfileheader(gname, gamenbr, 1, 1, k, natpassword[k], 0, key);
    putturndata(k, f);
    closegamefile(f);
    char path[2 * PATHSIZE];
    snprintf(path, sizeof path, "%s/%s/%s.trn", savepath, gname, nationdata[k].stem);
    addcrc(path);
  }
  committurn(gname);
}

// Who plays, their gods and the settings; false to go back to the era.
bool participantsloop(const char *gname, const char *name, int32_t era, int32_t net, int32_t *players,
                      int32_t *humans) {
  // Each round starts over from the participants, and Cancel in the settings screen leads back
  // here. With a gname the kingdoms are seated already and no table is shown.
  for (;;) {
    if (!gname) {
      clearparticipants();
      quitif(!participantsscreen, "Choosing the participants of a game needs a window");
      // A cancelled table may hold two rows on one nation: only an accepted
      // one is seated.
      if (participantsscreen(era) <= 0) return false;
      s2k(era);
    }
    *players = playercount(humans);
    for (int32_t k = 0; k < MAXKINGDOMS; k++)
      if (kingdom[k].controller != CTRL_NONE && kingdom[k].controller != 65533)
        dbgprintf("%s cont %d\n", nationdata[k].name, kingdom[k].controller);
    quitif(*players == 0, "no players");
    if (net) {
      cdtt();
    } else {
      designhumangods(era, name);
      setgametype(*humans > 1 ? 2 : 1, *players);
    }
    if (textonly || net || !gamesettingsscreen) return true;
    if (gamesettingsscreen(2) == 1) return true;
  }
}

}  // namespace

// Level 3 gives 50 points and level 5 gives 150; level 2 and below give none.
int32_t aigodpoints(int32_t level) { return level > 2 ? (level - 2) * 50 : 0; }

// A disciple waits one step less than its leader, so a leader one above GOD_DORMANT makes its
// disciples GOD_DORMANT. It must run after setupcapital for all kingdoms, since it needs each
// god's commander and moves its unit off the map.
void imprisondisciples() {
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (!inplay(k)) continue;
    const int32_t lead = teamleader(k);
    if (lead < 0 || lead == k || orvanes[lead].godstate <= GOD_DORMANT) continue;
    dbgprintf("Imprison disciple %d\n", k);
    orvanes[k].godstate = orvanes[lead].godstate - 1;
    const int32_t god = kingdom[k].god;
    quitif(god < 0 || com[god].unr < 0, "bad godu for dis");
    setunitlnr(com[god].unr, OFFMAP);
    setunithp(com[god].unr, 0);
  }
}

// Without teams each human player designs a god in mode 0. With teams the leaders go first in mode
// 1 and the disciples follow in mode 2. One kingdom with another leader, in play or not, is enough
// to count as teams.
int32_t designhumangods(int32_t era, const char *gname) {
  bool teams = false;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) teams = teams || kingdom[k].teamleader != k;
  auto design = [&](int32_t k, int32_t mode) {
    quitif(!designgod, "Designing the pretender gods needs a window");
    designgod(k, era, 0, gname, mode);
  };
  for (int32_t pass = 0; pass < (teams ? 2 : 1); pass++)
    for (int32_t k = 0; k < MAXKINGDOMS; k++) {
      if (kingdom[k].controller != CTRL_HUMAN) continue;
      if (!teams)
        design(k, 0);
      else if ((kingdom[k].teamleader == k) == (pass == 0))
        design(k, pass + 1);
    }
  return 1;
}

// Returns 1 with the name in out, or 0 with out empty when the choice of map is cancelled. A null
// gname means that the player is asked for name and participants; net marks a network game, whose
// teams come from netteam and netrole.
int32_t cng(const char *gname, int32_t net, char *out) {
  if (out) out[0] = 0;
  if (!gname && !net) cleargame(1);
  updatemods();
  char name[GAMENAMELEN];
  mystrcpy(name, gname ? gname : "", sizeof name);
  quitif(highestunit >= UNITLIMIT, "cng: bad highestunit");
  char mapname[MAPNAMELEN], picname[MAPTEXTLEN];
  // A choice of 1 is an existing map, 2 a random one that is not made until the players are known.
  int32_t choice = choosemap(1, mapname, picname);
  if (choice < 1) return 0;
  // An era that the caller chose holds for the whole creation.
  const int32_t givenera = ngera >= 1 ? ngera : gname && gameinfo.era >= 1 ? gameinfo.era : 0;
  int32_t era = 0, players = 0, humans = 0, gamenbr = 0;
  bool named = false, ready = false;
  // Each screen's Cancel goes one step back: the map's box and the era to
  // the map choice, the participants to the era, the settings to the participants.
  while (!ready) {
    dbgprintf("after choosemap, random map size '%s'\n", mapname);
    if (choice == 1) {
      clearlands();
      // Without its picture the map has no provinces of its own: the last
      // map's would stand in for them.
      if (FindCapitals("", picname) != 1) {
        if (textonly) failf("%s", maperror);
        msgbox("%s", maperror);
        choice = choosemap(1, mapname, picname);
        if (choice < 1) return 0;
        continue;
      }
      CalcAutozoom();
      if (!textonly && !net && choosemap_hooks.infobox && choosemap_hooks.infobox() != 1) {
        choice = choosemap(1, mapname, picname);
        if (choice < 1) return 0;
        continue;
      }
    }
    // The name is settled once; going back to the map choice later neither asks again nor deletes
    // again.
    if (!named) {
      if (gname && validgamename(name)) {
        if (!net) {
          const int32_t r = deleteoldgame(name, "A game with this name already exists");
          // A game that could not be removed must not be mixed with a new one.
          quitif(r < 0, "Failed to delete saved game. Maybe the file is open in another program.");
          if (r != 1) quit("");
        }
      } else {
        name[0] = 0;
        while (!validgamename(name)) {
          // A cancelled box empties the name, which validgamename must refuse for the loop to ask
          // again; text-only mode stops instead.
          if (inputbox("Enter game name", name, 25, 0, 1) < 0) name[0] = 0;
          for (char *c = name; *c; c++)
            if (*c == ' ') *c = '_';
          if (!validgamename(name)) {
            if (textonly) failf("That is not a valid game name.\n\nOnly normal filenames can be used.");
            continue;
          }
          if (deleteoldgame(name, "A game with this name already exists") != 1) name[0] = 0;
        }
      }
      named = true;
    }
    gamenbr = crandom(32768);
    if (choice == 1) readmapfile(name, mapname, 4);
    while (!ready) {
      // With a given era a cancelled participants table comes back at once with the same era,
      // since there is no era choice to return to.
      era = givenera ? givenera : selectera(1);
      if (era == 0) break;
      gameinfo.era = static_cast<uint16_t>(era);
      // Runs before participantsloop counts the players, so kingdoms that leave are not counted.
      if (gname && !net) dropdisallowed();
      ready = participantsloop(gname, name, era, net, &players, &humans);
    }
    if (!ready) {
      choice = choosemap(1, mapname, picname);
      if (choice < 1) return 0;
    }
  }
  EM2GI();
  // The random map waits until now because its size and sea depend on the final players. From here
  // mapname and picname name the new files.
  if (choice == 2) randommap(name, mapname, players, humans, mapname, picname);
  // The game's files name the picture, which the server serves and players load.
  mystrcpy(global_mappic, picname, MAPPICLEN);

  // The reset keeps the war declarations and the count of magic items in
  // play, which the files then bring in; a new world starts without either,
  // whatever game this run played before.
  clearwarmatrix();
  clearitemsinplay();
  startwaitscreen("Creating World", 0);
  waitscreen("Please Wait");
  quitif(readmapfile(name, mapname, 1) != 1, maperror);
  quitif(readmapfile(name, mapname, 3) != 1, maperror);
  initlands();
  waitscreen("");
  quitif(findstartpos() < 1, "Failed to find good start positions");

  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (inplay(k)) setupcapital(name, k, net);
  dbgprintf2("init kingdoms\n");
  // A loop of its own, so that each kingdom in play has its capital and god before the first fort,
  // spellbook and army are made.
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++)
    if (inplay(k)) initkingdom(k);
  imprisondisciples();
  waitscreen("");
  choosetitles();
  waitscreen("");
  quitif(readmapfile(name, mapname, 0) != 1, maperror);
  // The capital counts as the first province, so a startprov of 3 gives two rounds. Each round
  // offers one province to each kingdom in turn, so a low number cannot take all of its extra land
  // before the others get some.
  for (int32_t pass = 2; pass <= gameinfo.startprov; pass++)
    for (int32_t k = 0; k < MAXKINGDOMS; k++)
      if (inplay(k)) {
        waitscreen("");
        extraprovince(k);
      }
  waitscreen("");
  startpopulation();
  waitscreen("");
  startwealth();
  waitscreen("");
  cheatcheck();
  waitscreen("");
  if (random(100) < MERCCHANCE) newmercband(era, 0);
  waitscreen("");
  dbgprintf("update stats\n");
  gameturn = 0;
  host_updateendstats(0);
  waitscreen("");
  // Writing comes last, as the files take their contents from the records that the steps above
  // filled.
  writegame(name, gamenbr);
  endwaitscreen();
  if (out) mystrcpy(out, name, GAMENAMELEN);
  return 1;
}
