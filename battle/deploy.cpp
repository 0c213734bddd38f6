/*
 * Gives the living units of one side their squares before the fighting starts. cms and css first
 * turn loose soldiers and carried blood slaves into squads; autoplace then seats commanders and
 * after them the other units, the first of a squad near its leader's chosen spot and the rest in
 * formation round that first unit. The searches ask deploy for one square after another, and one
 * that runs out hands the unit to nosquare. boxdep keeps the size of its last large box in shared
 * variables, so a big squad need not start over from the smallest.
 */
#include "battle/deploy.h"
#include <algorithm>
#include <cstdlib>
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battle/squadfirst.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/rules_squads.h"
#include "game/squads.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/battlesupport.h"
#include "game/squadunits.h"

namespace {

enum { M_BLOODSLAVE = 326, ORD_FOLLOW = 8, MAXLINETRIES = 1000000, MAXBOXCOLS = 470 };
enum { SIDE_ANY = 2 };  // no half-field limit

// When hi is below lo the answer is lo: a field two squares wide gives the range 1 to 0 and the
// result 1.
int32_t clampi(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

// Keeps x on the unit's half of the field.
int32_t sidelimit(int32_t x, int32_t side) {
  // The middle column belongs to both halves: with a width of 60 the right side keeps 30 and up,
  // the left side 30 and down.
  if (side == 1) return std::max(x, bg.w / 2);
  if (side == 0) return std::min(x, bg.w / 2);
  return x;
}

// No square took the unit: the allowed area is scanned column by column,
// and a unit that still finds none leaves the field dispersed.
void nosquare(int32_t unr, int32_t side) {
  for (int32_t x = 1; x <= bg.w - 2; x++) {
    // A column that sidelimit would move lies on the other half; with SIDE_ANY nothing is moved
    // and the whole field is scanned.
    if (sidelimit(x, side) != x) continue;
    for (int32_t y = 1; y <= bg.h - 2; y++)
      if (deploy(unr, x, y) > 0) return;
  }
  dbgprintf("*** Warning: no square left for %s (unit %d), dispersed\n", unitname(unr), unr);
  // The unit is not killed: it keeps its hit points but loses province, squad and position.
  setunitlnr(unr, LNR_DISPERSED);
  setunitsnr(unr, -1);
  unit[unr].x = unit[unr].y = -1;
}

// Tries the start square, then up to MAXWALK random steps of at most one square each way. Every
// step takes two draws from the shared random sequence, so a change in their number or order
// alters all that follows in the battle.
void walk(int32_t unr, int32_t x0, int32_t y0, int32_t side) {
  int32_t x = x0, y = y0;
  int32_t r = deploy(unr, x, y);
  for (int32_t tries = 1; r < 0; tries++) {
    if (tries > MAXWALK) {
      nosquare(unr, side);
      return;
    }
    x += random(3) - 1;
    y += random(3) - 1;
    x = sidelimit(clampi(x, 1, bg.w - 2), side);
    y = clampi(y, 1, bg.h - 2);
    r = deploy(unr, x, y);
    // After failed steps 3, 6, 9 and 12 the walk starts again from the wanted square, which keeps
    // the early tries close; later it drifts freely.
    if (r < 0 && tries % 3 == 0 && tries <= 12) {
      x = x0;
      y = y0;
    }
  }
}

// 0, +1, -1, +2, -2, ...
int32_t around(int32_t k) { return k % 2 ? (k + 1) / 2 : -(k / 2); }

// Positive offsets lead towards the enemy on both sides. The division comes before the sign: 7
// with div 2 gives 3 on the left and -3 on the right.
int32_t forward(int32_t off, int32_t div, int32_t right) { return right ? -(off / div) : off / div; }

}  // namespace

void deploy_side(int32_t unr, int32_t x, int32_t y, uint16_t right) {
  dbgprintf2("deploy_side %d at %d %d (w%d h%d)\n", unr, x, y, bg.w, bg.h);
  walk(unr, x, y, right ? 1 : 0);
}

void dnf(int32_t unr, int32_t x, int32_t y) {
  quitif(bg.w < 1 || bg.h < 1, "dnf: bg area 0");
  if (unr < 0) return;
  walk(unr, x, y, SIDE_ANY);
}

void linedep(int32_t unr, int32_t x0, int32_t y0, int32_t right, int32_t sparse, int32_t depth) {
  int32_t tries = 0;
  // Past this shift every column tried would be one tried before, so the
  // field has no room for the unit.
  int32_t lastshift = 2 * (bg.w + depth + 3);
  // Columns are tried in the order own, one behind, one in front, two behind and so on, since a
  // positive shift points away from the middle. Within a column the rows spread outwards from y0,
  // and d adds the ranks behind.
  for (int32_t k = 0; k <= lastshift;) {
    int32_t shift = around(k);
    for (int32_t r = 0;; r++) {
      int32_t dy = around(r);
      if (std::abs(dy) >= bg.h) {
        // A sparse line takes even rows only. Once they are full the same column is gone through
        // again with every row allowed, and sparse stays off for the rest of the call.
        if (sparse)
          sparse = 0;
        else
          k++;
        break;
      }
      int32_t y = y0 + dy;
      for (int32_t d = 0; d < depth; d++) {
        int32_t x = right ? x0 + d + shift : x0 - d - shift;
        if (++tries > MAXLINETRIES) {
          nosquare(unr, right ? 1 : 0);
          return;
        }
        if (right ? x < bg.w / 2 : x > bg.w / 2) continue;
        if (y & sparse) continue;
        if (deploy(unr, x, y) > 0) return;
      }
    }
  }
  dbgprintf("linedep: no space left\n");
  nosquare(unr, right ? 1 : 0);
}

// Searches ever larger boxes centred on (x0, y0), front column first. With mask 1 only squares
// whose x + y is odd qualify, a chequerboard; mask 0 admits each square.
void boxdep(int32_t unr, int32_t x0, int32_t y0, int32_t right, int32_t mask) {
  int32_t snr = unit[unr].snr;
  int32_t cols = 2, rows = 2;
  if (snr != -1 && snr == boxcachesq) {
    cols = boxcachecols;
    rows = boxcacherows;
  }
  for (;;) {
    // Large boxes may reach over the middle line: by one column from 10 columns on, by two from
    // 20.
    int32_t margin = std::min(cols / 10, 2);
    for (int32_t j = 0; j < cols; j++) {
      int32_t x = right ? x0 + j - cols / 2 : x0 + cols / 2 - j;
      if (right ? x < bg.w / 2 - margin : x > bg.w / 2 + margin) continue;
      for (int32_t i = 0; i < rows; i++) {
        int32_t y = y0 + i - rows / 2;
        if (((x + y) & mask) != mask) continue;
        if (deploy(unr, x, y) <= 0) continue;
        // The next unit of the squad starts with this box. It is scanned in full again, so a gap
        // inside it is still found.
        if (cols > 6) {
          boxcachesq = snr;
          boxcachecols = cols;
          boxcacherows = rows;
        }
        return;
      }
    }
    // A box two squares beyond every edge, with its margin at the most, has
    // tried every square any bigger box would try.
    int32_t xlo = right ? x0 - cols / 2 : x0 + cols / 2 - (cols - 1);
    int32_t ylo = y0 - rows / 2;
    int32_t whole = cols >= 20 && xlo <= -1 && xlo + cols - 1 >= bg.w && ylo <= -1 && ylo + rows - 1 >= bg.h;
    // Small boxes grow one edge at a time, 2x2, 2x3, 3x3 and so on up to 7x7; after that both
    // edges grow by two.
    if (cols <= 6) {
      if (rows == cols)
        rows++;
      else
        cols++;
    } else {
      cols += 2;
      rows += 2;
    }
    // whole describes the box just searched, not the enlarged one, so the covering box has been
    // tried before the search ends.
    if (whole || cols > MAXBOXCOLS) {
      dbgprintf("no space left on bg (%d*%d, %d) (x%d y%d rs%d)\n", bg.w, bg.h, mask, x0, y0, right);
      nosquare(unr, right ? 1 : 0);
      return;
    }
  }
}

void boxdep0(int32_t unr, int32_t x, int32_t y, int32_t right) { boxdep(unr, x, y, right, 0); }
void boxdep1(int32_t unr, int32_t x, int32_t y, int32_t right) { boxdep(unr, x, y, right, 1); }

int32_t autoplace(int32_t player, int32_t lnr, int32_t right) {
  dbgprintf2("auto placement player %d\n", player);
  quitif(bg.w < 1 || bg.h < 1, "zero area");
  // On a small field the offsets are halved to fit: 12 squares become 6.
  int32_t div = bg.h < 30 || bg.w < 30 ? 2 : 1;
  int32_t base = right ? bgrightcol : bgleftcol;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) continue;
    unitrec &r = unit[u];
    if (r.hp <= 0 || r.lnr != lnr || r.x >= 0 || r.owner != player) continue;
    r.facing = (uint8_t)right;
    int32_t x = base + forward(com[c].cxpos, div, right);
    int32_t y = bg.h / 2 + com[c].cypos / div;
    dbgprintf2("deploycom %s at %d %d\n", unitname(u), x, y);
    deploy_side(u, x, y, (uint16_t)right);
  }
  dbgprintf2("deployunits\n");
  sqfirstbuild();
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    unitrec &r = unit[u];
    if (r.hp <= 0 || r.lnr != lnr || r.x >= 0 || r.owner != player) continue;
    r.facing = (uint8_t)right;
    int32_t f = r.snr != -1 ? sqfirst(r.snr) : -1;
    // The squad's first unit has no square yet when its own turn comes, so it falls through to the
    // placement by leader below.
    if (f >= 0 && unit[f].x >= 1) {
      int32_t fx = unit[f].x, fy = unit[f].y;
      switch (squadformation(u)) {
      case 1: linedep(u, fx, fy, right, 0, 1); break;
      case 2: linedep(u, fx, fy, right, 1, 1); break;
      case 3: boxdep1(u, fx, fy, right); break;
      case 4: linedep(u, fx, fy, right, 0, 2); break;
      default: boxdep0(u, fx, fy, right); break;
      }
      continue;
    }
    int32_t x = base, y = bg.h / 2;
    int32_t master = r.mnr == M_BLOODSLAVE && r.order == ORD_FOLLOW ? u2c(r.a1) : -1;
    if (master >= 0) {
      x += forward(com[master].cxpos, div, right);
      y += com[master].cypos / div;
    } else if (r.snr != -1) {
      int32_t c = findsquadcom(r.snr);
      // Gathered soldiers and summoned bands have no leader and stand in the middle.
      if (c >= 0) {
        // findsquadcom leaves the squad's slot with that commander in lastsquadslot, so no other
        // lookup may come between the two.
        quitif(lastsquadslot < 0, "a.plcmnt: bad sqd");
        x += forward(com[c].sxpos[lastsquadslot], div, right);
        y += com[c].sypos[lastsquadslot] / div;
      }
    }
    dbgprintf2("deploy %s at %d %d (squad %d)\n", mondata[r.mnr].name, x, y, r.snr);
    deploy_side(u, x, y, (uint16_t)right);
  }
  sqfirstdone();
  return 1;
}

void cms(int32_t player) {
  // The squad is taken before any soldier is looked at, so running out of squads is fatal even for
  // a side without loose soldiers.
  int32_t s = getfreesquad(TEMPSQUADKDM);
  quitif(s == -1, "cms failed");
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u)) {
    unitrec &r = unit[u];
    if (r.lnr == batland && r.hp > 0 && r.owner == player && r.snr == -1 && r.cnr < 0) setunitsnr(u, s);
  }
}

void css(int32_t player) {
  quitif(player > 199, "css: bad player");
  if (batland < 0 || batland > MAXLNR || (landgeo[batland].terrain & TER_SEA)) return;
  for (int32_t c = firstlandcom(batland); c >= 0; c = nextlandcom(batland, c)) {
    int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) continue;
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.lnr != batland || r.owner != player || com[c].gems[P_BLOOD] <= 0) continue;
    int32_t s = getfreesquad(TEMPSQUADKDM);
    // Without a free squad the slaves stay with the commander as gems; they are set to 0 only
    // after the units have been made.
    if (s == -1) continue;
    newunits(M_BLOODSLAVE, player, com[c].gems[P_BLOOD], batland, s);
    com[c].gems[P_BLOOD] = 0;
    squadorder(s, ORD_FOLLOW, u, 0, 0);
  }
}
