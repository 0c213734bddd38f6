// The Thrones screen: every known throne of the world, who claimed it and
// what it is worth.
#include "worldmap/screens/thrones.h"

#include <cstdlib>

#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"
#include "gamedata/sites.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/infoboxes.h"

namespace thrones_file {
namespace {

// A row's name answers with its province: a world may hold one throne in
// several provinces (the sites of a level that fit most land are few, and a
// throne may come again), and each row's box must name its own claimant.
constexpr int32_t TH_EXIT = 1, TH_LAND = 1000, TH_THRONE = 276, TH_FLAGS = 8;

void thronerows() {
  int32_t row = 0;
  for (int32_t p = 1; p <= landcount && p < MAXLANDS; p++) {
    if (gf2(p, TH_THRONE, 0, 0, 0, 0) < 1) continue;
    const int32_t site = gf2lastsite;
    if (site < 0 || site >= SITEROWS) continue;
    if (row++ % 2 == 1) boxbar(0, 390, 0.7f, 0.3f, 0.2f, 0.4f), boxoverlay1();
    setnewline(0);
    const int32_t claimant = land[p].sitevalue;
    if (claimant >= FIRSTNATION && claimant < MAXKINGDOMS) {
      boxtab(0);
      boxsprite40(0, TH_FLAGS, claimant + 1, 4);
    }
    boxtab(30);
    boxtext(TH_LAND + p, "%s", sitedata[site].name);
    // The province tells two thrones of one name apart.
    boxtab(225);
    boxtext(TH_LAND + p, "%s", land[p].name);
    boxtab(370);
    boxtext(0, "%d", sitedata[site].rarity - 10);
    boxhelp("Number of quellaris points this throne is worth");
    setnewline(1);
  }
}

}  // namespace
}  // namespace thrones_file

using namespace thrones_file;

void thronescreen(int32_t player) {
  (void)player;
  for (;;) {
    cleargui();
    boxtitle("Thrones of Quellaris");
    setboxminw(390);
    boxmarker(IT_CENTRE);
    if (gameinfo.victory == VIC_THRONES)
      boxtext(0, "%d quellaris points required to become the new god", gameinfo.victoryvalue);
    boxmarker(IT_LEFT);
    thronerows();
    boxvspace(3);
    boxmarker(IT_CENTRE);
    boxtext(TH_EXIT, "Exit");
    addshortcut(TH_EXIT, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_MAPDIM);
    if (a == TH_EXIT) return;
    const int32_t p = std::abs(a) - TH_LAND;
    if (p >= 1 && p <= landcount && p < MAXLANDS && gf2(p, TH_THRONE, 0, 0, 0, 0) >= 1 && gf2lastsite >= 0)
      featbox(gf2lastsite, p);
  }
}
