/*
 * Shows the information box of one magic item. mibox checks the item number and then loops:
 * miboxitems builds the box from the item tables and the prepared text lines, a frame is drawn,
 * and the returned action closes the box, opens the item number box or opens a spell. The picture
 * is drawn by a callback that receives the item number as a float.
 */
#include "info/screens/itembox.h"

#include <cmath>

#include "foundation/fatal.h"
#include "gamedata/descriptions.h"
#include "gamedata/items.h"
#include "gamedata/weapons.h"
#include "gfx/frame.h"
#include "gfx/sprites.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/itemtexts.h"
#include "info/screens/infolinedraw.h"
#include "info/screens/weapons.h"
#include "magic/screens/spellinfo.h"

namespace itembox_file {
namespace {

enum { IB_ITEMSHEET = 2, NUMBERACTION = 1 };

void itemnumberbox(int32_t mi) {
  for (;;) {
    cleargui();
    boxtitle("%s", itemdata[mi].name);
    boxtext(0, "Magic item number: %d", mi);
    boxmarker(IT_CENTRE);
    boxtext(ACTION_EXIT, "Exit");
    addshortcut(ACTION_EXIT, 27);
    addshortcut(ACTION_EXIT, 13);
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == ACTION_EXIT) return;
  }
}

// Shared by all calls: miboxitems fills it again from the start each time, so its lines last only
// until the next call.
infoline linebuf[ITEMLINES];

}  // namespace
}  // namespace itembox_file


// Draws the sprite at 1.25 times its size, centred on x and 15 below y; the given width and height
// are ignored. A 32 by 32 sprite becomes 40 by 40 with its corner at x - 20, y - 5.
void drawitempic(float x, float y, float, float, float item) {
  using namespace itembox_file;
  const int32_t mi = static_cast<int32_t>(item);
  if (mi < 0 || mi >= ITEMROWS) return;
  const int32_t spr = itemdata[mi].spr;
  gettex(IB_ITEMSHEET, spr, 4);
  int32_t w = 0, h = 0;
  spritedim(IB_ITEMSHEET, spr, &w, &h);
  const float sw = std::round(w * 1.25f), sh = std::round(h * 1.25f);
  drawspr(IB_ITEMSHEET, spr, 4, x - sw / 2, y + 15 - sh / 2, sw, sh);
}

void mibox(int32_t mi) {
  using namespace itembox_file;
  if (mi <= 0) return;
  quitif(mi >= ITEMROWS, "mibox: bad mi");
  for (;;) {
    miboxitems(mi);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == ACTION_EXIT) return;
    if (a == NUMBERACTION) itemnumberbox(mi);
    // Spell actions are SPELLACTION plus the spell number, so SPELLACTION + 12 opens spell 12. The
    // other actions must stay below that base.
    if (a >= SPELLACTION) showspell(a - SPELLACTION);
  }
}

// Indexes itemdata without a test of its own, so the caller must pass a number inside the table,
// as mibox does.
void miboxitems(int32_t mi) {
  using namespace itembox_file;
  const int32_t descr = mitemdescr(mi);
  const itemrow &it = itemdata[mi];
  infolines l{linebuf, 0, ITEMLINES};
  mitemlines(l, mi);
  cleargui();
  boxtitle("%s", it.name);
  setboxw(400);
  setfontscale(0.9f);
  boxvspace(0.7f);
  boxmarker(IT_LEFT);
  beginsubbox(1);
  boxvspace(4);
  setnewline(0);
  // Puts the picture near the right edge of the 400 wide box; the tab back to 0 lets the text
  // start at the left again.
  boxtab(348);
  boxcustom(0, 1, static_cast<float>(mi), drawitempic);
  boxtab(0);
  setnewline(1);
  for (int32_t i = 0; i < l.n; i++) drawinfoline(l.line[i]);
  endsubbox();
  boxvspace(1);
  // A weapon number of 0 means the item has none, and the same holds for armor below.
  if (it.weapon > 0 && it.weapon < WEAPONROWS) {
    boxtext(0, "Weapon Stats");
    swb(it.weapon, 0, weapondata[it.weapon].name);
  }
  if (it.armor > 0 && it.armor < ARMORROWS) {
    boxtext(0, "Armor Stats");
    armorpanel(it.armor, armordata[it.armor].name);
  }
  boxvspace(4);
  if (descr > 0) {
    boxvspace(2);
    boxtext(0, "%s", descrdata[descr]);
  }
  setfontscale(1);
  boxvspace(5);
  boxmarker(IT_CENTRE);
  boxtext(ACTION_EXIT, "Exit");
  addshortcut(ACTION_EXIT, 27);
  addshortcut(ACTION_EXIT, 13);
  addshortcut(NUMBERACTION, 'I');
}
