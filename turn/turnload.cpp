#include "turn/turnload.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "game/checkgame.h"
#include "game/dialogs.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/passwords.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_abilities.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "turn/selection.h"

turnloadhooks turnload_hooks;

enum { MAXPASSWORDTYPED = 21 };  // at most 20 characters typed

static int8_t warnedbad[MAXKINGDOMS];

// The turn of a header; -1 when the file does not open. A file that is not
// ours, or whose header is damaged, answers -2.
static int32_t quietturn(const char *gname, int32_t trnflag, int32_t realm, int32_t wanted) {
  int32_t turn = -1;
  FILE *f = readfileheader(gname, 0, wanted, trnflag, realm, &turn, nullptr, nullptr, nullptr, 1);
  if (f) {
    fclose(f);
    return turn;
  }
  return rfherror == RFH_BADMAGIC || rfherror == RFH_DAMAGED || rfherror == RFH_VERSION ? -2 : -1;
}

void readreadiness(const char *gname, readiness *r) {
  memset(r, 0, sizeof *r);
  r->lastready = r->lastunready = -1;
  const int32_t masterturn = quietturn(gname, 1, -1, -1);
  r->master = masterturn >= 0;
  r->turn = masterturn;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!nationdata[k].stem[0]) continue;
    const int32_t t = quietturn(gname, 1, k, -1);
    if (t == -2) {
      dbgprintf("*** %s's turn file is not a valid game file, left out\n", nationdata[k].name);
      if (!warnedbad[k]) msgbox("%s's turn file is damaged and is left out", nationdata[k].name);
      warnedbad[k] = 1;
      continue;
    }
    if (t < 0) continue;
    if (r->turn < 0) r->turn = t;
    const int32_t current = t > masterturn ? t : (masterturn > 0 ? masterturn : 0);
    const bool ready = current >= 0 && quietturn(gname, 0, k, current) == current;
    r->humanpl++;
    if (ready) {
      r->readypl++;
      r->lastready = k;
    } else {
      r->lastunready = k;
    }
    r->state[k] = ready ? 2 : 1;
  }
}

int32_t getcompnbr(const char *gname, int32_t turn, int32_t player) {
  int32_t t = -1, reserved = 0;
  FILE *f = readfileheader(gname, 0, turn, 1, player, &t, nullptr, &reserved, nullptr, 1);
  if (!f) return 0;
  fclose(f);
  return reserved;
}

static int32_t notloaded(const char *logfmt, const char *path, const char *shown) {
  dbgprintf(logfmt, path);
  msgbox("%s", shown);
  return LOAD_NOTLOADED;
}

// Marks the provinces of the turn's battles from the replays behind the
// body and gives each battle report its two sides; the replay count.
static int32_t readreplays(FILE *f) {
  int32_t count = 0;
  while (findvcr(f, 0)) {
    int32_t lnr = 0, prov = 0, def = 0, att = 0, seed = 0;
    if (!rvcri(&lnr, &prov, &def, &att, &seed, f)) break;
    if (prov >= 1 && prov <= landcount) land[prov].lflags |= lnr != 0 ? LF_BATTLE : LF_BATTLE2;
    for (int32_t m = 0; m <= highestmsg && m < MAXMSGS; m++) {
      if (msg[m].kind != MSG_BATTLE || msg[m].subject != seed) continue;
      msg[m].data[0] = att;
      msg[m].data[1] = def;
    }
    count++;
  }
  return count;
}

// 1 when the open file ends with the checksum of what comes before it; the
// file is read on from where it stood.
static int32_t crcofopen(FILE *f) {
  const long at = ftell(f);
  if (at < 0 || fseek(f, 0, SEEK_END) != 0) return 0;
  const long n = ftell(f);
  int32_t ok = 0;
  if (n >= 2 && n < INT32_MAX && fseek(f, 0, SEEK_SET) == 0) {
    std::vector<uint8_t> b(static_cast<size_t>(n));
    if (fread(b.data(), 1, b.size(), f) == b.size())
      ok = calccrc(b.data(), static_cast<int32_t>(n), 1) == static_cast<uint16_t>(b[n - 1] * 256 + b[n - 2]);
  }
  return fseek(f, at, SEEK_SET) == 0 && ok;
}

// The saved orders of this very turn; 0 when they are not usable. The file
// is opened once: checked and read through the same handle, so that it
// cannot change between the check and the reading.
static int32_t readorders(int32_t player, const char *gname, int32_t turn) {
  int32_t t = -1;
  FILE *f = readfileheader(gname, 0, turn, 0, player, &t, nullptr, nullptr, nullptr, 1);
  // Gone or changed since the header was first read: the same as a damaged
  // file, the turn goes on without it.
  const bool ok = f && crcofopen(f) && get2hdata(player, f, 0);
  if (f) fclose(f);
  if (!ok) msgbox("%s't turn file is corrupted and will not be used", nationdata[player].name);
  return ok;
}

// The stored form of the password each nation's acceptance was for: every
// game salts its own, so nation k of another game is asked again.
static char acceptedfor[MAXKINGDOMS][PASSWORDLEN];

void acceptpassword(int32_t player, const char *stored) {
  quitif(player < 0 || player >= MAXKINGDOMS, "acceptpassword: bad player");
  acceptedpassword[player] = 1;
  snprintf(acceptedfor[player], PASSWORDLEN, "%s", stored);
}

// Asks the password unless none is set or this one was accepted in this
// run; the typed text is wiped at once, only the acceptance is kept.
static int32_t askpassword(int32_t player) {
  if (!natpassword[player][0]) return 1;
  if (acceptedpassword[player] && !strcmp(acceptedfor[player], natpassword[player])) return 1;
  char prompt[200], typed[MAXPASSWORDTYPED] = "";
  snprintf(prompt, sizeof prompt, "Enter password for %s", nationdata[player].name);
  if (turnload_hooks.password) turnload_hooks.password(prompt, typed, sizeof typed);
  else inputbox(prompt, typed, sizeof typed, 0, 1);
  const bool ok = checkpassword(typed, natpassword[player]) ||
                  (masterpassword[0] && checkpassword(typed, masterpassword));
  volatile char *wipe = typed;
  for (size_t i = 0; i < sizeof typed; i++) wipe[i] = 0;
  if (!ok) {
    msgbox("Wrong Password!");
    return 0;
  }
  acceptpassword(player, natpassword[player]);
  return 1;
}

int32_t loadturn(int32_t player, const char *gname, loadedturn *out) {
  quitif(player < 0 || player >= MAXKINGDOMS, "ppt: bad player");
  memset(out, 0, sizeof *out);
  out->ordersturn = -1;
  cleargame(1);

  int32_t orderskey = 0, ordersgame = 0;
  FILE *f = readfileheader(gname, 0, -1, 0, player, &out->ordersturn, nullptr, nullptr, nullptr, 1, nullptr,
                           &orderskey);
  if (f) {
    ordersgame = lastgamenbr;
    fclose(f);
  } else {
    out->ordersturn = -1;
  }

  char path[GAMEPATHLEN];
  gamefilename(path, sizeof path, gname, 1, player, 0);
  if (!fileexists(path)) return notloaded("*** No turn file present (%s)\n", path, "No turn file present");
  if (!checkcrc(path)) return notloaded("*** Turn file is corrupted (%s)\n", path, "Turn file is corrupted");
  char pw[PASSWORDLEN] = "";
  f = readfileheader(gname, 0, -1, 1, player, &out->turn, pw, nullptr, nullptr, 1, nullptr, &out->turnkey);
  if (!f) return notloaded("*** Turn file is corrupted (%s)\n", path, "Turn file is corrupted");
  out->gamenbr = lastgamenbr;
  snprintf(natpassword[player], PASSWORDLEN, "%s", pw);
  snprintf(masterpassword, sizeof masterpassword, "%s", hdrmasterpw);

  if (out->ordersturn >= 0 && ordersgame != out->gamenbr) {
    dbgprintf("*** Warning: 2h file from another game\n");
    out->ordersturn = -1;
  }
  if (out->ordersturn == out->turn && orderskey != out->turnkey) {
    dbgprintf("*** Warning: 2h file from an alternate universe\n");
    out->ordersturn = -1;
  }
  dbgprintf("ppt: gameturn %d, turn %d, turnkey_trn %d, turnkey_2h %d\n", out->turn, out->ordersturn,
            out->turnkey, orderskey);

  if (!getturndata(player, f)) {
    fclose(f);
    return notloaded("*** Turn file is corrupted (%s)\n", path, "Turn file is corrupted");
  }
  for (int32_t p = 0; p <= landcount; p++) land[p].lflags &= (uint16_t) ~(LF_BATTLE | LF_BATTLE2);
  out->replays = readreplays(f);
  dbgprintf("player %d has %d vcrs\n", player, out->replays);
  fclose(f);

  if (out->ordersturn == out->turn) {
    const int32_t choice = askifplayed && turnload_hooks.played ? turnload_hooks.played() : 1;
    if (choice == 3) return LOAD_CANCEL;
    if (choice == 1) out->withorders = readorders(player, gname, out->turn);
  }
  if (!askpassword(player)) return LOAD_WRONGPW;

  out->reserved = getcompnbr(gname, out->turn, player);
  // Files whose checksum holds may still link provinces beyond the map.
  if (landfault()) return notloaded("*** Turn file is corrupted (%s)\n", path, "Turn file is corrupted");
  checkgame(9);
  return LOAD_PLAYED;
}

int32_t idlecommanders(int32_t player, int32_t *first) {
  int32_t count = 0;
  *first = -1;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u > highestunit || unit[u].owner != player || unit[u].hp <= 0 || unit[u].lnr < 0) continue;
    if (getunitfx(u, 310, 0) > 0 || !idlecom(c)) continue;
    if (count++ == 0) *first = c;
  }
  return count;
}
