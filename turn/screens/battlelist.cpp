/*
 * Follows a message of the turn to its subject and lists the battles fought in a province. Battles
 * are recognised by seed: both paths walk the records of the player's turn file with findvcr and
 * rvcri, one to find the record to replay, the other to make buttons that lead to the matching
 * battle message. Each sets the game state aside first and brings it and gameturn back at the end.
 */
#include "turn/screens/battlelist.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "game/dialogs.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/msgs.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/battlesummary.h"
#include "turn/replaystate.h"
#include "turn/screens/playnation.h"
#include "turn/screens/replays.h"

namespace {

constexpr int32_t SUMSEXIT = 999, BATTLEBUTTON = 1000, MAXLISTED = 1000;

// The caller owns the returned file and has to close it; null means it could not be read.
FILE *openturnfile(int32_t pl, const char *gname) {
  int32_t turn = -1;
  return readfileheader(gname, 0, -1, 1, pl, &turn, nullptr, nullptr, nullptr, 1);
}

const char *natname(int32_t k) { return k >= 0 && k < MAXKINGDOMS ? nationdata[k].name : "?"; }

const char *landname(int32_t l) { return l >= 0 && l < MAXLANDS ? land[l].name : "?"; }

// The turn file is the player's own and may have gone since the turn began:
// he is told, the state comes back and the turn goes on.
void noturnfile(const char *what) {
  dbgprintf("%s: no trn file\n", what);
  msgbox("The turn file could not be read, so the battles of this turn cannot be shown.");
}

void replayseed(int32_t pl, const char *gname, int32_t seed) {
  dbgprintf("gotomsg: view vcr (seed %d)\n", seed);
  const int32_t turn = gameturn;
  if (!savereplaystate(gname)) {
    msgbox("The game could not be set aside, so the battle cannot be shown.");
    return;
  }
  FILE *f = openturnfile(pl, gname);
  if (!f) {
    noturnfile("gotomsg: (vcr)");
  } else {
    dbgprintf2("find vcr\n");
    // n counts records from 0 and ends as the number Playvcr gets: with seeds 7, 12 and 30 in the
    // file, looking for 30 gives 2. Without a match found stays -1 and nothing is played.
    int32_t n = 0, found = -1, s = 0, def = -1, att = -1;
    while (findvcr(f, 0) && rvcri(nullptr, nullptr, &def, &att, &s, f)) {
      if (s == seed) {
        found = n;
        break;
      }
      n++;
    }
    fclose(f);
    if (found >= 0) {
      dbgprintf2("play vcr nbr %d\n", found);
      Playvcr(pl, gname, found);
    }
  }
  restorereplaystate(gname);
  gameturn = turn;
}

}  // namespace

void gotomsg(int32_t pl, const char *gname, int32_t index, int32_t mode) {
  if (index < 0) return;
  failif(index > highestmsg || index >= MAXMSGS, "gotomsg: bad msgnbr %d", index);
  const msgrec &m = msg[index];
  if (m.kind == MSG_COMMANDER) {
    gotocom = m.subject;
  } else if (m.kind == MSG_PROVINCE) {
    gotoland = m.subject;
  } else if (m.kind == MSG_BATTLE && mode == 1) {
    // Mode 1 only goes to the province of the battle; otherwise a subject above 0 is the seed to
    // replay.
    gotoland = m.subject2;
  } else if (m.kind == MSG_BATTLE && m.subject > 0) {
    replayseed(pl, gname, m.subject);
  }
}

void viewvcrsums(int32_t pl, int32_t lnr, int32_t count, const char *gname) {
  failif(pl < 0 || pl >= MAXKINGDOMS, "viewvcrs: bad player");
  const int32_t turn = gameturn;
  if (!savereplaystate(gname)) {
    msgbox("The game could not be set aside, so the battles cannot be shown.");
    return;
  }
  if (count > MAXLISTED) {
    dbgprintf("viewvcrsums: %d replays, the first %d listed\n", count, MAXLISTED);
    count = MAXLISTED;
  }
  // Indexed from 1 like the button codes, so the last of 1000 battles is seeds[1000] and button
  // 2000.
  static int32_t seeds[MAXLISTED + 1];
  for (;;) {
    cleargui();
    boxtitle("the battles of %s", natname(pl));
    boxvspace(4);
    FILE *f = openturnfile(pl, gname);
    if (!f) {
      noturnfile("viewvcrs: readfileheader failed");
      // Leaves by break and not by return, so that the saved state is restored below the loop.
      break;
    }
    int32_t buttons = 0, last = 0;
    for (int32_t i = 1; i <= count; i++) {
      int32_t l = -1, listed = -1, def = -1, att = -1, seed = 0;
      if (!findvcr(f, 0) || !rvcri(&l, &listed, &def, &att, &seed, f)) break;
      seeds[i] = seed;
      if (listed != lnr) continue;
      boxtext(BATTLEBUTTON + i, "%s, %s vs %s", landname(l), natname(att), natname(def));
      buttons++;
      last = i;
    }
    fclose(f);
    if (buttons == 0) break;
    int32_t a;
    // A lone battle opens its summary without a list and the loop then ends; with several, the
    // list comes back after each summary.
    if (buttons == 1) {
      a = BATTLEBUTTON + last;
    } else {
      boxvspace(3);
      boxmarker(IT_CENTRE);
      boxtext(SUMSEXIT, "Exit");
      addshortcut(SUMSEXIT, 27);
      addshortcut(SUMSEXIT, 13);
      showbox(-1, -1);
      a = drawframe(1, BG_KEEP);
    }
    if (a > BATTLEBUTTON && a <= BATTLEBUTTON + count) {
      readvcrmsg(pl, gname, findmsg4(pl, seeds[a - BATTLEBUTTON]));
      if (buttons == 1) break;
    } else if (a == SUMSEXIT || a < 0) {
      break;
    }
  }
  restorereplaystate(gname);
  gameturn = turn;
}
