// The client's screens: the waits while it connects, the questions of the
// game's start, the nation choice of a game being set up, and the status
// screen of a running game.
#include <cstdio>
#include <cstring>

#include "foundation/strings.h"
#include "foundation/timers.h"
#include "frontend/netteams.h"
#include "frontend/screens/frontmenus.h"
#include "frontend/screens/participants.h"
#include "frontend/screens/savedgamescreens.h"
#include "frontend/screens/waitcue.h"
#include "game/dialogs.h"
#include "game/files_header.h"
#include "game/files_pretender.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "net/netclient.h"
#include "net/netstart.h"
#include "net/packets.h"
#include "net/schedule.h"
#include "net/screens/netscreens.h"
#include "net/setupphase.h"

namespace {

// Each screen has its own result codes, so equal values such as NC_YES and NC_RETRY do not clash.
// Nation buttons add the nation number to a base: nation 5 gives 15 on the status screen and 105
// on the choice screen. The CH_ values must match the plain numbers 1, 3 and 100 that
// tcpclientchoose tests.
enum {
  NC_CANCEL = 999,
  NC_RETRY = 1,
  NC_FAILCANCEL = 9,
  NC_YES = 1,
  NC_RESELECT = 2,
  NC_EXIT = 2,
  NC_PLAY = 10,
  CH_START = 1,
  CH_DISCONNECT = 3,
  CH_NATION = 100,
  STATUSROWS = 30,
  GODSCACHEMS = 2000,  // how long the count of saved gods per nation is trusted
};

// The result points either into the nation table or into buf, so buf has to live as long as the
// label is used. A nation past the table or without a name is shown by its number; n must not be
// negative.
const char *nationlabel(int32_t n, char *buf, int32_t size) {
  if (n < NATIONROWS && nationdata[n].name[0]) return nationdata[n].name;
  snprintf(buf, static_cast<size_t>(size), "%d", n);
  return buf;
}

// One frame of a wait with a Cancel button: 1 Cancel.
int32_t cancelframe(const char *title, const char *const *lines, int32_t nlines) {
  // The boxes are built afresh for one frame and the answer is returned at once, so a waiting
  // caller has to call again for each frame. Texts with id 0 only show something; Cancel has an id
  // of its own and also answers to Esc.
  cleargui();
  setboxminw(350);
  boxtitle("%s", title);
  for (int32_t i = 0; i < nlines; i++) boxtext(0, "%s", lines[i]);
  boxvspace(3);
  boxtext(NC_CANCEL, "Cancel");
  addshortcut(NC_CANCEL, 27);
  showbox(-1, -1);
  return drawframe(0, BG_KEEP) == NC_CANCEL;
}

// Which nations have saved gods for their role: read again now and then,
// not on every frame.
struct godcache {
  // Era -1 stands for nothing read yet, so that the next refreshgods reads the files whatever the
  // time is.
  int32_t era = -1;
  uint32_t at = 0;
  uint8_t has[NETNATIONS] = {};
} gods;

// The saved gods are read again when the era changes or after two seconds, so a role changed by
// the server can show the old brightness for that long. The unsigned difference stays right when
// the millisecond counter wraps.
void refreshgods() {
  const uint32_t now = timems();
  if (gods.era == cinfo.era && now - gods.at < GODSCACHEMS) return;
  gods.era = cinfo.era;
  gods.at = now;
  // The order of the tests matters: the table bound guards nationdata, and the era test spares a
  // file search for nations that the choice screen does not list.
  for (int32_t n = FIRSTNATION; n < NETNATIONS; n++)
    gods.has[n] = n < NATIONROWS && nationdata[n].era == cinfo.era && loadnewlords(n, ngc_kindcode(n)) > 0;
}

void clientsound() { soundcue(47); }

void waitcleargui() { cleargui(); }

int32_t waitframe() { return drawframe(0, BG_KEEP); }

}  // namespace

// The row is built from left to right at fixed tabs: flag, connection at 40, turn marker at 60,
// words at 80. The flag's sprite is n + 1, so nation 5 uses 6. A computer nation ignores state,
// and for a human any state but 0 and 1 reads as played, without a marker. The text in unfinished
// is used as a format and must hold exactly one %s.
void netnationrow(int32_t n, bool human, int32_t state, bool connected, const char *name,
                  const char *unfinished) {
  setnewline(0);
  if (human)
    boxspritescale(0, 8, n + 1, 4, 0.5f);
  else
    boxspritescalec(0, 8, n + 1, 4, 0.75f, 0.75f, 0.75f, 1, 0.5f);
  boxtab(40);
  if (connected) boxspritescale(0, 28, 14, 4, 0.5f);
  boxtab(60);
  if (human && state == 0) boxspritescale(0, 28, 13, 4, 0.5f);
  if (human && state == 1) boxspritescale(0, 28, 46, 4, 0.5f);
  boxtab(80);
  if (!human)
    boxtext(0, "%s is computer controlled", name);
  else if (state == 0)
    boxtext(0, "%s has not played its turn", name);
  else if (state == 1)
    boxtext(0, unfinished, name);
  else
    boxtext(0, "%s has played its turn", name);
  // Puts back the line breaks switched off at the top; without it the next boxes would go on in
  // this row.
  setnewline(1);
}

// The typed password goes straight into out, bounded by size; nothing is returned, so the caller
// has to look at out itself.
void netpassword(int32_t nation, char *out, int32_t size) {
  char q[200];
  char num[12];
  snprintf(q, sizeof q, "Enter password for %s", nationlabel(nation, num, sizeof num));
  maskedinputbox(q, out, size, 0);
}

// The answer of cancelbox is handed on unchanged.
int32_t netconflict(int32_t nation) {
  char t[300], num[12];
  snprintf(t, sizeof t, "Local moves and moves done on the server for %s are different",
           nationlabel(nation, num, sizeof num));
  return cancelbox("Conflict", t, "Send local moves to server", "Retrieve moves from server", nullptr, 0);
}

// Asks until one of the two buttons is chosen; any other result of drawframe builds the box again.
// The result is 1 for yes and 2 to choose again.
int32_t netconfirmnations() {
  for (;;) {
    cleargui();
    boxtitle("Play the following nation(s)");
    char num[12];
    for (int32_t n = 0; n < NETNATIONS; n++)
      if (myplayed[n]) boxtext(0, "%s", nationlabel(n, num, sizeof num));
    boxvspace(3);
    boxtext(NC_YES, "Yes");
    addshortcut(NC_YES, 13);
    addshortcut(NC_YES, 'y');
    boxtext(NC_RESELECT, "No, reselect nations");
    addshortcut(NC_RESELECT, 'n');
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == NC_YES || a == NC_RESELECT) return a;
  }
}

// The offered nations through the kingdom controllers that the choice screen
// edits; the kingdoms' own are put back afterwards.
int32_t netselectnations(uint16_t *controllers) {
  uint16_t kept[MAXKINGDOMS];
  // The smaller of the two counts, so that neither the caller's array nor kingdom is overrun.
  const int32_t n = int32_t{MAXKINGDOMS} < int32_t{NETNATIONS} ? int32_t{MAXKINGDOMS} : int32_t{NETNATIONS};
  for (int32_t k = 0; k < MAXKINGDOMS; k++) kept[k] = kingdom[k].controller;
  for (int32_t k = 0; k < n; k++) kingdom[k].controller = controllers[k];
  const int32_t ok = selectmynations();
  // Chosen nations are only ever set to 1: entries not chosen keep what the caller put there, and
  // a cancelled choice changes nothing.
  for (int32_t k = 0; k < n; k++)
    if (ok && kingdom[k].controller == CTRL_HUMAN) controllers[k] = 1;
  // Runs after a cancel too, since the controllers were only borrowed for the choice screen.
  for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].controller = kept[k];
  return ok;
}

// Returns 1 to try again and 0 to give up, and does not return before one of them is chosen.
int32_t netconnectfailed() {
  for (;;) {
    cleargui();
    setboxw(400);
    boxtitle("Connection Failed");
    boxtext(0,
            "The Orvanes server or your connection to the internet might be down. Also make sure you entered the "
            "correct ip-address (%s) and port number (%d).",
            serveradr, port);
    boxvspace(3);
    boxtext(NC_RETRY, "Retry");
    addshortcut(NC_RETRY, 13);
    boxtext(NC_FAILCANCEL, "Cancel");
    addshortcut(NC_FAILCANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == NC_RETRY) return 1;
    if (a == NC_FAILCANCEL) return 0;
  }
}

int32_t netconnecting() {
  char adr[600], portline[40];
  // The typed address is shown beside serveradr only when the two differ, as when a host name was
  // typed and serveradr holds its numeric form.
  if (enteredadr[0] && strcmp(enteredadr, serveradr) != 0)
    snprintf(adr, sizeof adr, "IP address: %s (%s)", enteredadr, serveradr);
  else
    snprintf(adr, sizeof adr, "IP address: %s", serveradr);
  snprintf(portline, sizeof portline, "Port number: %d", port);
  const char *lines[] = {"This might take some time...", adr, portline};
  return cancelframe("Connecting to Server", lines, 3);
}

int32_t netwaitinginfo() {
  const char *lines[] = {"Sending game info request"};
  return cancelframe("Waiting for game info", lines, 1);
}

// Draws one frame from cinfo, the last information received, and returns the chosen id: NC_EXIT,
// or NC_PLAY plus the nation whose turn is to be played.
int32_t netstatusframe() {
  cleargui();
  boxtitle("%s (turn nbr %d)", cinfo.gname, cinfo.turn);
  if (timeleft > 0) boxtext(0, "%s until next hosting", durationtext(timeleft));
  boxvspace(2);
  boxmarker(IT_LEFT);
  int32_t rows = 0;
  for (int32_t n = FIRSTNATION; n < NETNATIONS; n++) {
    const uint16_t c = cinfo.controller[n];
    // An eliminated nation keeps its row and is shown like a human one; controllers other than
    // these and the computer get no row.
    const bool human = c == CTRL_HUMAN || c == CTRL_ELIMINATED;
    if (!human && c != CTRL_AI) continue;
    char num[12];
    netnationrow(n, human, cinfo.turnstate[n], cinfo.connected[n], nationlabel(n, num, sizeof num),
                 "%s has played its turn, but it's marked as unfinished");
    // A long list goes on in a second column.
    if (++rows % STATUSROWS == 0) boxspacer(0, 1);
  }
  boxmarker(IT_CENTRE);
  boxvspace(3);
  for (int32_t n = 0; n < NETNATIONS; n++) {
    if (!myplayed[n]) continue;
    char num[12];
    const char *name = nationlabel(n, num, sizeof num);
    // The dash marks nations for which cl_orderscurrent holds; the button's id is the same either
    // way.
    if (cl_orderscurrent(n))
      boxtext(NC_PLAY + n, "- %s", name);
    else
      boxtext(NC_PLAY + n, "%s", name);
    boxhelp("Play a turn for %s", name);
  }
  boxvspace(2);
  boxtext(NC_EXIT, "Exit");
  addshortcut(NC_EXIT, 27);
  showbox(-1, -1);
  return drawframe(0, BG_NEBULA);
}

// One frame of the loop in tcpclientchoose, which acts on the returned id: 1 asks for the start, 3
// leaves, and 100 plus a nation opens the choice of its god.
int32_t netchooseframe() {
  refreshgods();
  const bool team = (cinfo.gflags & GF_TEAMGAME) != 0;
  cleargui();
  boxtitle("Select which nation to play");
  // The server's time may be the largest ms count: rounded in 64 bits.
  if (timeleft >= 0) boxtext(0, "Time left: %d seconds", static_cast<int32_t>((int64_t{timeleft} + 500) / 1000));
  boxvspace(2);
  // The buttons come before the list, which may run past the screen.
  int32_t humans = 0;
  for (int32_t n = FIRSTNATION; n < NETNATIONS; n++)
    if (cinfo.controller[n] == CTRL_HUMAN) humans++;
  // The button is only offered here; tcpchoose tests its own setting and the number of humans
  // again when the request arrives.
  if (humans > 0 && cinfo.canstart) {
    boxtext(CH_START, "Start Game");
    boxhelp("This will create and start the game. Don't press this button until everyone has uploaded their gods.");
  }
  boxtext(CH_DISCONNECT, "Disconnect");
  addshortcut(CH_DISCONNECT, 27);
  boxhelp(
      "Use this option if you wish to disconnect. You can reconnect and play your turn at a later time when the game "
      "has started.");
  boxvspace(2);
  boxmarker(IT_LEFT);
  for (int32_t n = FIRSTNATION; n < NETNATIONS && n < NATIONROWS; n++) {
    const uint16_t c = cinfo.controller[n];
    if (nationdata[n].era != cinfo.era || c == NG_CLOSED) continue;
    // A nation without a saved god for its role is drawn half faded but can still be clicked;
    // ngc_choose then tells the player why it can't be taken.
    const float a = gods.has[n] ? 1.0f : 0.5f;
    setnewline(0);
    // A computer nation gets id 0 and so no action. An open or human one can be chosen, a human
    // one after a question in ngc_choose.
    boxtextc(c == CTRL_AI ? 0 : CH_NATION + n, -1, -1, -1, a, "%s", nationdata[n].name);
    boxtab(250);
    if (c == CTRL_AI)
      boxtextc(0, 0.6f, 0.6f, 0.8f, a, "AI");
    else if (c == CTRL_HUMAN)
      boxtextc(0, -1, -1, -1, a, "human");
    else
      boxtextc(0, -1, -1, -1, a, "open");
    if (team) {
      boxtab(330);
      // Team 0 means no team yet and leaves the column empty.
      if (cinfo.team[n] > 0) boxtextc(0, -1, -1, -1, a, "team %d", cinfo.team[n]);
      boxtab(410);
      boxtextc(0, -1, -1, -1, a, "%s", cinfo.role[n] == NETROLE_DISCIPLE ? "disciple" : "pretender");
    }
    setnewline(1);
  }
  showbox(-1, -1);
  return drawframe(0, BG_KEEP);
}

// Returns the index from browsepretenders, which ngc_choose takes as no choice when negative. The
// name is copied to godname in either case, cut to size.
int32_t netchoosegod(int32_t nation, int32_t kind, char *godname, int32_t size) {
  char name[60] = "";
  const int32_t r = browsepretenders("Select Pretender", nation, kind, name, 1);
  mystrcpy(godname, name, size);
  gods.era = -1;  // the choice may have deleted a god
  return r;
}

// ngc_choose replaces another player's god only when this returns exactly 1.
int32_t netconfirm(const char *text) { return confirmcancel(text); }

void netprogress(const char *title, int32_t percent, const char *text) { guishowprogress(title, percent, text); }

// Only empty hooks are filled, so a second call changes nothing. Without the choice hooks
// tcpclientchoose would act as if Disconnect were pressed.
void registernetscreens() {
  if (!netstart_hooks.inputnumber) netstart_hooks.inputnumber = netinputnumber;
  if (!netstart_hooks.inputtext) netstart_hooks.inputtext = netinputtext;
  if (!netstart_hooks.message) netstart_hooks.message = netmessage;
  clienthooks &c = client_hooks;
  if (!c.message) c.message = netmessage;
  if (!c.askpassword) c.askpassword = netpassword;
  if (!c.conflict) c.conflict = netconflict;
  if (!c.confirmnations) c.confirmnations = netconfirmnations;
  if (!c.selectnations) c.selectnations = netselectnations;
  if (!c.gameexists) c.gameexists = gameexistsbox;
  if (!c.connectfailed) c.connectfailed = netconnectfailed;
  if (!c.statusframe) c.statusframe = netstatusframe;
  if (!c.connecting) c.connecting = netconnecting;
  if (!c.waitinginfo) c.waitinginfo = netwaitinginfo;
  if (!c.newturn) c.newturn = clientsound;
  if (!wait_hooks.cleargui) wait_hooks.cleargui = waitcleargui;
  if (!wait_hooks.frame) wait_hooks.frame = waitframe;
  if (!wait_hooks.progress) wait_hooks.progress = netprogress;
  if (!choose_hooks.frame) choose_hooks.frame = netchooseframe;
  if (!choose_hooks.browsepretenders) choose_hooks.browsepretenders = netchoosegod;
  if (!choose_hooks.confirm) choose_hooks.confirm = netconfirm;
  // The operator's hooks are filled as well, because the network menu can start a server from the
  // same window.
  registerserverscreens();
}
