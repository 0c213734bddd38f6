// The front end's screens behind the hooks of the lower layers.
#pragma once

// Fills progress_hooks and deletegamebox; called when the window opens.
void registerfrontscreens();
