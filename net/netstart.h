// The entries of network play that the run modes start, the addresses they
// settle, and the servers a client joined before ("prevcons").
#pragma once
#include <cstdint>

enum { PREVCONS = 6, PREVCONSMAGIC = 999395, PREVHOSTLEN = 256, PREVLABELLEN = 100 };

extern char serveradr[256];   // dotted address: a server's own, a client's server
extern char enteredadr[256];  // as the user or --ipadr gave it
extern char computername[100];

struct prevcon {
  char host[PREVHOSTLEN];
  int32_t port;
  char label[PREVLABELLEN];  // the game name
};
extern prevcon prevcons[PREVCONS];  // oldest first
extern int32_t lastprevcon;         // index of the newest, -1 none

// Questions a window asks; unset in text-only runs, where a question is cancelled.
struct netstarthooks {
  int32_t (*inputnumber)(const char *question, int32_t lo, int32_t hi, int32_t prefill, int32_t *out);  // 0 cancelled
  int32_t (*inputtext)(const char *question, char *out, int32_t size);  // 0 cancelled
  void (*message)(const char *text);
};
extern netstarthooks netstart_hooks;

int32_t netstart(int32_t server);  // 1 ready, 0 cancelled, -1 network error
// Prints the status of the game on the --ipadr/--port server: 1 an active
// game was reported, 0 a game in set-up, -1 the query failed (its reason is
// printed).
int32_t tcpquery();
int32_t tcpquery_run();  // tcpquery's work, before the sockets are shut down
void startserver();  // the game server; ends the program when it stops
void startclient();  // the network client; returns when it ends

int32_t apc(const char *host, int32_t port, const char *label);  // add a previous connection: its index
void saveprevcons();
void loadprevcons();
