#include "turn/screens/replays.h"

#include <SDL.h>

#include <cstdio>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/dialogs.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "turn/replayload.h"
#include "turn/replaystate.h"

namespace {

FILE *openturnfile(int32_t pl, const char *gname) {
  int32_t turn = -1;
  return readfileheader(gname, 0, -1, 1, pl, &turn, nullptr, nullptr, nullptr, 1);
}

}  // namespace

void Playvcr(int32_t pl, const char *gname, int32_t n) {
  const int32_t turn = gameturn;
  const uint8_t wrap = gameinfo.wrapmap;
  replaybattle b;
  const int32_t r = loadreplay(pl, gname, n, &b);
  quitif(r < 0, "cannot find vcr");
  if (r == 0) {
    // A turn file whose checksum holds may still carry a damaged replay:
    // the other battles can still be watched.
    msgbox("This battle replay is damaged and cannot be shown");
  } else {
    dbgprintf("Playvcr lnr%d def%d att%d incstle%d seed%d checksums%d\n", b.lnr, b.def, b.att, b.castle, b.seed,
              b.sums);
    seedrandom(static_cast<uint32_t>(b.seed));
    initbattle(b.lnr, b.def, b.att, b.castle, static_cast<int16_t>(b.lsdef), static_cast<int16_t>(b.lsatt));
    gameinfo.wrapmap = wrap;
    dobatl(b.def, b.att, 1, 0, 1, b.provarg);
  }
  cleargame(0);
  gameturn = turn;
}

void viewvcrs(int32_t pl, int32_t lnr, int32_t count, const char *gname) {
  quitif(pl < 0 || pl > 199, "viewvcrs: bad player");
  const int32_t turn = gameturn;
  if (!savereplaystate(gname)) {
    dbgprintf("*** Warning: viewvcrs: the game state could not be kept\n");
    return;
  }
  const uint8_t wrap = gameinfo.wrapmap;
  for (;;) {
    gameinfo.wrapmap = wrap;
    cleargui();
    boxtitle("the battles of %s", nationdata[pl].name);
    boxvspace(4);
    FILE *f = openturnfile(pl, gname);
    int32_t buttons = 0, only = 0;
    for (int32_t i = 1; i <= count; i++) {
      quitif(!f, "viewvcrs: readfileheader failed");
      int32_t blnr = -1, provarg = -1, def = -1, att = -1, seed = 0;
      if (!findvcr(f, 0) || !rvcri(&blnr, &provarg, &def, &att, &seed, f)) break;
      if (provarg != lnr) continue;
      const bool named = blnr >= 0 && blnr < MAXLANDS && att >= 0 && att < MAXKINGDOMS && def >= 0 && def < MAXKINGDOMS;
      // Rows name the nations, as the battle list does, not their gods.
      boxtext(i, "%s, %s vs %s", named ? land[blnr].name : "", named ? nationdata[att].name : "",
              named ? nationdata[def].name : "");
      buttons++;
      only = i;
    }
    if (f) fclose(f);
    if (buttons == 0) break;
    int32_t choice = only;
    if (buttons > 1) {
      boxvspace(3);
      boxtext(ACTION_EXIT, "Exit");
      addshortcut(ACTION_EXIT, SDLK_ESCAPE);
      addshortcut(ACTION_EXIT, SDLK_RETURN);
      showbox(-1, -1);
      choice = drawframe(0, BG_KEEP);
      if (choice == 0) continue;
    }
    if (choice < 1 || choice >= 900) break;
    Playvcr(pl, gname, choice - 1);
    // The list names provinces and nations of the turn, which the replay
    // cleared away.
    restorereplaystate(gname);
    gameturn = turn;
    if (buttons == 1) break;
  }
  setfileversion(FILEVERSION);
  if (!restorereplaystate(gname)) dbgprintf("*** Warning: viewvcrs: the game state could not be read back\n");
  gameturn = turn;
}
