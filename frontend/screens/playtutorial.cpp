/*
 * Asks whether to play the tutorial, then sets it up as a saved game and plays it. starttutorial
 * runs strictly in order: the question, removal of an older tutorial game, a new directory, two
 * copied files, then the turn itself. Saying no to either question ends it before anything is
 * copied.
 */
#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "frontend/savedgames.h"
#include "frontend/screens/frontmenus.h"
#include "frontend/tutorial.h"
#include "game/dialogs.h"
#include "game/runpaths.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "turn/playturn.h"

namespace {

enum { TU_PLAY = 1, TU_CANCEL = 2 };

bool playasked() {
  for (;;) {
    cleargui();
    boxtitle("Play Tutorial");
    boxtextwidth = 400;
    boxtext(0, "Fetch your Orvanes 4 manual and find the tutorial chapter. Printing out the tutorial is a good idea "
               "if you haven't done so yet. Skip the optional portion and go directly to Turn 1.");
    boxtext(TU_PLAY, "Play tutorial");
    boxtext(TU_CANCEL, "Cancel");
    addshortcut(TU_PLAY, 13);
    addshortcut(TU_CANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == TU_PLAY) return true;
    if (a == TU_CANCEL) return false;
  }
}

// One shipped file of the tutorial into the installed game.
bool copytutorialfile(const char *name) {
  char from[PATHSIZE * 2], to[PATHSIZE * 2];
  snprintf(from, sizeof from, "%s/tutdata/%s", datapath, name);
  snprintf(to, sizeof to, "%s/%s/%s", savepath, TUTORIALGAME, name);
  return copyfile(from, to) > 0;
}

}  // namespace

void starttutorial() {
  if (!playasked()) return;
  // Only a result of 1 goes on; every other value leaves without making the directory or copying
  // files.
  const int32_t r = deleteoldgame(TUTORIALGAME, "Your old tutorial game will be deleted. Go ahead and delete the old game?");
  dbgprintf("deleteoldgame returned %d\n", r);
  if (r != 1) return;
  char dir[PATHSIZE * 2], trn[100];
  snprintf(dir, sizeof dir, "%s/%s", savepath, TUTORIALGAME);
  mkdirs(dir);
  snprintf(trn, sizeof trn, "%s.trn", tutorialstem());
  // The second copy is tried only if the first succeeded, and the turn starts only when both files
  // are in place.
  if (copytutorialfile(trn) && copytutorialfile("vuzizuzu")) {
    playturn(TUTORIALGAME);
    // Quitting from within the turn sets quitflag, so it is cleared here or it would still be set
    // after the tutorial ends.
    quitflag = 0;
  } else {
    msgbox("Failed to copy tutorial to your saved games");
  }
}
