// A plain battle laid on its field and shown, for the screens of the battle
// view: both armies deployed, nothing fought yet.
#pragma once

// The plain fixture battle on a random map of its province, shown and
// paused, with one line in its message log, "The registry's battle".
void shownbattle();
// A turn of that battle with a fire spell: a fireball bursting on the first
// unit with its number rising, its square alight and a red blast.
void fireturn();

// The software renderer draws a whole battle map's ground and trees far too
// slowly for a replay of hundreds of frames: the battle screen tests look
// only at the ground and the objects near the camera, whatever graphics
// level each frame applies, and put the ranges back afterwards.
void nearbattleview();
void farbattleview();
