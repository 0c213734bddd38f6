// The Preferences screen's two sub-screens, and how the screens that change
// a preference keep it.
#pragma once

void fullresmenu();  // the "Fullscreen Resolution" screen
void qualitytest();  // the "Battle Graphics Quality" screen

// Writes the configuration file; start-up sets it. Unset: nothing is kept.
extern void (*saveprefs)();
