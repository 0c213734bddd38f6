/*
 * Turns the new-game options into the fields of gameinfo, the throne counts and the master
 * password hash, and asks for the era in text-only mode. gameinfo.era must be set before
 * setgametype, which reads it for the magic sites. The victory blocks run in order, and a later
 * option overrides an earlier one.
 */
#include "frontend/gamesettings.h"

#include "foundation/fatal.h"

#include <algorithm>
#include <cstdio>

#include "game/passwords.h"
#include "game/records_gameinfo.h"
#include "game/records_tables.h"
#include "game/settings.h"

int32_t thronecount[3];
int32_t (*selecterascreen)(int32_t check);
int32_t (*gamesettingsscreen)(int32_t mode);

void setgametype(int32_t type, int32_t players) {
  gameinforec &g = gameinfo;
  g.gflags = 0;
  g.gametype = 2;
  g.gamemode = type == 1 ? 1 : 0;
  g.eventrarity = type == 1 ? 2 : 1;
  if (ngteamgame) g.gflags = GF_TEAMGAME;
  g.hofsize = (uint8_t)nghofsize;
  g.researchspeed = (uint8_t)ngresearch;
  g.indepstr = (uint8_t)ngindepstr;
  if (ngnocheatdet) g.gflags |= GF_NOCHEATDET;
  if (ngmagicsites != -1)
    g.magicsites = (uint8_t)ngmagicsites;
  else
    g.magicsites = g.era == 1 ? 45 : g.era == 3 ? 35 : 40;
  g.richness = (uint16_t)ngrichness;
  g.resources = (uint16_t)ngresources;
  g.supplies = (uint16_t)ngsupplies;
  g.startprov = (uint8_t)ngstartprov;
  if (ngrenaming) g.gflags |= GF_RENAMING;
  if (ngclustered) g.gflags |= GF_CLUSTERED;
  if (ngeventrarity > 0) g.eventrarity = (uint8_t)ngeventrarity;

  int32_t thrones = std::clamp(players, 3, 7);
  g.victory = VIC_THRONES;
  thronecount[0] = thrones;
  // Two players get 3 thrones of level 1, five get 5 and ten get 7; each full 8 players add one of
  // level 2.
  thronecount[1] = players / 8;
  thronecount[2] = 0;
  g.victoryvalue = (uint16_t)thrones;
  // Victory points from capitals or a required total do without the default thrones of level 1.
  if (ngcapitalvp || ngrequiredvp > 0) thronecount[0] = 0;
  if (ngtotalvp > 0) {
    g.victory = VIC_POINTS;
    thronecount[0] = ngtotalvp;
    thronecount[1] = thronecount[2] = 0;
    // Half the points, rounded up, win: 7 in total ask for 4.
    g.victoryvalue = (uint16_t)((ngtotalvp + 1) / 2);
  }
  if (ngcapitalvp) {
    g.gflags |= GF_CAPITALVP;
    g.victory = VIC_POINTS;
    if (g.victoryvalue < 2) g.victoryvalue = 2;
  }
  if (ngrequiredvp > 0) {
    g.victory = VIC_POINTS;
    g.victoryvalue = (uint16_t)ngrequiredvp;
  }
  if (ngsummervp) {
    g.victory = VIC_CUMPOINTS;
    if (g.victoryvalue <= 0) g.victoryvalue = 10;
  }
  if (ngthrones[0] > 0 || ngthrones[1] > 0 || ngthrones[2] > 0) {
    g.victory = VIC_THRONES;
    for (int32_t i = 0; i < 3; i++) thronecount[i] = ngthrones[i];
  }
  if (ngrequiredap > 0) {
    g.victory = VIC_THRONES;
    g.victoryvalue = (uint16_t)ngrequiredap;
  }
  if (ngconqall) g.victory = VIC_CONQUER;

  if (ngnonationinfo) g.gflags |= GF_NONATIONINFO;
  if (ngscoregraphs) g.gflags |= GF_SCOREGRAPHS;
  if (ngartrest) g.gflags |= GF_ARTRESTRICT;
  // Must follow the last change of victory, since a throne game drops the capital points whichever
  // option asked for them.
  if (g.victory == VIC_THRONES) g.gflags &= ~GF_CAPITALVP;
  hashpassword(ngmasterpass, masterpassword, PASSWORDLEN);
}

int32_t selectera(int32_t check) {
  if (!textonly) {
    if (selecterascreen) return selecterascreen(check);
    // A windowed run has no one typing on standard input.
    dbgprintf("selectera: no era screen, cancelled\n");
    return 0;
  }
  printf("Choose era (1-3): ");
  fflush(stdout);
  char line[100];
  // End of input, a line without a number and a number outside 1 to 3 all count as no choice.
  if (!fgets(line, sizeof line, stdin)) return 0;
  int32_t era = 0;
  if (sscanf(line, "%d", &era) != 1) return 0;
  return era >= 1 && era <= 3 ? era : 0;
}
