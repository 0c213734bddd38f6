/*
 * Copies pieces of map text into the caller's buffers, reads numbers from it, and converts texts
 * to and from a form that survives in a map file. The readers cut whatever does not fit.
 * escapemaptext and unescapemaptext are a pair: the first writes awkward bytes as four plain
 * characters, the second turns them back.
 */
#include "worldmap/mapread.h"

#include <climits>
#include <cstring>

static bool blank(char c) { return c == ' ' || c == '\t'; }
static bool lineend(char c) { return c == '\n' || c == '\r' || c == 0; }

int32_t restofline(const char *src, char *dest) {
  while (blank(*src)) src++;
  int32_t n = 0;
  while (!lineend(src[n]) && n < RESTOFLINE - 1) {
    dest[n] = src[n];
    n++;
  }
  while (n > 0 && blank(dest[n - 1])) n--;
  dest[n] = 0;
  return n;
}

int32_t readquoted(const char *src, char *dest, int32_t size) {
  const char *q = strchr(src, '"');
  if (!q || size < 1) return 0;
  q++;
  int32_t n = 0;
  while (q[n] && q[n] != '"' && n < size - 1) {
    dest[n] = q[n];
    n++;
  }
  // A full buffer counts as closed, so an overlong text is cut but still succeeds: with size 5,
  // "abcdefg" gives abcd and returns 4.
  const bool closed = q[n] == '"' || n == size - 1;
  while (n > 0 && (blank(dest[n - 1]) || dest[n - 1] == '\n' || dest[n - 1] == '\r')) n--;
  dest[n] = 0;
  return closed ? n : 0;
}

int32_t readquoted2(const char *src, char *dest, int32_t size) {
  if (size < 1) return 0;
  const char *q = src;
  while (*q && *q != '\n' && *q != '"') q++;
  // Cleared before the quote is checked, so dest is an empty string when the line has none.
  dest[0] = 0;
  if (*q != '"') return 0;
  q++;
  int32_t n = 0;
  while (q[n] && q[n] != '"' && n < size - 1) {
    dest[n] = q[n];
    n++;
  }
  dest[n] = 0;
  return n;
}

int32_t readquoted500(const char *src, char *dest) { return readquoted2(src, dest, QUOTED500); }

int32_t scanints(const char *s, int32_t *v, int32_t n) {
  int32_t got = 0;
  while (got < n) {
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) s++;
    int32_t sign = 1;
    if (*s == '-' || *s == '+') sign = *s++ == '-' ? -1 : 1;
    if (*s < '0' || *s > '9') break;
    int64_t x = 0;
    while (*s >= '0' && *s <= '9') {
      // Growth stops once x is past INT32_MAX, so 64 bits cannot overflow; the remaining digits
      // are still skipped and the clamp below applies.
      if (x <= INT32_MAX) x = x * 10 + (*s - '0');
      s++;
    }
    x *= sign;
    v[got++] = x > INT32_MAX ? INT32_MAX : x < INT32_MIN ? INT32_MIN : (int32_t)x;
  }
  return got;
}

static const char HEX[] = "0123456789abcdef";

void escapemaptext(const char *text, char *dest, int32_t size) {
  if (size < 1) return;
  const int32_t len = (int32_t)strlen(text);
  int32_t n = 0;
  for (int32_t i = 0; i < len; i++) {
    const unsigned char c = (unsigned char)text[i];
    bool edge = (i == 0 || i == len - 1) && blank((char)c);
    // Both dashes of a pair are escaped: a--b becomes a\x2d\x2db. At the last character text[i +
    // 1] is the closing NUL.
    bool dash = c == '-' && ((i > 0 && text[i - 1] == '-') || text[i + 1] == '-');
    bool esc = c < 0x20 || c == 0x7f || c == '"' || c == '#' || c == '%' || c == '\\' || edge || dash;
    if (!esc) {
      if (n + 1 >= size) break;
      dest[n++] = (char)c;
      continue;
    }
    // An escape goes in whole or the copy ends here, so none is cut in half.
    if (n + 4 >= size) break;
    dest[n++] = '\\';
    dest[n++] = 'x';
    dest[n++] = HEX[c >> 4];
    dest[n++] = HEX[c & 15];
  }
  dest[n] = 0;
}

static int32_t hexval(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void unescapemaptext(char *text) {
  char *w = text;
  for (const char *r = text; *r;) {
    int32_t hi = -1, lo = -1;
    // The tests stop at the first bad digit, so a text that ends inside an escape is not read past
    // its NUL.
    if (r[0] == '\\' && r[1] == 'x' && (hi = hexval(r[2])) >= 0 && (lo = hexval(r[3])) >= 0) {
      // A NUL would end the text early; it is dropped instead.
      if (hi || lo) *w++ = (char)(hi * 16 + lo);
      r += 4;
    } else {
      *w++ = *r++;
    }
  }
  *w = 0;
}

int32_t isplainfilename(const char *name) {
  if (!name || !name[0] || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return 0;
  for (const unsigned char *p = (const unsigned char *)name; *p; p++)
    if (*p < 0x20 || *p == 0x7f || *p == '/' || *p == '\\' || *p == ':') return 0;
  return 1;
}
