/*
 * Keeps the list of flying and landed missiles and runs it to the end. The add functions append a
 * record to a fixed array, and battlewait then steps the list in 5 ms units until no missile
 * reports itself busy. A record's timer alone tells its stage: tickspr sends it to fly, to
 * landmissile or to onground by that value, and -1 retires it. Whatever is shown goes through
 * bvwindow_hooks, so with the hooks unset the same timers still run. Where nothing can be shown or
 * emitted, skipquietsteps moves the timers many steps at once.
 */
#include "battleview/missiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/soundqueue.h"
#include "battleview/battlespr.h"
#include "battleview/figures.h"
#include "battleview/heightfield.h"
#include "battleview/landings.h"
#include "battleview/refresh.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/timers.h"
#include "game/records_unit.h"
#include "gamedata/spells.h"
#include "magic/spells.h"

// Entries 0..lastmissile belong to the current flight. A retired missile keeps its slot with timer
// -1, and slots come free together in resetmissiles.
missilerec missile[MAXMISSILES];
int32_t lastmissile = -1;

// The old records stay in the array; newmissile wipes a slot when it hands it out.
void resetmissiles() { lastmissile = -1; }

static int32_t newmissile(const char *full) {
  if (lastmissile + 1 >= MAXMISSILES) {
    dbgprintf("%s", full);
    return -1;
  }
  missile[++lastmissile] = {};
  return lastmissile;
}

// Shared by the add functions, which fill in caster, weapon, spell or side afterwards, since the
// defaults set here would overwrite them.
static void setflight(missilerec &m, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t arc, int32_t spr,
                      int32_t frames, int32_t landspr, int32_t linger, int32_t speed) {
  m.x0 = static_cast<int16_t>(x0), m.y0 = static_cast<int16_t>(y0);
  m.x1 = static_cast<int16_t>(x1), m.y1 = static_cast<int16_t>(y1);
  m.mirror = x1 > x0;
  m.arc = static_cast<uint16_t>(arc);
  m.spr = static_cast<int16_t>(spr), m.frames = static_cast<int16_t>(frames);
  m.landspr = static_cast<int16_t>(landspr), m.linger = static_cast<int16_t>(linger);
  m.speed = speed;
  m.side = -1, m.caster = -1;
  // Without a flying picture there is no flight: it lands on its first tick.
  m.timer = spr < 0 ? MS_LANDED : 0;
  // The two draws are made even for a missile with no picture, because they advance the game
  // generator; leaving them out would change later random results.
  m.jitterx = static_cast<int16_t>(random(7) - 3);
  m.jittery = static_cast<int16_t>(random(7) - 3);
}

int32_t addms(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t arc, int32_t spr, int32_t frames,
              int32_t landspr, int32_t linger, int32_t speed) {
  int32_t i = newmissile("addms: out of spr\n");
  if (i >= 0) setflight(missile[i], x0, y0, x1, y1, arc, spr, frames, landspr, linger, speed);
  return i;
}

int32_t addmw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t arc, int32_t spr, int32_t frames,
              int32_t landspr, int32_t linger, int32_t caster, int32_t weapon, int32_t spell, int32_t side,
              int32_t speed, uint32_t flagslo, uint32_t flagshi) {
  int32_t i = newmissile("addmw: out of spr\n");
  if (i < 0) return -1;
  missilerec &m = missile[i];
  setflight(m, x0, y0, x1, y1, arc, spr, frames, landspr, linger, speed);
  m.caster = caster;
  m.weapon = static_cast<int16_t>(weapon), m.spell = static_cast<int16_t>(spell);
  m.side = static_cast<int16_t>(side);
  m.flags = static_cast<uint64_t>(flagshi) << 32 | flagslo;
  return i;
}

void addmvspl(int32_t unr, int32_t spell, int32_t spellpower, int32_t x1, int32_t y1, int32_t side) {
  // Both checks stand before newmissile, so a bad number takes no slot and reads neither unit nor
  // spelldata.
  quitif(unr < 0 || unr > highestunit, "addmvspl: bad unr");
  // Numbers past the spell table would be read outside it.
  quitif(spell < 0 || spell >= SPELLROWS, "addmvspl: bad spellnr");
  int32_t i = newmissile("addmspell: out of spr\n");
  if (i < 0) return;
  missilerec &m = missile[i];
  const spellrow &sp = spelldata[spell];
  // A speed of 0 is raised to 1 below: tickspr ignores a missile whose speed is under the phase,
  // so at 0 it would never land. With landspr -1 and linger 0 the projectile is retired on the
  // tick it lands.
  int32_t speed = getspellattr(static_cast<uint32_t>(spell), 302);
  setflight(m, unit[unr].x, unit[unr].y, x1, y1, 1, sp.flightspr[0], sp.flightspr[1], -1, 0,
            speed ? speed : 1);
  m.caster = unr;
  m.spell = static_cast<int16_t>(spell), m.spellpower = static_cast<int16_t>(spellpower);
  m.side = static_cast<int16_t>(side);
}

void addsqfx(int32_t x, int32_t y, int32_t kind, int32_t linger) {
  // A linger of 0 would retire the picture at landing without a tick on the ground, so nothing is
  // added.
  if (x < 0 || y < 0 || kind < 0 || linger <= 0) return;
  // With spr -1 setflight starts the timer at MS_LANDED, and at speed 1 a linger of 3 then gives
  // 60 ticks on the ground.
  addms(x, y, x, y, 0, -1, 0, kind, linger, 1);
}

void addunitsqfx(int32_t unr, int32_t kind, int32_t linger) {
  int32_t fx, fy;
  if (kind < 0 || linger <= 0 || !unitfigure(unr, &fx, &fy)) return;
  int32_t i = addms(unit[unr].x, unit[unr].y, unit[unr].x, unit[unr].y, 0, -1, 0, kind, linger, 1);
  if (i < 0) return;
  // The drawn offset sits on the figure; the two draws were made all the same.
  missile[i].jitterx = static_cast<int16_t>(fx - 16);
  missile[i].jittery = static_cast<int16_t>(fy - 16);
}

static void emit(missilerec &m, int32_t kind, float dt, float x, float h, float y) {
  if (!bvwindow_hooks.visfx) return;
  // The hook returns the wait until the next emission, in units of 200 ticks: a returned 0.1 lasts
  // 20 ticks of dt 1. A fresh record has fxtimer 0 and so emits on its first tick.
  m.fxtimer -= dt * 0.005f;
  if (m.fxtimer <= 0) m.fxtimer += bvwindow_hooks.visfx(kind, x, h, y);
}

static void queue(int32_t spr, int32_t mode, float x, float h, float y, int32_t centred, int32_t mirror,
                  float alpha) {
  if (bvwindow_hooks.queuesprite) bvwindow_hooks.queuesprite(spr, mode, x, h, y, centred, mirror, alpha);
}

// A flying missile one tick further along its path.
static void fly(int32_t ms, missilerec &m, int32_t dt, bool draw) {
  // The path length is the sum of both axis distances, and a flight takes 32 ticks of 1 ms for
  // each square of it.
  int32_t dist = abs(m.x1 - m.x0) + abs(m.y1 - m.y0);
  m.timer += dt;
  if (m.spr < VISFXBASE) {
    m.animclock = static_cast<uint16_t>(m.animclock + dt);
    if (m.animclock / 32 >= m.frames) m.animclock = 0;
  }
  // Only pictures need the position; a hidden arrow just counts its time,
  // and so does an effect with no one to emit it.
  if (dist > 0 && (draw || (m.spr >= VISFXBASE && bvwindow_hooks.visfx))) {
    // The test for dist > 0 keeps this from dividing by zero. For 10 squares the flight lasts 320
    // ms, so a timer of 80 gives t 0.25.
    float t = static_cast<float>(m.timer) / static_cast<float>(dist * 32);
    float x = m.x0 + (m.x1 - m.x0) * t + bgorigin.x, y = m.y0 + (m.y1 - m.y0) * t + bgorigin.y;
    float h0 = hfheight(m.x0 + bgorigin.x, m.y0 + bgorigin.y) + 0.16f;
    float h1 = hfheight(m.x1 + bgorigin.x, m.y1 + bgorigin.y) + 0.16f;
    float h = h0 + (h1 - h0) * t;
    // The arc is highest at t 0.5, where it adds 0.075 per square: a shot over 20 squares rises
    // 1.5 above the straight line.
    if (m.arc) h += std::sin(t * 3.141593f) * static_cast<float>(dist) * 0.075f;
    if (m.spr < VISFXBASE) {
      // A volley spreads out.
      float off = static_cast<float>(ms & 7) * 0.125f - 0.065f;
      queue(m.spr + m.animclock / 32, 4, x + off, h, y + off, 1, m.mirror, 1.0f);
    } else {
      emit(m, m.spr - VISFXBASE, static_cast<float>(dt), x, h, y);
    }
    if (draw && (m.flags & MSF_FIREBLESSED) && bvwindow_hooks.visfx) {
      bvwindow_hooks.visfx(267, x, h, y);
      // fxrandom is used instead of the random of setflight because a hidden battle skips this
      // block, and the rules must not depend on that.
      if (fxrandom(2) == 0) bvwindow_hooks.visfx(268, x, h, y);
      bvwindow_hooks.visfx(268, x, h, y);
    }
  }
  if (m.timer > dist * 32) m.timer = MS_LANDED;
}

// A landed missile's picture on the ground, which fades after linger x 20 ms.
static void onground(missilerec &m, int32_t dt, bool draw) {
  float x = m.x1 + m.jitterx / 32.0f + bgorigin.x, y = m.y1 + m.jittery / 32.0f + bgorigin.y;
  // The age advances whether or not a picture is drawn, so a hidden one lasts as long as a shown
  // one.
  int32_t age = m.timer - MS_GROUND;
  if (m.landspr >= VISFXBASE) {
    if (bvwindow_hooks.visfx) emit(m, m.landspr - VISFXBASE, static_cast<float>(dt), x, hfheight(x, y) + 0.16f, y);
  } else if (draw && m.landspr >= 0 && m.landspr < 1000) {
    queue(m.landspr + age / 20, 4, x, hfheight(x, y), y + 0.02f, 0, 0, 1.0f);
  } else if (draw && m.landspr >= 1000) {
    // linger is above 0 here, since tickspr puts no other missile on the ground. With linger 50 an
    // age of 500 gives p 50 and an alpha of about 0.55; a landspr of 2037 at age 100 shows sprite
    // 37 + 5 = 42.
    int32_t p = age * 100 / (m.linger * 20);
    queue(m.landspr % 1000 + age / 20, 14, x, hfheight(x, y), y + 0.02f, 0, 0,
          1.0f - static_cast<float>(p) * 0.0090909f);
  }
  m.timer += dt;
  if (m.timer - MS_GROUND >= m.linger * 20) m.timer = -1;
}

int32_t tickspr(int32_t ms, int32_t dt, int32_t draw, int32_t phase) {
  quitif(ms > MAXMISSILES - 1 || ms < 0, "tickspr: bad ms");
  missilerec &m = missile[ms];
  // A missile of speed 2 moves in phases 1 and 2 and sits out phase 3.
  if (m.timer < 0 || m.speed < phase) return 0;
  bool shown = draw && bgvisible;
  if (m.timer < MS_LANDED) {
    fly(ms, m, dt, shown);
  } else if (m.timer == MS_LANDED) {
    // landmissile may add missiles or reset the list, so lastmissile has to be read again before
    // this record is touched.
    landmissile(ms);
    // The blast may have emptied the list.
    if (ms > lastmissile) return 1;
    if (m.linger > 0) {
      // The flight may have left a wait in fxtimer; clearing it makes the landing effect emit at
      // once.
      m.fxtimer = 0;
      m.timer = MS_GROUND;
    } else {
      m.timer = -1;
    }
  } else {
    onground(m, dt, shown);
  }
  return 1;
}

// Ticks a missile takes in a step of battlewait: one in each phase up to its speed.
static int32_t stepticks(const missilerec &m) { return m.speed < 1 ? 0 : m.speed > 3 ? 3 : m.speed; }

int64_t skipquietsteps() {
  int64_t steps = INT64_MAX, waits = 0;
  bool flying = false;
  for (int32_t i = 0; i <= lastmissile; i++) {
    const missilerec &m = missile[i];
    const int32_t t = stepticks(m);
    if (m.timer < 0 || t == 0) continue;
    if (m.timer >= MS_GROUND) {
      // Rounded up to whole steps: 7 ms left at 2 ticks a step take 4 steps.
      waits = std::max<int64_t>(waits, (m.linger * 20 - (m.timer - MS_GROUND) + t - 1) / t);
      continue;
    }
    if (m.timer == MS_LANDED) return 0;
    // A timer that reaches MS_LANDED counts as landed however long the path is, so a longer flight
    // ends there too.
    const int32_t length = std::min((abs(m.x1 - m.x0) + abs(m.y1 - m.y0)) * 32, MS_LANDED - 1);
    if (length <= m.timer) return 0;
    // Rounded down, so the landing itself is left to tickspr. A length of 320 at speed 3 gives 106
    // steps and a timer of 318; the next step passes 320 and lands.
    steps = std::min<int64_t>(steps, (length - m.timer) / t);
    flying = true;
  }
  // With nothing in flight the steps only wait for the pictures on the ground.
  if (!flying) steps = waits;
  if (steps <= 0) return 0;
  for (int32_t i = 0; i <= lastmissile; i++) {
    missilerec &m = missile[i];
    const int32_t t = stepticks(m);
    if (m.timer < 0 || t == 0) continue;
    m.timer += static_cast<int32_t>(t * steps);
    // A picture may run out during the steps taken for a flight. Flying timers stay below
    // MS_LANDED and are not caught by this test.
    if (m.timer >= MS_GROUND && m.timer - MS_GROUND >= m.linger * 20) m.timer = -1;
  }
  return steps;
}

int32_t battlewait() {
  if (lastmissile < 0) return 0;
  // An effect hook counts as a viewer even when the battle is hidden, because fly and onground
  // would call it on the ticks that were skipped.
  const bool quiet = !bgvisible && !bvwindow_hooks.visfx;
  // A hidden battle neither draws nor keeps pace: it reads no clock.
  auto scaled = [] { return bgvisible ? static_cast<int64_t>(timems()) * bgspeed / 100 : 0; };
  int64_t base = scaled(), simulated = 0;
  bool busy;
  do {
    if (quiet) skipquietsteps();
    int64_t now = scaled();
    // More than 250 ms behind the clock: the flight jumps ahead.
    if (now - base - simulated > 250) base = now - simulated - 250;
    simulated += 5;
    // A step is drawn when simulated time is ahead of the clock. A lag of 250 ms is therefore
    // caught up by some 50 steps that are not drawn.
    bool draw = bgvisible && now - base < simulated;
    if (draw) {
      bgframeclock();
      if (bvwindow_hooks.drawbattlefield) bvwindow_hooks.drawbattlefield();
    }
    busy = false;
    // Blasts may add missiles; they join this step.
    for (int32_t i = 0; i <= lastmissile; i++)
      for (int32_t phase = 1; phase <= 3; phase++)
        if (tickspr(i, 1, draw, phase)) busy = true;
    if (draw) {
      // The ticks above queue the sprites this frame shows. The view repeats its frame while
      // paused, so the queue is emptied after it returns.
      if (bvwindow_hooks.battleview) bvwindow_hooks.battleview();
      if (bvwindow_hooks.clearspritequeue) bvwindow_hooks.clearspritequeue();
    }
    dosoundqueue();
    if (draw) {
      for (;;) {
        int64_t t = scaled();
        // The clock can fall below base when the speed is lowered or the view is hidden; the wait
        // then ends instead of sleeping on.
        if (t - base >= simulated || t < base) break;
        mysleep(1);
      }
    }
  } while (busy);
  resetmissiles();
  return 1;
}
