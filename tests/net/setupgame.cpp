/*
 * Prepares both ends of the setup phase for tests: it makes a saved god and wraps it as an upload
 * request, and it asks a server for its game information and unpacks the reply. Making a god
 * borrows the process's own game state, while the requests go over a raw socket.
 */
#include "tests/net/setupgame.h"

#include <cstring>

#include "ai/pretender.h"
#include "foundation/binio.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/sprfiles.h"
#include "foundation/strings.h"
#include "frontend/participants.h"
#include "game/files_pretender.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "net/messages.h"
#include "tests/net/netgame.h"
#include "tests/net/netload.h"

// Random maps of the setup phase draw their decorations from the shipped sheet.
static const bool shippedsheets = (initsprites(ORV4_DATADIR), true);

// Clears the game held in memory before and after; only savepath and the era are put back, so load
// or build a game after this call, not before.
std::string makesavedgod(const std::string &save, int32_t nation, const char *password, int32_t godtype,
                         int32_t extra) {
  char keep[PATHSIZE];
  mystrcpy(keep, savepath, PATHSIZE);
  const uint16_t era = gameinfo.era;
  mystrcpy(savepath, save.c_str(), PATHSIZE);
  cleargame(1);
  resetgeneral();
  gameinfo.era = 2;
  // Seeded from the nation and the type, so that the random god does not depend on earlier draws.
  seedrandom(static_cast<uint32_t>(nation) * 31u + static_cast<uint32_t>(godtype));
  const int32_t c = randgod(nation, extra, godtype);
  orvanes[0] = orvanes[nation];  // the saved god's sway record is record 0
  snl("newlords", nation, 0, c, password, godtype);
  // The save has just taken an index, so the file lies one below the next free one.
  const std::string path = save + "/newlords/" + nationdata[nation].stem + "_" +
                           std::to_string(freenewlordindex(nation) - 1) + ".2h";
  cleargame(1);
  gameinfo.era = era;
  mystrcpy(savepath, keep, PATHSIZE);
  return netfile(path);
}

bytes godupload(int32_t nation, const std::string &body) {
  bytes b = {NM_GODUP, static_cast<uint8_t>(nation), NM_2HBODY};
  bytes n = le32bytes(static_cast<uint32_t>(body.size()));
  b.insert(b.end(), n.begin(), n.end());
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

bytes inforeq(int fd) { return gsreq_ask(fd, {NM_INFOREQ}, 30000); }

setupinfo parseinfo(const bytes &r) {
  setupinfo in;
  size_t at = 0;
  // at moves on even when an int is missing, so once a reply falls short the later checks fail
  // too.
  auto need = [&](size_t n) { return at + n <= r.size(); };
  auto i32 = [&]() {
    int32_t v = need(4) ? static_cast<int32_t>(le32(r.data() + at)) : 0;
    at += 4;
    return v;
  };
  auto str = [&]() {
    while (at < r.size() && r[at]) at++;
    at++;
  };
  if (r.empty() || r[0] != NM_INFO) return in;
  at = 1;
  i32();
  if (!need(1)) return in;
  in.status = r[at++];
  str();
  if (!need(1)) return in;
  in.era = r[at++];
  in.gflags = static_cast<uint32_t>(i32());
  at++;  // magic
  in.msleft = i32();
  str();
  if (!need(600 + 9)) return in;
  // The byte is signed: 0xFF becomes -1 and is kept as 65535.
  for (int32_t n = 0; n < 200; n++) in.controller[n] = static_cast<uint16_t>(static_cast<int8_t>(r[at++]));
  for (int32_t n = 0; n < 200; n++) in.team[n] = r[at++];
  for (int32_t n = 0; n < 200; n++) in.role[n] = r[at++];
  in.turn = i32();
  in.canstart = r[at++];
  // Set last, so a reply cut short before the tables never counts as read.
  in.ok = 1;
  return in;
}

setupinfo askinfo(int fd) { return parseinfo(inforeq(fd)); }

int32_t middlenations() {
  int32_t n = 0;
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) n += nationinera(k, 2);
  return n;
}
