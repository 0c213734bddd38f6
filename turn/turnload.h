// The rules half of playing a turn: which human nations of a game have sent
// their orders, loading a nation's turn with the checks of its files and its
// password, and the commanders left idle when the turn ends.
#pragma once
#include <cstdint>

#include "game/records_numbers.h"

// Readiness of the human nations: those with a turn file, and those whose
// orders file answers the current turn (the later of the turn file's and the
// master file's turn).
struct readiness {
  int32_t master;       // 1 when the master file opens
  int32_t turn;         // turn of the master file, else of the first turn file; -1 none
  int32_t humanpl, readypl;
  int32_t lastready, lastunready;  // -1 none
  int8_t state[MAXKINGDOMS];       // 0 no turn file, 1 not ready, 2 ready
};
// A turn file that is not one of ours or whose header is damaged leaves its
// nation out, with a log line and, once per nation and run, a message.
void readreadiness(const char *gname, readiness *r);

// What loadturn learnt of the files, for the province view and the orders.
struct loadedturn {
  int32_t turn, gamenbr, turnkey;  // of the turn file
  int32_t ordersturn;              // turn of the orders file kept, -1 none
  int32_t withorders;              // 1 when the saved orders were loaded
  int32_t replays;                 // battle replays in the turn file
  int32_t reserved;                // the reserved word for the orders file
};
enum { LOAD_PLAYED = 1, LOAD_CANCEL = -1, LOAD_WRONGPW = -2, LOAD_NOTLOADED = -3 };

// The questions loadturn asks. Unset: the saved orders are taken up, and the
// password is asked with the plain input box.
struct turnloadhooks {
  int32_t (*played)();  // 1 continue, 2 redo from start, 3 cancel
  // 1 with a typed text in buf (n bytes), 0 cancelled.
  int32_t (*password)(const char *prompt, char *buf, int32_t n);
};
extern turnloadhooks turnload_hooks;
// Per nation: its password was accepted in this run. Only the first reset
// of a run clears it (clearacceptedpasswords).
// Marks the nation's password accepted for the stored form (its hash in the
// game's files); a game whose password is stored otherwise asks again.
void acceptpassword(int32_t player, const char *stored);

// Resets the game and reads the nation's turn (and its saved orders of this
// very turn) into the tables: LOAD_PLAYED, or LOAD_CANCEL, LOAD_WRONGPW, or
// LOAD_NOTLOADED after "No turn file present" or "Turn file is corrupted".
int32_t loadturn(int32_t player, const char *gname, loadedturn *out);

// The reserved word of the nation's turn file of that turn, 0 when none.
int32_t getcompnbr(const char *gname, int32_t turn, int32_t player);

// The player's idle commanders on the map (numbered ability 310 exempts):
// their count, and the first in *first (-1 none).
int32_t idlecommanders(int32_t player, int32_t *first);
