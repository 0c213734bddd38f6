/*
 * Settles the address, port and computer name for network play, then runs the server, the client
 * or a printed status query. The three entries go through netstart, which opens the sockets and
 * the packet layer and leaves its results in the globals serveradr, computername and port; the
 * code that connects or serves relies on these. Values already set are not asked for again.
 * Questions go to the window's hooks or to the terminal. The list of previous connections is
 * separate: it is changed by apc and moved to and from disk by saveprevcons and loadprevcons.
 */
#include "net/netstart.h"

#include <cstdio>
#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/files_header.h"
#include "game/gamenames.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "net/gameserver.h"
#include "net/netclient.h"
#include "net/packets.h"
#include "net/sockets.h"
#include "platform/signals.h"

char serveradr[256];
char enteredadr[256];
char computername[100];
prevcon prevcons[PREVCONS];
int32_t lastprevcon = -1;
netstarthooks netstart_hooks = {nullptr, nullptr, nullptr};

namespace {

enum { NSPATH = 3000 };

// The log gets the text in any case. With a window but no message hook, the log is the only place
// it appears.
void ns_message(const char *text) {
  dbgprintf("%s\n", text);
  if (netstart_hooks.message) {
    netstart_hooks.message(text);
  } else if (textonly) {
    // Without a window the operator reads it on the terminal.
    printf("%s\n", text);
    fflush(stdout);
  }
}

// Without a window the questions are read from standard input; its end
// counts as Cancel.
bool ns_readline(const char *q, char *out, int32_t size) {
  printf("%s: ", q);
  fflush(stdout);
  char line[300];
  if (!fgets(line, sizeof line, stdin)) return false;
  trimboth(line);
  mystrcpy(out, line, size);
  return true;
}

// The terminal branch neither shows prefill nor checks lo and hi, so callers must test the range
// of the answer themselves. Text that does not start with a number counts as Cancel.
bool ns_asknumber(const char *q, int32_t lo, int32_t hi, int32_t prefill, int32_t *out) {
  if (!textonly && netstart_hooks.inputnumber) return netstart_hooks.inputnumber(q, lo, hi, prefill, out);
  char text[40];
  if (!ns_readline(q, text, sizeof text) || sscanf(text, "%d", out) != 1) return false;
  return true;
}

bool ns_asktext(const char *q, char *out, int32_t size) {
  if (!textonly && netstart_hooks.inputtext) return netstart_hooks.inputtext(q, out, size);
  return ns_readline(q, out, size);
}

// dst must have room for NSPATH bytes, whatever the length of the path; a longer path is cut.
void ns_confname(char *dst, const char *name) { snprintf(dst, NSPATH, "%s/%s", confpath, name); }

// A masked text of the file into size bytes; false when the file ends first.
bool prevcons_getstr(char *dst, int32_t size, FILE *f) {
  int32_t kept = 0;
  for (;;) {
    int c = fgetc(f);
    if (c == EOF) return false;
    char ch = static_cast<char>(c ^ STRINGMASK);
    if (!ch) break;
    // An overlong text is cut to size - 1 characters but still read to its masked zero, so that
    // the next field starts at the right byte.
    if (kept < size - 1) dst[kept++] = ch;
  }
  dst[kept] = 0;
  return true;
}

// Reads four bytes, lowest first. A short read leaves *v as it was, so callers set their defaults
// beforehand.
bool prevcons_getint(int32_t *v, FILE *f) {
  uint8_t b[4];
  if (fread(b, 1, 4, f) != 4) return false;
  *v = static_cast<int32_t>(le32(b));
  return true;
}

}  // namespace

// A server is known by host and port together. When it is already listed only its label changes
// and it keeps its place, so the index returned need not be lastprevcon.
int32_t apc(const char *host, int32_t p, const char *label) {
  for (int32_t i = 0; i <= lastprevcon; i++) {
    if (prevcons[i].port == p && strcmp(prevcons[i].host, host) == 0) {
      mystrcpy(prevcons[i].label, label, PREVLABELLEN);
      return i;
    }
  }
  // A full list drops its oldest entry. With 6 places lastprevcon is 5: entries 1 to 5 move down
  // to 0 to 4, lastprevcon becomes 4, and the increment below makes 5 the free place. Indices
  // returned earlier are then one too high.
  if (lastprevcon >= PREVCONS - 1) {
    memmove(&prevcons[0], &prevcons[1], sizeof prevcons[0] * (PREVCONS - 1));
    lastprevcon = PREVCONS - 2;
  }
  int32_t a = ++lastprevcon;
  quitif(a < 0 || a >= PREVCONS, "apc: bad a");
  mystrcpy(prevcons[a].host, host, PREVHOSTLEN);
  prevcons[a].port = p;
  mystrcpy(prevcons[a].label, label, PREVLABELLEN);
  return a;
}

void saveprevcons() {
  char path[NSPATH];
  ns_confname(path, "prevcons");
  // The list only helps the next visit: a file that cannot be written is
  // no reason to end the program.
  FILE *f = opengamefile(path);
  if (!f) {
    dbgprintf("*** failed to save prevcons\n");
    return;
  }
  // loadprevcons reads the fields in this same order, so a change of layout must be made in both
  // and needs a new version number. For an empty list the index is -1 and no entries follow.
  putint(PREVCONSMAGIC, f);
  putint(1, f);
  putint(lastprevcon, f);
  for (int32_t i = 0; i <= lastprevcon; i++) {
    put_string(prevcons[i].host, f);
    putint(prevcons[i].port, f);
    put_string(prevcons[i].label, f);
  }
  if (!closegamefile(f)) dbgprintf("*** failed to save prevcons\n");
}

void loadprevcons() {
  char path[NSPATH];
  ns_confname(path, "prevcons");
  FILE *f = fopen(path, "rb");
  if (!f) return;
  int32_t magic = 0, ver = 0, last = -1;
  bool ok = prevcons_getint(&magic, f) && prevcons_getint(&ver, f);
  if (ok && magic != PREVCONSMAGIC) {
    dbgprintf("*** loadprevcons, bad magic\n");
    ok = false;
  } else if (ok && ver != 1) {
    dbgprintf("loadprevcons, unknown ver %d\n", ver);
    ok = false;
  }
  // An index of -1 is a valid empty list. The upper bound keeps the loop below inside got, which
  // has PREVCONS places.
  if (ok && (!prevcons_getint(&last, f) || last < -1 || last >= PREVCONS)) {
    dbgprintf("*** loadprevcons, bad last index %d\n", last);
    ok = false;
  }
  // Read into a copy, so that a file that ends early changes nothing.
  prevcon got[PREVCONS];
  for (int32_t i = 0; ok && i <= last; i++) {
    ok = prevcons_getstr(got[i].host, PREVHOSTLEN, f) && prevcons_getint(&got[i].port, f) &&
         prevcons_getstr(got[i].label, PREVLABELLEN, f);
    if (!ok) dbgprintf("*** loadprevcons, file ends early\n");
  }
  fclose(f);
  if (!ok) return;
  lastprevcon = last;
  for (int32_t i = 0; i <= last; i++) prevcons[i] = got[i];
}

int32_t netstart(int32_t server) {
  clearplayed();
  char path[NSPATH];
  if (server) {
    bool asked = false;
    // A usable port from the settings skips the question. The lower limit passed is 0, so a number
    // such as 80 can come back; it is then refused with a message and asked again. Cancel returns
    // before any socket is open.
    while (port < 1024 || port > 65535) {
      asked = true;
      int32_t v = 0;
      if (!ns_asknumber("Enter port number (1024-65535)", 0, 65535, 0, &v)) return 0;
      port = v;
      if (port < 1024 || port > 65535) ns_message("That port number cannot be used. Choose another.");
    }
    if (!socket_init(static_cast<uint16_t>(port), 1)) return -1;
    // The packet layer lets one sender at a time work for a connection, so up to eight senders let
    // slow peers be served beside others.
    tcp_init(8);
    socket_hostname(computername);
    dbgprintf("get ipadr\n");
    if (!serveradr[0]) {
      char own[100] = "";
      if (socket_myipadr(own) && own[0])
        mystrcpy(serveradr, own, sizeof serveradr);
      else
        mystrcpy(serveradr, "127.0.0.1", sizeof serveradr);
    }
    dbgprintf("  done (%s)\n", serveradr);
    if (!computername[0] && !ns_asktext("Enter a name for your computer", computername, 26)) computername[0] = 0;
    if (!computername[0]) mystrcpy(computername, "Mr. Anonymous", sizeof computername);
    if (asked && textonly) {
      printf("IP address: %s  Port number: %d\n", serveradr, port);
      fflush(stdout);
    }
    return 1;
  }
  if (!socket_init(0, 0)) return -1;
  // A client sends to its server alone, and two senders never share a destination, so one is
  // enough.
  tcp_init(1);
  socket_hostname(computername);
  dbgprintf("get ipadr\n");
  dbgprintf("  done (%s)\n", serveradr);
  if (!computername[0] && !ns_asktext("Enter a name for your computer", computername, 26)) computername[0] = 0;
  if (!computername[0]) mystrcpy(computername, "Mr. Anonymous", sizeof computername);
  // An address settled earlier skips the question, the lookup and the saving. Within this block
  // path must go on naming ipadr.old until the savestring at its end.
  if (!serveradr[0]) {
    ns_confname(path, "ipadr.old");
    if (ipadr[0]) {
      mystrcpy(enteredadr, ipadr, sizeof enteredadr);
    } else {
      // loadtext fills up to 1000 bytes; the question takes 100 characters.
      // A previous connection's host is offered rather than the last one typed.
      char text[1000] = "";
      if (enteredadr[0])
        mystrcpy(text, enteredadr, sizeof text);
      else if (fileexists(path))
        loadtext(path, text);
      text[100] = 0;
      if (!ns_asktext("Enter IP address of the Server", text, 101) || !text[0]) {
        socket_shutdown();
        return 0;
      }
      mystrcpy(enteredadr, text, sizeof enteredadr);
    }
    if (enteredadr[0] < '0' || enteredadr[0] > '9') {
      dbgprintf("Performing namelookup...\n");
      int32_t r = s_namelookup(enteredadr, serveradr, 256);
      dbgprintf("namelookup %d %s\n", r, serveradr);
      if (r <= 0 || !serveradr[0]) {
        socket_shutdown();
        char t[400];
        snprintf(t, sizeof t, "%s could not be found. Make sure you entered the correct address", enteredadr);
        ns_message(t);
        // Emptied so that the next netstart asks again instead of taking the failed result as
        // settled. enteredadr keeps the text, which is then offered for correction unless ipadr is
        // set.
        serveradr[0] = 0;
        return 0;
      }
    } else {
      mystrcpy(serveradr, enteredadr, sizeof serveradr);
    }
    // The text as entered is kept, not the address found for it, so a host name is looked up
    // afresh next time. A failed lookup does not get this far.
    savestring(path, enteredadr);
  }
  if (port >= 1024) return 1;
  ns_confname(path, "portnbr.old");
  int32_t prefill = 0;
  if (fileexists(path)) {
    char text[1000] = "";
    loadtext(path, text);
    sscanf(text, "%d", &prefill);
  }
  for (;;) {
    int32_t v = 0;
    // Here the sockets are already open, so Cancel must shut them down before returning. A number
    // out of range just repeats the question.
    if (!ns_asknumber("Enter port number of the Server", 1024, 65535, prefill, &v)) {
      socket_shutdown();
      return 0;
    }
    if (v >= 1024 && v <= 65535) {
      port = v;
      break;
    }
  }
  char text[20];
  snprintf(text, sizeof text, "%d", port);
  savestring(path, text);
  return 1;
}

void startserver() {
  int32_t r = netstart(1);
  if (r == -1) {
    char text[300];
    snprintf(text, sizeof text, "Network Error: %s (port %d)", socket_errortext(), port);
    socket_shutdown();
    // A server without a window ends as failed, with the reason.
    if (textonly) quit(text);
    ns_message(text);
    quit("");
  }
  if (r == 0) {
    // Without a window nobody can try again, so the program ends; with one, control goes back to
    // the caller. No socket was opened in either case.
    if (textonly) quit("no port number given");
    return;
  }
  char name[GAMENAMELEN];
  // A name cut short would be another game's, or a new one.
  if (strlen(gamename) >= sizeof name) {
    char text[120];
    snprintf(text, sizeof text, "The game name is too long: at most %d characters", GAMENAMELEN - 1);
    if (textonly) quit(text);
    ns_message(text);
    // The empty name makes the loop below ask for another without also calling it invalid.
    name[0] = 0;
  } else {
    mystrcpy(name, gamename, sizeof name);
  }
  while (!validgamename(name)) {
    if (name[0]) ns_message("That is not a valid game name.\n\nOnly normal filenames can be used.");
    name[0] = 0;
    if (!ns_asktext("Enter game name", name, 26)) quit("no game name given");
    // Spaces become underscores before the name is tested again: "my game" is tried as "my_game".
    // This applies to typed names only, not to the one from gamename.
    for (char *c = name; *c; c++)
      if (*c == ' ') *c = '_';
  }
  starttcpserver(name);
  socket_shutdown();
  quit("");
}

// After a cancelled question netstart may have shut the sockets down already, so socket_shutdown
// must bear being called twice.
void startclient() {
  int32_t r = netstart(0);
  if (r == -1) ns_message("Network Error");
  if (r == 1) starttcpclient();
  socket_shutdown();
}

int32_t tcpquery_run() {
  quitif(randtab[0] == 0, "tcpc corrupt randtab");
  cleargame(1);
  // Both a cancel (0) and a network error (-1) are returned as -1, since 0 from this function
  // means a game in set-up.
  if (netstart(0) < 1) return -1;
  clearstoredpw();
  printf("Connecting to Server (%s:%d)\n", serveradr, port);
  fflush(stdout);
  uint32_t start = timems();
  while (!socket_connect(serveradr, static_cast<uint16_t>(port))) {
    // The unsigned difference stays right when the clock wraps round. Attempts are repeated for
    // about a minute, with a short pause after each.
    if (timems() - start > 60000) {
      printf("Connection failed\n");
      fflush(stdout);
      return -1;
    }
    plat_stoppoint();
    mysleep(50);
  }
  // From here on the returns below must go through tcp_bye, so that the connection is ended
  // properly.
  tcpconnected = 1;
  put_msg(3);
  tcp_send(MAINSOCKET);
  infopending = 1;
  printf("Waiting for game info\n");
  fflush(stdout);
  waitinfo();
  dbgprintf("  got game info\n");
  if (cinfo.message[0]) printf("Message: '%s'", cinfo.message);
  printf("Gamename: %s\n", cinfo.gname);
  fflush(stdout);
  if (Installmods() < 1) {
    tcp_bye();
    return -1;
  }
  if (cinfo.status == 1) {
    printf("Status: Game is being setup\n");
    fflush(stdout);
    tcp_bye();
    return 0;
  }
  printf("Status: Game is active\n");
  printf("Turn: %d\n", cinfo.turn);
  printf("Time left: %d ms\n", cinfo.msleft);
  for (int32_t n = 5; n < NETNATIONS; n++) {
    uint16_t c = cinfo.controller[n];
    if (c == 0) continue;
    // Controller 2 is shown as AI whatever its turn state. For other controllers a turn state of 0
    // leaves the dash, 1 means unfinished, and 2 or more, such as 3, prints "played".
    const char *state = "-";
    if (c == 2)
      state = "AI controlled";
    else if (cinfo.turnstate[n] == 1)
      state = "played, but not finished";
    else if (cinfo.turnstate[n] >= 2)
      state = "played";
    printf("player %d: %s, %s (%s)\n", n, nationdata[n].name, nationdata[n].epithet, state);
  }
  fflush(stdout);
  tcp_bye();
  return 1;
}

// The work is in a function of its own so that each of its early returns is followed by the same
// shutdown.
int32_t tcpquery() {
  int32_t r = tcpquery_run();
  socket_shutdown();
  return r;
}
