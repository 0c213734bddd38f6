/*
 * Works out the time left until the next hosting, records which nations have a matching turn file,
 * and writes a game's status page. msleft turns the clock and the host settings into timeleft,
 * which makestatuspage prints as it stands, so msleft must run first for a current figure.
 * update_stats adds a row to statrow on each call, measuring every nation's file against the turn
 * and key of the header it reads first.
 */
#include "net/schedule.h"

#include <cstring>
#include <ctime>

#include "foundation/fatal.h"
#include "foundation/html.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/records_kingdom.h"
#include "game/settings.h"
#include "gamedata/nations.h"

// Weekday whose host hour msleft passes over once, -1 for none. msleft clears a copy, so this
// value stays set.
int32_t hostskipday = -1;
int32_t curweekday = 0;
int32_t timeleft = -1;
int32_t statrow[STATROWS][200];
int32_t stathighest = -1;
schedhooks sched_hooks = {nullptr, nullptr};

schedclock sched_systemtime() {
  schedclock c = {0, 0, 0, 0, 0};
  time_t now = time(nullptr);
  tm t;
  if (now == static_cast<time_t>(-1) || !localtime_r(&now, &t)) return c;
  c.wday = t.tm_wday;
  c.hour = t.tm_hour;
  c.minute = t.tm_min;
  c.second = t.tm_sec;
  c.ok = 1;
  return c;
}

schedclock (*sched_localtime)() = sched_systemtime;

int32_t nextday(int32_t wday) { return wday >= 6 ? 0 : wday + 1; }

void msleft() {
  schedclock c = sched_localtime();
  if (!c.ok) c = {0, 0, 0, 0, 0};
  curweekday = c.wday;
  if (hostinterval > 0) {
    int64_t result = static_cast<int64_t>(hostinterval) * 60000;
    int32_t wday = c.wday, hour = c.hour, minute = c.minute;
    int64_t steps = hostinterval;
    // Walks minute by minute; a minute on a paused weekday adds one more step and its own 60000
    // ms. With hostinterval 60 at 23:30 and only the next day paused, 60 + 1440 minutes make
    // 90000000 ms.
    for (int64_t s = 0; s < steps; s++) {
      if (++minute >= 60) {
        minute = 0;
        if (++hour >= 24) {
          hour = 0;
          wday = nextday(wday);
        }
      }
      if (pauseday[wday]) {
        steps++;
        result += 60000;
      }
      // This also ends the walk when all weekdays are paused, as steps then grows as fast as s.
      if (result > MSLEFTMAX) {
        dbgprintf("msleft overflow %d\n", static_cast<int32_t>(result / 60000));
        timeleft = 0;
        return;
      }
    }
    timeleft = static_cast<int32_t>(result);
    return;
  }
  int32_t skip = hostskipday;
  int32_t wday = c.wday;
  // Eight days, so that today's weekday comes round again at d = 7 if its hour has passed or was
  // skipped. At 21:30:00 with hour 20 on this weekday alone: 604800000 - 5400000 = 599400000 ms.
  for (int32_t d = 0; d < 8; d++, wday = nextday(wday)) {
    int32_t h = hosthour[wday];
    if (wday == skip) {
      skip = -1;
      continue;
    }
    if (h < 0 || (d == 0 && c.hour >= h)) continue;
    timeleft = d * 86400000 + (((h - c.hour) * 60 - c.minute) * 60 - c.second) * 1000;
    return;
  }
  timeleft = 0;
}

int32_t quickhostskipday(int32_t today) {
  int32_t d = today;
  for (int32_t i = 0; i < 4; i++, d = nextday(d))
    if (hosthour[d] >= 0) return d;
  return -1;
}

void update_stats(const char *gname) {
  // Once the table is full the oldest row drops out, and the newest stays at STATROWS - 1.
  if (stathighest >= STATROWS - 1) {
    memmove(statrow[0], statrow[1], sizeof statrow[0] * (STATROWS - 1));
    stathighest = STATROWS - 1;
  } else {
    stathighest++;
  }
  int32_t turn = 0, key = 0;
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1, nullptr, &key);
  quitif(!f, "update_stats: can't read fthrlnd");
  fclose(f);
  int32_t *row = statrow[stathighest];
  for (int32_t k = 0; k < 200; k++) {
    int32_t fturn = -1, fkey = 0, reserved = 0;
    FILE *o = readfileheader(gname, 0, -1, 0, k, &fturn, nullptr, nullptr, &reserved, 1, nullptr, &fkey);
    dbgprintf("stats %d: file %d turn %d reserved %d\n", k, o ? 1 : 0, fturn, reserved);
    if (o) fclose(o);
    if (o && fturn == turn && fkey == key)
      row[k] = 1;
    else if (kingdom[k].controller == CTRL_HUMAN)
      row[k] = 0;
    else if (kingdom[k].controller == CTRL_AI)
      row[k] = -1;
    else
      row[k] = -2;
  }
}

int32_t localfile(const char *name, const char *ext) {
  size_t n = strlen(name), e = strlen(ext);
  if (n < 5) {
    dbgprintf("localfile: too short\n");
    return 0;
  }
  // The length test must come first, or name + n - e could point before the name.
  if (n < e || strcmp(name + n - e, ext) != 0) {
    dbgprintf("localfile: bad ext\n");
    return 0;
  }
  if (strpbrk(name, "/\\:~")) return 0;
  return 1;
}

// Rounds up, but ignores a remainder under a minute for hours and under a second for minutes:
// 3660000 ms gives 2h and 3659999 gives 1h.
void statustime(char *out, int32_t size, int32_t ms) {
  if (ms > 3600000)
    snprintf(out, static_cast<size_t>(size), "Time %dh ", (ms + 3540000) / 3600000);
  else if (ms > 1)
    snprintf(out, static_cast<size_t>(size), "Time %dm ", (ms + 59000) / 60000);
  else
    snprintf(out, static_cast<size_t>(size), "No timer ");
}

void makestatuspage(const char *path, const char *gname, int32_t turn, const uint8_t *turnstate) {
  if (html_open(path) < 0) {
    dbgprintf("Failed to create %s\n", path);
    return;
  }
  html_begintable(2);
  if (timeleft > 0)
    html_header(HTML_BLACKBOLD, "%s, turn %d (time left: %s)", gname, turn, durationtext(timeleft));
  else
    html_header(HTML_BLACKBOLD, "%s, turn %d", gname, turn);
  html_cellclass(HTML_WHITE);
  for (int32_t k = 5; k < 200; k++) {
    uint16_t c = kingdom[k].controller;
    if (c == CTRL_NONE) continue;
    html_cell("%s, %s", nationdata[k].name, nationdata[k].epithet);
    if (c == CTRL_AI)
      html_cell("AI");
    else if (c == CTRL_OUT)
      html_cell("Eliminated");
    else if (turnstate[k] == 1)
      html_cell("Turn played but unfinished");
    else if (turnstate[k] == 2)
      html_cell("Turn played");
    else
      html_cell("-");
  }
  html_endtable();
  html_close();
}
