#include "foundation/keyfile.h"

#include <cstdlib>
#include <cstring>

#include "foundation/files.h"
#include "foundation/heap.h"

void iniwritesection(FILE *f, const char *section) { fprintf(f, "[%s]", section); }

void iniwritekey(FILE *f, const char *key, const char *value) { fprintf(f, "%s=\"%s\"\n", key, value); }

int32_t inivalue(char *buffer, int32_t length, const char *section, const char *key, char *dest,
                 int32_t size, int32_t keep) {
  if (size < 1) return 0;
  if (!keep) dest[0] = 0;
  if (!buffer || length < 1) return 0;
  buffer[length - 1] = 0;
  char *from = buffer;
  if (section && section[0]) {
    char header[1000];
    snprintf(header, sizeof header, "[%s]", section);
    from = strstr(buffer, header);
    if (!from) return 0;
    // Ending the text at the next section keeps the key search inside this one.
    char *next = strchr(from + strlen(header), '[');
    if (next) *next = 0;
  }
  char *at = strstr(from, key);
  if (!at) return 0;
  char *open = strchr(at + strlen(key), '"');
  if (!open) return 0;
  char *close = strchr(open + 1, '"');
  if (!close) return 0;
  int32_t n = static_cast<int32_t>(close - open - 1);
  if (n > size - 1) n = size - 1;
  memcpy(dest, open + 1, n);
  dest[n] = 0;
  return 1;
}

// A loaded file carries no NUL and inivalue puts one over its last byte;
// a spare byte keeps the closing quote of a last line without a line end.
int32_t inigetfile(const char *path, const char *section, const char *key, char *dest, int32_t size) {
  if (size > 0) dest[0] = 0;
  char *file = static_cast<char *>(tryloadmalloc(path));
  if (!file) return 0;
  int32_t n = loadsize;
  char *text = static_cast<char *>(myrealloc(file, n + 1));
  int32_t found = inivalue(text, n + 1, section, key, dest, size, 0);
  myfree(text);
  return found;
}

int32_t inigetint(const char *path, const char *section, const char *key) {
  char value[100];
  if (!inigetfile(path, section, key, value, sizeof value)) return 0;
  return static_cast<int32_t>(strtol(value, nullptr, 10));
}
