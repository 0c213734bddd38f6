#include "host/aiphase.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/process.h"
#include "foundation/random.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/records_kingdom.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "host/progress.h"
#include "host/standins.h"

namespace {

// Child per kingdom, for the whole run: a server hosts many turns in one process.
int32_t aichild[MAXKINGDOMS];
bool childtablecleared;

bool iscomputer(int32_t p) { return kingdom[p].controller == CTRL_AI; }

[[noreturn]] void runchild(int32_t p) {
  forkedclock(p);
  textonly = 1;
  sounddev = 0;
  standin_ai_run(p);
  char path[PATHSIZE];
  aiorderspath(path, sizeof path, p);
  // Written whole or not at all, so the host never reads a half file.
  FILE *f = opengamefile(path);
  failif(!f, "Failed to create %s", path);
  put2hdata(p, f);
  failif(!closegamefile(f), "Failed to create %s", path);
  dbgprintf("  created file %s\n", path);
  fflush(nullptr);
  // Not quit: the parent's temporary directory, window and sound are its own.
  _exit(0);
}

int32_t kingdomofchild(int32_t pid) {
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++)
    if (aichild[p] == pid) return p;
  return -1;
}

void readaiorders(int32_t p) {
  char path[PATHSIZE];
  aiorderspath(path, sizeof path, p);
  FILE *f = fopen(path, "rb");
  failif(!f, "Failed to open %s", path);
  setfileversion(FILEVERSION);
  bool ok = get2hdata(p, f, 1);
  fclose(f);
  failif(!ok, "Failed to read %s: %s", path, gamefileerror);
}

}  // namespace

void aiorderspath(char *dest, int32_t size, int32_t kdm) {
  int32_t n = snprintf(dest, size, "%s/ai_%d.tmp", temppath, kdm);
  quitif(n < 0 || n >= size, "ai orders path too long");
}

void host_ai() {
  int32_t n = multiai;
  dbgprintf("host_ai: multiai %d\n", n);
  if (n > 0 && !childtablecleared) {
    memset(aichild, 0, sizeof aichild);
    childtablecleared = true;
  }
  char path[PATHSIZE];
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++) {
    aichild[p] = 0;
    aiorderspath(path, sizeof path, p);
    remove(path);
  }
  bool started[MAXKINGDOMS] = {};
  int32_t running = 0, total = 0, ended = 0;
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++)
    if (iscomputer(p)) total++;

  for (;;) {
    for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++) {
      if (!iscomputer(p) || started[p]) continue;
      if (n > 0 && running >= n) break;
      started[p] = true;
      if (n == 0) {
        standin_ai_run(p);
        continue;
      }
      running++;
      int32_t pid = forkstub();
      if (pid == 0) runchild(p);
      if (pid < 0) {
        perror("fork");
        quit("fork failed");
      }
      aichild[p] = pid;
      dbgprintf("spawned AI process for player %d\n", p);
    }
    if (n == 0 || ended >= total) break;
    // A child that ends without its orders file ends the wait all the same;
    // the reading below then reports the missing file.
    int32_t pid = waitstub();
    if (pid < 0) break;
    int32_t p = kingdomofchild(pid);
    if (p < 0) continue;
    aichild[p] = 0;
    running--;
    ended++;
    int32_t ready = 0;
    for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
      aiorderspath(path, sizeof path, k);
      if (started[k] && fileexists(path)) ready++;
    }
    char text[100];
    snprintf(text, sizeof text, "Waiting for AIs (%d of %d ready)", ready, total);
    waitscreen(text);
    waitscreen("refresh");
  }
  if (n == 0) return;
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++)
    if (iscomputer(p)) readaiorders(p);
}
