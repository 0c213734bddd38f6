// The file system calls the foundation needs, over POSIX.
#pragma once
#include <cstdint>

int32_t plat_isdir(const char *path);     // 1 for a directory, else 0
int64_t plat_filesize(const char *path);  // bytes of a file that is no directory; -1 when it cannot be examined
int32_t plat_mkdir(const char *path);     // 0 when created, -1 otherwise (an existing one included)
const char *plat_getenv(const char *name);  // none when unset
int32_t plat_setenv(const char *name, const char *value);  // 0, or -1 when it cannot be set

// Writing a file whole: the bytes go to a fresh file beside the target and
// replace it only when all of them are on disk, so the target is never seen
// half written.
struct plat_wfile {
  int fd;
  char tmp[4200];
  char target[4200];
};
int32_t plat_wopen(plat_wfile *w, const char *path);  // 0, or -1 when the file cannot be created
int64_t plat_wwrite(plat_wfile *w, const void *buf, int64_t n);  // the bytes written
int32_t plat_wcommit(plat_wfile *w);  // 0 when the file stands in its place; else -1, nothing changed
// As plat_wcommit without waiting for the disk: for scratch files whose
// contents reach a durable file later.
int32_t plat_wfinish(plat_wfile *w);
void plat_wabort(plat_wfile *w);      // drops the new file, the target stays as it was

// Takes the advisory lock of the file at path (made when missing) for the
// rest of the process; the system drops it when the process ends, however it
// ends. 1 taken, 0 another process holds it, -1 the file cannot be opened.
int32_t plat_lockfile(const char *path);
