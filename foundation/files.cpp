/*
 * Reads, saves, copies and hashes whole files, reading through stdio and replacing files through
 * the plat_w calls. A save opens a plat_wfile, writes it and then commits it, or aborts after a
 * short write; appendfile instead writes straight to its target. The loaders that return a block
 * measure the file first, take memory from the guarded heap and leave the block to the caller, who
 * releases it with myfree. loadsize carries the byte count beside the returned pointer, so it has
 * to be read before the next load.
 */
#include "foundation/files.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "platform/fs.h"

// A plain global written without a lock; loads on other threads go through tryloadsized, which
// leaves it alone.
int32_t loadsize = 0;

// Declares buf in the enclosing function, whose last named parameter must be fmt. A path of size
// characters or more is cut to size - 1.
#define FORMATPATH(buf, size, fmt)   \
  char buf[size];                    \
  {                                  \
    va_list ap;                      \
    va_start(ap, fmt);               \
    vsnprintf(buf, sizeof buf, fmt, ap); \
    va_end(ap);                      \
  }

// A directory opens for reading here but is no file to the callers.
int32_t fileexists(const char *path) {
  if (plat_isdir(path)) return 0;
  FILE *f = fopen(path, "rb");
  if (!f) return 0;
  fclose(f);
  return 1;
}

int32_t fileexistsf(const char *fmt, ...) {
  FORMATPATH(path, 2500, fmt);
  return fileexists(path);
}

// A missing file and an empty one both give 0, so the loaders need only one test, size < 1.
int64_t filesize(const char *path) {
  int64_t n = plat_filesize(path);
  return n < 0 ? 0 : n;
}

int64_t filesizef(const char *fmt, ...) {
  FORMATPATH(path, 5000, fmt);
  return filesize(path);
}

// Gives null only when quit itself returns, which happens once it is nested too deep; that is why
// the callers still test the result.
static FILE *openorquit(const char *path) {
  FILE *f = plat_isdir(path) ? nullptr : fopen(path, "rb");
  if (!f) {
    char msg[250];
    snprintf(msg, sizeof msg, "error opening %s", path);
    quit(msg);
  }
  return f;
}

int32_t loadfile(const char *path, void *buf, int32_t n) {
  FILE *f = openorquit(path);
  if (!f) return 0;
  int32_t got = n > 0 ? (int32_t)fread(buf, 1, (size_t)n, f) : 0;
  fclose(f);
  return got;
}

// An offset past the end still seeks, and the read then gives 0; a negative offset gives 0 without
// reading.
int32_t loadfileat(const char *path, int64_t offset, int32_t n, void *buf) {
  FILE *f = openorquit(path);
  if (!f) return 0;
  int32_t got = 0;
  if (n > 0 && offset >= 0 && fseeko(f, (off_t)offset, SEEK_SET) == 0) got = (int32_t)fread(buf, 1, (size_t)n, f);
  fclose(f);
  return got;
}

// A full read of 1000 bytes loses its last byte to the NUL. Only the run of line ends at the very
// end goes: "abc\r\n" gives got 5, then indices 4 and 3 are cleared and "abc" remains.
void loadtext(const char *path, char *buf) {
  int32_t got = loadfile(path, buf, 1000);
  buf[got < 999 ? got : 999] = 0;
  for (int32_t i = (int32_t)strlen(buf) - 1; i >= 0 && (buf[i] == '\n' || buf[i] == '\r'); i--) buf[i] = 0;
}

// A negative n counts as 0 and saves an empty file. The path or the byte counts go to stdout
// before quit, whose message does not hold them.
void savefile(const char *path, const void *buf, int32_t n) {
  if (n < 0) n = 0;
  plat_wfile w;
  if (plat_wopen(&w, path) != 0) {
    printf("%s\n", path);
    fflush(stdout);
    quit("savefile: error opening file");
    return;
  }
  int64_t wrote = plat_wwrite(&w, buf, n);
  if (wrote < n) {
    plat_wabort(&w);
    printf("%d/%d\n", (int32_t)wrote, n);
    fflush(stdout);
    quit("savefile: error writing to file");
    return;
  }
  if (plat_wcommit(&w) != 0) {
    printf("%d/%d\n", (int32_t)wrote, n);
    fflush(stdout);
    quit("savefile: error writing to file");
  }
}

void savestring(const char *path, const char *text) { savefile(path, text, (int32_t)strlen(text)); }

int32_t trysavefile(const char *path, const void *buf, int64_t n) {
  plat_wfile w;
  if (plat_wopen(&w, path) != 0) return 0;
  if (plat_wwrite(&w, buf, n) < n) {
    plat_wabort(&w);
    return 0;
  }
  return plat_wcommit(&w) == 0;
}

// There is no temporary file here, so a failed write can leave part of the data at the end of the
// target.
void appendfile(const char *path, const void *buf, int32_t n) {
  if (n < 0) n = 0;
  FILE *f = fopen(path, "ab");
  if (!f) {
    printf("%s\n", path);
    fflush(stdout);
    quit("appendfile: error opening file");
    return;
  }
  size_t wrote = n > 0 ? fwrite(buf, 1, (size_t)n, f) : 0;
  // A full disk may show only when the buffer is flushed.
  bool closed = fclose(f) == 0;
  if ((int32_t)wrote < n || !closed) {
    printf("%d/%d\n", closed ? (int32_t)wrote : 0, n);
    fflush(stdout);
    quit("appendfile: error writing to file");
  }
}

// fmt must hold exactly one %s, which takes the path.
static void loadquit(const char *fmt, const char *path) {
  char msg[300];
  snprintf(msg, sizeof msg, fmt, path);
  quit(msg);
}

void *myloadmalloc(const char *path) {
  int64_t size = filesize(path);
  if (size < 1) {
    loadquit("myloadmalloc: can't open %s", path);
    return nullptr;
  }
  // Keeps data plus the 12 guard bytes within int32_t: the largest file accepted is 2147483635
  // bytes.
  if (size > INT32_MAX - MEMHEAD - MEMTAIL) {
    loadquit("myloadmalloc: %s is too large", path);
    return nullptr;
  }
  void *p = mymalloc((int32_t)size);
  // The count really read is kept, not the size measured before, as the file may have shrunk in
  // between.
  loadsize = loadfile(path, p, (int32_t)size);
  if (loadsize < 1) {
    myfree(p);
    loadquit("myloadmalloc: %s was empty", path);
    return nullptr;
  }
  return p;
}

void *myloadmallocf(const char *fmt, ...) {
  FORMATPATH(path, 2500, fmt);
  return myloadmalloc(path);
}

// Uses rawalloc because mymalloc would stop the program when memory runs out; here each failure
// gives null with got at 0.
void *tryloadsized(const char *path, int32_t *got) {
  *got = 0;
  int64_t size = filesize(path);
  if (size < 1 || size > INT32_MAX - MEMHEAD - MEMTAIL) return nullptr;
  FILE *f = fopen(path, "rb");
  if (!f) return nullptr;
  void *p = rawalloc((int32_t)size);
  if (!p) {
    fclose(f);
    return nullptr;
  }
  const int32_t n = (int32_t)fread(p, 1, (size_t)size, f);
  fclose(f);
  if (n < 1) {
    myfree(p);
    return nullptr;
  }
  *got = n;
  return p;
}

void *tryloadmalloc(const char *path) {
  loadsize = 0;
  int32_t got = 0;
  void *p = tryloadsized(path, &got);
  loadsize = got;
  return p;
}

int64_t copyfile(const char *src, const char *dst) {
  // The source is opened before the target, so an unreadable source returns -1 with the target
  // untouched.
  FILE *in = plat_isdir(src) ? nullptr : fopen(src, "rb");
  if (!in) return -1;
  plat_wfile w;
  if (plat_wopen(&w, dst) != 0) {
    fclose(in);
    return -2;
  }
  char chunk[10000];
  int64_t total = 0;
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, in)) > 0) {
    if (plat_wwrite(&w, chunk, (int64_t)got) < (int64_t)got) break;
    total += (int64_t)got;
  }
  // A read that fails part way is a short copy too, never a success.
  bool whole = feof(in) && !ferror(in);
  fclose(in);
  if (!whole) {
    plat_wabort(&w);
    return -3;
  }
  if (plat_wcommit(&w) != 0) return -3;
  return total;
}

// src and dst must be different files, since src is removed after the copy. An empty source gives
// 0 and is not removed.
int32_t movefile(const char *src, const char *dst) {
  if (copyfile(src, dst) < 1) return 0;
  remove(src);
  return 1;
}

int32_t savepair(const char *dst1, const std::function<bool(const char *)> &write1, const char *dst2,
                 const std::function<bool(const char *)> &write2) {
  const std::string part1 = std::string(dst1) + ".part", part2 = std::string(dst2) + ".part";
  // The second writer runs only when the first succeeded, and the renames wait for both, so a
  // failed writer leaves both targets as they were.
  int32_t failed = !write1(part1.c_str()) ? 1 : !write2(part2.c_str()) ? 2 : 0;
  if (!failed && rename(part1.c_str(), dst1) != 0) failed = 1;
  if (!failed && rename(part2.c_str(), dst2) != 0) failed = 2;
  // Only the parts this save wrote: a directory of that name stays.
  for (const std::string &p : {part1, part2})
    if (!plat_isdir(p.c_str())) remove(p.c_str());
  return failed;
}

// Each step rotates the hash left by 6 bits, mixes in the byte and adds position times byte + 1,
// shifted by 8, modulo 2^32. Bytes 1, 2 give 512 + 1 = 513, then 1536 + (32832 ^ 2) = 34370. The +
// 1 makes zero bytes count too: one gives 256, two give 16896. An empty buffer gives 0.
uint32_t bufhash(const void *buf, int32_t n) {
  const uint8_t *b = (const uint8_t *)buf;
  uint32_t h = 0;
  for (int32_t i = 0; i < n; i++) {
    uint32_t c = b[i];
    uint32_t rot = h << 6 | h >> 26;
    h = (((uint32_t)(i + 1) * (c + 1)) << 8) + (rot ^ c);
  }
  return h;
}

uint32_t filehash(const char *fmt, ...) {
  FORMATPATH(path, 5000, fmt);
  // myloadmalloc overwrites loadsize, so the caller's value is put back once the hash has used the
  // new one.
  int32_t keep = loadsize;
  void *p = myloadmalloc(path);
  uint32_t h = bufhash(p, loadsize);
  myfree(p);
  loadsize = keep;
  return h;
}
