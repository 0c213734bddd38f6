#include "net/gameserver.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

#include <deque>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "frontend/gamesettings.h"
#include "frontend/newgame.h"
#include "game/files_header.h"
#include "game/files_crc.h"
#include "game/files_master.h"
#include "game/files_records.h"
#include "game/files_turn.h"
#include "game/hostlock.h"
#include "game/passwords.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "host/hostturn.h"
#include "host/newturnfiles.h"
#include "mods/modexec.h"
#include "mods/modfiles.h"
#include "net/delayedclose.h"
#include "net/filebodies.h"
#include "net/frames.h"
#include "net/messages.h"
#include "net/packetcurrent.h"
#include "net/packets.h"
#include "net/pwchecks.h"
#include "net/schedule.h"
#include "net/setupphase.h"
#include "net/sockets.h"
#include "platform/fs.h"

serverhooks server_hooks = {nullptr};

namespace {

enum { SRVPATH = 6000 };

struct srvstate {
  char gname[100];
  int32_t turn, turnkey, gamenbr;
  int32_t conn[200];       // connection playing each nation, -1 none
  uint8_t state[200];      // 0 none, 1 unfinished, 2 done
  char mapimg[SRVPATH];
  int32_t maplen;
  uint32_t maphash;
  int32_t keepalive, refresh, textstatus;
  uint32_t base;
  int32_t reread;
  int32_t gameover;        // hostturn said the game has ended: no more hosting
  int32_t wrongpw[MAXCONNS];
};

srvstate srv;
volatile sig_atomic_t srvstop = 0;

void srv_onsignal(int) { srvstop = 1; }

void srv_readmaster(const char *gname) {
  finishstagedturn(gname);
  cleargame(1);
  int32_t turn = 0;
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1, nullptr, &srv.turnkey);
  quitif(!f, "tcpserver: can't open fatherland");
  srv.turn = turn;
  srv.gamenbr = lastgamenbr;
  bool ok = getfatherland(f);
  fclose(f);
  quitif(!ok, "tcpserver: can't open fatherland");
  mystrcpy(masterpassword, hdrmasterpw, PASSWORDLEN);
}

void srv_findmap() {
  const char *name = global_mappic;
  char p[SRVPATH];
  snprintf(p, sizeof p, "%s/%s/%s", savepath, srv.gname, name);
  if (!name[0] || !fileexists(p)) {
    snprintf(p, sizeof p, "%s/%s", localmappath, name);
    if (!name[0] || !fileexists(p)) snprintf(p, sizeof p, "%s/%s", mappath, name);
  }
  if (!name[0] || strpbrk(name, "/\\:~") || !fileexists(p)) {
    char msg[MAPPICLEN + 40];
    snprintf(msg, sizeof msg, "Cannot file map image: %s", name);
    quit(msg);
  }
  mystrcpy(srv.mapimg, p, sizeof srv.mapimg);
  srv.maplen = static_cast<int32_t>(filesize(p));
  srv.maphash = filehash("%s", p);
}

void srv_refresh() {
  dbgprintf2("updinfo\n");
  finishstagedturn(srv.gname);
  int32_t turn = 0, key = 0;
  FILE *f = readfileheader(srv.gname, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1, nullptr, &key);
  quitif(!f, "tcpserver: can't open fatherland");
  fclose(f);
  srv.turn = turn;
  srv.turnkey = key;
  dbgprintf("fatherturn %d\n", turn);
  for (int32_t k = 0; k < 200; k++) {
    int32_t fturn = -1, fkey = 0, flags = 0;
    FILE *o = readfileheader(srv.gname, 0, -1, 0, k, &fturn, nullptr, nullptr, nullptr, 1, &flags, &fkey);
    if (o) fclose(o);
    if (!o || fturn != turn || fkey != key) {
      if (kingdom[k].controller == CTRL_HUMAN) dbgprintf("No 2h for %d (turn %d)\n", k, turn);
      srv.state[k] = 0;
    } else {
      srv.state[k] = (flags & 1) ? 1 : 2;
    }
  }
  srv.reread = 0;
  srv.textstatus = 0;
  if (statuspage[0]) makestatuspage(statuspage, srv.gname, srv.turn, srv.state);
  dbgprintf2("  u.i.done\n");
}

bool srv_humanctrl(uint16_t c) { return c == CTRL_HUMAN || c == CTRL_ELIMINATED; }

void srv_statusline() {
  char t[40];
  statustime(t, sizeof t, timeleft);
  printf("%s, Connections %d, %s%s\n", srv.gname, socket_nbrconns(), t, quickhost ? "(quick host)" : "");
  for (int32_t k = 0; k < 200; k++) {
    uint16_t c = kingdom[k].controller;
    const char *name = nationdata[k].tag[0] ? nationdata[k].tag : nationdata[k].name;
    if (srv_humanctrl(c))
      printf("%s%s%s", srv.conn[k] >= 0 ? "*" : "", name, srv.state[k] == 0 ? "- " : srv.state[k] == 1 ? "? " : "+ ");
    else if (c == CTRL_AI)
      printf("(%s) ", name);
  }
  printf("\n");
  fflush(stdout);
}

// A nation a peer may ask about: a player's, in play.
bool srv_playable(int32_t n) { return n >= 5 && n < 200 && kingdom[n].controller != CTRL_NONE; }

// Password checks run off the loop (net/pwchecks.h). While a connection's
// check is made, the packets it sends next wait here whole, so that its
// answers keep the order of its requests; a connection holds one check at a
// time, and so a flood of wrong passwords from some peers only waits its
// turn behind theirs.
struct pwwait {
  int32_t busy;     // a check of this connection is being made
  uint32_t gen;     // the connection's generation when it was posted
  int32_t type, nation;
  std::vector<uint8_t> rest;                 // the request after the password
  std::deque<std::vector<uint8_t>> held;     // whole packets that came after it
};
pwwait pwwaits[MAXCONNS];
// A client keeps one request outstanding, so held packets come only from a
// peer that does not wait for its answers: a few are kept, in all no more
// than one frame's worth.
enum { PWHELD = 8 };
int64_t heldbytes;

void srv_wipe(std::vector<uint8_t> *b) {
  if (!b->empty()) explicit_bzero(b->data(), b->size());
  b->clear();
  b->shrink_to_fit();
}

// The slot's peer changed or went: what waited for it goes.
void srv_forgetwaits(int32_t conn) {
  if (conn < 0 || conn >= MAXCONNS) return;
  pwwait &w = pwwaits[conn];
  w.busy = 0;
  srv_wipe(&w.rest);
  for (std::vector<uint8_t> &b : w.held) {
    heldbytes -= static_cast<int64_t>(b.size());
    srv_wipe(&b);
  }
  w.held.clear();
}

// A connection whose password check is being made is owed its answer.
int32_t srv_owed(int32_t conn) { return conn >= 0 && conn < MAXCONNS && pwwaits[conn].busy ? 1 : 0; }

void srv_close(int32_t conn) {
  tcp_close(conn);
  srv_forgetwaits(conn);
}

// Whether the orders file of nation n reads as one, as the host will read
// it: its header of this game and nation, its checksum, and its records.
bool srv_ordersfileok(int32_t n, const char *path) {
  int32_t turn = -1;
  FILE *f = readfileheader(srv.gname, srv.gamenbr, -1, 0, n, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return false;
  bool ok = checkcrc(path) != 0;
  if (ok) {
    filecheckonly = 1;
    ok = get2hdata(n, f, 1);
    filecheckonly = 0;
  }
  fclose(f);
  return ok;
}

// An uploaded orders file takes the place of the last one only when it
// reads as an orders file; else the last one stays.
int32_t srv_take2h(int32_t n) {
  char path[SRVPATH], up[SRVPATH + 8], prev[SRVPATH + 8];
  gamefilename(path, sizeof path, srv.gname, 0, n, 0);
  snprintf(up, sizeof up, "%s.up", path);
  snprintf(prev, sizeof prev, "%s.prev", path);
  if (tcp_get2hbody(srv.gname, up) != 1) {
    remove(up);
    return 0;
  }
  const bool had = fileexists(path);
  if ((had && rename(path, prev) != 0) || rename(up, path) != 0) {
    remove(up);
    if (had && !fileexists(path)) rename(prev, path);
    return 0;
  }
  if (srv_ordersfileok(n, path)) {
    if (had) remove(prev);
    return 1;
  }
  dbgprintf("*** Warning: the upload for %d is no orders file of this game; the last one stays\n", n);
  remove(path);
  if (had) rename(prev, path);
  return 0;
}

// The answer of a turn file or orders request once its password is known to
// be right or wrong; the current packet holds the request after the
// password. A wrong password counts against the connection; too many close it.
void srv_answer(int32_t conn, int32_t type, int32_t n, int32_t ok) {
  if (!ok && conn >= 0 && conn < MAXCONNS && ++srv.wrongpw[conn] >= SRV_MAXWRONGPW) {
    dbgprintf("Too many wrong passwords from connection %d\n", conn);
    srv_close(conn);
    return;
  }
  if (type == NM_TRNREQ) {
    // The turn file served belongs to the master file's turn.
    finishstagedturn(srv.gname);
    put_trnreply(ok, srv.gname, n);
    tcp_send(conn);
  } else if (type == NM_2HREQ) {
    char path[SRVPATH];
    gamefilename(path, sizeof path, srv.gname, 0, n, 0);
    put_2hreply(n, ok && fileexists(path) ? 1 : 0, srv.gname);
    tcp_send(conn);
  } else {
    srv.reread = 1;
    if (ok) {
      if (!tcp_checkbody(NM_2HBODY)) {
        dbgprintf("Bad 2h body from connection %d\n", conn);
        srv_close(conn);
        return;
      }
      ok = srv_take2h(n);
    }
    put_2hack(ok);
    tcp_send(conn);
  }
}

// A request for player n with a password: answered at once when no hash is
// needed (no such nation, no password set, none typed), else after the check.
void srv_askpw(int32_t conn, int32_t type, int32_t n, char *pw, const char *what) {
  if (n < 0) {
    dbgprintf("Bad %s player!!\n", what);
    srv_close(conn);
  } else if (!srv_playable(n) || !natpassword[n][0] || !pw[0] || conn < 0 || conn >= MAXCONNS) {
    srv_answer(conn, type, n, srv_playable(n) && srv_passwordok(n, pw));
  } else {
    pwwait &w = pwwaits[conn];
    w.busy = 1;
    w.gen = socket_gen(conn);
    w.type = type;
    w.nation = n;
    srv_wipe(&w.rest);
    if (const uint8_t *p = tcp_readptr()) w.rest.assign(p, p + tcp_readleft());
    pwcheck_post(conn, w.gen, pw, natpassword[n], masterpassword);
  }
  explicit_bzero(pw, NETNAMELEN);
}

void srv_info(int32_t conn) {
  static netinfo in;
  memset(&in, 0, sizeof in);
  in.protocol = NETPROTOCOL;
  in.status = 2;
  mystrcpy(in.gname, srv.gname, sizeof in.gname);
  in.era = gameinfo.era;
  in.gflags = gameinfo.gflags;
  in.msleft = timeleft;
  for (int32_t k = 0; k < 200; k++) {
    in.controller[k] = kingdom[k].controller;
    in.turnstate[k] = srv.state[k];
    in.connected[k] = srv.conn[k] >= 0 ? 1 : 0;
  }
  in.turn = srv.turn;
  in.canstart = clientstart;
  in.turnkey = srv.turnkey;
  put_info(&in);
  tcp_send(conn);
}

// Names a peer may fetch: the game's own mods, as plain file names.
bool srv_gamemod(const char *name) {
  if (!safemodname(name)) return false;
  for (int32_t m = 0; m <= gameinfo.lastmod && m < MAXGAMEMODS; m++)
    if (strcmp(gameinfo.modfile[m], name) == 0) return true;
  return false;
}

void srv_handle(int32_t conn, int32_t type) {
  char pw[NETNAMELEN];
  char path[SRVPATH];
  switch (type) {
    case NM_PLAYAS: {
      uint8_t played[NETNATIONS];
      get_playas(played);
      for (int32_t k = 0; k < 200; k++)
        if (played[k] == 1) srv.conn[k] = conn;
      put_msg(NM_PLAYASACK);
      tcp_send(conn);
      srv.textstatus = 0;
      break;
    }
    case NM_INFOREQ:
      srv_info(conn);
      break;
    case NM_PASSINFOREQ: {
      uint8_t has[NETNATIONS];
      for (int32_t k = 0; k < 200; k++) has[k] = natpassword[k][0] ? 1 : 0;
      put_passinfo(has);
      tcp_send(conn);
      break;
    }
    case NM_TRNREQ: {
      const int32_t n = get_trnreq(pw);
      srv_askpw(conn, type, n, pw, "trn");
      break;
    }
    case NM_2HUP: {
      const int32_t n = get_trnreq(pw);
      if (n >= 0) srv.reread = 1;
      srv_askpw(conn, type, n, pw, "2h");
      break;
    }
    case NM_BYE:
      for (int32_t k = 0; k < 200; k++)
        if (srv.conn[k] == conn) srv.conn[k] = -1;
      put_msg(NM_BYEACK);
      tcp_send(conn);
      dbgprintf("Disconnecting connection %d\n", conn);
      // The close waits a little so the answer leaves first, without
      // holding up the loop.
      closelater(conn, SRV_BYEDELAY);
      srv.textstatus = 0;
      break;
    case NM_MAPPICREQ: {
      int32_t offset = 0, maximum = 0;
      get_mappicreq(&offset, &maximum);
      if (!fileexists(srv.mapimg)) dbgprintf("File %s doesn't exist, can't send it\n", srv.mapimg);
      put_mappic(srv.mapimg, offset, maximum);
      tcp_send(conn);
      break;
    }
    case NM_MODREQ: {
      char name[NETNAMELEN];
      get_modreq(name);
      if (!localfile(name, ".om")) {
        dbgprintf("Hacker??\n");
        srv_close(conn);
        break;
      }
      snprintf(path, sizeof path, "%s/%s", modpath, name);
      put_modfile(srv_gamemod(name) ? path : "");
      tcp_send(conn);
      break;
    }
    case NM_MODINFOREQ:
      put_modinfo();
      tcp_send(conn);
      break;
    case NM_MAPINFOREQ:
      dbgprintf("Got a map img info request\n");
      put_mapinfo(global_mappic, srv.maplen, srv.maphash);
      tcp_send(conn);
      break;
    case NM_2HCRCREQ: {
      dbgprintf("Got a 2h crc request\n");
      uint32_t crc[NETNATIONS];
      for (int32_t k = 0; k < 200; k++)
        crc[k] = k >= 5 && kingdom[k].controller != CTRL_NONE ? static_cast<uint32_t>(find2hcrc(k, srv.gname, srv.turn)) : 0;
      put_2hcrcs(crc);
      tcp_send(conn);
      break;
    }
    case NM_2HREQ: {
      const int32_t n = get_2hreq(pw);
      srv_askpw(conn, type, n, pw, "2h req");
      break;
    }
    default:
      dbgprintf("Got an unknown packet %d %d\n", conn, type);
  }
}

// The packet just taken from conn: held while a check of the connection is
// being made, else handled.
void srv_packet(int32_t conn) {
  if (conn >= 0 && conn < MAXCONNS && pwwaits[conn].busy) {
    pwwait &w = pwwaits[conn];
    if (w.gen != socket_gen(conn)) {
      srv_forgetwaits(conn);
    } else if (static_cast<int32_t>(w.held.size()) >= PWHELD || heldbytes + tcp_readleft() > SERVERFRAMELIMIT) {
      dbgprintf("*** Warning: connection %d sends requests without waiting for answers, closing it\n", conn);
      srv_close(conn);
      return;
    } else {
      const uint8_t *p = tcp_readptr();
      w.held.emplace_back(p, p + tcp_readleft());
      heldbytes += tcp_readleft();
      return;
    }
  }
  const int32_t type = getbyte();
  dbgprintf("gameserver got packet %d\n", type);
  srv_handle(conn, type);
  dbgprintf("  done with packet\n");
}

// Answers the requests whose password checks are done, while their peer is
// still the one that asked, then what that peer sent meanwhile, in order.
void srv_pwanswers() {
  pwresult r;
  while (pwcheck_take(&r)) {
    if (r.conn < 0 || r.conn >= MAXCONNS) continue;
    pwwait &w = pwwaits[r.conn];
    if (!w.busy || w.gen != r.gen) continue;  // a check of the slot's last peer
    if (socket_gen(r.conn) != r.gen || newfd[r.conn] < 0) {
      srv_forgetwaits(r.conn);
      continue;
    }
    w.busy = 0;
    tcp_usepacket(w.rest.data(), static_cast<int32_t>(w.rest.size()));
    srv_wipe(&w.rest);
    srv_answer(r.conn, w.type, w.nation, r.ok);
    while (!w.busy && !w.held.empty() && socket_gen(r.conn) == r.gen) {
      std::vector<uint8_t> b = std::move(w.held.front());
      w.held.pop_front();
      heldbytes -= static_cast<int64_t>(b.size());
      tcp_usepacket(b.data(), static_cast<int32_t>(b.size()));
      srv_wipe(&b);
      srv_packet(r.conn);
    }
    if (socket_gen(r.conn) != r.gen) srv_forgetwaits(r.conn);
  }
  setcurrentpacket(nullptr, 0);
}

void srv_runcommand(const char *cmd, const char *what) {
  if (!cmd[0]) return;
  int r = system(cmd);
  if (r == -1 || (WIFEXITED(r) && WEXITSTATUS(r) == 127)) dbgprintf("**Warning: Failed to execute %s user command\n", what);
}

void srv_host() {
  if (hostskipday >= 0 && nextday(hostskipday) == curweekday) hostskipday = -1;
  update_stats(srv.gname);
  if (textonly) {
    printf("Generating next turn\n");
    fflush(stdout);
  }
  srv_runcommand(preexec, "preexec");
  int32_t over = hostturn(srv.gname, -1);
  // hostturn leaves the tables of the hosting; the loop serves the files.
  srv_readmaster(srv.gname);
  if (over == 1 && !srv.gameover) {
    srv.gameover = 1;
    printf("Game over\n");
    fflush(stdout);
  }
  msleft();
  if (srv.gameover) timeleft = 0;
  srv.base = timems();
  srv.reread = 1;
  srv_runcommand(postexec, "postexec");
  srv.textstatus = 0;
}

// The loop's pause when nothing came: 50 ms, cut short by a packet, so
// that a stream of short requests is not served at the pause's pace.
// A connection that comes meanwhile is accepted and handed to the next step.
int32_t idleaccepted = -1;
void srv_idle() {
  for (int32_t t = 0; t < 50 && tcp_nbrwaiting() == 0 && !pwcheck_ready(); t += 5) {
    if (idleaccepted < 0 && (idleaccepted = tcp_accept()) >= 0) return;
    mysleep(5);
  }
}

void srv_newgame(const char *gname) {
  for (;;) {
    int32_t era = ngera;
    if (era == 0) era = selectera(1);
    if (era < 1) {
      tcp_close(-1);
      // Standard input gave no era: nobody is left to answer the question.
      if (textonly) quit("no era given");
      return;
    }
    gameinfo.era = static_cast<uint16_t>(era);
    EM2GI();
    updatemods();
    if (tcpchoose(gname) > 0) {
      ngera = era;
      break;
    }
    ngera = 0;
    if (srvstop) {
      tcp_close(-1);
      return;
    }
  }
  cng(gname, 1, nullptr);
}

}  // namespace

void srv_requeststop() { srvstop = 1; }
int32_t srv_stopping() { return srvstop ? 1 : 0; }

int32_t srv_passwordok(int32_t nation, const char *typed) {
  if (nation < 0 || nation >= MAXKINGDOMS) return 0;
  if (!natpassword[nation][0]) return 1;
  if (checkpassword(typed, natpassword[nation])) return 1;
  return masterpassword[0] && checkpassword(typed, masterpassword) ? 1 : 0;
}

int32_t find2hcrc(int32_t nation, const char *gname, int32_t turn) {
  int32_t fturn = -1;
  FILE *f = readfileheader(gname, 0, -1, 0, nation, &fturn, nullptr, nullptr, nullptr, 1);
  if (!f) return 0;
  fclose(f);
  if (fturn != turn) return 0;
  char path[SRVPATH];
  gamefilename(path, sizeof path, gname, 0, nation, 0);
  int32_t crc = static_cast<int32_t>(filehash("%s", path));
  dbgprintf("2h found for %d (turn %d), crc %d\n", nation, turn, crc);
  return crc;
}

int32_t srv_turnstate(int32_t n) { return n >= 0 && n < 200 ? srv.state[n] : 0; }

int32_t srv_nationconnected(int32_t n) { return n >= 0 && n < 200 && srv.conn[n] >= 0; }

int32_t starttcpserver(const char *gname) {
  quitif(!gname, "starttcpserver: bad gamename");
  memset(&srv, 0, sizeof srv);
  mystrcpy(srv.gname, gname, sizeof srv.gname);
  cleargame(1);
  for (int32_t k = 0; k < 200; k++) srv.conn[k] = -1;
  srvstop = 0;
  idleaccepted = -1;
  signal(SIGINT, srv_onsignal);
  signal(SIGTERM, srv_onsignal);

  char mpath[SRVPATH];
  gamefilename(mpath, sizeof mpath, gname, 1, -1, 0);
  if (!fileexists(mpath)) {
    srv_newgame(gname);
    if (!fileexists(mpath)) {
      signal(SIGINT, SIG_DFL);
      signal(SIGTERM, SIG_DFL);
      return 0;
    }
  }
  lockgamehost(gname);
  srv.base = timems();
  srv_readmaster(gname);
  srv_findmap();
  if (ConfirmGameInfoMods() <= 0) quit("Mod not installed");
  EnableGameInfoMods();
  updatemods();
  msleft();
  int32_t active = 0;
  for (int32_t k = 0; k < 200; k++) {
    uint16_t c = kingdom[k].controller;
    if (c != CTRL_HUMAN && c != CTRL_AI) continue;
    dbgprintf("nation %d controller %d\n", k, c);
    active++;
  }
  quitif(active == 0, "no active nations");

  // ORV4_NETIDLE: the seconds an accepted peer has to send its first request.
  if (const char *v = plat_getenv("ORV4_NETIDLE")) {
    int32_t secs = atoi(v);
    if (secs > 0 && secs < 86400) net_idlems = secs * 1000;
  }
  net_connowed = srv_owed;
  srv.keepalive = 10000;
  srv.refresh = 30000;
  srv.reread = 1;
  while (!srvstop) {
    if (srv.reread) srv_refresh();
    if (srv.keepalive <= 0) {
      dbgprintf2("poll\n");
      for (int32_t c = 0; c <= highestconn; c++)
        if (newfd[c] >= 0) tcp_sendkeepalive(c);
      srv.keepalive = 120000;
      dbgprintf2("  done\n");
    }
    int32_t accepted = idleaccepted >= 0 ? idleaccepted : tcp_accept();
    idleaccepted = -1;
    if (accepted >= 0) {
      dbgprintf("Got connection %d\n", accepted);
      srv.wrongpw[accepted] = 0;
      srv_forgetwaits(accepted);
      // The slot's last peer, closed to make room or gone, plays no nation now.
      for (int32_t k = 0; k < 200; k++)
        if (srv.conn[k] == accepted) srv.conn[k] = -1;
      closelater_drop(accepted);
    }
    int32_t src = tcp_nextpacket();
    if (src != TCP_NONE) srv_packet(src);
    srv_pwanswers();
    closelater_poll();
    if (quickhost && !srv.gameover && (timeleft <= 0 || timeleft > 5000)) {
      bool waiting = false;
      for (int32_t k = 0; k < 200 && !waiting; k++)
        if ((kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_ELIMINATED) && srv.state[k] < 2)
          waiting = true;
      if (!waiting) {
        timeleft = 3000;
        srv.base = timems() - 1;
        int32_t skip = quickhostskipday(curweekday);
        if (skip >= 0) hostskipday = skip;
      }
    }
    uint32_t now = timems();
    int32_t elapsed = static_cast<int32_t>(now - srv.base);
    if (elapsed < 0) {
      elapsed = 0;
      srv.base = now;
    }
    srv.keepalive -= elapsed;
    srv.base += static_cast<uint32_t>(elapsed);
    if (textonly || !server_hooks.frame) {
      srv.textstatus -= elapsed;
      if (srv.textstatus <= 0) {
        srv_statusline();
        srv.textstatus = 60000;
      }
      if (src == TCP_NONE && accepted < 0) srv_idle();
    } else {
      int32_t action = server_hooks.frame(srv.gname, srv.turn);
      if (action == 2) {
        timeleft = 5000;
        srv.base = timems();
      } else if (action == 3 && sched_hooks.hostschedule) {
        sched_hooks.hostschedule();
      } else if (action == 4 && sched_hooks.showstats) {
        sched_hooks.showstats(srv.turn);
      } else if (action == 9) {
        break;
      } else if (action == 0 && src == TCP_NONE && accepted < 0 && !srv.reread) {
        srv_idle();
      }
    }
    srv.refresh -= elapsed;
    if (srv.refresh <= 0) {
      srv.refresh = 60000;
      srv.reread = 1;
    }
    if (timeleft > 0 && !srv.gameover) {
      if (!(timeleft > 5000 && pauseday[curweekday])) {
        timeleft -= elapsed;
        if (timeleft <= 0) srv_host();
      }
    }
    if (timeleft > 10000 && hostinterval == 0) msleft();
  }
  tcp_close(-1);
  net_connowed = nullptr;
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  return 0;
}
