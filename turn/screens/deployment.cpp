/*
 * Draws the battlefield positions of commanders and their squads and lets the player change one of
 * them. listcoms picks the commanders, by province or by destination, and drawlisted paints them,
 * either for the position screen through drawdeployment or for the small fields through the
 * filtered list. setpos shows that field inside a box, turns keys and clicks into a new position
 * or formation in the commander's record and passes each change through enfpos.
 */
#include "turn/screens/deployment.h"

#include <SDL.h>

#include <vector>

#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_comquery.h"
#include "game/rules_squads.h"
#include "game/squads.h"
#include "gamedata/monsters.h"
#include "gfx/frame.h"
#include "gfx/gfxstart.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/keyhelp.h"
#include "turn/armysetup.h"
#include "turn/deploy.h"
#include "turn/transfer.h"

namespace deployment_file {
namespace {

// Formations take the codes from 10 on and have to stay below SP_CENTRE at 15. POSITIONHELP is no
// action but the page given to keyhelp.
enum {
  SP_UP = 1,
  SP_LEFT = 2,
  SP_RIGHT = 3,
  SP_DOWN = 4,
  SP_FIELD = 5,
  SP_FORMATION = 10,  // + formation
  SP_CENTRE = 15,
  SP_KEYHELP = 16,
  POSITIONHELP = 7,
};

// The filters of the army set-up's position boxes and the commanders they
// select, listed once a frame.
int32_t filterlnr = -1, filterdest = -1, filterowner = -1;
std::vector<int32_t> filtered;

bool leads(int32_t c, int32_t owner) {
  const int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == owner;
}

// A dest of 0 or more wins over lnr and searches all commanders, wherever they stand; otherwise
// only those in the province are walked. The list is emptied first, so a bad province gives an
// empty one.
void listcoms(int32_t lnr, int32_t dest, int32_t owner, std::vector<int32_t> &out) {
  out.clear();
  if (dest >= 0) {
    for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
      if (leads(c, owner) && comdest(c) == dest) out.push_back(c);
  } else if (lnr >= 0 && lnr <= MAXLNR) {
    for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c))
      if (leads(c, owner)) out.push_back(c);
  }
}

// Maps positions -10..10 to pixels inside a border one pixel wide. With x 0 and fw 200, px gives 1
// for -10, 101 for 0 and 201 for 10. py runs the other way, so a higher position lies further up.
struct field {
  float x, y, fw, fh;
  float px(int32_t p) const { return x + 1 + fw / 2 + p * fw / 20; }
  float py(int32_t p) const { return y + 1 + fh / 2 - p * fh / 20; }
};

struct rect {
  float x, y, w, h;
};

// Cuts the size to the field first and then shifts the rectangle inside; a wider one could not
// satisfy both edges. With x 0 and fw 200, a squad 20 wide centred on 1 would start at -9 and is
// moved to 1.
rect centred(const field &f, float cx, float cy, float w, float h) {
  if (w > f.fw) w = f.fw;
  if (h > f.fh) h = f.fh;
  rect r{cx - w / 2, cy - h / 2, w, h};
  if (r.x < f.x + 1) r.x = f.x + 1;
  if (r.y < f.y + 1) r.y = f.y + 1;
  if (r.x + r.w > f.x + 1 + f.fw) r.x = f.x + 1 + f.fw - r.w;
  if (r.y + r.h > f.y + 1 + f.fh) r.y = f.y + 1 + f.fh - r.h;
  return r;
}

void fill(int32_t action, const rect &r, float red, float g, float b, float a) {
  if (action) AGR(action, r.x, r.y, r.w, r.h, red, g, b, a);
  else drawrectc(r.x, r.y, r.w, r.h, red, g, b, a);
}

void picture(int32_t action, int32_t unr, const rect &r, float size) {
  if (unr < 0 || unr >= MAXUNITS) return;
  const int32_t mnr = unit[unr].mnr;
  if (mnr < 0 || mnr >= MONROWS) return;
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  const int32_t i = guisprite(action, ::UNITSHEET, mondata[mnr].spr, 4, cx - size / 2, cy - size / 2, size, size);
  // Mirrors the picture within the same span: x 40 and width 10 become x 50 and width -10. x has
  // to move before the width changes sign.
  if (i >= 0) guiareas[i].x += guiareas[i].w, guiareas[i].w = -guiareas[i].w;
}

// The marked squad or commander is held back and painted white last, so the others cannot cover
// it. Pictures are added over all rectangles only when passes is 1 and there is an action. A
// marksq of -2 marks no squad. The listed commanders must have valid units, which leads ensures.
void drawlisted(const std::vector<int32_t> &coms, int32_t action, float x, float y, float w, float h,
                int32_t markcnr, int32_t marksq, int32_t passes) {
  const field f{x, y, w - 2, h - 2};
  fill(action, rect{x, y, w, h}, 0.15f, 0.25f, 0.15f, 1);
  rect marked{0, 0, 0, 0};
  bool anymark = false;
  for (int32_t c : coms) {
    const comrec &cm = com[c];
    for (int32_t s = 0; s < COMSQUADS; s++) {
      if (cm.snr[s] == -1) continue;
      float rw, rh;
      squadrect(cm.sqstate[s], cachedsquadsize(cm.snr[s]), f.fw, &rw, &rh);
      const rect r = centred(f, f.px(cm.sxpos[s]), f.py(cm.sypos[s]), rw, rh);
      if (cm.snr[s] == marksq) {
        marked = r, anymark = true;
        continue;
      }
      fill(action, r, 1, 0.4f, 0.3f, 1);
    }
    const int32_t mnr = unit[cm.unr].mnr;
    // The side grows with the monster's size: size 3 in a field 252 wide gives 6 * 252 / 126 = 12
    // pixels.
    float side = ((mnr >= 0 && mnr < MONROWS ? mondata[mnr].size : 1) + 3) * f.fw / 126;
    if (side < 1) side = 1;
    const rect r = centred(f, f.px(cm.cxpos), f.py(cm.cypos), side, side);
    if (c == markcnr) {
      marked = r, anymark = true;
      continue;
    }
    fill(action, r, 0.4f, 0.6f, 0.7f, 1);
  }
  if (anymark) fill(action, marked, 1, 1, 1, 1);
  if (passes != 1 || !action) return;
  const float size = f.fw / 30;
  for (int32_t c : coms) {
    const comrec &cm = com[c];
    for (int32_t s = 0; s < COMSQUADS; s++) {
      if (cm.snr[s] == -1) continue;
      float rw, rh;
      squadrect(cm.sqstate[s], cachedsquadsize(cm.snr[s]), f.fw, &rw, &rh);
      picture(action, firstinsquad(cm.snr[s]), centred(f, f.px(cm.sxpos[s]), f.py(cm.sypos[s]), rw, rh), size);
    }
    picture(action, cm.unr, centred(f, f.px(cm.cxpos), f.py(cm.cypos), size, size), size);
  }
}

// The position setpos changes: the squad's or the commander's.
int8_t &posx(comrec &c, int32_t sq) { return sq >= 0 ? c.sxpos[sq] : c.cxpos; }
int8_t &posy(comrec &c, int32_t sq) { return sq >= 0 ? c.sypos[sq] : c.cypos; }

void setxy(comrec &c, int32_t sq, int32_t x, int32_t y) {
  // Clamped here as well: an int8 must hold the value until enfpos.
  auto clampv = [](int32_t v) { return static_cast<int8_t>(v < -100 ? -100 : v > 100 ? 100 : v); };
  posx(c, sq) = clampv(x);
  posy(c, sq) = clampv(y);
}

}  // namespace
}  // namespace deployment_file

using namespace deployment_file;

void drawdeployment(int32_t action, float x, float y, float w, float h, int32_t lnr, int32_t dest, int32_t owner,
                    int32_t markcnr, int32_t marksq, int32_t passes) {
  std::vector<int32_t> coms;
  listcoms(lnr, dest, owner, coms);
  drawlisted(coms, action, x, y, w, h, markcnr, marksq, passes);
}

// Has to run before drawsquadfield and drawarmyfield, which paint the list made here and do not
// look at the provinces again.
void setdeployfilter(int32_t lnr, int32_t dest, int32_t owner) {
  filterlnr = lnr, filterdest = dest, filterowner = owner;
  listcoms(lnr, dest, owner, filtered);
}

// The squad number arrives as a float and is cut back to an integer. A squad for which no
// commander is found draws nothing.
void drawsquadfield(float x, float y, float w, float h, float snr) {
  const int32_t s = static_cast<int32_t>(snr);
  if (findsquadcom2(s) < 0) return;
  drawlisted(filtered, 0, x, y, w, h, -1, s, 0);
}

void drawarmyfield(float x, float y, float w, float h, float cnr) {
  drawlisted(filtered, 0, x, y, w, h, static_cast<int32_t>(cnr), -2, 0);
}

void setpos(int32_t cnr, int32_t sq, int32_t dest) {
  dbgprintf2("setpos cnr%d snbr%d\n", cnr, sq);
  quitif(cnr < 0 || cnr >= MAXCOMS, "setpos: bad cnr");
  quitif(sq >= COMSQUADS, "setpos: bad snbr");
  comrec &c = com[cnr];
  quitif(c.unr < 0 || c.unr >= MAXUNITS, "setpos: bad unr");
  bool undisc = false;
  if (sq >= 0) {
    enfpos(cnr, sq);
    // An undisciplined squad is offered the skirmish formation alone.
    undisc = squadundisc(c.snr[sq]) != 0;
  }
  guifadein();
  static const struct {
    int32_t formation;
    const char *name;
    int32_t key;
  } formations[] = {{FORM_BOX, "Box formation", 'b'},
                    {FORM_LINE, "Line formation", 'l'},
                    {FORM_SPARSE, "Sparse line formation", 'i'},
                    {FORM_DOUBLE, "Double line formation", 'd'},
                    {FORM_SKIRMISH, "Skirmish formation", 's'}};
  for (;;) {
    cleargui();
    boxtitle(sq >= 0 ? "Position Squad" : "Position Commander");
    int32_t first = -1;
    for (int32_t i = 0; i < COMSQUADS && first < 0; i++)
      if (c.snr[i] != -1) first = i;
    if (sq >= 0) {
      boxmarker(IT_LEFT);
      for (const auto &f : formations) {
        if (undisc && f.formation != FORM_SKIRMISH) continue;
        boxradio(SP_FORMATION + f.formation, c.sqstate[sq] == f.formation, 0, "%s", f.name);
        addshortcut(SP_FORMATION + f.formation, f.key);
      }
      boxvspace(10);
    }
    setfontscale(0.8f);
    setnewline(0);
    boxtab(50);
    boxtext(0, "Back...");
    boxtab(300);
    boxtext(0, "...Front");
    setnewline(1);
    boxmarker(IT_CENTRE);
    // The field is a tall bar: the picture needs room for eighteen rows.
    setfontscale(12);
    boxbar(SP_FIELD, 350, 0, 0, 0, 0);
    setfontscale(1);
    boxvspace(2);
    boxtext(ACTION_EXIT, "Exit");
    showbox(-1, -1);
    const int32_t fa = findarea(SP_FIELD);
    // The sizes start at 1 so that the click arithmetic below does not divide by zero when the
    // field is not found.
    float fx = 0, fy = 0, fw = 1, fh = 1;
    if (fa >= 0) {
      fx = guiareas[fa].x, fy = guiareas[fa].y, fw = guiareas[fa].w, fh = guiareas[fa].h + 20;
      drawdeployment(SP_FIELD, fx, fy, fw, fh, unit[c.unr].lnr, dest, unit[c.unr].owner, sq >= 0 ? -1 : cnr,
                     sq >= 0 ? c.snr[sq] : -2, 1);
    }
    addshortcut(ACTION_EXIT, 27);
    addshortcut(ACTION_EXIT, 13);
    addshortcut(SP_UP, SDLK_UP);
    addshortcut(SP_LEFT, SDLK_LEFT);
    addshortcut(SP_RIGHT, SDLK_RIGHT);
    addshortcut(SP_DOWN, SDLK_DOWN);
    addshortcut(SP_CENTRE, 'c');
    addshortcut(SP_KEYHELP, '?');
    const int32_t a = drawframe(0, 0);
    const int32_t x = posx(c, sq), y = posy(c, sq);
    switch (a) {
      case SP_UP: setxy(c, sq, x, y - 1); break;
      case SP_LEFT: setxy(c, sq, x - 1, y); break;
      case SP_RIGHT: setxy(c, sq, x + 1, y); break;
      case SP_DOWN: setxy(c, sq, x, y + 1); break;
      case SP_FIELD: {
        const float mx = vmousex - fx, my = vmousey - fy;
        // Turns the click back into a position: 150 pixels into a field 200 wide gives 150 * 20 /
        // 200 - 10 = 5. The height is measured from the bottom edge, to match py.
        setxy(c, sq, static_cast<int32_t>(static_cast<int32_t>(mx) * 20 / fw) - 10,
              static_cast<int32_t>(static_cast<int32_t>(fh - my) * 20 / fh) - 10);
        break;
      }
      case SP_CENTRE:
        // A squad goes to its commander, a commander to his first squad, or to the middle of the
        // field if he has none.
        if (sq >= 0) setxy(c, sq, c.cxpos, c.cypos);
        else if (first >= 0) setxy(c, sq, c.sxpos[first], c.sypos[first]);
        else setxy(c, sq, 0, 0);
        break;
      case SP_KEYHELP: keyhelp(POSITIONHELP); break;
      default:
        if (sq >= 0 && a >= SP_FORMATION && a <= SP_FORMATION + static_cast<int32_t>(FORM_DOUBLE))
          c.sqstate[sq] = static_cast<uint8_t>(a - SP_FORMATION);
        break;
    }
    // Runs after each action and before the exit test, so the screen is not left with a position
    // that enfpos has not seen.
    enfpos(cnr, sq);
    if (a == ACTION_EXIT) return;
  }
}
