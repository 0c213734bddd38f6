/*
 * Shows weapons and armour from prepared lines and rows: the info functions fill fixed local
 * buffers, and the code here lays them out as items of the current box. weaponarmortable adds a
 * table to a box its caller is building, with dmgtypehelp putting the damage icons and value on a
 * weapon's row. weaponbox and armorbox run their own loop instead: they rebuild the whole box on
 * each pass, show it and draw a frame until Exit comes back.
 */
#include "info/screens/weapons.h"

#include "foundation/fatal.h"
#include "gamedata/weapons.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/infolinedraw.h"
#include "info/weapontexts.h"

namespace weaponscreens_file {
namespace {

// Clicked cells carry 1000 plus the weapon number or 4000 plus the armour number, so weapon 12
// gives action 1012.
enum { WEAPONACTION = 1000, ARMORACTION = 4000, PANELLINES = 64 };

const float GREY = 0.3f;

void greytext(float x, const char *text) {
  boxtab(x);
  boxtextc(0, GREY, GREY, GREY, 1, "%s", text);
}

void valueat(float x, int32_t action, const char *help, int32_t v) {
  boxtab(x);
  boxtext(action, "%d", v);
  if (help && help[0]) boxhelp("%s", help);
}

// Opens two boxes and closes only the centred inner one; the caller draws its lines and then ends
// the outer one.
void panelheader(const char *name) {
  beginsubbox(1);
  beginsubbox(2);
  boxmarker(IT_CENTRE);
  boxtext(0, "%s", name);
  endsubbox();
  boxmarker(IT_LEFT);
}

void closingexit() {
  setfontscale(1);
  boxmarker(IT_CENTRE);
  boxvspace(2);
  boxtext(ACTION_EXIT, "Exit");
  addshortcut(ACTION_EXIT, 27);
  addshortcut(ACTION_EXIT, 13);
}

}  // namespace
}  // namespace weaponscreens_file


void dmgtypehelp(int32_t action, int32_t dt, int32_t damage, int32_t low, int32_t high) {
  using namespace weaponscreens_file;
  dmgicon icons[DMGICONS];
  const int32_t n = dmgicons(static_cast<uint32_t>(low), static_cast<uint32_t>(high), icons);
  for (int32_t i = 0; i < n; i++) {
    boxspritescale(action, DMGICONSHEET, icons[i].sprite, 4, 0.5f);
    boxhelp("%s", icons[i].help);
  }
  infoline v;
  dmgvalue(dt, damage, &v);
  // A negative red marks a value without a colour of its own.
  if (v.r >= 0)
    boxtextc(action, v.r, v.g, v.b, 1, "%s", v.text);
  else
    boxtext(action, "%s", v.text);
  if (v.help[0]) boxhelp("%s", v.help);
}

void weaponflagtext(int32_t dt, int32_t low, int32_t high, int32_t caster) {
  using namespace weaponscreens_file;
  infoline buf[PANELLINES];
  infolines l{buf, 0, PANELLINES};
  weaponflaglines(l, dt, static_cast<uint32_t>(low), static_cast<uint32_t>(high), caster);
  drawinfolines(l);
}

void weaponarmortable(int32_t, int32_t unr) {
  using namespace weaponscreens_file;
  if (unr < 0) return;
  weaponarmorrow rows[TABLEROWS];
  weaponarmorrows(unr, rows);
  // Kept because the table is drawn smaller and the caller's font size must come back at the end.
  const float keep = fontsize;
  setfontscale(0.85f);
  boxvspace(6);
  beginsubbox(1);
  boxmarker(IT_LEFT);
  setnewline(0);
  greytext(0, "Weapon");
  greytext(110, "Len");
  greytext(135, "Att");
  greytext(160, "Dmg");
  greytext(225, "Armor");
  greytext(350, "Prt");
  greytext(375, "Def");
  greytext(400, "Par");
  greytext(425, "Enc");
  setnewline(1);
  boxvspace(1);
  for (const weaponarmorrow &r : rows) {
    if (!r.wpn && !r.arm) continue;
    setnewline(0);
    if (r.wpn) {
      const int32_t act = WEAPONACTION + r.wpn;
      const weaponrow &w = weapondata[r.wpn];
      boxtab(0);
      // Cut at 108 so that a long name ends before the Len column at 110; armour names likewise
      // end at 225 + 123 = 348, before 350.
      boxtexttrunc(act, 108, "%s", w.name);
      boxtab(110);
      boxtext(act, "%s", r.reach);
      boxhelp("%s", r.reachhelp);
      valueat(135, act, r.atthelp, r.att);
      boxtab(160);
      // The 64 flag bits go as a low and a high half: 0x300000002 gives low 2 and high 3.
      // dmgtypehelp casts them back to unsigned, so the top bit of each half survives.
      dmgtypehelp(act, w.dt, r.dmg, static_cast<int32_t>(w.flags), static_cast<int32_t>(w.flags >> 32));
      if (r.marker[0]) {
        boxtext(act, "%s", r.marker);
        boxhelp("%s", r.markerhelp);
      }
    }
    if (r.arm) {
      const int32_t act = ARMORACTION + r.arm;
      boxtab(225);
      boxtexttrunc(act, 123, "%s", armordata[r.arm].name);
      valueat(350, act, nullptr, r.prot);
      valueat(375, act, nullptr, r.def);
      // For armour that is no shield the Par cell stays empty rather than showing a number.
      if (r.shield) valueat(400, act, nullptr, r.parry);
      valueat(425, act, nullptr, r.enc);
    }
    setnewline(1);
  }
  endsubbox();
  setfontsize(keep);
}

void swb(int32_t wpn, int32_t pos, const char *name) {
  using namespace weaponscreens_file;
  quitif(wpn < 0, "swb");
  infoline buf[PANELLINES];
  infolines l{buf, 0, PANELLINES};
  weaponpanellines(l, wpn, pos);
  panelheader(name);
  drawinfolines(l);
  endsubbox();
}

void weaponbox(int32_t wpn) {
  using namespace weaponscreens_file;
  if (wpn < 0 || wpn >= WEAPONROWS) return;
  int32_t chain[MAXWEAPONPANELS];
  const int32_t n = weaponchain(wpn, chain);
  // Any result other than Exit goes round again and builds the box afresh.
  for (;;) {
    cleargui();
    boxtitle("Weapon Stats");
    setfontscale(0.9f);
    setboxminw(250);
    for (int32_t i = 0; i < n; i++) {
      swb(chain[i], i, weapondata[chain[i]].name);
      boxvspace(1);
    }
    closingexit();
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == ACTION_EXIT) return;
  }
}

void armorpanel(int32_t arm, const char *name) {
  using namespace weaponscreens_file;
  infoline buf[PANELLINES];
  infolines l{buf, 0, PANELLINES};
  armorpanellines(l, arm);
  panelheader(name);
  drawinfolines(l);
  endsubbox();
}

void armorbox(int32_t arm) {
  using namespace weaponscreens_file;
  if (arm < 0 || arm >= ARMORROWS) return;
  for (;;) {
    cleargui();
    boxtitle("Armor Stats");
    setfontscale(0.9f);
    setboxminw(250);
    armorpanel(arm, armordata[arm].name);
    closingexit();
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == ACTION_EXIT) return;
  }
}
