/*
 * Connects the front end's screens to the function pointers through which lower layers call them,
 * so those layers need not depend on the screens. Two small adapters give existing functions the
 * signature a hook expects. The assignments must run before a lower layer uses its hook.
 */
#include "frontend/screens/frontscreens.h"

#include "battleview/refresh.h"
#include "frontend/gamesettings.h"
#include "frontend/participants.h"
#include "frontend/savedgames.h"
#include "frontend/screens/nationscreens.h"
#include "frontend/screens/credits.h"
#include "frontend/screens/gamesettings.h"
#include "frontend/screens/participants.h"
#include "frontend/screens/progressbox.h"
#include "frontend/screens/savedgamescreens.h"
#include "gfx/particles.h"
#include "host/progress.h"
#include "net/setupphase.h"
#include "worldmap/screens/choosemap.h"

namespace {

uint32_t frameinterval() { return static_cast<uint32_t>(frametime()); }

void serversettings() { selectgametype(3); }

}  // namespace

void registerfrontscreens() {
  progress_hooks.randomtip = randomtip;
  progress_hooks.clearparticles = clearparticles;
  progress_hooks.frametime = frameinterval;
  progress_hooks.draw = drawwaitbox;
  deletegamebox = deletegamequestion;
  selecterascreen = selecterawindow;
  participantsscreen = chooseparticipants;
  gamesettingsscreen = selectgametype;
  registermapscreens();
  // Set only while empty, so a handler put there earlier stays.
  if (!setup_hooks.gamesettings) setup_hooks.gamesettings = serversettings;
}
