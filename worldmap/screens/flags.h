// The nation flag images of sprite sheet 8.
#pragma once

// Composes the flags of nations 5..199 from the base, the two colour layers
// and the emblems into their frames, after the nation colours in force.
// Start-up, the mods and their restore call it; text-only runs do nothing.
void makeflags();
