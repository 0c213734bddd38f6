/*
 * Small question boxes about saved games, plus opening the user data directory and setting help
 * texts. Each question loops, redrawing its box until an answer arrives, and returns 1 to go on or
 * 0 to stop. gameexistsbox builds on confirmcancel for its second question and does the deleting
 * itself, while deletegamequestion only asks and leaves the deleting to its caller.
 */
#include "frontend/screens/savedgamescreens.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "frontend/savedgames.h"
#include "game/dialogs.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/descriptions.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "platform/process.h"

namespace {

// Ids need to differ only within one box, so YES and DELETEOLD can share 1.
enum { YES = 1, CANCEL = 2, DELETEOLD = 1, ONSERVER = 3 };

}  // namespace

// No keys are bound here, so Enter and Escape are not set up as answers.
int32_t confirmcancel(const char *text) {
  for (;;) {
    cleargui();
    boxtitle("Confirm");
    boxtext(0, "%s", text);
    boxvspace(2);
    boxtext(YES, "Yes");
    boxtext(CANCEL, "Cancel");
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == YES) return 1;
    if (a == CANCEL) return 0;
  }
}

int32_t deletegamequestion(const char *, const char *text) {
  for (;;) {
    cleargui();
    boxtext(0, "%s", text);
    boxtext(0, " ");
    boxtext(YES, "Delete game");
    boxtext(CANCEL, "Cancel");
    addshortcut(YES, 13);
    addshortcut(YES, 'd');
    addshortcut(CANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == YES) return 1;
    if (a == CANCEL) return 0;
  }
}

int32_t gameexistsbox(const char *gname) {
  // On the server itself the files found belong to the running game, so nothing is asked.
  if (onserver) return 1;
  // A game counts as existing when its directory holds this file.
  if (!fileexistsf("%s/%s/vuzizuzu", savepath, gname)) return 1;
  for (;;) {
    cleargui();
    boxtext(0, "A game called %s", gname);
    boxtext(0, "already exists on your computer");
    boxtext(0, " ");
    boxtext(0, "You must delete this game unless");
    boxtext(0, "you are playing on the server computer");
    boxtext(0, " ");
    boxtext(DELETEOLD, "Delete old game");
    boxtext(ONSERVER, "I'm playing on the server computer");
    boxtext(CANCEL, "Cancel");
    addshortcut(DELETEOLD, k_del);
    addshortcut(ONSERVER, 13);
    addshortcut(CANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == CANCEL) return 0;
    if (a == ONSERVER) return 1;
    if (a == DELETEOLD) {
      // Saying no here cancels the whole question and does not return to the first box.
      if (!confirmcancel("Are you sure you want to delete the game?")) return 0;
      delgamefiles(gname);
      return 1;
    }
  }
}

int32_t openuserdir(const char *path) {
  char dir[PATHSIZE];
  // Worked on in a copy, because expandpath rewrites its buffer.
  mystrcpy(dir, path, sizeof dir);
  expandpath(dir, sizeof dir);
  // The path is one argument of the program, never part of a command line,
  // so blanks, quotes and ';' in it mean nothing to anybody.
  char *argv[] = {browserprogram, dir, nullptr};
  const int32_t pid = plat_spawn(browserprogram, argv, nullptr, nullptr);
  if (pid > 0) {
    dbgprintf("system command: '%s %s'\n", browserprogram, dir);
    msgbox("Directory containing Orvanes 4 user data has been opened in a separate window.");
  } else {
    dbgprintf0("system command '%s %s' failed\n", browserprogram, dir);
  }
  // Returns 1 even if the program did not start; a failure goes only to the log.
  return 1;
}

void helptextofkey(const char *key) { boxhelp("%s", descrdata[finddescr("%s", key)]); }
