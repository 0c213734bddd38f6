// One input as a nation's turn file and orders file, loaded as Play a Nation
// loads a turn (the tutorial's files are such a pair), then read as the
// turn's screens read it: its idle commanders, the nations that have played,
// the message list with each message's parts and each battle report's
// summary, the nation's letters, the hall of fame, and each battle replay as
// the battle view sets it up. The input:
//     byte 0      bit 0: write the orders file
//     bytes 1..4  n, little-endian: the turn file's length (cut to the input)
//     n bytes     the turn file without its checksum
//     the rest    the orders file without its checksum
// Each file gets its checksum trailer, so that the readers past the checksum
// are reached. True when the turn was loaded. Shared by the fuzz target and
// the test that replays the corpus.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "battle/driver.h"
#include "game/files_header.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_tables.h"
#include "game/reset.h"
#include "host/halloffame.h"
#include "info/battlesummary.h"
#include "info/letters.h"
#include "info/msgstore.h"
#include "tests/fuzz/fuzzgame.h"
#include "turn/replayload.h"
#include "turn/turnload.h"

inline constexpr const char *TURNFUZZGAME = "fuzzed";
inline constexpr const char *TURNFUZZSTEM = "early_aurelon";  // the nation of the seed files
enum { TURNFUZZREPLAYS = 3 };                                  // replays set up per input

inline int32_t turnfuzzplayer = -1;

inline int32_t turnfuzzplayed() { return 1; }

// Once per process: the game's start-up in the working directory and the
// answer to the question of a load.
inline void turnfilefuzzsetup(int32_t loglevel) {
  fuzzgamesetup(loglevel);
  turnload_hooks.played = turnfuzzplayed;
  cleargame(1);  // the first reset of a run forgets the typed passwords; later ones keep them
  turnfuzzplayer = fuzznation(TURNFUZZSTEM);
}

inline bool turnfuzzwrite(int32_t trnflag, const uint8_t *data, size_t n) {
  char path[GAMEPATHLEN];
  gamefilename(path, sizeof path, TURNFUZZGAME, trnflag, turnfuzzplayer, 0);
  return fuzzwritecrc(path, data, n);
}

// The message list, the letters and the hall of fame as their screens build
// them.
inline void turnfuzzlists() {
  static char mainpart[MSGTEXTLEN], effect[MSGTEXTLEN], row[200];
  static battleside sides[2];
  int32_t summaries = 0;
  for (int32_t m = 0; m <= highestmsg && m < MAXMSGS; m++) {
    if (!msglisted(turnfuzzplayer, m)) continue;
    msgparts(msg[m].text, mainpart, sizeof mainpart, effect, sizeof effect);
    if (msg[m].kind != MSG_BATTLE || summaries++ >= TURNFUZZREPLAYS) continue;
    int32_t att, def;
    loadbattlesummary(turnfuzzplayer, TURNFUZZGAME, m, &att, &def);
    battlesiderows(BS_ATTSTART, BS_ATTEND, &sides[0]);
    battlesiderows(BS_DEFSTART, BS_DEFEND, &sides[1]);
  }
  for (int32_t slot = 0; slot < LETTERSPERKDM; slot++)
    if (pmess[turnfuzzplayer * LETTERSPERKDM + slot].receiver != -1) letterrow(turnfuzzplayer, slot, row, sizeof row);
  for (int32_t r = 0; r < gameinfo.hofsize && r < HOFLEN; r++) {
    const int32_t c = scorelist[r];  // a shown row whose unit the list would stop on
    if (c >= 0 && c < MAXCOMS && com[c].unr >= 0 && hofscore(c) >= 0 && com[c].unr > 159999) abort();
  }
}

// Each replay as the battle view reads and sets it up before it is fought.
inline void turnfuzzreplays(int32_t count) {
  for (int32_t n = 0; n < count && n < TURNFUZZREPLAYS; n++) {
    replaybattle b;
    if (loadreplay(turnfuzzplayer, TURNFUZZGAME, n, &b) == 1)
      initbattle(b.lnr, b.def, b.att, b.castle, static_cast<int16_t>(b.lsdef), static_cast<int16_t>(b.lsatt));
  }
}

inline bool turnfilefuzz(const uint8_t *data, size_t size) {
  if (size < 5 || size > (1 << 21)) return false;
  char dir[PATHSIZE + 16];
  snprintf(dir, sizeof dir, "%s/%s", savepath, TURNFUZZGAME);
  mkdirs(dir);
  size_t n = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8 | static_cast<size_t>(data[3]) << 16 |
             static_cast<size_t>(data[4]) << 24;
  if (n > size - 5) n = size - 5;
  const uint8_t *trn = data + 5, *orders = trn + n;
  const size_t ordersize = size - 5 - n;
  char ordersfile[GAMEPATHLEN];
  gamefilename(ordersfile, sizeof ordersfile, TURNFUZZGAME, 0, turnfuzzplayer, 0);
  remove(ordersfile);
  if (!turnfuzzwrite(1, trn, n) || ((data[0] & 1) && ordersize > 0 && !turnfuzzwrite(0, orders, ordersize)))
    return false;
  // As if typed right before: the password the turn file stores.
  int32_t fileturn = -1;
  char stored[100] = "";
  if (FILE *h = readfileheader(TURNFUZZGAME, 0, -1, 1, turnfuzzplayer, &fileturn, stored, nullptr, nullptr, 1)) fclose(h);
  acceptpassword(turnfuzzplayer, stored);
  loadedturn out;
  const bool loaded = loadturn(turnfuzzplayer, TURNFUZZGAME, &out) == LOAD_PLAYED;
  if (loaded) {
    int32_t first;
    idlecommanders(turnfuzzplayer, &first);
    readiness r;
    readreadiness(TURNFUZZGAME, &r);
    turnfuzzlists();
    turnfuzzreplays(out.replays);
  }
  setfileversion(FILEVERSION);
  return loaded;
}
