/*
 * Runs the network menu and supplies the input and message boxes that the network logic calls
 * through its hooks. networkmenu shows the menu until something is chosen, hands a connection to
 * netstart and, if that returns 1, plays through starttcpclient. After each attempt the sockets
 * and the remembered address are cleared and the menu comes back; Cancel or a finished server
 * leaves it.
 */
#include "net/screens/netmenu.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/strings.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "net/netclient.h"
#include "net/netstart.h"
#include "net/screens/netscreens.h"
#include "net/sockets.h"

namespace {

enum { NM_CONNECT = 1, NM_SETUP = 2, NM_CANCEL = 9, NM_PREV = 100 };

int32_t netmenuchoice() {
  cleargui();
  boxtitle("Network");
  // lastprevcon is an index, not a count: 0 means one entry, a negative value none.
  if (lastprevcon >= 0) {
    beginsubbox(0);
    boxtext(0, "Open Previous Connection");
    for (int32_t i = 0; i <= lastprevcon; i++)
      boxtext(NM_PREV + i, "%s:%d (%s)", prevcons[i].host, prevcons[i].port, prevcons[i].label);
    endsubbox();
  }
  beginsubbox(0);
  boxtext(0, "New Connection or Server");
  boxtext(NM_CONNECT, "Connect to a Orvanes Server");
  addshortcut(NM_CONNECT, 13);
  addshortcut(NM_CONNECT, 'c');
  boxtext(NM_SETUP, "Setup a Orvanes Server");
  addshortcut(NM_SETUP, 's');
  endsubbox();
  boxvspace(3);
  boxtext(NM_CANCEL, "Cancel");
  addshortcut(NM_CANCEL, 27);
  showbox(-1, -1);
  return drawframe(1, BG_KEEP);
}

}  // namespace

int32_t networkmenu() {
  loadprevcons();
  guifadein();
  for (;;) {
    const int32_t a = netmenuchoice();
    if (a == NM_CANCEL) return 0;
    if (a == NM_SETUP) {
      startserver();
      return 0;
    }
    int32_t r = 0;
    if (a == NM_CONNECT) {
      r = netstart(0);
    } else if (a >= NM_PREV && a <= NM_PREV + lastprevcon) {
      // Address and port are set before netstart, so that it finds them; id 102 is entry 2.
      mystrcpy(enteredadr, prevcons[a - NM_PREV].host, 251);
      port = prevcons[a - NM_PREV].port;
      r = netstart(0);
    } else {
      continue;
    }
    if (r == -1) netmessage("Network Error");
    int32_t played = 0;
    if (r == 1) played = starttcpclient();
    socket_shutdown();
    // The next visit asks again.
    port = 0;
    serveradr[0] = enteredadr[0] = 0;
    guifadein();
    if (played) loadprevcons();
  }
}

// Writes out only when it returns 1. A prefill of 0 leaves the field empty, and a number outside
// lo to hi is asked again.
int32_t netinputnumber(const char *question, int32_t lo, int32_t hi, int32_t prefill, int32_t *out) {
  char text[INPUTFIELD] = "";
  if (prefill) snprintf(text, sizeof text, "%d", prefill);
  for (;;) {
    if (guiinputbox(question, text, 6, 1, 1) != 1) return 0;
    char *end = nullptr;
    const long v = strtol(text, &end, 10);
    // Only a whole number is one: "80x" is asked again, not taken as 80.
    const bool number = end != text;
    while (*end == ' ') end++;
    if (number && !*end && v >= lo && v <= hi) {
      *out = static_cast<int32_t>(v);
      return 1;
    }
  }
}

int32_t netinputtext(const char *question, char *out, int32_t size) {
  char text[INPUTFIELD];
  mystrcpy(text, out, sizeof text);
  // Leaves room for the end of the string in both buffers: a size of 60 allows 59 characters.
  const int32_t n = size - 1 < INPUTFIELD - 1 ? size - 1 : INPUTFIELD - 1;
  if (guiinputbox(question, text, n, 1, 1) != 1) return 0;
  mystrcpy(out, text, size);
  return 1;
}

void netmessage(const char *text) { guimsgbox(text); }
