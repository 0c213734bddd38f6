// When the server hosts next (the host schedule), who played the last
// turns (the statistics), the html status page, and the check of file
// names that peers ask for.
#pragma once
#include <cstdint>

enum { STATROWS = 20, MSLEFTMAX = 1296000000 };

// The local wall clock as the schedule sees it; ok 0 when none is known.
struct schedclock {
  int32_t wday;  // 0 Sunday .. 6 Saturday
  int32_t hour, minute, second;
  int32_t ok;
};
// The one way the schedule reads the local time; tests set another.
extern schedclock (*sched_localtime)();
schedclock sched_systemtime();

extern int32_t hostskipday;  // a weekday whose host hour is passed over once, -1 none
extern int32_t curweekday;   // the weekday of the last msleft
extern int32_t timeleft;     // ms until the next hosting; -1 or 0 no timer

extern int32_t statrow[STATROWS][200];  // 1 played, 0 not, -1 computer, -2 not shown
extern int32_t stathighest;            // newest row, -1 none

void msleft();  // sets timeleft from the local time and the schedule
int32_t nextday(int32_t wday);
// The first of today and the next three days that has a host hour, from the
// weekday given; -1 when none.
int32_t quickhostskipday(int32_t today);
void update_stats(const char *gname);
int32_t localfile(const char *name, const char *ext);  // 1 when the name may be served
// The time part of the server's status line ("Time 2h ", "Time 5m ", "No timer ").
void statustime(char *out, int32_t size, int32_t ms);
// Turn states: 0 none, 1 unfinished, 2 done, per nation.
void makestatuspage(const char *path, const char *gname, int32_t turn, const uint8_t *turnstate);

// The operator's screens; a text-only server leaves them unset.
struct schedhooks {
  void (*hostschedule)();
  void (*showstats)(int32_t turn);
};
extern schedhooks sched_hooks;
