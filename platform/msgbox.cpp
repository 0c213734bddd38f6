/*
 * Forwards to the registered hook; while none is set, the call does nothing.
 */
#include "platform/msgbox.h"

void (*plat_messagebox_hook)(const char *title, const char *text) = nullptr;

void plat_messagebox(const char *title, const char *text) {
  if (plat_messagebox_hook) plat_messagebox_hook(title, text);
}
