/*
 * Shows one statistic's breakdown in a box: dslines fills three line lists, drawn in turn at font
 * scales 0.95, 0.85 and 0.9, and below them comes the description looked up by the same title.
 * drawframe runs once, and its result is not looked at.
 */
#include "info/screens/unitdetails.h"

#include "foundation/fatal.h"
#include "gamedata/descriptions.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/infolinedraw.h"
#include "info/unitdetails.h"

namespace dsbox_file {
namespace {

enum { DSEXIT = 9 };

infoline basicbuf[4], modbuf[DSLINES], currentbuf[DSLINES];

}  // namespace
}  // namespace dsbox_file


void ds(int32_t unr, int32_t mnr, int32_t index) {
  using namespace dsbox_file;
  quitif(mnr < 0, "ds: bad mnr");
  // The count of 0 makes each call start the shared static buffers afresh; the last number is the
  // room in each.
  dslists l{{basicbuf, 0, 4}, {modbuf, 0, DSLINES}, {currentbuf, 0, DSLINES}};
  dslines(unr, mnr, index, l);
  const char *title = dstitle(index);
  cleargui();
  if (title[0]) boxtitle("%s", title);
  boxmarker(IT_LEFT);
  setfontscale(0.95f);
  drawinfolines(l.basic);
  setfontscale(0.85f);
  drawinfolines(l.mods);
  setfontscale(0.9f);
  drawinfolines(l.current);
  const int32_t d = finddescr("%s", title);
  boxvspace(1);
  boxtext(0, "%s", d > 0 ? descrdata[d] : "no description available");
  boxvspace(3);
  setfontscale(1);
  boxmarker(IT_CENTRE);
  boxtext(DSEXIT, "Exit");
  addshortcut(DSEXIT, 27);
  addshortcut(DSEXIT, 13);
  addshortcut(DSEXIT, ' ');
  showbox(-1, -1);
  drawframe(1, BG_KEEP);
}
