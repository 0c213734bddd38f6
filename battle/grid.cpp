#include "battle/grid.h"
#include <algorithm>
#include <cstring>
#include "battle/aftermath.h"
#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battleview/burning.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "game/rules_squads.h"

bgrec bg;
bgsquare bgsq[BGMAXW][BGMAXH];
int8_t bgobst[BGMAXW][BGMAXH];
int32_t bgleftcol, bgrightcol;
int32_t batcastle;
uint16_t underwater;
int32_t boxcachesq = -1, boxcachecols, boxcacherows;

namespace {

enum { G_STORM = 16 };

int32_t clampi(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

// Width and height for n units' worth of army.
void fieldsize(int32_t n, int32_t *w, int32_t *h) {
  if (batland == 0 && batcastle == 0 && n < 250) {
    *w = 25;
    *h = 20;
    return;
  }
  *w = 60;
  *h = 30;
  if (batcastle > 0 && n > 1000) {
    *w = 60 + (n - 1000) / 100;
    *h = 30 + (n - 950) / 100;
  } else if (n > 1500) {
    *w = 60 + (n - 1500) / 100;
    *h = 30 + (n - 1445) / 100;
  } else {
    return;
  }
  if (*h >= 218) *h = 218;
  if (*w >= 118) *w = 118;
  dbgprintf("Battlefield enlarged to %d %d (%d units)\n", *w, *h, n);
}

void drawweather() {
  int32_t p = batland;
  underwater = p >= 0 && p <= MAXLNR && (landgeo[p].terrain & TER_SEA) ? 1 : 0;
  weathersnow = weatherrain = 0;
  int32_t cold = getlandscale(p, SC_COLD);
  if (findench(G_STORM, -1, -1) >= 0 && random(100) < 50) {
    if (cold >= 1)
      weathersnow = 1;
    else if (cold >= -1)
      weatherrain = 1;
  }
  if (cold > 0) {
    if (random(100) < cold * 15) weathersnow = 1;
  } else if (!weathersnow && (cold == -1 || cold == 0)) {
    if (random(100) < 5 - 5 * getlandscale(p, SC_DEATH)) weatherrain = 1;
  }
  // The draws above still happen where no weather can be.
  if (underwater || (p >= 0 && p <= MAXLNR && !strcmp(land[p].name, "The Void")))
    weathersnow = weatherrain = 0;
}

int32_t intable(int32_t x, int32_t y) { return x >= 0 && x < BGMAXW && y >= 0 && y < BGMAXH; }

}  // namespace

void sqtakeout(int32_t unr, int32_t x, int32_t y) {
  if (!intable(x, y)) return;
  int32_t *s = bgsq[x][y].u;
  for (int32_t i = 0; i < SQSLOTS; i++) {
    if (s[i] != unr) continue;
    for (int32_t j = i; j < SQSLOTS - 1; j++) s[j] = s[j + 1];
    s[SQSLOTS - 1] = -1;
    return;
  }
}

int32_t onfield(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < bg.w && y < bg.h; }

void initbg(int32_t castlemode) {
  lastburn = -1;
  batcastle = 0;
  if (castlemode == 1 && batland >= 0 && batland <= MAXLNR) batcastle = (int8_t)land[batland].fort;
  int32_t n = armysize(batland, -1) / 2;
  dbgprintf("initbg units: %d, batcastle %d\n", n, batcastle);
  int32_t w, h;
  fieldsize(n, &w, &h);
  bg.w = (int16_t)w;
  bg.h = (int16_t)h;
  bgleftcol = w / 5 + 2;
  bgrightcol = w - (w / 5 + 2);
  routedside = -1;
  droppedlast = -1;  // items dropped before this battle are no spoils of it
  lasttower = -1;  // the last battle's towers stand no more
  for (int32_t x = 0; x < w; x++)
    for (int32_t y = 0; y < h; y++) {
      bgobst[x][y] = 0;
      for (int32_t &s : bgsq[x][y].u) s = -1;
    }
  drawweather();
}

int32_t sqsize(int32_t x, int32_t y) {
  if (!onfield(x, y)) return 0;
  int32_t s = 0;
  for (int32_t u : bgsq[x][y].u) {
    if (u < 0) break;
    s += getsize(u);
  }
  return s;
}

int32_t nbrinsq(int32_t x, int32_t y) {
  if (!onfield(x, y)) return 0;
  int32_t n = 0;
  while (n < SQSLOTS && bgsq[x][y].u[n] >= 0) n++;
  return n;
}

int32_t sqblocked(int32_t unr, int32_t x, int32_t y) {
  if (!onfield(x, y)) return 1;
  if (bgobst[x][y] < 1) return 0;
  return isethereal(unr) ? 0 : 1;
}

int32_t deploy(int32_t unr, int32_t x, int32_t y) {
  quitif(unr < 0 || unr > highestunit, "deploy: bad unr");
  quitif(unit[unr].hp < 0, "deploying dead guy");
  x = clampi(x, 1, bg.w - 2);
  y = clampi(y, 1, bg.h - 2);
  int32_t *s = bgsq[x][y].u;
  if (s[0] >= 0 && unit[s[0]].owner != unit[unr].owner) return -2;
  if (sqsize(x, y) + getsize(unr) > SQSLOTS) return -3;
  if (sqblocked(unr, x, y)) return -4;
  for (int32_t i = 0; i < SQSLOTS; i++) {
    if (s[i] >= 0) continue;
    s[i] = unr;
    if (i + 1 < SQSLOTS) s[i + 1] = -1;
    unit[unr].x = x;
    unit[unr].y = y;
    return 1;
  }
  return -1;
}

void rmfromsq(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS) return;
  unitrec &u = unit[unr];
  sqtakeout(unr, u.x, u.y);
  u.x = u.y = -1;
}

void rmfromallsq(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS) return;
  for (int32_t x = 0; x < BGMAXW; x++)
    for (int32_t y = 0; y < BGMAXH; y++)
      for (int32_t i = 0; i < SQSLOTS; i++)
        if (bgsq[x][y].u[i] == unr) sqtakeout(unr, x, y);
  unit[unr].x = unit[unr].y = -1;
}

static int32_t sign(int32_t v) { return (v > 0) - (v < 0); }

int32_t detourok(int32_t unr, int32_t steps, int32_t x, int32_t y, int32_t x1, int32_t y1,
                 int32_t side) {
  for (;; steps++) {
    if (x == x1 && y == y1) return 1;
    if (steps > 100 || x < 1 || y < 1 || x >= bg.w - 1 || y >= bg.h - 1) return 0;
    int32_t sx = sign(x1 - x), sy = sign(y1 - y);
    if (!sqblocked(unr, x + sx, y + sy)) {
      x += sx;
      y += sy;
    } else if (side != 1 && side != 2) {
      return 0;
    } else if (!sqblocked(unr, x + sx, y)) {
      x += sx;
    } else {
      int32_t ny = side == 1 ? y - 1 : y + 1;
      if (sqblocked(unr, x, ny)) return 0;
      y = ny;
    }
  }
}

void printbg() {
  dbgprintf("\n");
  dbgprintf("----------- Battle ground -----------\n");
  dbgprintf("lnr: %d, size: %d*%d\n", batland, bg.w, bg.h);
  char line[BGMAXW * 2 + 2];
  for (int32_t y = 0; y < bg.h; y++) {
    line[0] = 0;
    for (int32_t x = 0; x < bg.w; x++) {
      char cell[12];
      int32_t s = sqsize(x, y);
      if (bgobst[x][y])
        mystrcpy(cell, "#", sizeof cell);
      else if (s >= 1)
        snprintf(cell, sizeof cell, "%d", s);
      else
        mystrcpy(cell, ".", sizeof cell);
      mystrcat(line, cell, sizeof line);
    }
    dbgprintf("%s\n", line);
  }
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u))
    if (unit[u].lnr == batland && unit[u].hp > 0) dbgprintf("%s, %d,%d\n", unitname(u), unit[u].x, unit[u].y);
  dbgprintf("\n");
}

int32_t nextcomonsquare(int32_t x, int32_t y, int32_t after) {
  if (!onfield(x, y) || bgsq[x][y].u[0] < 0 || highestcom < 0) return -1;
  int32_t n = highestcom + 1;
  for (int32_t i = 1; i <= n; i++) {
    int32_t c = ((after + i) % n + n) % n;
    int32_t u = com[c].unr;
    if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].x == x && unit[u].y == y) return c;
  }
  return -1;
}

int32_t obstacleat(int32_t x, int32_t y) { return onfield(x, y) ? bgobst[x][y] : 1; }
