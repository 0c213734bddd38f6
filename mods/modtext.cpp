#include "mods/modtext.h"

#include "foundation/fatal.h"

int32_t preparemodtext(char *text, int32_t len) {
  if (!text || len <= 0) return 0;
  // A file is expected to end with a line break, which this drops.
  text[len - 1] = 0;
  const int32_t n = len - 1;
  // Removed characters are marked with '%', which goes anyway.
  for (int32_t i = 0; i < n; i++) {
    if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') {
      text[i] = '%';
    } else if (text[i] == '-' && i + 1 < n && text[i + 1] == '-') {
      while (i < n && text[i] != '\n') text[i++] = '%';
      i--;
    }
  }
  int32_t w = 0;
  for (int32_t i = 0; i < n; i++)
    if (text[i] != '%') text[w++] = text[i];
  text[w] = 0;
  const int32_t removed = len - w;  // the replaced last byte counts
  dbgprintf2("preparemodtext: %d chars removed\n", removed);
  return removed;
}
