// Little-endian binary file primitives: fixed and variable-length integers,
// sparse arrays, 16.16 fixed numbers and masked strings. Readers never fail
// at the end of a file: they give 0 (or -1 where noted), and the formats'
// check words catch a truncated file.
#pragma once
#include <cstdint>
#include <cstdio>

// Every byte of a stored string, its closing NUL included, is exclusive-ored
// with this one byte. Part of every game file: never change it.
enum : uint8_t { STRINGMASK = 0xa7 };

enum {
  MAXSTRING = 10000,  // a stored text holds at most MAXSTRING - 1 characters
  VINT16 = 0x81,      // variable-length marker: a 16-bit value follows
  VINT32 = 0x80,      // variable-length marker: a 32-bit value follows
};

int32_t putbyte(int32_t value, FILE *f);  // each writer returns the bytes written
int32_t putshort(int32_t value, FILE *f);
int32_t putint(int32_t value, FILE *f);
int32_t putint64(int64_t value, FILE *f);
int32_t putshortbe(int32_t value, FILE *f);
int32_t putintbe(int32_t value, FILE *f);
int32_t putvint(int32_t value, FILE *f);  // 1, 3 or 5 bytes
int32_t putfixed(float value, FILE *f);   // 16.16: fraction first, then the integer part
// Elements of size 1, 2, 4 or 8 in their little-endian form.
int32_t putmany(const void *array, int32_t elsize, int32_t count, FILE *f);
// Sparse arrays: (index, value) for each non-zero entry, closed by index -1.
void putsparse8(const uint8_t *array, int32_t n, FILE *f);
void putsparse16(const int16_t *array, int32_t n, FILE *f);
void putsparse32(const int32_t *array, int32_t n, FILE *f);
void put_string(const char *text, FILE *f);

int32_t getuchar(FILE *f);
int8_t getschar(FILE *f);
int32_t fgetbyte(FILE *f);  // signed, -1 at the end
int16_t fgetshort(FILE *f);
uint16_t getushort(FILE *f);
int32_t fgetint(FILE *f);
int64_t getint64(FILE *f);
float getfixed(FILE *f);
int32_t getvint(FILE *f);  // -1 at the end
void getmany(void *array, int32_t elsize, int32_t count, FILE *f);
// Listed entries below n are set, the others are skipped; unlisted entries
// keep their value, so callers clear the array first.
void getsparse8(uint8_t *array, int32_t n, FILE *f);
void getsparse16(int16_t *array, int32_t n, FILE *f);
void getsparse32(int32_t *array, int32_t n, FILE *f);
void get_string(char *dest, FILE *f);  // dest holds MAXSTRING bytes
// Keeps at most size - 1 characters, reads the rest of the stored text.
void get_stringn(char *dest, FILE *f, int32_t size);
void fileseek(int32_t count, FILE *f);  // relative to the current position

// Values in memory. The little-endian ones are inline: record forms are
// built and taken apart with them value by value.
inline uint16_t le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t le32(const uint8_t *p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t be16(const uint8_t *p);
uint32_t be32(const uint8_t *p);
inline void setle16(uint8_t *p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void setle32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void setbe16(uint8_t *p, uint16_t v);
void setbe32(uint8_t *p, uint32_t v);
uint16_t swap16(uint16_t v);
uint32_t swap32(uint32_t v);
uint16_t ident16(uint16_t v);
uint32_t ident32(uint32_t v);
