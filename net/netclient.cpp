/*
 * Runs a player's side of a network game. starttcpclient wraps cl_run, which connects, takes the
 * game information, installs mods, settles which nations are played, matches orders files with the
 * server, and then loops over refreshes, turn files and the status screen. Answers are matched to
 * requests by order alone, so a pending information reply must be read with waitinfo before
 * another answer is awaited. The shared tables myplayed, passreq and servercrc are filled in that
 * sequence and used by the later steps. Failures go through clientfail, which throws out of cl_run
 * to one place that says goodbye.
 */
#include "net/netclient.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/files_header.h"
#include "game/gamenames.h"
#include "game/records_gameinfo.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "mods/modexec.h"
#include "mods/modfiles.h"
#include "net/filebodies.h"
#include "net/netstart.h"
#include "net/packets.h"
#include "net/schedule.h"
#include "net/setupphase.h"
#include "net/sockets.h"

int32_t tcpconnected = 0;
int32_t infopending = 0;
netinfo cinfo;
uint8_t myplayed[NETNATIONS];
char storedpw[NETNATIONS][CL_PWLEN];
uint8_t passreq[NETNATIONS];
uint32_t servercrc[NETNATIONS];
int32_t client_replyms = 120000;
clienthooks client_hooks = {};

namespace {

enum { CLPATH = 6000 };

int32_t clwrongpw = 0, clcorrupt = 0;
int32_t clrunning = 0;  // starttcpclient is under way: failures end the connection

struct clientend {
  const char *why;
};

void cl_message(const char *text) {
  dbgprintf("%s\n", text);
  if (client_hooks.message) client_hooks.message(text);
}

// The reply of the type, or the client ends with the message; a silent
// server ends it too.
void cl_expect(int32_t type, const char *msg, const char *progress = nullptr, int32_t base = 0, int32_t scale = 100) {
  int32_t src = progress ? waitastral_progresslimit(MAINSOCKET, progress, base, scale, client_replyms)
                         : waitastral_limit(client_replyms);
  if (progress && src == 0) src = tcp_nextpacket();
  if (src == TCP_NONE || src == TCP_GONE) clientfail("Lost connection to the server");
  int32_t b = getbyte();
  if (b != type) {
    dbgprintf("%s (%d)\n", msg, b);
    clientfail(msg);
  }
}

void cl_send() { tcp_send(MAINSOCKET); }

bool cl_localorders(int32_t n, int32_t *turn, int32_t *key) {
  int32_t t = -1, k = 0;
  FILE *f = readfileheader(cinfo.gname, 0, -1, 0, n, &t, nullptr, nullptr, nullptr, 1, nullptr, &k);
  if (!f) return false;
  fclose(f);
  *turn = t;
  *key = k;
  return true;
}

// Both numbers must match: a file from another game of the same name can have the same turn but a
// different key.
bool cl_turncurrent(int32_t n) {
  int32_t t = -1, k = 0;
  FILE *f = readfileheader(cinfo.gname, 0, -1, 1, n, &t, nullptr, nullptr, nullptr, 1, nullptr, &k);
  if (!f) return false;
  fclose(f);
  return t == cinfo.turn && k == cinfo.turnkey;
}

void cl_ordersfile(char *path, int32_t n) { gamefilename(path, CLPATH, cinfo.gname, 0, n, 0); }

void cl_upload(int32_t n, int32_t turn, const char *wrongtext) {
  dbgprintf("sending 2h for nation %d turn %d\n", n, turn);
  askpassword(n);
  put_2hupload(n, storedpw[n], cinfo.gname);
  cl_send();
  dbgprintf("  wait for 2h ack\n");
  cl_expect(NM_2HACK, "didn't get a 2h ack");
  dbgprintf("  got 2h ack\n");
  if (getbyte() == 0) {
    char t[200];
    snprintf(t, sizeof t, wrongtext, nationdata[n].name);
    cl_message(t);
    storedpw[n][0] = 0;
  }
}

// The answer echoes the nation, so a reply for another one ends the connection before a file is
// written. A result other than 0 or 1 changes nothing.
void cl_fetch(int32_t n, int32_t turn) {
  dbgprintf("retrieving 2h for nation %d turn %d\n", n, turn);
  askpassword(n);
  put_2hreq(n, storedpw[n]);
  cl_send();
  cl_expect(NM_2H, "didn't get a 2h file");
  if (get_nationshort() != n) clientfail("bad 2h pl");
  int32_t r = getbyte();
  if (r == 0) {
    char t[200];
    snprintf(t, sizeof t, "The password for %s was incorrect!", nationdata[n].name);
    cl_message(t);
    storedpw[n][0] = 0;
  } else if (r == 1) {
    if (!tcp_checkbody(NM_2HBODY)) clientfail("didn't get a 2h file");
    tcp_get2hfile(cinfo.gname, n);
  }
}

// Orders of the current turn and key go up when the server has none, and stay put when both hashes
// agree. When they differ, the conflict hook picks 1 for upload or 2 for download; without the
// hook both copies stay as they are. Local orders of turn 11 with a server at turn 12 are ignored,
// and the server's are fetched if servercrc shows some.
void cl_reconcile() {
  for (int32_t n = 0; n < NETNATIONS; n++) {
    if (!myplayed[n]) continue;
    int32_t turn = -1, key = 0;
    bool have = cl_localorders(n, &turn, &key);
    if (have && turn == cinfo.turn && key != cinfo.turnkey) {
      dbgprintf("client 2h file is from another universe (%d, %d)\n", key, cinfo.turnkey);
      have = false;
    }
    if (have && turn == cinfo.turn) {
      char path[CLPATH];
      cl_ordersfile(path, n);
      uint32_t mine = filehash("%s", path);
      if (!servercrc[n]) {
        cl_upload(n, turn, "The password for %s was incorrect!");
      } else if (servercrc[n] != mine) {
        int32_t c = client_hooks.conflict ? client_hooks.conflict(n) : 0;
        if (c == 1)
          cl_upload(n, turn, "The password for %s was incorrect!");
        else if (c == 2)
          cl_fetch(n, cinfo.turn);
      }
    } else if (servercrc[n]) {
      cl_fetch(n, cinfo.turn);
    }
  }
}

// 1 when the client goes on; 0 after two wrong passwords.
int32_t cl_turnfiles() {
  // Runs on each pass of the main loop, so a nation with a current file costs only a header read,
  // and one whose file is still not current is requested again on the next pass.
  for (int32_t n = 0; n < NETNATIONS; n++) {
    if (!myplayed[n]) continue;
    if (cinfo.controller[n] == CTRL_AI) {
      myplayed[n] = 0;
      continue;
    }
    if (cl_turncurrent(n)) continue;
    waitinfo();
    dbgprintf("Request turn file %d\n", n);
    askpassword(n);
    put_trnreq(n, storedpw[n]);
    cl_send();
    cl_expect(NM_TRN, "wanted trn file, got junk\n", "Receiving turn file");
    int32_t r = getbyte();
    dbgprintf("passres %d\n", r);
    if (r == 1) {
      if (!tcp_checkbody(NM_TRNBODY)) clientfail("wanted trn file, got junk\n");
      // clcorrupt and clwrongpw count over the whole connection, not per nation: the first corrupt
      // file is left for the next pass, the second ends the client.
      if (tcp_getturnfile(cinfo.gname, n) == -2 && ++clcorrupt >= 2) {
        clientfail("Downloaded turn file was corrupted");
      }
    } else {
      cl_message("Wrong password");
      clwrongpw++;
      storedpw[n][0] = 0;
      if (clwrongpw > 1) return 0;
    }
  }
  return 1;
}

// The name comes from the server and is joined to a local folder, so an empty one, one with a path
// separator, a colon or a tilde, and the two dot names are refused.
bool cl_plainname(const char *name) {
  return name[0] && !strpbrk(name, "/\\:~") && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

void cl_mapcheck() {
  waitinfo();
  put_msg(NM_MAPINFOREQ);
  cl_send();
  cl_expect(NM_MAPINFO, "wanted mapimginfo, got crap", "Receiving map image info");
  char name[NETMAPLEN];
  int32_t len = 0;
  uint32_t hash = 0;
  get_mapinfo(name, &len, &hash);
  mystrcpy(global_mappic, name, MAPPICLEN);
  dbgprintf("mapimginfo: '%s', len %d, crc %d\n", name, len, static_cast<int32_t>(hash));
  dbgprintf("Check if we have map %s\n", name);
  if (!cl_plainname(name)) return;
  char p[CLPATH];
  for (const char *dir : {static_cast<const char *>(localmappath), static_cast<const char *>(mappath)}) {
    snprintf(p, sizeof p, "%s/%s", dir, name);
    if (fileexists(p) && filesize(p) == len && filehash("%s", p) == hash) return;
  }
  dbgprintf("We have to download the map (%s)\n", name);
  tcp_downloadmap(name, len, hash);
  dbgprintf(" map downloaded\n");
}

}  // namespace

// While the client runs, the throw unwinds to starttcpclient, so callers need no check after a
// failure. Outside that time the text goes to quit.
void clientfail(const char *why) {
  if (clrunning) throw clientend{why};
  quit(why);
}

int32_t cl_orderscurrent(int32_t n) {
  int32_t turn = -1, key = 0;
  return cl_localorders(n, &turn, &key) && turn == cinfo.turn && key == cinfo.turnkey;
}

void clearplayed() { memset(myplayed, 0, sizeof myplayed); }
void clearstoredpw() { explicit_bzero(storedpw, sizeof storedpw); }

// Can be called at any stage, as it does nothing without a connection. The answer is awaited for
// at most five seconds and not looked at, since the socket is closed either way.
void tcp_bye() {
  if (!tcpconnected) return;
  put_msg(NM_BYE);
  cl_send();
  waitastral_limit(5000);
  tcp_close(MAINSOCKET);
  tcpconnected = 0;
}

void read2hcrcs() {
  cl_expect(NM_2HCRC, "wanted 2h crcs, got crap");
  // A nation out of range ends the list unread; the table is never overrun.
  if (!get_2hcrcs(servercrc)) clientfail("bad magic 88888");
  for (int32_t n = 0; n < NETNATIONS; n++)
    if (servercrc[n]) dbgprintf("got 2hcrc p%d crc%d\n", n, static_cast<int32_t>(servercrc[n]));
}

void requestinfo() {
  put_msg(NM_INFOREQ);
  cl_send();
  infopending = 1;
}

void readinfo() {
  int32_t b = getbyte();
  if (b != NM_INFO) clientfail("wanted info, got crap");
  int32_t r = get_info(&cinfo);
  // The protocol is tested before the result of get_info, so a server of 353 gives the message
  // about the version rather than one about a layout this client cannot read.
  if (cinfo.protocol >= NEWPROTOCOL) clientfail("Orvanes 4 version too old, please update.");
  if (r == INFO_BADMAGIC) clientfail("bad info magic");
  if (r == INFO_BADSTATUS) clientfail("tn: bad hm");
  gameinfo.gflags = cinfo.gflags;
  timeleft = cinfo.msleft;
  dbgprintf("readinfo, status %d, era %d\n", cinfo.status, cinfo.era);
  dbgprintf2("  done, can start %d, turnkey %d\n", cinfo.canstart, cinfo.turnkey);
  infopending = 0;
}

// Must run before another request whose answer goes to cl_expect; otherwise the information reply
// would arrive first and be taken for a wrong answer.
void waitinfo() {
  if (!infopending) return;
  int32_t src = waitastral_limit(client_replyms);
  if (src == TCP_NONE || src == TCP_GONE) clientfail("Lost connection to the server");
  readinfo();
}

// Leaves in storedpw what the next request should carry: empty for a nation without a password,
// else the one already held, else what the hook fills in. It relies on passreq, so get_passinfo
// must come first. A refused password is emptied by the callers, which makes this ask again.
void askpassword(int32_t n) {
  if (n < 0 || n >= NETNATIONS) return;
  if (!passreq[n]) {
    storedpw[n][0] = 0;
    return;
  }
  if (storedpw[n][0] || !client_hooks.askpassword) return;
  char buf[CL_PWLEN] = "";
  client_hooks.askpassword(n, buf, 21);
  mystrcpy(storedpw[n], buf, CL_PWLEN);
  explicit_bzero(buf, sizeof buf);
}

int32_t Installmods() {
  waitinfo();
  dbgprintf2("Installmods\n");
  if (cinfo.protocol >= MODPROTOCOL) {
    put_msg(NM_MODINFOREQ);
    cl_send();
    cl_expect(NM_MODINFO, "wanted m.i., got crap");
    if (!get_modinfo()) clientfail("wanted m.i., got crap");
    // The names come from the server and name files here.
    for (int32_t m = 0; m <= gameinfo.lastmod; m++)
      if (!safemodname(gameinfo.modfile[m])) clientfail("wanted m.i., got crap");
    dbgprintf2("  highestmod %d\n", gameinfo.lastmod);
  } else {
    dbgprintf("*** Warning: server doesn't support mods\n");
  }
  int32_t r = ConfirmGameInfoMods();
  if (r <= 0) return r;
  EnableGameInfoMods();
  updatemods();
  return 1;
}

// Resumes a partial file by asking from its present length; 600000 bytes from nothing take parts
// of 250000, 250000 and 100000. An empty part ends the round early. The hash then decides: a bad
// file is removed and the next round starts from 0, until CL_MAPTRIES rounds have failed.
int32_t tcp_downloadmap(const char *name, int32_t total, uint32_t hash) {
  if (!cl_plainname(name)) return 0;
  if (!direxists(localmappath)) mkdirs(localmappath);
  char path[CLPATH];
  snprintf(path, sizeof path, "%s/%s", localmappath, name);
  int64_t offset = fileexists(path) ? filesize(path) : 0;
  for (int32_t attempt = 1;; attempt++) {
    while (offset < total) {
      put_mappicreq(static_cast<int32_t>(offset), MAPCHUNK);
      cl_send();
      const int32_t part = total - offset < MAPCHUNK ? static_cast<int32_t>(total - offset) : MAPCHUNK;
      // Base and scale are percentages: with a total of 1000000 and an offset of 250000, the
      // progress starts at 25 and this part covers 25 more.
      cl_expect(NM_MAPPIC, "wanted mappic, got crap", "Receiving map image",
                static_cast<int32_t>(offset * 100 / (total > 0 ? total : 1)), part * 100 / (total > 0 ? total : 1));
      const uint8_t *bytes = nullptr;
      int32_t count = get_bytesfield(&bytes);
      if (count < 0) clientfail("wanted mappic, got crap");
      dbgprintf("tcp_downloadmap offs %d/%d, len %d\n", static_cast<int32_t>(offset), total, count);
      if (count == 0) break;
      appendfile(path, bytes, count);
      offset += count;
    }
    dbgprintf("map img downloaded\n");
    if (filehash("%s", path) == hash) return 1;
    dbgprintf("map img was bad\n");
    remove(path);
    offset = 0;
    if (attempt >= CL_MAPTRIES) {
      cl_message("The map image could not be downloaded");
      return 0;
    }
  }
}

int32_t tcp_downloadmod(const char *name) {
  if (!safemodname(name)) return 0;
  put_modreq(name);
  cl_send();
  cl_expect(NM_MOD, "wanted modfile, got crap");
  const uint8_t *bytes = nullptr;
  int32_t n = get_bytesfield(&bytes);
  if (n < 1) return 0;
  char path[CLPATH];
  snprintf(path, sizeof path, "%s/%s", modpath, name);
  savefile(path, bytes, n);
  return 1;
}

namespace {

// One frame of a wait's screen, or a short sleep without one: 1 Cancel.
int32_t cl_waitframe(int32_t (*frame)(), int32_t nap) {
  if (frame) return frame() == 1;
  mysleep(nap);
  return 0;
}

// Until the game information has come: 1, 0 after Cancel. A server that
// never answers ends the connection after the reply limit.
int32_t cl_waitgameinfo() {
  requestinfo();
  dbgprintf("Waiting for game info\n");
  uint32_t last = net_clock();
  int32_t waited = 0;
  for (;;) {
    if (tcp_nextpacket() != TCP_NONE) {
      dbgprintf2("  got game info\n");
      readinfo();
      return 1;
    }
    waited += net_spent(&last);
    if (tcp_serverlost() || waited > client_replyms) clientfail("The server did not answer");
    if (cl_waitframe(client_hooks.waitinginfo, 50)) return 0;
  }
}

int32_t cl_run() {
  quitif(randtab[0] == 0, "tcpc corrupt randtab");
  cleargame(1);
  cinfo.turnkey = -1;
  clwrongpw = clcorrupt = 0;
  clearstoredpw();
  uint32_t since = net_clock();
  int32_t tried = 0;
  // Tries for about 60 seconds, then the connectfailed hook may return 1 for another round;
  // without the hook the client gives up.
  while (!socket_connect(serveradr, static_cast<uint16_t>(port))) {
    tried += net_spent(&since);
    if (tried > 60000) {
      if (!client_hooks.connectfailed || client_hooks.connectfailed() != 1) return 0;
      tried = 0;
      since = net_clock();
    }
    if (cl_waitframe(client_hooks.connecting, 20)) return 0;
  }
  tcpconnected = 1;
  if (!cl_waitgameinfo()) {
    tcp_bye();
    return 0;
  }
  if (cinfo.message[0]) {
    char t[NETMSGLEN + 20];
    snprintf(t, sizeof t, "Message\n\n%s", cinfo.message);
    cl_message(t);
  }
  dbgprintf("gamename %s\n", cinfo.gname);
  if (!validgamename(cinfo.gname)) {
    tcp_bye();
    return 0;
  }
  apc(enteredadr[0] ? enteredadr : serveradr, port, cinfo.gname);
  saveprevcons();
  char mpath[CLPATH];
  gamefilename(mpath, sizeof mpath, cinfo.gname, 1, -1, 0);
  char dir[CLPATH];
  snprintf(dir, sizeof dir, "%s/%s", savepath, cinfo.gname);
  if (direxists(dir) && client_hooks.gameexists && !client_hooks.gameexists(cinfo.gname)) {
    tcp_bye();
    return 0;
  }
  if (Installmods() < 1) {
    tcp_bye();
    return 0;
  }
  int32_t found = 0;
  // A turn file left from an earlier session marks its nation as played, whatever its turn;
  // cl_turnfiles renews it later.
  for (int32_t n = 0; n < NETNATIONS; n++) {
    if (cinfo.controller[n] == CTRL_NONE || cinfo.controller[n] == CTRL_AI) continue;
    int32_t t = -1;
    FILE *f = readfileheader(cinfo.gname, 0, -1, 1, n, &t, nullptr, nullptr, nullptr, 1);
    if (!f) continue;
    fclose(f);
    myplayed[n] = 1;
    found++;
    dbgprintf("found nation %d\n", n);
  }
  bool master = fileexists(mpath);
  if (master) dbgprintf("found fatherland\n");
  dbgprintf("starttcpclient: gamename %s nations %d\n", cinfo.gname, found);
  if (cinfo.status == 1) {
    if (!tcpclientchoose()) {
      tcp_bye();
      return 0;
    }
  } else {
    // Nations are chosen anew when no turn file was found or the file at mpath exists, and
    // otherwise when the confirmnations hook returns 2. nonationsel suppresses that question.
    bool reselect = !found || master;
    if (!reselect && !nonationsel && client_hooks.confirmnations && client_hooks.confirmnations() == 2)
      reselect = true;
    if (reselect) {
      uint16_t ctrl[NETNATIONS];
      // The hook gets 65533 for a nation that may be chosen and 0 for the others; those it sets to
      // 1 are played.
      for (int32_t n = 0; n < NETNATIONS; n++)
        ctrl[n] = cinfo.controller[n] == CTRL_HUMAN || cinfo.controller[n] == CTRL_ELIMINATED ? 65533 : 0;
      if (!client_hooks.selectnations || !client_hooks.selectnations(ctrl)) {
        tcp_bye();
        return 0;
      }
      for (int32_t n = 0; n < NETNATIONS; n++) {
        myplayed[n] = ctrl[n] == 1 ? 1 : 0;
        // Without this removal the search above would find the file at the next start and take the
        // nation as played again.
        if (!myplayed[n] && !master) {
          char p[CLPATH];
          gamefilename(p, sizeof p, cinfo.gname, 1, n, 0);
          if (n >= 5) remove(p);
        }
      }
    }
  }
  put_playas(myplayed);
  cl_send();
  cl_expect(NM_PLAYASACK, "wanted p.a. ack, got crap");
  put_msg(NM_PASSINFOREQ);
  cl_send();
  // Both requests go out before either answer is read, so the password flags must be read first
  // and the checksums second. cl_reconcile needs both.
  put_msg(NM_2HCRCREQ);
  cl_send();
  cl_expect(NM_PASSINFO, "wanted p.info, got crap");
  get_passinfo(passreq);
  for (int32_t n = 0; n < NETNATIONS; n++) dbgprintf("player %d passreq %d\n", n, passreq[n]);
  read2hcrcs();
  cl_reconcile();

  bool refreshwanted = true, mapwanted = true;
  int32_t lastturn = -1;
  int32_t countdown = 1000;
  uint32_t last = timems();
  for (;;) {
    if (infopending) {
      if (tcp_nextpacket() != TCP_NONE) {
        readinfo();
        // A reply read here sets the next request one second later; one read by waitinfo leaves
        // the five seconds set at the request.
        countdown = 1000;
      }
    } else if (refreshwanted || countdown <= 0) {
      requestinfo();
      countdown = 5000;
      refreshwanted = false;
    }
    if (!cl_turnfiles()) {
      tcp_bye();
      return 1;
    }
    if (mapwanted) {
      mapwanted = false;
      cl_mapcheck();
    }
    uint32_t now = timems();
    // Unsigned subtraction survives a wrap of the clock: from 4294967290 to 10 is 16. A clock that
    // went back gives a negative step, taken as 0.
    int32_t step = static_cast<int32_t>(now - last);
    last = now;
    if (step < 0) step = 0;
    countdown -= step;
    if (timeleft > 0) timeleft = timeleft > step ? timeleft - step : 0;
    if (cinfo.turn > 0 && cinfo.turn > lastturn) {
      if (lastturn >= 0 && turnsound && client_hooks.newturn) client_hooks.newturn();
      lastturn = cinfo.turn;
    }
    // Without the hook the action is 2, so the client makes one pass and leaves.
    int32_t action = client_hooks.statusframe ? client_hooks.statusframe() : 2;
    if (action == 2) break;
    // Action 10 + n opens nation n, so 15 is nation 5. The pending reply is read first, because
    // the upload afterwards waits for its own answer.
    if (action >= 10 && action < 10 + NETNATIONS && myplayed[action - 10]) {
      int32_t n = action - 10;
      waitinfo();
      if (client_hooks.ppt) client_hooks.ppt(n, cinfo.gname);
      refreshwanted = true;
      int32_t turn = -1, key = 0;
      if (cl_localorders(n, &turn, &key)) cl_upload(n, turn, "password was incorrect!");
    } else if (action == 0) {
      mysleep(20);
    }
  }
  tcp_bye();
  return 1;
}

}  // namespace

// Gives 1 when the player leaves the main loop or two passwords were wrong, and 0 for a cancelled
// step or a failure.
int32_t starttcpclient() {
  clrunning = 1;
  int32_t r = 0;
  try {
    r = cl_run();
  } catch (const clientend &e) {
    dbgprintf("client ends: %s\n", e.why);
    cl_message(e.why);
    r = 0;
    // Cleared before the goodbye, so a clientfail during it goes to quit instead of throwing out
    // of this handler.
    clrunning = 0;
    tcp_bye();
  }
  clrunning = 0;
  // The passwords live only while the client runs.
  clearstoredpw();
  return r;
}
