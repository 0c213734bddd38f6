/*
 * Finds, deletes and tidies up the files of a saved game, and clears the run's temporary files.
 * deleteoldgame first looks for the game, then asks through deletegamebox, and only after that
 * lets delgamefiles remove anything. delgamefiles works in two passes: first the names it can
 * build from the nation table and the game's name, then whatever else the directory still holds
 * that ourfile recognises. Failures are gathered in one result instead of stopping the work, so a
 * single stubborn file does not keep the others in place.
 */
#include "frontend/savedgames.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "game/dialogs.h"
#include "game/files_replay.h"
#include "game/hostlock.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "host/newturnfiles.h"
#include "mapgen/mapbunch.h"
#include "worldmap/bigmap.h"

// Null until the screens layer sets it; deleteoldgame tests for that and then deletes without a
// question.
int32_t (*deletegamebox)(const char *gname, const char *text);

namespace {

std::string gamedir(const char *gname) { return std::string(savepath) + "/" + gname; }

// Uses lstat, so a symbolic link counts as present even when its target is gone, and it can still
// be removed.
bool present(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// 0 when the file is gone or never was; only existing entries are tried.
int32_t removeif(const std::string &path) { return present(path) && remove(path.c_str()) != 0; }

bool endswith(const std::string &s, const char *tail) {
  size_t n = strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// What this program writes into a game directory besides the listed files:
// statistics, pretender files of any index, map copies, hand-over files.
bool ourfile(const std::string &n) {
  static const char *const names[] = {"vuzizuzu", "scores.html", "stats.txt", "endstats.txt", HOSTLOCKNAME};
  for (const char *name : names)
    if (n == name) return true;
  static const char *const tails[] = {".trn", ".2h", ".chk", ".map", ".tga", ".rgb", ".tmp"};
  for (const char *tail : tails)
    if (endswith(n, tail)) return true;
  return false;
}

}  // namespace

int32_t delgamefiles(const char *gname) {
  const std::string dir = gamedir(gname);
  int32_t result = removeif(dir + "/vuzizuzu");
  bool past = false;
  for (int32_t k = 0; k < NATIONROWS; k++) {
    // Once the row marked NS_END is met, it and the rows after it go by number: row 130 would give
    // modnat_130.
    past = past || nationdata[k].state == NS_END;
    char stem[80];
    if (past)
      snprintf(stem, sizeof stem, "modnat_%d", k);
    else
      snprintf(stem, sizeof stem, "%s", nationdata[k].stem);
    // An empty stem would build bare names such as ".trn".
    if (!stem[0]) continue;
    for (const char *ext : {".trn", ".2h", ".chk"}) result |= removeif(dir + "/" + stem + ext);
  }
  result |= removeif(dir + "/scores.html");
  for (const char *ext : {".tga", ".rgb", ".map"}) result |= removeif(dir + "/__randommap_" + gname + ext);
  // A staged turn left behind would be moved over the next game of this name.
  dropstagedturn(gname);
  for (const std::string &n : dirnames(dir)) {
    if (ourfile(n))
      result |= remove((dir + "/" + n).c_str()) != 0;
    else
      dbgprintf("delgamefiles: '%s' is no file of a game, left in %s\n", n.c_str(), dir.c_str());
  }
  freemappic();
  bigmap.name[0] = 0;
  // The result is ignored: the directory stays when unknown files were left in it, and that does
  // not count as a failure.
  remove(dir.c_str());
  return result;
}

int32_t savedgameexists(const char *gname) {
  const std::string dir = gamedir(gname);
  bool found = present(dir + "/vuzizuzu");
  // Stops at the first file found, or at the NS_END row.
  for (int32_t k = 0; k < NATIONROWS && !found && nationdata[k].state != NS_END; k++)
    found = nationdata[k].stem[0] && present(dir + "/" + nationdata[k].stem + ".trn");
  return found ? 1 : 0;
}

int32_t deleteoldgame(const char *gname, const char *text) {
  const bool found = savedgameexists(gname);
  if (found && !textonly && deletegamebox && deletegamebox(gname, text) != 1) return 0;
  if (delgamefiles(gname) == 0) return 1;
  msgbox("Failed to delete saved game. Maybe the file is open in another program.");
  dbgprintf("Failed to delete saved game '%s'\n", gname);
  return -1;
}

void killtmpfiles() {
  char path[PATHSIZE + 40];
  snprintf(path, sizeof path, "%s/tmp_fl", temppath);
  remove(path);
  snprintf(path, sizeof path, "%s/tmpmon.trs", temppath);
  remove(path);
  // A child generator leaves the kill file it watches to its siblings.
  removebunchkillfile();
  if (temppath[0]) delvcrs();
  removetempdir();
}
