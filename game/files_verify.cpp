/*
 * Sums up the state of each nation's orders file in a short text report, then reports on the
 * master file too. An orders file must pass the checksum before its header is read, so the report
 * shows which of the two tests it failed.
 */
#include "game/files_verify.h"

#include <cstdio>
#include <cstring>

#include "foundation/files.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/records_numbers.h"
#include "game/records_tables.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"

void checkgamefiles(const char *gname) {
  char path[GAMEPATHLEN], report[GAMEPATHLEN + 4], text[300];
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    // A row without a file stem has no files; its reports would all share one name.
    if (!nationdata[k].stem[0]) continue;
    gamefilename(path, sizeof path, gname, 0, k, 0);
    // Three characters are cut before the new ending goes on: "abc.2h" has six, so "abc" is kept
    // and the report is "abc.chk".
    snprintf(report, sizeof report, "%.*s.chk", static_cast<int>(strlen(path) - 3), path);
    // The old report goes before the orders file is looked for, so a nation without orders is not
    // left with a stale one.
    if (fileexists(report)) remove(report);
    if (!fileexists(path)) continue;
    if (!checkcrc(path)) {
      savestring(report, "Error: corrupted file\n");
      continue;
    }
    int32_t turn = 0, stardate = 0, reserved = 0, key = 0;
    char pw[PASSWORDLEN];
    FILE *f = readfileheader(gname, 0, -1, 0, k, &turn, pw, &stardate, &reserved, 1, nullptr, &key);
    if (!f) {
      savestring(report, "Error: something is rotten\n");
      continue;
    }
    fclose(f);
    snprintf(text, sizeof text, "2h file is OK!\n  gamenbr %d\n  turnnbr %d\n  reserved %d\n  stardate %d\n  %d\n",
             lastgamenbr, turn, reserved, stardate, key);
    savestring(report, text);
  }

  int32_t turn = 0, stardate = 0;
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &turn, nullptr, &stardate, nullptr, 1);
  if (!f) return;
  fclose(f);
  gamefilename(path, sizeof path, gname, 1, -1, 0);
  // Nothing is cut here: the ending is added to the whole path.
  snprintf(report, sizeof report, "%s.chk", path);
  snprintf(text, sizeof text, "Davadezivo file\n  gamenbr %d\n  turnnbr %d\n  stardate %d\n", lastgamenbr, turn,
           stardate);
  savestring(report, text);
}
