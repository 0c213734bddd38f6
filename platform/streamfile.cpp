/*
 * Reads regular files through bare descriptors, retrying interrupted calls; the position lives in
 * the descriptor, so successive plat_rread calls continue until plat_rrewind.
 */
#include "platform/streamfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int32_t plat_ropen(const char *path) {
  int fd;
  do fd = open(path, O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  // Opening a directory read-only succeeds, so the type is checked on the open descriptor.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

int64_t plat_rread(int32_t fd, void *buf, int64_t n) {
  int64_t got = 0;
  while (got < n) {
    ssize_t r = read(fd, static_cast<char *>(buf) + got, static_cast<size_t>(n - got));
    if (r < 0 && errno == EINTR) continue;
    // Bytes already read are handed over first; an error that persists shows up as -1 on the next
    // call.
    if (r < 0) return got > 0 ? got : -1;
    if (r == 0) break;
    got += r;
  }
  return got;
}

int32_t plat_rrewind(int32_t fd) { return lseek(fd, 0, SEEK_SET) == 0 ? 0 : -1; }

int64_t plat_rsize(int32_t fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

void plat_rclose(int32_t fd) {
  if (fd >= 0) close(fd);
}
