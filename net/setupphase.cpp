#include "net/setupphase.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ai/pretender.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "frontend/gamesettings.h"
#include "frontend/godpaths.h"
#include "frontend/netteams.h"
#include "frontend/participants.h"
#include "game/commanders.h"
#include "game/files_pretender.h"
#include "game/files_records.h"
#include "game/files_header.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "net/delayedclose.h"
#include "net/filebodies.h"
#include "net/gameserver.h"
#include "net/messages.h"
#include "net/netclient.h"
#include "net/packets.h"
#include "net/schedule.h"
#include "net/sockets.h"

setupstate ng;
setuphooks setup_hooks = {nullptr, nullptr, nullptr};
choosehooks choose_hooks = {nullptr, nullptr, nullptr};

namespace {

enum {
  NGPATH = 3000,
  GODSLOT = 0,         // commander and unit slot a god is loaded into for its check
  BYEDELAY = 50,
  PACKETSPERSTEP = 64, // packets one ng_server call handles, so the timers go on under a flood
  MAXAILEVEL = 6,
  AIOPTION = 20,       // a per-nation option of 20 or more is a computer of level value - 19
  CHOOSEINFOMS = 500,  // the client's information refresh
};

bool ng_eranation(int32_t n) { return n >= FIRSTNATION && n < MAXKINGDOMS && nationinera(n, ng.era); }

void ng_godpath(char *dst, int32_t n) {
  snprintf(dst, NGPATH, "%s/%s/%s.2h", savepath, ng.gname, nationdata[n].stem);
}

// 1 when the nation's orders file of the game loads as a god; only reads it.
int32_t ng_godloads(int32_t n, int32_t *kind) {
  const int32_t keep = filecheckonly;
  filecheckonly = 1;
  int32_t r = lnl(ng.gname, n, GODSLOT, GODSLOT, nullptr, -1, kind);
  filecheckonly = keep;
  return r == 1;
}

// The role code of fg and of the kind a nation's god should have.
int32_t ng_rolecode(int32_t n) {
  if (netteam[n] == 0) return 0;
  return netrole[n] == NETROLE_DISCIPLE ? 2 : 1;
}

// Loads the nation's uploaded god into the check slot, notes what it is and
// whether it fits, and removes it again.
void ng_examine(int32_t n) {
  ng.faulty[n] = 0;
  int32_t kind = 0;
  const int16_t god = kingdom[n].god;
  if (lnl(ng.gname, n, GODSLOT, GODSLOT, nullptr, -1, &kind) != 1) {
    dbgprintf("(ng) God for %d does not load: %s\n", n, gamefileerror);
    return;
  }
  kingdom[n].god = GODSLOT;
  ng.godkind[n] = kind;
  mystrcpy(ng.godname[n], com[GODSLOT].name, NG_GODNAMELEN);
  storegodpaths(n);
  ng.faulty[n] = fg(n, -2, ng_rolecode(n)) != 0 ? 1 : 0;
  killcom(GODSLOT);
  kingdom[n].god = god;
}

void ng_count(int32_t *humans, int32_t *ais, int32_t *open) {
  *humans = *ais = *open = 0;
  for (int32_t n = FIRSTNATION; n < MAXKINGDOMS; n++) {
    if (!ng_eranation(n)) continue;
    const uint16_t c = kingdom[n].controller;
    if (c == CTRL_HUMAN)
      ++*humans;
    else if (c == CTRL_AI)
      ++*ais;
    else if (c != NG_CLOSED)
      ++*open;
  }
}

int32_t ng_humans() {
  int32_t h, a, o;
  ng_count(&h, &a, &o);
  return h;
}

void ng_cut(int32_t ms) {
  if (timeleft < 0 || timeleft > ms) timeleft = ms;
}

void ng_info(int32_t conn) {
  static netinfo in;
  memset(&in, 0, sizeof in);
  in.protocol = NETPROTOCOL;
  in.status = 1;
  mystrcpy(in.gname, ng.gname, sizeof in.gname);
  in.era = ng.era;
  in.gflags = gameinfo.gflags;
  in.msleft = timeleft;
  for (int32_t k = 0; k < NETNATIONS; k++) {
    in.controller[k] = kingdom[k].controller;
    in.team[k] = static_cast<uint8_t>(netteam[k]);
    in.role[k] = static_cast<uint8_t>(netrole[k]);
  }
  in.turn = -1;
  in.canstart = clientstart;
  in.turnkey = 0;
  put_info(&in);
  tcp_send(conn);
}

// A god only for a nation of the game's era that is still to be had.
bool ng_godnation(int32_t n) { return ng_eranation(n) && kingdom[n].controller != NG_CLOSED; }

// Stores an uploaded god as the nation's orders file. One that does not load
// as a god of the nation is refused, and the file it replaced is put back,
// so that the game can always be created from what is stored.
void ng_receivegod(int32_t conn) {
  const int32_t n = getbyte() & 0xff;
  dbgprintf("(ng) Receiving god for %d\n", n);
  if (!ng_godnation(n) || !tcp_checkbody(NM_2HBODY)) {
    dbgprintf("(ng) Refused god for %d, closing connection %d\n", n, conn);
    tcp_close(conn);
    return;
  }
  char path[NGPATH];
  ng_godpath(path, n);
  void *old = tryloadmalloc(path);
  const int32_t oldsize = old ? loadsize : 0;
  int32_t kind = 0;
  const int32_t got = tcp_get2hfile(ng.gname, n);
  if (got == 1 && ng_godloads(n, &kind)) {
    const uint16_t c = kingdom[n].controller;
    if (c != CTRL_AI && c != NG_CLOSED) kingdom[n].controller = CTRL_HUMAN;
    ng.godreceived = 1;
  } else if (got == 1) {
    dbgprintf("(ng) God for %d refused: %s\n", n, gamefileerror);
    if (old)
      savefile(path, old, oldsize);
    else
      remove(path);
  }
  if (old) myfree(old);
}

void ng_handle(int32_t conn, int32_t type) {
  switch (type) {
    case NM_INFOREQ:
      ng_info(conn);
      break;
    case NM_BYE:
      put_msg(NM_BYEACK);
      tcp_send(conn);
      dbgprintf("(ng) Disconnecting connection %d\n", conn);
      closelater(conn, BYEDELAY);
      break;
    case NM_MODINFOREQ:
      dbgprintf("(ng) mod info req\n");
      put_modinfo();
      tcp_send(conn);
      break;
    case NM_GODUP:
      ng_receivegod(conn);
      break;
    case NM_START:
      dbgprintf("(ng) Start now\n");
      ng.startrequest = 1;
      break;
    default:
      dbgprintf("(ng) Got unknown packet %d\n", type);
  }
}

// The nations of the era as the files and the options give them.
void ng_setupnations() {
  // The special sides stay what a cleared game makes them, as in a local game.
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (kingdom[k].controller != CTRL_SPECIAL) kingdom[k].controller = CTRL_NONE;
  bool teamgods = false;
  for (int32_t n = FIRSTNATION; n < MAXKINGDOMS; n++) {
    if (!ng_eranation(n)) continue;
    int32_t kind = 0;
    char path[NGPATH];
    ng_godpath(path, n);
    if (fileexists(path) && ng_godloads(n, &kind)) {
      kingdom[n].controller = CTRL_HUMAN;
      ng.godkind[n] = kind;
      if (kind == 2) netrole[n] = NETROLE_DISCIPLE;
      teamgods = teamgods || kind >= 1;
    }
    if (n < OPTNATIONS) {
      if (nationai[n] == -3) {
        kingdom[n].controller = NG_CLOSED;
      } else if (nationai[n] >= AIOPTION) {
        kingdom[n].controller = CTRL_AI;
        kingdom[n].ailevel = static_cast<int16_t>(nationai[n] - (AIOPTION - 1));
      }
      if (nationteam[n] > 0) netteam[n] = nationteam[n];
      if (nationrole[n] != 0) netrole[n] = nationrole[n] - 1;
    }
  }
  if (teamgods) gameinfo.gflags |= GF_TEAMGAME;
}

// One step of the nation cycle of the operator's click: open or human ->
// computer level 1 -> ... -> level 6 -> closed -> open.
void ng_cycle(int32_t n) {
  kingdomrec &k = kingdom[n];
  if (k.controller == CTRL_NONE || k.controller == CTRL_HUMAN) {
    k.controller = CTRL_AI;
    k.ailevel = 1;
  } else if (k.controller == CTRL_AI) {
    if (++k.ailevel > MAXAILEVEL) k.controller = NG_CLOSED;
  } else if (k.controller == NG_CLOSED) {
    k.controller = CTRL_NONE;
  }
}

}  // namespace

int32_t ng_startstate() {
  int32_t state = ng_humans() > 0 ? 1 : 0;
  if (gameinfo.gflags & GF_TEAMGAME) {
    const int32_t teams = netteamcheck();
    if (teams < 0) state = teams;
  }
  return state;
}

void ng_statusline(char *out, int32_t size) {
  const int32_t p = socket_port();
  if (timeleft < 0)
    snprintf(out, static_cast<size_t>(size), "Setup port %d", p);
  else
    snprintf(out, static_cast<size_t>(size), "Setup port %d, %s", p, durationtext(timeleft));
  int32_t humans, ais, open;
  ng_count(&humans, &ais, &open);
  if (clientstart) mystrcat(out, " (clients may start)", size);
  catf(out, size, ", open: %d, players %d, ais %d", open, humans, ais);
  // A team game that could not be created says why.
  const int32_t state = ng_startstate();
  if (state < 0) catf(out, size, " (%s)", netteamreason(state));
}

void ng_server() {
  for (int32_t c = tcp_accept(); c >= 0; c = tcp_accept()) {
    dbgprintf("(ng) Got connection %d\n", c);
    closelater_drop(c);
  }
  closelater_poll();
  for (int32_t i = 0; i < PACKETSPERSTEP; i++) {
    const int32_t src = tcp_nextpacket();
    if (src == TCP_NONE) break;
    const int32_t type = getbyte();
    dbgprintf2("(ng) gameserver got packet %d\n", type);
    ng_handle(src, type);
  }
}

void ng_poll() {
  if (ng.active == 1) ng_server();
}

int32_t ng_action(int32_t action) {
  if (action == NGA_START) {
    timeleft = NG_STARTMS;
  } else if (action == NGA_CANCEL) {
    maxfps = ng.keptfps;
    ng.active = 0;
    return -1;
  } else if (action == NGA_SETTINGS) {
    if (setup_hooks.gamesettings) setup_hooks.gamesettings();
    if (setup_hooks.fadein) setup_hooks.fadein();
  } else if (action == NGA_CLIENTSTART) {
    clientstart = !clientstart;
  } else if (action == NGA_CLOSEOPEN || action == NGA_OPENCLOSED) {
    const uint16_t closed = NG_CLOSED, open = CTRL_NONE;
    const uint16_t from = action == NGA_CLOSEOPEN ? open : closed, to = action == NGA_CLOSEOPEN ? closed : open;
    for (int32_t n = FIRSTNATION; n < MAXKINGDOMS; n++)
      if (kingdom[n].controller == from) kingdom[n].controller = to;
  } else if (action >= NGA_NATION + FIRSTNATION && action < NGA_NATION + MAXKINGDOMS) {
    ng_cycle(action - NGA_NATION);
  } else if (action >= NGA_TEAM + FIRSTNATION && action < NGA_TEAM + MAXKINGDOMS) {
    int32_t &t = netteam[action - NGA_TEAM];
    t = t >= NETMAXTEAM ? 0 : t + 1;
  } else if (action >= NGA_ROLE + FIRSTNATION && action < NGA_ROLE + MAXKINGDOMS) {
    int32_t &r = netrole[action - NGA_ROLE];
    r = r == NETROLE_DISCIPLE ? NETROLE_PRETENDER : NETROLE_DISCIPLE;
  }
  return 0;
}

int32_t tcpchoose(const char *gname) {
  memset(&ng, 0, sizeof ng);
  mystrcpy(ng.gname, gname ? gname : "", sizeof ng.gname);
  ng.era = gameinfo.era;
  setgametype(2, 6);
  ng.keptfps = maxfps;
  if (maxfps > NG_FPS) maxfps = NG_FPS;
  clearnetteams();
  ng_setupnations();
  ng.active = 1;
  ng.godreceived = 1;
  ng.lasthumans = -1;
  timeleft = uploadtime < 0 ? -1 : uploadtime > INT32_MAX ? INT32_MAX : static_cast<int32_t>(uploadtime);
  if (setup_hooks.fadein) setup_hooks.fadein();
  uint32_t base = net_clock();
  bool create = false;
  while (!create) {
    const bool received = ng.godreceived;
    if (received) {
      for (int32_t n = 0; n < MAXKINGDOMS; n++)
        if (kingdom[n].controller == CTRL_HUMAN) ng_examine(n);
      ng.godreceived = 0;
    }
    const bool window = !textonly && setup_hooks.frame;
    if (!window) {
      char line[NG_STATUSLEN];
      ng_statusline(line, sizeof line);
      if (strcmp(line, ng.lastline) != 0) {
        printf("%s\n", line);
        fflush(stdout);
        mystrcpy(ng.lastline, line, sizeof ng.lastline);
      }
    }
    // The players reaching the number set the timer when the gods change,
    // so that a timer dropped for teams without a god stays dropped until
    // another god comes.
    const int32_t humans = ng_humans();
    if (uploadmaxp >= 1 && humans >= uploadmaxp && (received || humans != ng.lasthumans)) ng_cut(NG_CUTMS);
    ng.lasthumans = humans;
    if (ng.startrequest) {
      ng.startrequest = 0;
      if (clientstart && humans >= 1) ng_cut(NG_CUTMS);
    }
    int32_t action = 0;
    if (window) {
      action = setup_hooks.frame(ng.gname);
    } else {
      ng_server();
      mysleep(10);
    }
    const uint32_t now = net_clock();
    int32_t elapsed = static_cast<int32_t>(now - base);
    if (elapsed < 0) elapsed = 0;
    if (elapsed > NG_MAXSTEP) elapsed = NG_MAXSTEP;
    base = now;
    if (timeleft >= 0) {
      timeleft = timeleft > elapsed ? timeleft - elapsed : 0;
      if (timeleft == 0) {
        const int32_t state = ng_startstate();
        if (state == 1) {
          create = true;
        } else {
          // No human, or teams that cannot be made: wait without a limit.
          if (state < 0) dbgprintf("(ng) No game created: %s\n", netteamreason(state));
          timeleft = -1;
        }
      }
    }
    if (ng_action(action) < 0 || srv_stopping()) {
      maxfps = ng.keptfps;
      ng.active = 0;
      return -1;
    }
  }
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (kingdom[k].controller == NG_CLOSED) kingdom[k].controller = CTRL_NONE;
  ng.active = 0;
  dbgprintf("tcpchoose, randmap=%d\n", ngrandmap);
  if (ngrandmap <= 0 && !ngmapfile[0]) ngrandmap = 15;
  return ng_humans();
}

// The client's side.

int32_t ngc_kindcode(int32_t n) {
  if (!(cinfo.gflags & GF_TEAMGAME)) return 0;
  return cinfo.role[n] == NETROLE_DISCIPLE ? 2 : 1;
}

namespace {

void ngc_message(const char *text) {
  dbgprintf("%s\n", text);
  if (client_hooks.message) client_hooks.message(text);
}

// Nation n clicked: its god chosen and uploaded, or why not.
void ngc_choose(int32_t n) {
  const uint16_t c = cinfo.controller[n];
  const char *name = nationdata[n].name;
  const int32_t kind = ngc_kindcode(n);
  if (loadnewlords(n, kind) < 1) {
    ngc_message("You have not created a god for this nation");
    return;
  }
  if (c == NG_CLOSED) {
    ngc_message("This nation has been closed by the host. Choose another one.");
    return;
  }
  if (c == CTRL_AI) {
    ngc_message("This nation is controlled by the AI. Choose another one.");
    return;
  }
  if (c == CTRL_HUMAN) {
    char q[300];
    snprintf(q, sizeof q,
             "%s is already controlled by someone. Are you sure you want to replace %s's current Pretender God with "
             "your one?",
             name, name);
    if (!choose_hooks.confirm || choose_hooks.confirm(q) != 1) return;
  }
  char godname[NG_GODNAMELEN] = "";
  const int32_t index = choose_hooks.browsepretenders ? choose_hooks.browsepretenders(n, kind, godname, sizeof godname) : -1;
  if (index < 0) return;
  waitinfo();
  myplayed[n] = 1;
  put_godupload(n, index);
  tcp_send(MAINSOCKET);
  requestinfo();
  char t[200];
  snprintf(t, sizeof t, "%s is now the ruler of %s", godname, name);
  ngc_message(t);
  waitinfo();
}

}  // namespace

int32_t tcpclientchoose() {
  timeleft = -1;
  int32_t countdown = 0;
  uint32_t last = net_clock(), asked = last;
  for (;;) {
    if (countdown <= 0 && !infopending) {
      requestinfo();
      asked = net_clock();
    }
    if (infopending) {
      if (tcp_nextpacket() != TCP_NONE) {
        readinfo();
        dbgprintf3("hostmode %d msleft %d\n", cinfo.status, cinfo.msleft);
        countdown = CHOOSEINFOMS;
        if (cinfo.status == 2) return 1;
      } else if (tcp_serverlost() || net_clock() - asked > static_cast<uint32_t>(client_replyms)) {
        clientfail("Lost connection to the server");
      }
    }
    const int32_t action = choose_hooks.frame ? choose_hooks.frame() : 3;
    const uint32_t now = net_clock();
    int32_t step = static_cast<int32_t>(now - last);
    if (step < 0) step = 0;
    last = now;
    countdown -= step;
    if (timeleft >= 0) {
      timeleft = timeleft > step ? timeleft - step : 0;
      if (timeleft == 0) {
        waitinfo();
        mysleep(500);
        // The game exists once the server answers as a running game; a
        // server that created nothing after all goes on with the setup.
        requestinfo();
        waitinfo();
        if (cinfo.status == 2) return 1;
        countdown = CHOOSEINFOMS;
        continue;
      }
    }
    if (action == 1) {
      waitinfo();
      put_msg(NM_START);
      tcp_send(MAINSOCKET);
      countdown = 0;
    } else if (action == 3) {
      waitinfo();
      return 0;
    } else if (action >= 100 + FIRSTNATION && action < 100 + NETNATIONS) {
      ngc_choose(action - 100);
      countdown = CHOOSEINFOMS;
    } else if (action == 0) {
      mysleep(10);
    }
  }
}
