/*
 * Advances and queues the battle scene one refresh at a time. drawbattlefield turns elapsed clock
 * time into ticks of 5 ms, runs the countdowns and hands every occupied square to drawunitsinsq,
 * which places the figures, tints them by unit state and adds sprite or particle decorations. The
 * clock and countdowns in the first unnamed namespace carry over between updates, so
 * newbattlescene has to clear them for a new battle. The square tints and the marker are drawn
 * with GL at once instead of being queued.
 */
#include "battleview/screens/bvfigures.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battleview/battlespr.h"
#include "battleview/figures.h"
#include "battleview/floattexts.h"
#include "battleview/heightfield.h"
#include "battleview/screens/visfx.h"
#include "battleview/refresh.h"
#include "battleview/screens/bvscene.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/timers.h"
#include "game/monflags.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_size.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/spells.h"
#include "gfx/frame.h"
#include "gfx/particles.h"
#include "gfx/sprites.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "magic/enchantments.h"
#include "magic/spells.h"

int32_t sceneticks;

namespace {

uint32_t bvlastscene;     // clock of the last scene update, 0 none yet
int32_t bvemitcount;      // countdown to the next emission of the decorations
int32_t bvemitnow;        // the decorations emit in this update
int32_t bvbubblephase;    // 0..15 on deep sea
int32_t bvvoidcount;      // countdown of the ambience of "The Void"

float bvu01() { return fxrandf(); }

float bvgroundat(float x, float y) { return hfheight(x, y); }

// Half the size class, rounded up: how many particles a figure's decoration has.
int32_t bvmass(int32_t mnr) { return (mondata[mnr].size + 1) / 2; }

// Must run before bvmass, which indexes mondata with the type unchecked.
void bvbadmnr(int32_t mnr, const char *what) { quitif(mnr < 0, what); }

}  // namespace

// With the emission countdown at 0, the first update after this emits at once even though it
// advances no ticks.
void newbattlescene() {
  bvlastscene = 0;
  bvemitcount = 0;
  bvemitnow = 0;
  bvbubblephase = 0;
  bvvoidcount = 0;
  sceneticks = 0;
}

// Here y is the height and z the depth across the field, as drawunitsinsq passes them. Size 4
// gives m = 2: two particles within 0.075 to either side and 0.125 to 0.275 above y.
void bu(int32_t mnr, float x, float y, float z) {
  bvbadmnr(mnr, "bu: bad mnr");
  const int32_t m = bvmass(mnr);
  for (int32_t i = 0; i < m; i++) {
    const float u = bvu01(), v = bvu01();
    addparticlerand(x + (u - 0.5f) * m * 0.075f, y + v * m * 0.075f + 0.125f, z + 0.05f, 0.005f, -2.0f, 0.175f,
                    1.35f - 0.1f * m, 0, 1.0f, 0.5f, 0.25f);
  }
}

void buspray(int32_t mnr, float x, float y, float z, float r, float g, float b) {
  bvbadmnr(mnr, "bu: bad mnr");
  const int32_t m = bvmass(mnr);
  const float s = 0.1f * m + 0.15f;
  for (int32_t i = 0; i < 2 * m + 5; i++) {
    // One t sets both spread and height, so particles lie on four slanted lines running down from
    // a tip above the figure. With m = 2, s is 0.35: t = 0 is the tip at 0.35, t = 1 the ground
    // 0.175 out on both axes.
    const float t = bvu01();
    const float sx = fxrandom(2) ? 1.0f : -1.0f, sz = fxrandom(2) ? 1.0f : -1.0f;
    addparticlerand(x + 0.5f * s * t * sx, y + (1 - t) * s, z + 0.5f * s * t * sz, 0.005f, 0, 0.05f, 1.0f, 16, r, g,
                    b);
  }
}

void busparks(int32_t mnr, float x, float y, float z) {
  bvbadmnr(mnr, "bu: bad mnr");
  const int32_t m = bvmass(mnr);
  for (int32_t i = 0; i < m + 3; i++) {
    // A cube of side 0.2 * m around the figure's lower body; with m = 2 its centre is 0.17 above
    // y.
    const float px = x + (bvu01() - 0.5f) * 0.2f * m, py = y + 0.05f * m + 0.07f + (bvu01() - 0.5f) * 0.2f * m,
                pz = z + (bvu01() - 0.5f) * 0.2f * m;
    if (fxrandom(100) < 40)
      addparticlerand(px, py, pz, 0.1f, 0.02f, 0.1f, 1.0f, 8, 0.9f, 0.9f, 0.4f);
    else
      addparticlerand(px, py, pz, 0.1f, 0.02f, 0.1f, 1.0f, 9, 0.2f, 0.7f, 0.2f);
  }
}

// The angles are random, so the ring is uneven and differs at each call. With m = 2 it has four
// particles at radius 0.175, starting level with y.
static void flamering(int32_t mnr, float x, float y, float z, float r, float g, float b) {
  bvbadmnr(mnr, "fsu: bad mnr");
  const int32_t m = bvmass(mnr);
  const float radius = 0.025f * m + 0.125f;
  for (int32_t i = 0; i < m + 2; i++) {
    const float a = bvu01() * 2 * static_cast<float>(M_PI);
    addparticlerand(x + radius * std::cos(a), y, z + radius * std::sin(a), 0.005f, -2.0f, 0.175f, 1.15f, 0, r, g, b);
  }
}

void fsu(int32_t mnr, float x, float y, float z) { flamering(mnr, x, y, z, 1.0f, 0.5f, 0.25f); }
void fsuwhite(int32_t mnr, float x, float y, float z) { flamering(mnr, x, y, z, 1, 1, 1); }

namespace {

// The mode and colour a figure is queued with. The mirror images replace it only when plain is
// set, so a real state's tint survives.
struct bvtint {
  int32_t mode;
  float r, g, b, a;
  bool plain;  // no rule matched
};

// The first rule of the unit's battle states that matches.
bvtint bvfiguretint(int32_t unr) {
  const unitrec &u = unit[unr];
  const uint64_t mf = mondata[u.mnr].flags;
  // At pulse 1 both are 1, which leaves white; at pulse 0, q is 0.5 and w 0.4.
  const float q = (pulse + 1) / 2, w = 0.6f * pulse + 0.4f;
  // The order of the tests is the priority: a unit with several states shows only the first, so
  // moving a line changes what players see.
  if (getunitfx(unr, 186, 0) > 0 || (u.aff & 0x1000000000ull)) return {5, 1, 1, 1, 1, false};
  if (u.pose & 1) return {6, 1, 1, 1, 1, false};
  if (u.aff & 0x10000000ull) return {7, 1, 1, 1, 1, false};
  if (u.ben2 & 0x10000) return {14, 1, 1, 1, 0.4f, false};
  if ((mf & MF_ETHEREAL) || (u.ben & 0x8000000)) {
    const int32_t v = getunitfx(unr, 260, 0);
    // A higher value makes the figure fainter: at pulse 0 the alpha is 0.05 above 50, 0.1 from 1
    // to 50 and 0.4 otherwise.
    const float a = v > 50 ? 0.2f * pulse + 0.05f : v >= 1 ? 0.4f * pulse + 0.1f : 0.6f * pulse + 0.4f;
    return {14, 1, 1, 1, a, false};
  }
  if (u.ben2 & 0x8) return {14, 0.25f, 1, 0.25f, 1, false};
  if (u.aff & 0x100) return {14, q, 0.5f, q, 1, false};
  if ((u.ben & 0x100) || (u.aff & 0x80)) return {14, 1, w, w, 1, false};
  if (u.aff & 0x400000000ull) return {14, w, w, 1, 1, false};
  if (u.ben & 0x2) return {14, q, 1, q, 1, false};
  if (u.ben & 0x8) return {14, 0.5f + 0.25f * pulse, q, 1, 1, false};
  return {4, 1, 1, 1, 1, true};
}

void bvqueuefig(int32_t file, int32_t nr, int32_t mode, float x, float h, float y, float w, float hh, const bvtint &t) {
  setqueuecolor(t.r, t.g, t.b, t.a);
  queuesprite(file, nr, mode, x, h, y, w, hh);
}

void bvqueuedecor(int32_t nr, float x, float h, float y, float size) {
  int32_t pw = 0, ph = 0;
  RSD(EFFECTSHEET, nr, &pw, &ph);
  if (pw <= 0) return;
  setqueuecolor(1, 1, 1, 1);
  queuesprite(EFFECTSHEET, nr, 4, x, h, y, size, size);
}

}  // namespace

void drawunitsinsq(int32_t x, int32_t y, int32_t phase) {
  if (!onfield(x, y)) return;
  const bgsquare &sq = bgsq[x][y];
  // Counts up to the first empty slot, so the slots must be filled from the front. The count also
  // picks the layout row that spreads the figures.
  int32_t n = 0;
  while (n < SQSLOTS && sq.u[n] >= 0) n++;
  const bool sea = batland >= 0 && (landgeo[batland].terrain & TER_SEA);
  for (int32_t k = 0; k < n; k++) {
    const int32_t unr = sq.u[k];
    quitif(unr > MAXUNITS - 1, "drawunitsinsq. bad unr");
    const unitrec &u = unit[unr];
    if (u.mnr < 0) continue;
    // Layout offsets are 32nds of a square with 16 at the centre: 8 puts the figure 0.25 to the
    // left of it.
    const float fx = x + figurelayout[n][k].x / 32.0f - 0.5f + bgorigin.x;
    const float fy = y + figurelayout[n][k].y / 32.0f - 0.5f + bgorigin.y;
    const float h = bvgroundat(fx, fy);
    const int32_t spr = mondata[u.mnr].spr + ((u.pose & 4) ? 1 : 0);
    int32_t pw = 0, ph = 0;
    if (spr >= 0 && spr < SPRITESPERSHEET) RSD(FIGURESHEET, spr, &pw, &ph);
    // A type without a picture in the sheet stands unseen.
    if (pw <= 0 || ph <= 0) continue;
    float w = pw / 64.0f, hh = ph / 64.0f;
    // The sign of the width carries the facing, and the percentage scaling below keeps it.
    if (u.facing == 0) w = -w;
    // A percentage on top of the picture's size, 20 for each step of size difference: 10 from the
    // type and one step give 30, so a width of 1 becomes 1.3.
    const int32_t p = getmonfx(u.mnr, 372) + 20 * getsizediff(unr);
    if (p != 0) w = w * (p + 100) / 100, hh = hh * (p + 100) / 100;
    const uint64_t mf = mondata[u.mnr].flags;
    // The low four bits of the unit number spread the bubbles over 16 phases, so the units don't
    // all roll in the same update.
    if (sea && (unr & 15) == phase && !(mf & MF_UNDEAD) && !(mf & MF_INANIMATE) && fxrandom(100) < 5)
      addparticlerand(fx, h + 0.1f, fy, 0.05f, -0.5f, 0.05f, 0.15f, 1, 0.5f, 0.5f, 0.5f);
    bvtint t = bvfiguretint(unr);
    if (u.ben2 & 0x1000000) {
      // Mirror images: copies beside the figure that flicker.
      const int32_t c = u2c(unr);
      int32_t air = c >= 0 ? 2 * getpath(c, 1) : 0;
      if (air < 1) air = 1;
      // A path level of 2 gives 5 copies at j = -2 to 2, 0.2 apart; no commander or level 0 gives
      // 2, at -1 and 0. The figure itself is the copy at j = 0 and flickers with the rest.
      const int32_t copies = air + 1;
      if (t.plain) t = {14, 1, 1, 1, 0.5f, false};
      for (int32_t j = -(copies / 2); j <= (copies + 1) / 2 - 1; j++)
        if (fxrandom(100) < 98) bvqueuefig(FIGURESHEET, spr, t.mode, fx, h, fy + 0.2f * j, w, hh, t);
    } else {
      bvqueuefig(FIGURESHEET, spr, t.mode, fx, h, fy, w, hh, t);
    }
    const int32_t deco = getmonfx(u.mnr, 330);
    if (deco == 1 || (u.ben2 & 0x8000)) fsu(u.mnr, fx, h, fy);
    if (deco == 2 || (u.ben2 & 0x10000000)) fsuwhite(u.mnr, fx, h, fy);
    if (u.aff != 0 || deco == 3) {
      // Held back to the emitting updates, unlike the flame rings and sprays, which add particles
      // at every update.
      if (((u.aff & 0x200) || deco == 3) && bvemitnow) bu(u.mnr, fx, h, fy);
      if (u.aff & 0x8000000) busparks(u.mnr, fx, h, fy);
      if (u.aff & 0x20000000) bvqueuedecor(415, fx, h + 0.1f, fy, 1);
      if (u.aff & 0x40) bvqueuedecor(125 + animframe, fx, h, fy, 0.5f);
      if (u.aff & 0x4000) bvqueuedecor(270 + animframe, fx, h, fy, 0.5f);
      if (u.aff & 0x20000) buspray(u.mnr, fx, h, fy, 0.15f, 0.25f, 0.8f);
      if (u.aff & 0x10000) buspray(u.mnr, fx, h, fy, 0.95f, 0.4f, 0.3f);
    }
    const int32_t shield = getunitfx(unr, 299, 0);
    // One picture for each 5 points, capped at the fourth: 4 gives 431, 12 gives 433, 15 and above
    // 434.
    if (shield > 0) bvqueuedecor(431 + (shield / 5 < 3 ? shield / 5 : 3), fx, h + 0.1f, fy, 1);
  }
}

void drawbattlefield() {
  const uint32_t now = timems();
  int32_t ticks = 0;
  if (bvlastscene != 0) {
    // A clock that stepped back counts as no time, and a long stall as 250 ms, so one update never
    // advances more than 50 ticks.
    uint32_t dt = now >= bvlastscene ? now - bvlastscene : 0;
    if (dt > 250) dt = 250;
    ticks = static_cast<int32_t>(dt / 5);
  }
  // 0 is kept to mean no update yet, so a clock reading of 0 is stored as 1.
  bvlastscene = now ? now : 1;
  sceneticks = ticks;
  // Settled before the squares are walked, since drawunitsinsq reads bvemitnow. Setting 20 afresh
  // gives one emission at least 100 ms after the last, however late the update comes.
  bvemitcount -= ticks;
  bvemitnow = bvemitcount <= 0;
  if (bvemitnow) bvemitcount = 20;
  const bool deep = batland >= 0 && (landgeo[batland].terrain & TER_DEEPSEA);
  bvbubblephase = deep ? (bvbubblephase + 1) % 16 : 0;
  // The scene follows the field that the battle map laid.
  setbatfield(batland);
  for (int32_t y = 0; y < bg.h; y++)
    for (int32_t x = 0; x < bg.w; x++)
      if (bgsq[x][y].u[0] >= 0) drawunitsinsq(x, y, bvbubblephase);
  // Keeps the last figure's tint from colouring sprites queued later.
  setqueuecolor(1, 1, 1, 1);
  for (int32_t i = 0; i <= highestunit; i++) {
    unitrec &u = unit[i];
    if (u.posetimer == 0) continue;
    // Compared before subtracting because the timer is unsigned and would wrap. With 5 ticks, a
    // timer of 3 ends the pose and 30 becomes 25. This runs after the figures are queued, so an
    // expiring pose is still shown in this update.
    if (u.posetimer <= ticks) {
      u.posetimer = 0;
      u.pose = 0;
    } else {
      u.posetimer = static_cast<uint16_t>(u.posetimer - ticks);
    }
  }
  ticksprites(ticks);
  drawfire(ticks * 5);
  if (batland == 0 && std::strcmp(land[0].name, "The Void") == 0) {
    bvvoidcount -= ticks;
    if (bvvoidcount <= 0) {
      bvvoidcount = 20;
      const int32_t n = 1 + fxrandom(50);
      const float x = bgorigin.x + (bvu01() - 0.5f) * 70, y = bgorigin.y + (bvu01() - 0.5f) * 70;
      const float h = bvgroundat(bgorigin.x, bgorigin.y) + (bvu01() - 0.5f) * 70;
      const float u = bvu01();
      particleburst(x, h, y, u, 0.5f * bvu01(), bvu01(), 0.5f, 1.0f, n, 0.25f * bvu01(), (bvu01() - 0.5f) * 0.1f,
                    0.1f * bvu01() + 0.01f, 8);
    }
  }
  tickfloattexts(ticks * 0.001f);
}

// Texturing and blending are left to the caller, as drawteamsquares sets them. Each corner takes
// its own ground height, so the quad follows a slope, and the 0.04 lifts it clear of the ground.
void tintsquare(int32_t x, int32_t y, float r, float g, float b, float a) {
  const float cx = x + bgorigin.x, cy = y + bgorigin.y;
  glColor4f(r, g, b, a);
  glBegin(GL_QUADS);
  const float c[4][2] = {{-0.45f, -0.45f}, {0.45f, -0.45f}, {0.45f, 0.45f}, {-0.45f, 0.45f}};
  for (auto &p : c) glVertex3f(cx + p[0], bvgroundat(cx + p[0], cy + p[1]) + 0.04f, cy + p[1]);
  glEnd();
}

void drawteamsquares() {
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  for (int32_t x = 0; x < bg.w; x++)
    for (int32_t y = 0; y < bg.h; y++) {
      const int32_t u = bgsq[x][y].u[0];
      if (u < 0) continue;
      // The square takes the colour of its first unit's owner; an owner outside the nation table
      // leaves it untinted.
      const int32_t k = unit[u].owner;
      if (k < 0 || k >= NATIONROWS) continue;
      const float *c = nationdata[k].color;
      tintsquare(x, y, c[0], c[1], c[2], 0.5f);
    }
}

void drawsqmarker(float alpha) {
  if (hoversquare.x < 0 || hoversquare.y < 0) return;
  const float cx = hoversquare.x + bgorigin.x, cy = hoversquare.y + bgorigin.y;
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glColor4f(1, 1, 1, alpha);
  glBegin(GL_LINE_STRIP);
  // The first corner is repeated to close the line strip.
  const float c[5][2] = {{-0.45f, -0.45f}, {0.45f, -0.45f}, {0.45f, 0.45f}, {-0.45f, 0.45f}, {-0.45f, -0.45f}};
  for (auto &p : c) glVertex3f(cx + p[0], bvgroundat(cx + p[0], cy + p[1]) + 0.04f, cy + p[1]);
  glEnd();
}

// Icons run leftwards from x = 750. x moves only after one is drawn, so skipped enchantments leave
// no gap.
void drawbattleenchs() {
  float x = 750;
  for (int32_t e = 0; e <= highestench; e++) {
    const enchrec &r = ench[e];
    if (r.kind < 1) continue;
    int32_t spell = r.spell;
    if (spell <= 0) spell = battleenchspell(r.kind);
    // The range test has to precede the attribute lookup and the spelldata accesses below.
    if (spell < 1 || spell >= SPELLROWS || r.elnr != batland || batland < 0) continue;
    if (getspellattr(static_cast<uint32_t>(spell), 708) > 0) continue;
    const int32_t path = spelldata[spell].path[0] > 0 ? spelldata[spell].path[0] : 0;
    guispritec(ENCHICONACTION + spell, ENCHICONSHEET, 208 + path, 4, x, 530, 35, 35, 1, 1, 1, 0.75f);
    guihelp("%s", spelldata[spell].name);
    x -= 30;
  }
}
