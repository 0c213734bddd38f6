/*
 * Edits zero-ended text in place inside buffers of a given size, where size counts the closing
 * zero and text that does not fit is cut. mystrcpy and mystrcat do the bounded work for the
 * inserting, prefixing and formatting functions, while replaceall is built from delchars and
 * insertat. Functions without a size rely on the text being closed already. The copies for display
 * live in static buffers that the next call of the same function overwrites.
 */
#include "foundation/strings.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"

// Scratch room of size + extra bytes, kept within what a memblock can hold.
static int32_t scratchroom(int32_t size, int32_t extra) {
  int64_t room = (int64_t)size + extra;
  return room > INT32_MAX - 12 ? INT32_MAX - 12 : (int32_t)room;
}

// Length of s, looking at no more than size bytes.
static int32_t boundedlen(const char *s, int32_t size) { return (int32_t)strnlen(s, (size_t)size); }

// Size 4 turns "tower" into "tow". The two texts may overlap, and the result is 0 in every case.
int32_t mystrcpy(char *dest, const char *src, int32_t size) {
  if (size < 1) return 0;
  int32_t n = boundedlen(src, size - 1);
  memmove(dest, src, (size_t)n);
  dest[n] = 0;
  return 0;
}

int32_t mystrcat(char *dest, const char *src, int32_t size) {
  if (size < 1) return 0;
  int32_t have = boundedlen(dest, size);
  // No closing zero within size: the text is closed at its last byte and nothing is appended.
  if (have == size) {
    dest[size - 1] = 0;
    return 0;
  }
  if (!src[0]) return 0;
  int32_t n = boundedlen(src, size - 1 - have);
  memmove(dest + have, src, (size_t)n);
  dest[have + n] = 0;
  return 0;
}

void catf(char *dest, int32_t size, const char *fmt, ...) {
  if (size < 1) return;
  int32_t room = scratchroom(size, 5000);
  // Formatted apart from dest, so dest may itself be one of the arguments.
  char *scratch = (char *)mymalloc(room);
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(scratch, (size_t)room, fmt, ap);
  va_end(ap);
  mystrcat(dest, scratch, size);
  myfree(scratch);
}

void insertat(char *s, int32_t size, const char *text, int32_t pos) {
  if (size < 1) return;
  int32_t len = boundedlen(s, size);
  if (len == size) s[--len] = 0;
  if (pos < 0) pos = 0;
  if (pos > len) pos = len;
  int32_t room = scratchroom(size, 100);
  char *rest = (char *)mymalloc(room);
  char *ins = (char *)mymalloc(room);
  // Both pieces are copied before s is cut, as text may point into s. When room runs out the tail
  // is lost first: "cd" put at 2 into "abef" with size 6 gives "abcde".
  mystrcpy(rest, s + pos, room);
  mystrcpy(ins, text, room);
  s[pos] = 0;
  mystrcat(s, ins, size);
  mystrcat(s, rest, size);
  myfree(ins);
  myfree(rest);
}

// A negative limit means the text is closed and its whole length counts; a pos outside the text
// changes nothing.
void delchar(char *s, int32_t limit, int32_t pos) {
  int32_t len = limit < 0 ? (int32_t)strlen(s) : boundedlen(s, limit);
  if (pos < 0 || pos >= len) return;
  memmove(s + pos, s + pos + 1, (size_t)(len - pos - 1));
  s[len - 1] = 0;
}

void delchars(char *s, int32_t limit, int32_t pos, int32_t n) {
  for (int32_t i = 0; i < n; i++) delchar(s, limit, pos);
}

void replaceall(char *s, int32_t size, const char *oldtext, const char *newtext) {
  if (size <= 1 || !oldtext || !oldtext[0]) return;
  int32_t k = (int32_t)strlen(oldtext);
  int32_t m = (int32_t)strlen(newtext);
  for (int32_t i = 0; i + k <= boundedlen(s, size); i++) {
    if (memcmp(s + i, oldtext, (size_t)k) != 0) continue;
    delchars(s, size, i, k);
    insertat(s, size, newtext, i);
    // Continues behind the inserted text, so a newtext that contains oldtext is not replaced
    // again. Replacing "X" by "XX" in "aXb" at i = 1 goes on at i = 3.
    i += m - 1;
  }
}

int32_t removechar(char *s, char c) {
  int32_t removed = 0;
  char *w = s;
  for (char *r = s; *r; r++) {
    if (*r == c) removed++;
    else *w++ = *r;
  }
  *w = 0;
  return removed;
}

// Copies n bytes of src into a part of the given size, always closed.
static void putpart(char *part, int32_t size, const char *src, int32_t n) {
  if (size < 1) return;
  if (n > size - 1) n = size - 1;
  memmove(part, src, (size_t)n);
  part[n] = 0;
}

int32_t splitat(const char *src, const char *sep, char *first, int32_t firstsize, char *second,
                int32_t secondsize) {
  // An empty separator counts as not found, which puts the whole text into first. Otherwise the
  // first hit splits: "key=a=b" at "=" gives "key" and "a=b".
  const char *hit = sep && sep[0] ? strstr(src, sep) : nullptr;
  if (!hit) {
    putpart(first, firstsize, src, (int32_t)strlen(src));
    putpart(second, secondsize, "", 0);
    return 0;
  }
  int32_t before = (int32_t)(hit - src);
  const char *after = hit + strlen(sep);
  // A part may share its buffer with the source: fill it last.
  if (first == src) {
    putpart(second, secondsize, after, (int32_t)strlen(after));
    putpart(first, firstsize, src, before);
  } else {
    putpart(first, firstsize, src, before);
    putpart(second, secondsize, after, (int32_t)strlen(after));
  }
  return 1;
}

// With remove the marks go too: "a(b)c" leaves "b" in dest and "ac" in src. dest must be a
// separate buffer, since it is emptied before src is searched.
int32_t between(char *dest, char *src, int32_t size, char open, char close, int32_t remove) {
  if (size >= 1) dest[0] = 0;
  char *a = strchr(src, open);
  char *b = a ? strchr(a + 1, close) : nullptr;
  if (!b) return 0;
  putpart(dest, size, a + 1, (int32_t)(b - a - 1));
  if (remove) memmove(a, b + 1, strlen(b + 1) + 1);
  return 1;
}

static char capitalbuf[250];
static char maskedbuf[250];
static char durationbuf[100];

const char *capitalcopy(const char *text) {
  if (!text) return nullptr;
  mystrcpy(capitalbuf, text, sizeof capitalbuf);
  if (capitalbuf[0] >= 'a' && capitalbuf[0] <= 'z') capitalbuf[0] = (char)(capitalbuf[0] - 'a' + 'A');
  return capitalbuf;
}

const char *maskedcopy(const char *text) {
  if (!text) return nullptr;
  mystrcpy(maskedbuf, text, sizeof maskedbuf);
  for (char *p = maskedbuf; *p; p++) *p = '*';
  return maskedbuf;
}

// From an hour up the minutes are dropped: 90000000 ms gives "1 days and 1 hours", and 3600000
// gives "0 days and 1 hours".
const char *durationtext(int64_t ms) {
  if (ms >= 3600000)
    snprintf(durationbuf, sizeof durationbuf, "%lld days and %lld hours", (long long)(ms / 86400000),
             (long long)(ms % 86400000 / 3600000));
  else if (ms >= 60000)
    snprintf(durationbuf, sizeof durationbuf, "%lld minutes", (long long)(ms / 60000));
  else
    snprintf(durationbuf, sizeof durationbuf, "%lld seconds", (long long)(ms / 1000));
  return durationbuf;
}

static bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void trimright(char *s) {
  int32_t n = (int32_t)strlen(s);
  while (n > 0 && blank(s[n - 1])) s[--n] = 0;
}

void trimboth(char *s) {
  trimright(s);
  int32_t lead = 0;
  while (blank(s[lead])) lead++;
  if (lead) memmove(s, s + lead, strlen(s + lead) + 1);
}

// Cleans up a text joined from parts: ", +-3 gold," becomes "-3 gold", and "1 towers left" becomes
// "1 tower left". The leading comma goes together with one blank after it.
void tidytext(char *s, int32_t capital) {
  trimboth(s);
  if (capital && s[0] >= 'a' && s[0] <= 'z') s[0] = (char)(s[0] - 'a' + 'A');
  for (int32_t i = 0; s[i]; i++)
    if (s[i] == '+' && s[i + 1] == '-') delchar(s, -1, i);
  for (int32_t i = 0; s[i]; i++) {
    if (s[i] != '1' || s[i + 1] != ' ') continue;
    int32_t end = i + 2;
    while (s[end] && s[end] != ' ') end++;
    if (end > i + 2 && s[end - 1] == 's') delchar(s, -1, end - 1);
  }
  if (s[0] == ',') {
    delchar(s, -1, 0);
    if (s[0] == ' ') delchar(s, -1, 0);
  }
  trimright(s);
  int32_t n = (int32_t)strlen(s);
  if (n > 0 && s[n - 1] == ',') s[n - 1] = 0;
}

static char lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Like strcmp, 0 means equal and 1 different. Only the letters A to Z are folded.
int32_t strncaseeq(const char *a, const char *b, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    if (lower(a[i]) != lower(b[i])) return 1;
    if (!a[i]) return 0;
  }
  return 0;
}

int32_t strcaseeq(const char *a, const char *b) { return strncaseeq(a, b, 500000); }

// The text may grow by just under 10000 bytes; beyond that its end is cut. A zero byte in the file
// ends the text, and what follows it is not saved.
void replaceinfile(const char *path, const char *oldtext, const char *newtext) {
  char *text = (char *)myloadmalloc(path);
  int32_t len = loadsize;
  int32_t room = scratchroom(len, 10000);
  if (room - 1 < len) len = room - 1;
  text = (char *)myrealloc(text, room);
  text[len] = 0;
  replaceall(text, room, oldtext, newtext);
  savefile(path, text, (int32_t)strlen(text));
  myfree(text);
}

void spf(char *s, int32_t size, const char *prefix) {
  if (size < 1) return;
  // s is copied first because the prefix overwrites it; when room is short, the end of the old
  // text is lost.
  char *copy = strdup(s);
  if (!copy) quit("spf: out of mem");
  mystrcpy(s, prefix, size);
  mystrcat(s, copy, size);
  free(copy);
}

static void replacechars(char *s, int32_t size, const char *which) {
  for (int32_t i = 0; i < size && s[i]; i++)
    if (strchr(which, s[i])) s[i] = '_';
}

void nopercent(char *s, int32_t size) { replacechars(s, size, "%"); }

void safefilename(char *s, int32_t size) { replacechars(s, size, "% ?*/\\"); }

void underscoreblanks(char *s) { replacechars(s, INT32_MAX, " \t"); }

// A lone word has no blank behind it and stays.
void dropfirstword(char *s) {
  char *sp = strchr(s, ' ');
  if (sp) memmove(s, sp, strlen(sp) + 1);
  trimboth(s);
}

// Bytes from 128 up count as negative and so sort before plain letters, and even before the end of
// a text.
int32_t signedstrcmp(const char *a, const char *b) {
  for (;; a++, b++) {
    signed char ca = (signed char)*a, cb = (signed char)*b;
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

// Returns the bytes read including the newline, so an empty line gives 1 and only the end of the
// file gives 0 when size is at least 1. The rest of an overlong line is read and dropped, so the
// next call starts on a new line.
int32_t readline(FILE *f, char *buf, int32_t size) {
  if (size < 1) return 0;
  buf[0] = 0;
  int32_t got = 0, kept = 0;
  int c;
  while ((c = fgetc(f)) != EOF) {
    got++;
    if (kept < size - 1) {
      buf[kept++] = (char)c;
      buf[kept] = 0;
    }
    if (c == '\n') break;
  }
  trimboth(buf);
  return got;
}
