// Whole-file operations. Each either succeeds or stops the program through
// quit, except fileexists, filesize, tryloadmalloc, trysavefile, copyfile and
// movefile, which report by their result. The variants ending in f format the path first.
#pragma once
#include <cstdint>
#include <functional>

extern int32_t loadsize;  // bytes read by the last myloadmalloc or tryloadmalloc

int32_t fileexists(const char *path);  // 1 when the file can be opened for reading
int32_t fileexistsf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int64_t filesize(const char *path);  // 0 when it cannot be examined
int64_t filesizef(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

int32_t loadfile(const char *path, void *buf, int32_t n);  // bytes read from the start
int32_t loadfileat(const char *path, int64_t offset, int32_t n, void *buf);
void loadtext(const char *path, char *buf);  // at most 999 characters into 1000 bytes, line ends dropped

// The file is written beside its place and renamed over it, so a failed or
// interrupted save leaves the old file whole.
void savefile(const char *path, const void *buf, int32_t n);
void savestring(const char *path, const char *text);  // without the NUL
// As savefile, 1 when the file stands whole in its place, 0 (the old file
// left as it was) when it cannot be written.
int32_t trysavefile(const char *path, const void *buf, int64_t n);
void appendfile(const char *path, const void *buf, int32_t n);

// A new memblock with the whole file (no NUL added); loadsize set.
void *myloadmalloc(const char *path);
void *myloadmallocf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void *tryloadmalloc(const char *path);  // none for a missing or empty file
// As tryloadmalloc, with the size in got and loadsize left alone: safe on
// any thread.
void *tryloadsized(const char *path, int32_t *got);

// Bytes copied; -1 source unreadable, -2 target not creatable, -3 short write.
int64_t copyfile(const char *src, const char *dst);
int32_t movefile(const char *src, const char *dst);  // 1 when at least one byte moved

// Two files saved as one, such as a map and its picture: each writer writes
// its file whole at the path it is given ("<target>.part"), and the targets
// are replaced only once both parts are whole. 0 when both are saved; 1 or 2
// for the file that failed, neither target touched (unless the second rename
// fails after the first, which leaves the first replaced).
int32_t savepair(const char *dst1, const std::function<bool(const char *)> &write1, const char *dst2,
                 const std::function<bool(const char *)> &write2);

uint32_t bufhash(const void *buf, int32_t n);
uint32_t filehash(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
