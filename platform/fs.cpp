/*
 * Answers small path and environment queries, replaces files by way of a temporary neighbour, and
 * takes a process-long lock. A write starts with plat_wopen, continues with plat_wwrite as often
 * as needed, and ends in plat_wcommit, plat_wfinish or plat_wabort. The plat_wfile carries the
 * descriptor and both names between these calls. The first two endings leave fd at -1 and tmp
 * empty, so a plat_wabort after them does nothing.
 */
#include "platform/fs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t plat_isdir(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int64_t plat_filesize(const char *path) {
  struct stat st;
  if (stat(path, &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return (int64_t)st.st_size;
}

int32_t plat_mkdir(const char *path) { return mkdir(path, 0777) == 0 ? 0 : -1; }

const char *plat_getenv(const char *name) { return getenv(name); }

int32_t plat_setenv(const char *name, const char *value) { return setenv(name, value, 1) == 0 ? 0 : -1; }

static std::atomic<uint32_t> tmpcounter{0};

int32_t plat_wopen(plat_wfile *w, const char *path) {
  w->fd = -1;
  w->tmp[0] = 0;
  // Saving through a symbolic link replaces the file it points to, as an
  // ordinary write would, not the link itself.
  char real[PATH_MAX];
  struct stat lst;
  const char *target = path;
  if (lstat(path, &lst) == 0 && S_ISLNK(lst.st_mode) && realpath(path, real)) target = real;
  if (snprintf(w->target, sizeof w->target, "%s", target) >= (int)sizeof w->target) return -1;
  const char *slash = strrchr(w->target, '/');
  // The prefix keeps its slash: for "a/b.txt" dirlen is 2 and the temporary file lands in "a/".
  // Sharing the directory keeps both names on one file system, which rename needs.
  int dirlen = slash ? (int)(slash - w->target + 1) : 0;
  for (int tries = 0; tries < 100; tries++) {
    int n = snprintf(w->tmp, sizeof w->tmp, "%.*s.save%d_%u.tmp", dirlen, w->target, (int)getpid(),
                     (unsigned)tmpcounter++);
    if (n >= (int)sizeof w->tmp) return -1;
    w->fd = open(w->tmp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (w->fd >= 0) break;
    // O_EXCL refuses a name already in use, and the next counter value may get past that; another
    // error would just repeat.
    if (errno != EEXIST) break;
  }
  if (w->fd < 0) {
    w->tmp[0] = 0;
    return -1;
  }
  // A file that is replaced keeps its permissions.
  struct stat st;
  if (stat(w->target, &st) == 0 && S_ISREG(st.st_mode)) fchmod(w->fd, st.st_mode & 07777);
  return 0;
}

int64_t plat_wwrite(plat_wfile *w, const void *buf, int64_t n) {
  const char *p = (const char *)buf;
  int64_t done = 0;
  while (done < n) {
    // One write may take fewer bytes than asked, so the loop goes on from where it stopped. A
    // result below n tells the caller of a failure.
    ssize_t r = write(w->fd, p + done, (size_t)(n - done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += r;
  }
  return done;
}

int32_t plat_wcommit(plat_wfile *w) {
  bool ok = fsync(w->fd) == 0;
  // The close stands left of the && so that it runs even after a failed fsync.
  ok = close(w->fd) == 0 && ok;
  w->fd = -1;
  if (ok) ok = rename(w->tmp, w->target) == 0;
  if (!ok) {
    unlink(w->tmp);
    w->tmp[0] = 0;
    return -1;
  }
  // The rename itself reaches the disk with the directory.
  char dir[4200];
  const char *slash = strrchr(w->target, '/');
  // For "a/b" this gives "a/", for a bare name ".". The new file is already in place here, so a
  // failure to sync the directory does not change the result.
  snprintf(dir, sizeof dir, "%.*s", slash ? (int)(slash - w->target + 1) : 1, slash ? w->target : ".");
  int dfd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  w->tmp[0] = 0;
  return 0;
}

int32_t plat_wfinish(plat_wfile *w) {
  bool ok = close(w->fd) == 0;
  w->fd = -1;
  if (ok) ok = rename(w->tmp, w->target) == 0;
  if (!ok) unlink(w->tmp);
  w->tmp[0] = 0;
  return ok ? 0 : -1;
}

void plat_wabort(plat_wfile *w) {
  if (w->fd >= 0) close(w->fd);
  w->fd = -1;
  if (w->tmp[0]) unlink(w->tmp);
  w->tmp[0] = 0;
}

int32_t plat_lockfile(const char *path) {
  int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 1;  // the descriptor stays open with the lock
  // Saved first, because close may overwrite errno.
  int err = errno;
  close(fd);
  return err == EWOULDBLOCK ? 0 : -1;
}
