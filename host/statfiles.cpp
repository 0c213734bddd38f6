/*
 * Builds plain-text reports from the kingdom records and writes each out in one go. The turn
 * report and the final ranking take the same route: gamefilepath puts them in the game's folder
 * under savepath, catf fills a fixed buffer, and writewhole replaces the earlier file. The running
 * statistics go another way, appending to a file whose name holds no game, so several games can
 * add to it. A failed write is fatal on both routes.
 */
#include "host/statfiles.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "host/hostturn.h"

namespace {

enum { STATTEXT = 64000 };

// The whole text goes to a file beside the target, which it replaces only
// when complete; fatal with the message when that fails.
void writewhole(const char *path, const char *text, const char *failfmt) {
  failif(!trysavefile(path, text, static_cast<int64_t>(strlen(text))), failfmt, path);
}

// A cut path would name another file.
void gamefilepath(char (&path)[PATHSIZE], const char *gname, const char *name) {
  int32_t n = snprintf(path, PATHSIZE, "%s/%s/%s", savepath, gname, name);
  // snprintf returns the length the whole path needs, so a result of PATHSIZE or more means it was
  // cut.
  quitif(n < 0 || n >= PATHSIZE, "game file path too long");
}

// Integer division drops the rest: 12 provinces, orv 30 and res 259 give 1200 + 30 + 25 = 1255.
int32_t score(int32_t k) { return 100 * nbrlandsof(k) + orvanesum(k) + resspent(k) / 10; }

void resultline(char *text, const char *label, int32_t k) {
  catf(text, STATTEXT, "%s: %s (prov %d, orv %d, res %d)\n", label, nationdata[k].name, nbrlandsof(k), orvanesum(k),
       resspent(k));
}

}  // namespace

void writestatfile(const char *gname, int32_t turn) {
  static char text[STATTEXT];
  char path[PATHSIZE];
  gamefilepath(path, gname, "stats.txt");
  // The static buffer still holds the last call's text, and catf adds to what is there.
  text[0] = 0;
  catf(text, STATTEXT, "Statistics for game '%s' turn %d\n\n", gname, turn);
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    const char *name = nationdata[k].name;
    if (kingdom[k].controller == CTRL_HUMAN)
      catf(text, STATTEXT, playedturn[k] ? "%s played this turn\n" : "%s didn't play this turn\n", name);
    else if (kingdom[k].controller == CTRL_AI)
      catf(text, STATTEXT, "%s is computer controlled\n", name);
  }
  writewhole(path, text, "error creating statfile");
}

void writeendstats(const char *gname) {
  static char text[STATTEXT];
  int32_t winner = 0, second = 0, wscore = 0, sscore = 0;
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_NONE) continue;
    int32_t s = score(k);
    dbgprintf("%s got score %d\n", nationdata[k].name, s);
    // Scores 500, 700, 600 in turn: 700 pushes 500 down to second, then 600 replaces it. A score
    // equal to the leader's only takes second place, so the lower nation number wins a tie.
    if (s > wscore) {
      second = winner;
      sscore = wscore;
      winner = k;
      wscore = s;
    } else if (s > sscore) {
      second = k;
      sscore = s;
    }
  }
  char path[PATHSIZE];
  gamefilepath(path, gname, "endstats.txt");
  text[0] = 0;
  catf(text, STATTEXT, "Result of %s at turn %d\n", gname, gameturn);
  resultline(text, "Winner", winner);
  resultline(text, "Second", second);
  catf(text, STATTEXT, "\n");
  writewhole(path, text, "failed to create %s");
}

void host_addstats(const char *gname) {
  if (!superhost) return;
  dbgprintf2("host: addstats\n");
  static char text[STATTEXT];
  text[0] = 0;
  const char *const dashes = "----------------------------------------\n";
  if (gameturn == 5) {
    catf(text, STATTEXT, "Participating nations in game '%s'\n", gname);
    for (int32_t k = 0; k < MAXKINGDOMS; k++)
      if (kingdom[k].controller == CTRL_AI)
        catf(text, STATTEXT, "%s (ai %d  type %d)\n", nationdata[k].name, kingdom[k].ailevel, kingdom[k].aitype);
  } else if (gameturn == 50 || gameturn == 100 || gameturn == 150 || gameturn == 200) {
    catf(text, STATTEXT, "Stats turn %d for game '%s'\n", gameturn, gname);
    for (int32_t k = 0; k < MAXKINGDOMS; k++) {
      if (kingdom[k].controller != CTRL_AI) continue;
      const char *name = nationdata[k].name;
      // With tab stops of eight, the extra tab lets short names line up with longer ones: both 6
      // and 7 letters reach column 16.
      catf(text, STATTEXT, strlen(name) < 7 ? "%s \t\t provinces %d \t inc %d\n" : "%s \t provinces %d \t inc %d\n",
           name, nbrlandsof(k), getkinc(k));
    }
  } else {
    return;
  }
  catf(text, STATTEXT, "%s", dashes);
  FILE *f = fopen("superstats.txt", "ab");
  quitif(!f, "error opening superstats.txt");
  bool ok = fputs(text, f) >= 0;
  // fclose comes first in the condition so that it runs even after a failed fputs; buffered text
  // may fail only here.
  ok = fclose(f) == 0 && ok;
  quitif(!ok, "error opening superstats.txt");
}
