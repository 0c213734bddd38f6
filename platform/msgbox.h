// The blocking message box of the fatal exit. This system has no system
// dialog: the fatal text already stands on standard error and in the log, so
// the box is shown only through a window layer that registers one.
#pragma once

extern void (*plat_messagebox_hook)(const char *title, const char *text);
void plat_messagebox(const char *title, const char *text);
