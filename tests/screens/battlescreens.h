// A plain battle laid on its field and shown, for the screens of the battle
// view: both armies deployed, nothing fought yet.
#pragma once

// The plain fixture battle on a random map of its province, shown and
// paused, with one line in its message log, "The registry's battle".
void shownbattle();
