// The game server: keeps one network game, answers its clients, and hosts
// the turn on its schedule or as soon as every human nation is done.
#pragma once
#include <cstdint>

enum {
  SRV_MAXWRONGPW = 10,  // wrong passwords before a connection is closed
  SRV_BYEDELAY = 50,    // ms between the goodbye's answer and the close
};

// 0 when the operator quits, the era choice is cancelled, or a stop signal
// came (after the step under way).
int32_t starttcpserver(const char *gname);
// The filehash of the nation's orders file when its header has the turn, else 0.
int32_t find2hcrc(int32_t nation, const char *gname, int32_t turn);
// 1 when the typed password opens the nation: it has none, it is the
// nation's, or it is the game's master password.
int32_t srv_passwordok(int32_t nation, const char *typed);

// The status screen of a windowed server: one frame, its action (2 Force
// Host, 3 Set Host Schedule, 4 View Statistics, 9 Quit) or 0.
struct serverhooks {
  int32_t (*frame)(const char *gname, int32_t turn);
};
extern serverhooks server_hooks;

// What the status screen shows of a nation: its turn state (0 no orders,
// 1 unfinished, 2 done) and whether a connection plays it.
int32_t srv_turnstate(int32_t nation);
int32_t srv_nationconnected(int32_t nation);

// Asks a running server loop to stop at its next step (the signal handlers).
void srv_requeststop();
int32_t srv_stopping();  // 1 once a stop was asked for
