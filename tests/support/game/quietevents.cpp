/*
 * Marks event row 0 as the end and restores it on destruction.
 */
#include "tests/support/game/quietevents.h"

#include "gamedata/events.h"

namespace {

evtrow quietrow0;

}  // namespace

quietevents::quietevents() {
  quietrow0 = evtdata[0];
  evtdata[0].rarity = EVT_END;
}

quietevents::~quietevents() { evtdata[0] = quietrow0; }
