// Stopping the program over a unit in a state no rule can handle, with the
// unit shown in the log and on the screen.
#pragma once
#include <cstdint>

void dumpunit(int32_t unr);  // the unit's number, owner, type and battle state in the log
// When the condition (its low 16 bits) is set: log, dump, popup, the unit's
// information box when a window is open, then the fatal exit with the message.
void bug3(int32_t cond, const char *message, int32_t unr);
// The unit must be in use, owned and not dead; the operation names the stop.
void checkunit(int32_t unr, const char *operation);
void checkcom(int32_t cnr, const char *operation);

// The popup and the information box belong to the screens, which register
// them when they start. Unset: the popup text goes to standard output and no
// box is shown.
struct bughooks {
  void (*msgbox)(const char *text);
  void (*ustatbox)(int32_t unr);
};
extern bughooks bug_hooks;
