// The title menu of a run with a window.
#pragma once

void titlemenu();  // returns when the user chooses Quit
