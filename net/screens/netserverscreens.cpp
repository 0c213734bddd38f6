// The operator's screens of a windowed server: Waiting for Participants
// while the game is set up, the status screen of the running game, the Host
// Schedule and the Recent Game Activity.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/strings.h"
#include "foundation/timers.h"
#include "frontend/netteams.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "net/gameserver.h"
#include "net/netstart.h"
#include "net/schedule.h"
#include "net/screens/netscreens.h"
#include "net/setupphase.h"
#include "net/sockets.h"

namespace {

// The weekday is added to HS_DAY and HS_PAUSE, so Wednesday, day 3, gives 13 for its host hour and
// 23 for its pause. The two ranges of seven must stay apart from each other and from the other
// ids. SCREENIDLEMS is five minutes.
enum {
  SV_FORCE = 2,
  SV_SCHEDULE = 3,
  SV_STATS = 4,
  SV_QUIT = 9,
  HS_MINUTES = 2,
  HS_QUICK = 3,
  HS_HOURS = 4,
  HS_LEFT = 5,
  HS_DAY = 10,
  HS_PAUSE = 20,
  HS_EXIT = 999,
  SCREENIDLEMS = 300000,
};

// Indexed by ailevel. The operator's clicks use levels 1 to 6; the eight entries match the range
// test in netsetupframe.
const char *const aileveltext[] = {"None",      "Easy AI",   "Normal AI",     "Difficult AI",
                                   "Mighty AI", "Master AI", "Impossible AI", "not used AI"};
// Sunday comes first, as in schedclock; the same index is used for pausetext, pauseday and
// hosthour.
const char *const weekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char *const pausetext[7] = {"Pause time on Sundays",    "Pause time on Mondays", "Pause time on Tuesdays",
                                  "Pause time on Wednesdays", "Pause time on Thursdays", "Pause time on Fridays",
                                  "Pause time on Saturdays"};

int32_t shownclientstart;  // the toggle's own copy: the action flips the setting

// Kind 2 is a disciple's god. In a team game a disciple must have it and a pretender must not;
// outside team games it is always wrong. A nation that is not human has no god to judge.
bool wrongkind(int32_t n) {
  if (kingdom[n].controller != CTRL_HUMAN) return false;
  if (gameinfo.gflags & GF_TEAMGAME)
    return netrole[n] == NETROLE_DISCIPLE ? ng.godkind[n] != 2 : ng.godkind[n] == 2;
  return ng.godkind[n] == 2;
}

void fadein() { guifadein(); }

}  // namespace

// One frame of the setup loop in tcpchoose, which passes the returned id to ng_action; the clicks
// change nothing here.
int32_t netsetupframe(const char *gname) {
  const bool team = (gameinfo.gflags & GF_TEAMGAME) != 0;
  cleargui();
  boxtitle("Waiting for Participants (%s)", gname);
  boxtext(0, "Connections: %d, port: %d", socket_nbrconns(), socket_port());
  if (timeleft >= 0) boxtext(0, "Time left: %s", durationtext(timeleft));
  boxvspace(2);
  // The controls come before the list, which may run past the screen.
  shownclientstart = clientstart;
  // The toggle flips the value it points to and ng_action flips clientstart. On the setting itself
  // the two would cancel out, 1 to 0 and back to 1.
  boxtoggle(NGA_CLIENTSTART, &shownclientstart, "Clients may start the game");
  boxhelp("Disable this setting to prevent players from accidentally starting the game when they shouldn't.");
  // 1 means the game can be created, 0 that no human takes part, and a negative value why the
  // teams do not fit. In the last two cases the button has id 0 and its help gives the reason.
  const int32_t state = ng_startstate();
  if (state == 1) {
    boxtext(NGA_START, "Start Game");
  } else {
    boxtextfade(0, "Start Game");
    boxhelp("%s", state == 0 ? "At least one human player is required before starting the game." : netteamreason(state));
  }
  boxtext(NGA_SETTINGS, "Game Settings");
  addshortcut(NGA_SETTINGS, 's');
  boxtext(NGA_CANCEL, "Cancel");
  addshortcut(NGA_CANCEL, 27);
  // These two keys have no button: capital C closes all open nations, capital O opens all closed
  // ones.
  addshortcut(NGA_CLOSEOPEN, 'C');
  addshortcut(NGA_OPENCLOSED, 'O');
  boxvspace(2);
  boxmarker(IT_LEFT);
  int32_t row = 0;
  for (int32_t n = FIRSTNATION; n < NATIONROWS && n < MAXKINGDOMS; n++) {
    if (nationdata[n].era != ng.era) continue;
    const uint16_t c = kingdom[n].controller;
    float r = 1, g = 1, b = 1, a = 1;
    if (c == CTRL_HUMAN) r = 0.7f, g = 0.7f;
    if (c == NG_CLOSED) a = 0.25f;
    // Later colours replace earlier ones, so a human's tint gives way to magenta for a faulty god,
    // and that to red for one of the wrong kind.
    if (ng.faulty[n]) r = 1, g = 0, b = 1;
    if (wrongkind(n)) r = 1, g = 0, b = 0;
    // Counts the rows shown, not the nation numbers, so the stripes alternate even where nations
    // of other eras are skipped.
    if (row++ % 2) boxstripe(2, 480);
    setnewline(0);
    // The name and the controller cell share one id, so a click on either takes the nation a step
    // further in ng_cycle.
    boxtextc(NGA_NATION + n, r, g, b, a, "%s", nationdata[n].name);
    boxtab(220);
    if (c == CTRL_HUMAN) {
      boxtextc(NGA_NATION + n, r, g, b, a, "human");
      if (ng.godname[n][0]) boxhelp("%.50s", ng.godname[n]);
    } else if (c == CTRL_AI) {
      const int32_t l = kingdom[n].ailevel >= 0 && kingdom[n].ailevel < 8 ? kingdom[n].ailevel : 0;
      boxtextc(NGA_NATION + n, r, g, b, a, "%s", aileveltext[l]);
    } else {
      boxtextc(NGA_NATION + n, r, g, b, a, "%s", c == NG_CLOSED ? "closed" : "open");
    }
    if (team && c != NG_CLOSED) {
      boxtab(340);
      if (netteam[n] > 0)
        boxtextc(NGA_TEAM + n, r, g, b, a, "team %d", netteam[n]);
      else
        boxtextc(NGA_TEAM + n, r, g, b, a, "---");
      boxtab(420);
      boxtextc(NGA_ROLE + n, r, g, b, a, "%s", netrole[n] == NETROLE_DISCIPLE ? "disciple" : "pretender");
    }
    setnewline(1);
  }
  showbox(-1, -1);
  return drawframe(0, BG_KEEP);
}

// Draws one frame of the running game and returns the chosen SV_ id. The rows come from the
// server's own records through netnationrow, which the client's status screen uses too.
int32_t netserverframe(const char *gname, int32_t turn) {
  cleargui();
  boxtitle("%s (turn nbr %d)", gname, turn);
  // A loopback address is of no use to players on other machines, so it is not shown.
  if (strncmp(serveradr, "127.0.", 6) == 0)
    boxtext(0, "IP address: ???  port: %d", socket_port());
  else
    boxtext(0, "IP address: %s  port: %d", serveradr, socket_port());
  boxtext(0, "%d active connections", socket_nbrconns());
  if (timeleft > 1) boxtext(0, "%s until next hosting", durationtext(timeleft));
  boxvspace(2);
  boxmarker(IT_LEFT);
  for (int32_t n = FIRSTNATION; n < NATIONROWS && n < MAXKINGDOMS; n++) {
    const uint16_t c = kingdom[n].controller;
    if (c == CTRL_NONE) continue;
    const bool human = c == CTRL_HUMAN || c == CTRL_ELIMINATED;
    if (!human && c != CTRL_AI) continue;
    netnationrow(n, human, srv_turnstate(n), srv_nationconnected(n), nationdata[n].name,
                 "%s has played its turn but it's marked as unfinished");
  }
  boxmarker(IT_CENTRE);
  boxvspace(3);
  boxtext(SV_STATS, "View Statistics");
  boxtext(SV_SCHEDULE, "Set Host Schedule");
  boxtext(SV_FORCE, "Force Host");
  boxtext(SV_QUIT, "Quit");
  showbox(-1, -1);
  return drawframe(0, BG_KEEP);
}

// Stays in its own loop until Exit or five minutes without an action, so an unattended screen does
// not hold up its caller for good.
void nethostschedule() {
  uint32_t last = timems();
  for (;;) {
    cleargui();
    boxtitle("Host Schedule");
    // The interval is kept in minutes. The largest, 90000, makes 5400000000 ms, more than 32 bits
    // hold, hence the wider type.
    if (hostinterval > 0) boxtext(0, "Host Interval: %s", durationtext(static_cast<int64_t>(hostinterval) * 60000));
    boxtext(HS_MINUTES, "Set Host Interval in minutes");
    boxtext(HS_HOURS, "Set Host Interval in hours");
    boxtext(HS_LEFT, "Set current time left in hours");
    boxhelp("This only sets the time until the first hosting. The host interval after that is not affected.");
    boxvspace(2);
    boxmarker(IT_LEFT);
    // These toggles write straight into the settings, so the branches below only deal with what
    // follows from the change.
    for (int32_t d = 0; d < 7; d++) boxtoggle(HS_PAUSE + d, &pauseday[d], "%s", pausetext[d]);
    boxvspace(2);
    for (int32_t d = 0; d < 7; d++) {
      if (hosthour[d] < 0)
        boxtext(HS_DAY + d, "Set Host Time for %s", weekdays[d]);
      else
        boxtext(HS_DAY + d, "Host Time for %s: %d:00", weekdays[d], hosthour[d]);
    }
    boxvspace(2);
    boxtoggle(HS_QUICK, &quickhost, "Quick Host");
    boxhelp("A new turn will be generated as soon as everyone has played");
    boxmarker(IT_CENTRE);
    boxvspace(2);
    boxtext(HS_EXIT, "Exit");
    addshortcut(HS_EXIT, 27);
    addshortcut(HS_EXIT, 13);
    showbox(-1, -1);
    const int32_t a = drawframe(0, BG_KEEP);
    const uint32_t now = timems();
    // A counter smaller than before has wrapped; the screen then closes instead of working with a
    // wrong idle time.
    if (now < last || now - last > SCREENIDLEMS || a == HS_EXIT) return;
    if (a == 0) continue;
    last = now;
    int32_t v = 0;
    if (a == HS_MINUTES || a == HS_HOURS) {
      const bool minutes = a == HS_MINUTES;
      if (netinputnumber(minutes ? "Minutes between hosts (0=off)" : "Hours between hosts (0=off)", 0,
                         minutes ? 90000 : 900, 0, &v)) {
        // Hours are turned into minutes, so 12 hours are stored as 720; 0 switches the interval
        // off.
        hostinterval = minutes ? v : v * 60;
        msleft();
      }
      for (int32_t &h : hosthour) h = -1;
    } else if (a == HS_LEFT) {
      // The longest answers pass the largest count of ms: they get the largest.
      if (netinputnumber("Hours left until next host", 0, 900, 0, &v) && v >= 1)
        timeleft = static_cast<int32_t>(std::min<int64_t>(int64_t{v} * 3600000, INT32_MAX));
    } else if (a >= HS_DAY && a < HS_DAY + 7) {
      // Hour 0 is midnight, so it can't stand for none: 24 is asked for instead and stored as -1.
      if (netinputnumber("Hour for Hosting (0-23) (24=off)", 0, 24, 0, &v)) hosthour[a - HS_DAY] = v == 24 ? -1 : v;
      hostinterval = 0;
      for (int32_t &p : pauseday) p = 0;
      // msleft works from the schedule, so it has to come after the changes to it.
      msleft();
    } else if (a == HS_QUICK) {
      hostskipday = -1;
    } else if (a >= HS_PAUSE && a < HS_PAUSE + 7) {
      hostskipday = -1;
      msleft();
    }
    // Taken again because an input box may have been open for long; that time must not count as
    // idle.
    last = timems();
  }
}

// Closes five minutes after it was opened, whatever the operator does, since opened is not
// renewed.
void netshowstats(int32_t turn) {
  const uint32_t opened = timems();
  for (;;) {
    cleargui();
    boxtitle("Recent Game Activity");
    if (stathighest < 0) {
      boxtext(0, "No statistics collected yet");
    } else {
      for (int32_t n = FIRSTNATION; n < 200 && n < NATIONROWS; n++) {
        bool any = false;
        // A nation whose rows all hold -2 gets no line.
        for (int32_t r = stathighest; r >= 0; r--) any = any || statrow[r][n] != -2;
        if (!any) continue;
        setnewline(0);
        // The newest row comes first and belongs to the turn before the current one. With turn 12
        // and stathighest 4, row 4 is turn 11 at tab 0 and row 0 is turn 7 at tab 136. A -2 leaves
        // its column empty, so the turns stay aligned between nations.
        for (int32_t r = stathighest, col = 0; r >= 0; r--, col++) {
          const int32_t v = statrow[r][n], t = turn - 1 - col;
          boxtab(static_cast<float>(col) * 34);
          if (v == 0 || v == 1) {
            boxspritescale(0, 8, n + 1, 4, 0.4f);
            if (v == 0) {
              boxspritescale(0, 28, 13, 4, 0.4f);
              boxhelp("%s didn't play turn %d\n", nationdata[n].name, t);
            } else {
              boxhelp("%s played turn %d\n", nationdata[n].name, t);
            }
          } else if (v == -1) {
            boxspritescalec(0, 8, n + 1, 4, 0.33f, 0.33f, 0.33f, 1, 0.4f);
            boxhelp("%s is computer controlled\n", nationdata[n].name);
          }
        }
        setnewline(1);
      }
    }
    boxvspace(3);
    boxtext(HS_EXIT, "Exit");
    addshortcut(HS_EXIT, 27);
    addshortcut(HS_EXIT, 13);
    showbox(-1, -1);
    const int32_t a = drawframe(0, BG_KEEP);
    if (a == HS_EXIT || timems() - opened > SCREENIDLEMS) return;
  }
}

// Fills only empty hooks. With setup_hooks.frame set, tcpchoose shows the window instead of
// printing status lines, unless textonly is set.
void registerserverscreens() {
  if (!setup_hooks.frame) setup_hooks.frame = netsetupframe;
  if (!setup_hooks.fadein) setup_hooks.fadein = fadein;
  if (!server_hooks.frame) server_hooks.frame = netserverframe;
  if (!sched_hooks.hostschedule) sched_hooks.hostschedule = nethostschedule;
  if (!sched_hooks.showstats) sched_hooks.showstats = netshowstats;
}
