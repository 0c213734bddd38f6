/*
 * Codes and decodes texts inside game files. pcs and glcs step the same key byte by byte from
 * PCSKEY, so a text can be decoded only from its first byte on; trygetstring uses one fixed mask
 * instead.
 */
#include "game/files_keyed.h"

#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"

void pcs(const char *text, FILE *f) {
  // Measured first, so an overlong text leaves nothing of itself behind.
  size_t n = strnlen(text, PCSMAX + 1);
  if (n > PCSMAX) {
    quit("pcs: string too long");
    return;
  }
  uint8_t key = PCSKEY;
  for (size_t i = 0; i < n; i++) {
    uint8_t p = static_cast<uint8_t>(text[i]);
    fputc(p ^ key, f);
    // 'A' (0x41) goes out as 0x41 ^ 0x5b = 0x1a and moves the key to 0x9c.
    key = static_cast<uint8_t>(key + p);
  }
  // The closing NUL xored with the key is the key itself.
  if (fputc(key, f) == EOF) quit("Can't write to file! Disc full???");
}

int32_t glcs(char *buf, FILE *f, int32_t maxlen) {
  uint8_t key = PCSKEY;
  int32_t kept = 0;
  int32_t ok = 0;
  for (int32_t read = 0; read <= PCSMAX; read++) {
    int c = fgetc(f);
    if (c == EOF) break;
    uint8_t p = static_cast<uint8_t>(c ^ key);
    key = static_cast<uint8_t>(key + p);
    if (!p) {
      ok = 1;
      break;
    }
    // Characters that do not fit are still decoded, so the file ends up behind the NUL.
    if (kept < maxlen - 1) buf[kept++] = static_cast<char>(p);
  }
  if (maxlen > 0) buf[kept] = 0;
  return ok;
}

int32_t trygetstring(char *dest, FILE *f, int32_t size) {
  int32_t kept = 0;
  int32_t ok = 0;
  for (int32_t read = 0; read < MAXSTRING; read++) {
    int c = fgetc(f);
    if (c == EOF) break;
    char ch = static_cast<char>(c ^ STRINGMASK);
    if (!ch) {
      ok = 1;
      break;
    }
    if (kept < size - 1) dest[kept++] = ch;
  }
  if (size > 0) dest[kept] = 0;
  return ok;
}
