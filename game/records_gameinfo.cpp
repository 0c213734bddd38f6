/*
 * Holds the game settings and resets them by zeroing the record, then writing the defaults that
 * differ from 0.
 */
#include "game/records_gameinfo.h"
#include <cstring>

gameinforec gameinfo;
char global_mappic[MAPPICLEN];
float maptextcol[4] = {-1, -1, -1, -1};

// The map picture name and land name colour keep their values.
void cleargameinfo() {
  memset(&gameinfo, 0, sizeof gameinfo);
  gameinfo.richness = 100;
  gameinfo.resources = 100;
  gameinfo.supplies = 100;
  gameinfo.gametype = 2;
  gameinfo.replays = 1;
  gameinfo.indepstr = 5;
  gameinfo.magicsites = 40;
  gameinfo.eventrarity = 1;
  gameinfo.researchspeed = 1;
  gameinfo.winner = -1;
  gameinfo.startprov = 1;
  gameinfo.selast = -1;
  gameinfo.lastmod = -1;
  gameinfo.saildist = 2;
}
