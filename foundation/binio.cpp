#include "foundation/binio.h"

#include <bit>
#include <cstring>

#include "foundation/fatal.h"

namespace {

// n bytes of v, lowest first. Byte by byte through the stream's buffer:
// game files are millions of small values, and a library call per value
// would cost more than the writing. Game files belong to the main thread.
int32_t putle(uint64_t v, int32_t n, FILE *f) {
  for (int32_t i = 0; i < n; i++)
    if (putc_unlocked(static_cast<uint8_t>(v >> (8 * i)), f) == EOF) return i;
  return n;
}

int32_t putbe(uint32_t v, int32_t n, FILE *f) {
  uint8_t b[4];
  for (int32_t i = 0; i < n; i++) b[i] = static_cast<uint8_t>(v >> (8 * (n - 1 - i)));
  return static_cast<int32_t>(fwrite(b, 1, n, f));
}

// n bytes, lowest first; 0 when fewer than n are left.
uint64_t getle(int32_t n, FILE *f) {
  uint64_t v = 0;
  for (int32_t i = 0; i < n; i++) {
    int c = getc_unlocked(f);
    if (c == EOF) return 0;
    v |= static_cast<uint64_t>(c) << (8 * i);
  }
  return v;
}

// Sparse arrays: the index as a variable-length integer, then the value in
// the array's own form.
template <typename T, int32_t (*putvalue)(int32_t, FILE *)>
void putsparse(const T *array, int32_t n, FILE *f) {
  for (int32_t i = 0; i < n; i++) {
    if (!array[i]) continue;
    putvint(i, f);
    putvalue(array[i], f);
  }
  putvint(-1, f);
}

// Negative indexes other than the closing -1 carry no value; the end of the
// file reads as -1, so a truncated stream ends the loop.
template <typename T, int32_t (*getvalue)(FILE *)>
void getsparse(T *array, int32_t n, FILE *f) {
  for (int32_t i; (i = getvint(f)) != -1;) {
    if (i < 0) continue;
    T v = static_cast<T>(getvalue(f));
    if (i < n) array[i] = v;
  }
}

// Arrays of at least this many bytes are copied whole rather than value by value.
enum { BLOCKCOPY = 16 };

bool goodsize(int32_t elsize) { return elsize == 1 || elsize == 2 || elsize == 4 || elsize == 8; }

}  // namespace

int32_t putbyte(int32_t value, FILE *f) { return putle(static_cast<uint32_t>(value), 1, f); }
int32_t putshort(int32_t value, FILE *f) { return putle(static_cast<uint32_t>(value), 2, f); }
int32_t putint(int32_t value, FILE *f) { return putle(static_cast<uint32_t>(value), 4, f); }
int32_t putint64(int64_t value, FILE *f) { return putle(static_cast<uint64_t>(value), 8, f); }
int32_t putshortbe(int32_t value, FILE *f) { return putbe(static_cast<uint32_t>(value), 2, f); }
int32_t putintbe(int32_t value, FILE *f) { return putbe(static_cast<uint32_t>(value), 4, f); }

int32_t putvint(int32_t value, FILE *f) {
  if (value >= -126 && value <= 127) return putbyte(value, f);
  if (value >= -32768 && value <= 32767) return putbyte(VINT16, f) + putshort(value, f);
  return putbyte(VINT32, f) + putint(value, f);
}

int32_t putfixed(float value, FILE *f) {
  int64_t t = static_cast<int64_t>(value * 65536.0f);
  return putshort(static_cast<int32_t>(t & 65535), f) + putint(static_cast<int32_t>(value), f);
}

int32_t putmany(const void *array, int32_t elsize, int32_t count, FILE *f) {
  if (count < 1) return 0;
  if (!goodsize(elsize)) {
    quit("putmany: bad size");
    return 0;
  }
  // In memory the elements already have their file form; long arrays go
  // out whole.
  if (std::endian::native == std::endian::little && count * elsize >= BLOCKCOPY)
    return static_cast<int32_t>(fwrite(array, elsize, count, f)) * elsize;
  const uint8_t *p = static_cast<const uint8_t *>(array);
  int32_t written = 0;
  for (int32_t i = 0; i < count; i++, p += elsize) {
    uint64_t v = 0;
    switch (elsize) {
      case 1: v = *p; break;
      case 2: { uint16_t x; memcpy(&x, p, 2); v = x; break; }
      case 4: { uint32_t x; memcpy(&x, p, 4); v = x; break; }
      default: memcpy(&v, p, 8); break;
    }
    written += putle(v, elsize, f);
  }
  return written;
}

void getmany(void *array, int32_t elsize, int32_t count, FILE *f) {
  if (count < 1) return;
  if (!goodsize(elsize)) {
    quit("getmany: bad size");
    return;
  }
  uint8_t *p = static_cast<uint8_t *>(array);
  if (std::endian::native == std::endian::little && count * elsize >= BLOCKCOPY) {
    // Elements past the end of the file, a partly read one included, are 0.
    size_t got = fread(array, elsize, count, f);
    memset(p + got * elsize, 0, (count - got) * elsize);
    return;
  }
  for (int32_t i = 0; i < count; i++, p += elsize) {
    uint64_t v = getle(elsize, f);
    switch (elsize) {
      case 1: *p = static_cast<uint8_t>(v); break;
      case 2: { uint16_t x = static_cast<uint16_t>(v); memcpy(p, &x, 2); break; }
      case 4: { uint32_t x = static_cast<uint32_t>(v); memcpy(p, &x, 4); break; }
      default: memcpy(p, &v, 8); break;
    }
  }
}

void putsparse8(const uint8_t *array, int32_t n, FILE *f) { putsparse<uint8_t, putbyte>(array, n, f); }
void putsparse16(const int16_t *array, int32_t n, FILE *f) { putsparse<int16_t, putvint>(array, n, f); }
void putsparse32(const int32_t *array, int32_t n, FILE *f) { putsparse<int32_t, putvint>(array, n, f); }

// The length is known before the first byte goes out, so an overlong text
// stops the program without leaving half of itself in the file.
void put_string(const char *text, FILE *f) {
  if (strnlen(text, MAXSTRING) >= MAXSTRING) {
    quit("put_string: string too long");
    return;
  }
  for (const char *p = text; *p; p++) fputc(static_cast<uint8_t>(*p) ^ STRINGMASK, f);
  if (fputc(STRINGMASK, f) == EOF) quit("Can't write to file! Disc full???");
}

int32_t getuchar(FILE *f) { return static_cast<int32_t>(getle(1, f)); }
int8_t getschar(FILE *f) { return static_cast<int8_t>(getle(1, f)); }

int32_t fgetbyte(FILE *f) {
  int c = fgetc(f);
  return c == EOF ? -1 : static_cast<int8_t>(c);
}

int16_t fgetshort(FILE *f) { return static_cast<int16_t>(getle(2, f)); }
uint16_t getushort(FILE *f) { return static_cast<uint16_t>(getle(2, f)); }
int32_t fgetint(FILE *f) { return static_cast<int32_t>(getle(4, f)); }
int64_t getint64(FILE *f) { return static_cast<int64_t>(getle(8, f)); }

float getfixed(FILE *f) {
  uint16_t frac = getushort(f);
  int32_t whole = fgetint(f);
  return static_cast<float>(whole) + static_cast<float>(frac) / 65536.0f;
}

int32_t getvint(FILE *f) {
  int32_t b = fgetbyte(f);
  if (b == static_cast<int8_t>(VINT16)) return fgetshort(f);
  if (b == static_cast<int8_t>(VINT32)) return fgetint(f);
  return b;
}

void getsparse8(uint8_t *array, int32_t n, FILE *f) { getsparse<uint8_t, getuchar>(array, n, f); }
void getsparse16(int16_t *array, int32_t n, FILE *f) { getsparse<int16_t, getvint>(array, n, f); }
void getsparse32(int32_t *array, int32_t n, FILE *f) { getsparse<int32_t, getvint>(array, n, f); }

void get_string(char *dest, FILE *f) {
  for (int32_t i = 0; i < MAXSTRING; i++) {
    int c = fgetc(f);
    if (c == EOF) {
      dest[i] = 0;
      quit("getstring failed");
      return;
    }
    dest[i] = static_cast<char>(c ^ STRINGMASK);
    if (!dest[i]) return;
  }
  dest[MAXSTRING - 1] = 0;
  quit("get_string: string too long");
}

void get_stringn(char *dest, FILE *f, int32_t size) {
  int32_t kept = 0;
  for (;;) {
    int c = fgetc(f);
    if (c == EOF) {
      if (size > 0) dest[kept] = 0;
      quit("getstring failed");
      return;
    }
    char ch = static_cast<char>(c ^ STRINGMASK);
    if (!ch) break;
    if (kept < size - 1) dest[kept++] = ch;
  }
  if (size > 0) dest[kept] = 0;
}

void fileseek(int32_t count, FILE *f) { fseek(f, count, SEEK_CUR); }

uint16_t be16(const uint8_t *p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t *p) {
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

void setbe16(uint8_t *p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
void setbe32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}

uint16_t swap16(uint16_t v) { return static_cast<uint16_t>(v << 8 | v >> 8); }
uint32_t swap32(uint32_t v) {
  return v >> 24 | (v >> 8 & 0xff00) | (v << 8 & 0xff0000) | v << 24;
}
uint16_t ident16(uint16_t v) { return v; }
uint32_t ident32(uint32_t v) { return v; }
