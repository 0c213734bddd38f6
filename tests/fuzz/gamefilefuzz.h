// One input through the game-file readers: the first byte chooses the header
// reader followed by an orders body read by the host, an orders body read by
// the host, or the record readers outside host mode. Every reader must refuse
// what it cannot use and never stop the program. True when every reader
// accepted the whole input. Shared by the fuzz target and the test that
// replays the corpus.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/binio.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_records.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"

enum { FUZZPLAYER = 5 };

// A small game in the tables: nation 5 owns units 0..9, commander 0 and
// provinces 1, 2, 4, 5; nation 6 the rest. Set again before every input,
// since the readers outside host mode may change any record.
inline void gamefilefuzzstate() {
  mystrcpy(savepath, ".", sizeof savepath);
  mystrcpy(temppath, ".", sizeof temppath);  // the replays a turn file carries
  mystrcpy(nationdata[5].stem, "nat5", sizeof nationdata[5].stem);
  mystrcpy(nationdata[6].stem, "nat6", sizeof nationdata[6].stem);
  setfileversion(FILEVERSION);
  filecheckonly = 0;
  highestunit = 20;
  for (int32_t u = 0; u <= 20; u++) {
    unit[u].owner = static_cast<int16_t>(u < 10 ? 5 : 6);
    setunitmnr(u, 1);
    unit[u].cnr = -1;
  }
  highestcom = 1;
  setcomunr(0, 2);
  setcomunr(1, 12);
  landcount = 5;
  for (int32_t l = 1; l <= 5; l++) land[l].owner = static_cast<int16_t>(l == 3 ? 6 : 5);
}

// Record lists as the body readers drive them: a number, the record, until -1.
template <typename F>
inline bool fuzzlist(FILE *f, F read) {
  for (;;) {
    int32_t n = fgetint(f);
    if (feof(f)) return false;
    if (n == -1) return true;
    if (!read(n)) return false;
  }
}

inline bool fuzzorders(FILE *f, int32_t dh, int32_t player) {
  int32_t sender = player < 0 ? FUZZPLAYER : player;
  return fuzzlist(f, [&](int32_t n) { return getland(n, f, dh, player); }) &&
         fuzzlist(f, [&](int32_t n) { return get_kingdom(n, f, dh, player) && get_splstf(n, f, dh, player); }) &&
         fuzzlist(f, [&](int32_t n) { return get_unit(n, f, dh, player); }) &&
         fuzzlist(f, [&](int32_t n) { return get_com(n, f, dh, player); }) &&
         fuzzlist(f, [&](int32_t n) { return get_pmess(sender, n, f); }) && fgetint(f) == CHECKWORD;
}

inline bool fuzzshared(FILE *f) {
  return get_gameinfo(f) && get_eventcal(f) && fuzzlist(f, [&](int32_t n) { return get_orvanes(n, f); }) &&
         fuzzlist(f, [&](int32_t n) { return get_merc(n, f); }) &&
         fuzzlist(f, [&](int32_t n) { return get_ench(n, f); }) &&
         fuzzlist(f, [&](int32_t n) { return get_mess(n, f); }) &&
         fuzzlist(f, [&](int32_t n) { return get_com_nu(n, f); }) && get_endstats(f) && get_usedheroes(f);
}

inline bool gamefilefuzz(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1 << 20)) return false;
  gamefilefuzzstate();
  const uint8_t mode = data[0];
  bool ok = false;
  if (mode % 3 == 0) {
    mkdirs("./g");
    FILE *w = fopen("./g/nat5.2h", "wb");
    if (!w) return false;
    fwrite(data + 1, 1, size - 1, w);
    fclose(w);
    ok = checkcrc("./g/nat5.2h");
    int32_t turn = 0, key = 0;
    char pw[60];
    FILE *f = readfileheader("g", 0, -1, 0, 5, &turn, pw, nullptr, nullptr, 1, nullptr, &key);
    if (!f) return false;
    ok = fuzzorders(f, 1, FUZZPLAYER) && ok;
    fclose(f);
    return ok;
  }
  if (size < 2) return false;
  FILE *f = fmemopen(const_cast<uint8_t *>(data + 1), size - 1, "rb");
  if (!f) return false;
  filecheckonly = (mode & 0x80) != 0;
  if (mode % 3 == 1) {
    ok = fuzzorders(f, 1, FUZZPLAYER);
  } else {
    setfileversion(mode & 0x40 ? 391 : FILEVERSION);
    ok = fuzzorders(f, 0, -1) && fuzzshared(f);
  }
  filecheckonly = 0;
  fclose(f);
  return ok;
}
