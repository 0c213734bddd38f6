/*
 * Rolls a random terrain, climate and weather for a land, builds the title battlefield from them
 * and flies the camera over it, and also steers the battle camera and spawns rain or snow. The
 * set-up works in order of dependence: the look first, then the field, then the path, whose
 * waypoints stand on the ground height. After that, introstep moves the camera along the path.
 * Keys and shaking go through movecamera instead, which applies the limits. The shared state is
 * cam, batfield and batfog.
 */
#include "gfx/titlescene.h"

#include <cmath>
#include <cstdio>

#include "battle/battlemap.h"
#include "battle/grid.h"
#include "battleview/forestdress.h"
#include "battleview/heightfield.h"
#include "battleview/massterrain.h"
#include "battleview/screens/bvscene.h"
#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/random.h"
#include "game/battleprov.h"
#include "game/enchantments.h"
#include "game/records_land.h"
#include "battleview/screens/worlddraw.h"
#include "game/rules_predicates.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/weather.h"

intropathrec intropath;
int32_t titlebenchrun, fpsmeasuring;

namespace {

// Draws of the look and the path: the effects' generator, which the
// benchmark seeds so that every run sees the same path.
int32_t pathdraw(int32_t n) {
  // An empty range gives 0 without a draw: a field 2 wide asks for int(0.8) = 0.
  if (n < 1) return 0;
  return fxrandom(n);
}

float ground(float x, float z) { return hfheight(x, z); }

// Only ever raises the height, so calls for several points leave the highest demand standing.
void keepabove(float x, float z, float *h, float above) {
  const float g = ground(x, z) + above;
  if (*h < g) *h = g;
}

float torad(float deg) { return deg * static_cast<float>(M_PI) / 180; }

// A code of 0 or below, or past the table, counts as not held and never indexes it.
bool held(int16_t key) { return key > 0 && key < KEYTABSIZE && keydowntab[key]; }

}  // namespace

void RandomizeLand(int32_t lnr) {
  dbgprintf("RandomizeLand %d\n", lnr);
  quitif(lnr < 0 || lnr >= MAXLANDS, "rndlnd");
  landgeorec &g = landgeo[lnr];
  uint32_t t = 0;
  // Each roll happens only when those before it failed, so its chance is a share of the rest:
  // swamp is 10% of the remaining 75%, that is 7.5%. When all fail the terrain stays 0.
  if (fxrandom(100) < 25) t = TER_FOREST;
  else if (fxrandom(100) < 10) t = TER_SWAMP;
  else if (fxrandom(100) < 15) t = TER_WASTE;
  else if (fxrandom(100) < 15) t = TER_FARM;
  else if (fxrandom(100) < 20) t = TER_SEA;
  else if (fxrandom(100) < 10) t = TER_SEA | TER_DEEPSEA;
  // Rolled apart from the chain above, so mountains can join any terrain, sea included.
  if (fxrandom(100) < 25) t |= TER_MOUNTAIN;
  bgskyoverride = 0;
  if (fxrandom(100) < 2) bgskyoverride = 1 + fxrandom(3);
  for (int32_t c = 0; c < 3; c++) g.groundcol[c] = g.rockcol[c] = g.fogcol[c] = 0xffff;
  // Gives -3 to 3; weather falls as snow from 1 up and as rain otherwise.
  int8_t cold = static_cast<int8_t>(fxrandom(7) - 3);
  land[lnr].scales[SC_DEATH] = 0;
  weathersnow = weatherrain = 0;
  if (!(t & TER_SEA) && fxrandom(100) < 25) {
    if (cold >= 1) {
      weathersnow = 1;
      dbgprintf("  snow\n");
    } else {
      weatherrain = 1;
      dbgprintf("  rain\n");
    }
  }
  const char *fixed = fpsmeasuring ? "  battlesettingsland\n"
                      : titlebenchrun == 1 ? "  benchmark1\n"
                      : titlebenchrun == 2 ? "  benchmark2\n"
                                           : nullptr;
  // The fixed runs overwrite the rolled terrain, cold and weather, so this must stay ahead of the
  // stores below. Measuring wins over benchmark 2 and shows forest.
  if (fixed) {
    t = titlebenchrun == 2 && !fpsmeasuring ? TER_SWAMP : TER_FOREST;
    cold = 0;
    weathersnow = weatherrain = 0;
    dbgprintf("%s", fixed);
  }
  g.terrain = t;
  land[lnr].scales[SC_COLD] = cold;
}

// Draws each waypoint in the middle of the field: with hfw 100, x is 30 to 69. Heights are 4 to 23
// above the ground, so the height field must be ready. The kind only reaches the log.
void setintropath(int32_t kind) {
  dbgprintf("setintropath %d\n", kind);
  intropath.t = 0;
  intropath.seg = 0;
  for (int32_t i = 0; i < INTROPOINTS; i++) {
    float *p = intropath.pt[i];
    const float x = static_cast<float>(pathdraw(static_cast<int32_t>(0.4f * hfw))) + 0.3f * hfw;
    const float z = static_cast<float>(pathdraw(static_cast<int32_t>(0.4f * hfh))) + 0.3f * hfh;
    const float dy = static_cast<float>(4 + pathdraw(20));
    float pitch = static_cast<float>(pathdraw(25));
    const float yaw = static_cast<float>(pathdraw(60) - 30);
    // The pitch is drawn before this test, so a low point uses as many draws as a high one.
    if (dy < 10) pitch = 0;
    p[0] = x, p[1] = ground(x, z) + dy, p[2] = z;
    p[3] = pitch, p[4] = yaw, p[5] = 0;
    dbgprintf("path%d dy%.1f angx%.1f\n", i, static_cast<double>(dy), static_cast<double>(pitch));
  }
  intropath.nseg = INTROPOINTS / 2;
}

// Blends the two waypoints of the current pair by t. A dt of 0 just places the camera.
void introstep(float dt) {
  intropathrec &ip = intropath;
  if (ip.nseg < 1) return;
  ip.t += dt / INTROSEGSECS;
  // seg runs 0, 2, 4, 6 and back to 0. The pairs are not joined, so the camera jumps to the next
  // pair's first point.
  if (ip.t > 1) {
    ip.seg += 2;
    ip.t = 0;
    if (ip.seg >= 2 * ip.nseg) ip.seg = 0;
  }
  const float *a = ip.pt[ip.seg], *b = ip.pt[ip.seg + 1];
  float v[INTROFLOATS];
  for (int32_t k = 0; k < INTROFLOATS; k++) v[k] = a[k] + (b[k] - a[k]) * ip.t;
  cam.x = v[0], cam.h = v[1], cam.z = v[2];
  cam.pitch = v[3], cam.yaw = v[4], cam.tilt = v[5];
  cam.eh = 0;
  // A straight line between two waypoints can cut through a hill, so the ground at four points
  // around the camera lifts it.
  for (float ox : {-1.5f, 1.5f})
    for (float oz : {-0.5f, 0.5f}) keepabove(cam.x + ox, cam.z + oz, &cam.h, 3);
  // Half a degree per unit of height: 10 above the ground allows a pitch of 5. It needs the height
  // as lifted above.
  const float most = 0.5f * (cam.h - ground(cam.x, cam.z));
  if (cam.pitch > most) cam.pitch = most;
}

// The side margin grows by 1 for every 8 beyond the field's far z edge: 16 beyond it, x may leave
// the field by 2.
float clampcamx(float x, float z) {
  const float m = std::fmax(z - (batfield.oz + batfield.d), 0.0f) / 8;
  const float lo = batfield.ox - m, hi = batfield.ox + batfield.w + m;
  return x < lo ? lo : x > hi ? hi : x;
}

// Moves first, then limits. Mode 0 has all the limits, mode 1 only the general ones, modes from 2
// up none.
void movecamera(float dx, float dy, float dz) {
  cam.x += dx;
  cam.h += dy;
  cam.z += dz;
  const int32_t mode = batfog.cammode;
  if (mode >= 2) return;
  if (mode == 0 && (dx != 0 || dz != 0)) cam.x = clampcamx(cam.x, cam.z);
  if (cam.eh < 2) cam.eh = 2;
  if (mode == 0 && cam.z < batfield.oz + 5) cam.z = batfield.oz + 5;
  if (cam.z > batfield.hfd - 5) cam.z = static_cast<float>(batfield.hfd - 5);
  if (mode == 0) {
    const float zfar = batfield.oz + batfield.d + 10;
    // The keys stop 40 beyond the far line, where the field still fills the view.
    if (cam.z > zfar + 40) cam.z = zfar + 40;
    if (cam.h > ground(cam.x, cam.z) + 30) cam.h = ground(cam.x, cam.z) + 30;
    // 20 beyond zfar, eh becomes 6 + 5 = 11 and the pitch below 23.
    if (cam.z > zfar && dz != 0) cam.eh = 6 + 0.25f * (cam.z - zfar);
    // Within zfar the pitch follows eh: 21 from 6 up, 11 at the minimum of 2.
    if (cam.z > zfar) cam.pitch = 21 + 0.1f * (cam.z - zfar);
    else cam.pitch = 21 - std::fmin(std::fmax(2.5f * (6 - cam.eh), 0.0f), 21.0f);
  }
  static const float pts[5][2] = {{-1.5f, -0.25f}, {1.5f, -0.25f}, {-1.5f, 0.75f}, {0, 0.5f}, {1.5f, 0.75f}};
  // Runs last, on the final position: cam.h + cam.eh ends at least 2 above the ground at all five
  // points.
  for (const auto &p : pts) {
    const float need = ground(cam.x + p[0], cam.z + p[1]) + 2 - cam.h;
    if (cam.eh < need) cam.eh = need;
  }
}

void keycamera(float dt) {
  // A long frame counts as half a second at most, so one key moves the camera no more than 10
  // units.
  const float s = std::fmin(dt, 0.5f);
  const float a = torad(cam.yaw), c = std::cos(a), n = std::sin(a);
  if (held(k_left) || held(k_kp4)) movecamera(-20 * c * s, 0, -20 * n * s);
  if (held(k_right) || held(k_kp6)) movecamera(20 * c * s, 0, 20 * n * s);
  if (held(k_up) || held(k_kp8)) movecamera(20 * n * s, 0, -20 * c * s);
  if (held(k_down) || held(k_kp2)) movecamera(-20 * n * s, 0, 20 * c * s);
  if (held(k_pgup)) movecamera(0, 5 * s, 0);
  if (held(k_pgdn)) movecamera(0, -5 * s, 0);
  // Mode 0 is left out because movecamera sets the pitch itself there.
  if (batfog.cammode != 0) {
    if (held(k_home)) cam.pitch += 10 * s;
    if (held(k_end)) cam.pitch -= 10 * s;
    if (held(k_kp7)) cam.yaw -= 40 * s;
    if (held(k_kp9)) cam.yaw += 40 * s;
  }
  if (batfog.shakems > 0) {
    // Drawn into variables first, since C++ does not fix the order in which arguments are
    // evaluated.
    const float r1 = fxrandf(), r2 = fxrandf(), r3 = fxrandf();
    movecamera((r1 - 0.5f) * s, (r2 - 0.5f) * s, (r3 - 0.5f) * s);
    batfog.shakems -= static_cast<int32_t>(1000 * s);
  }
}

// Enchantment 68 goes before snow, and snow before rain. The specks start in a box around the
// field's centre, or around the camera when batfield.ox is negative.
void battleweather(int32_t ms) {
  const bool field = batfield.ox >= 0;
  const float cx = field ? batfield.ox + batfield.w / 2.0f : cam.x;
  const float cz = field ? batfield.oz + batfield.d / 2.0f : cam.z;
  const int32_t lnr = batfield.lnr;
  int32_t n;
  if (findench(68, lnr, -1) >= 0 || findench(68, -1, -1) >= 0) {
    setwpkind(27, 75, -18, -30, 0.5f, 0.45f);
    // Five specks per millisecond, so 16 ms give 80, and never fewer than 5.
    n = 5 * ms > 5 ? 5 * ms : 5;
  } else if (issnow(lnr)) {
    setwpkind(27, 73, 0.1f, -3, 0, 4.5f);
    n = ms > 1 ? ms : 1;
  } else if (israin(lnr)) {
    setwpkind(27, 74, -18, -30, 0.5f, 0.45f);
    n = 5 * ms > 5 ? 5 * ms : 5;
  } else {
    return;
  }
  spawnwp(n, cx - 50, ground(cx - 50, cz - 25) + 6, cz - 25, 100, 5, 75);
}

void titlescenesetup() {
  RandomizeLand(0);
  batland = 0;
  float *scratch = nullptr;
  const float factor = titlebenchrun ? 0.25f : fxrandf() * 0.5f;
  randbattlemap(0, 0, factor, &scratch);
  // Memory handed back through the pointer is this function's to free.
  if (scratch) myfree(scratch);
  randterrain(-1, -1, 0, 0, getlandscale(0, SC_COLD), getlandscale(0, SC_DEATH), landgeo[0].terrain);
  colorizeland();
  setbatfield(0);
  batfield.specialsky = bgskyoverride;
  batfield.snow = issnow(0);
  batfield.rain = israin(0);
  setintropath(2);
  titledetail = landgeo[0].terrain & TER_SWAMP ? -2 : 0;
  udb(0);
  choosetiletex(landgeo[0].terrain, getlandscale(0, SC_COLD));
  undress();  // the scene's field has no battle squares to dress round
  snprintf(batfog.skybox, sizeof batfog.skybox, "%s", bgatmos.sky);
  batfog.level = bgatmos.fogon;
  batfog.start = bgatmos.fogstart;
  batfog.end = bgatmos.fogend;
  for (int32_t c = 0; c < 3; c++) batfog.col[c] = bgatmos.fogcol[c];
  // A step of 0 puts the camera on the first waypoint, the centre of the 50 x 50 area used below.
  introstep(0);
  clearwp();
  if (landgeo[0].terrain & TER_SEA) uwgrums(cam.x - 25, cam.z - 25, 50, 50);
}
