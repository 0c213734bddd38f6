/*
 * Builds and reads the binary messages of the game protocol. A writer starts a packet with
 * put_msg, appends its fields in a fixed order and leaves the sending to its caller. The matching
 * reader takes the same fields in the same order, once the caller has consumed the type byte.
 * Nothing in a packet names its fields, so a change of width or order in a writer needs the same
 * change in its reader.
 */
#include "net/messages.h"

#include <cstring>

#include "foundation/files.h"
#include "foundation/strings.h"
#include "game/records_gameinfo.h"
#include "net/filebodies.h"
#include "net/packets.h"

void put_msg(int32_t type) {
  tcp_newpacket();
  tcp_pb(type);
}

void put_playas(const uint8_t played[NETNATIONS]) {
  put_msg(NM_PLAYAS);
  tcp_pbytes(played, NETNATIONS);
}

// INFOMAGIC between the flags and the timer lets get_info notice a shifted layout before it reads
// on. The status picks the two arrays near the end, team and role for 1, turn state and connected
// otherwise, so it must be set before the call.
void put_info(const netinfo *in) {
  put_msg(NM_INFO);
  tcp_pi(in->protocol);
  tcp_pb(in->status);
  tcp_pstr(in->gname);
  tcp_pb(in->era);
  tcp_pi(static_cast<int32_t>(in->gflags));
  tcp_pb(INFOMAGIC);
  tcp_pi(in->msleft);
  tcp_pstr(in->message);
  // 65533 leaves here as 253, which get_info reads as the signed byte -3 and widens back to 65533.
  // A value such as 200 would not survive the trip.
  for (int32_t n = 0; n < NETNATIONS; n++) tcp_pb(in->controller[n] & 0xff);
  bool setup = in->status == 1;
  tcp_pbytes(setup ? in->team : in->turnstate, NETNATIONS);
  tcp_pbytes(setup ? in->role : in->connected, NETNATIONS);
  tcp_pi(in->turn);
  tcp_pb(in->canstart);
  tcp_pi(in->turnkey);
}

void put_passinfo(const uint8_t haspassword[NETNATIONS]) {
  put_msg(NM_PASSINFO);
  tcp_pbytes(haspassword, NETNATIONS);
}

void put_trnreq(int32_t nation, const char *password) {
  put_msg(NM_TRNREQ);
  tcp_pb(nation);
  tcp_pstr(password);
}

void put_trnreply(int32_t result, const char *gname, int32_t nation) {
  put_msg(NM_TRN);
  tcp_pb(result);
  if (result == 1) tcp_putturn(gname, nation);
}

void put_2hupload(int32_t nation, const char *password, const char *gname) {
  put_msg(NM_2HUP);
  tcp_pb(nation);
  tcp_pstr(password);
  tcp_put2hfile(gname, nation, -1);
}

void put_2hack(int32_t result) {
  put_msg(NM_2HACK);
  tcp_pb(result);
}

void put_mappicreq(int32_t offset, int32_t maximum) {
  put_msg(NM_MAPPICREQ);
  tcp_pi(offset);
  tcp_pi(maximum);
}

void put_mappic(const char *path, int32_t offset, int32_t maximum) {
  put_msg(NM_MAPPIC);
  int64_t count = 0;
  if (fileexists(path) && offset >= 0) {
    count = filesize(path) - offset;
    // With 600000 bytes, offset 500000 and maximum 250000, the 100000 left are sent. The lower
    // bound is applied last, so an offset past the end and a negative maximum both end as 0.
    if (count > maximum) count = maximum;
    if (count < 0) count = 0;
  }
  tcp_setbufsize(static_cast<int32_t>(count) + 5000);
  if (count > 0)
    tcp_pfilepart(path, offset, static_cast<int32_t>(count));
  else
    tcp_pi(0);
}

void put_modreq(const char *name) {
  put_msg(NM_MODREQ);
  tcp_pstr(name);
}

void put_modfile(const char *path) {
  put_msg(NM_MOD);
  if (fileexists(path))
    putfile2(path);
  else
    tcp_pi(0);
}

void put_modinfo() {
  put_msg(NM_MODINFO);
  tcp_ps(gameinfo.lastmod);
  for (int32_t m = 0; m <= gameinfo.lastmod && m < MAXGAMEMODS; m++) {
    tcp_ps(gameinfo.modmajor[m]);
    tcp_ps(gameinfo.modminor[m]);
    tcp_pstr(gameinfo.modfile[m]);
  }
}

void put_mapinfo(const char *name, int32_t length, uint32_t hash) {
  put_msg(NM_MAPINFO);
  tcp_pstr(name);
  tcp_pi(length);
  tcp_pi(static_cast<int32_t>(hash));
}

void put_2hcrcs(const uint32_t crc[NETNATIONS]) {
  put_msg(NM_2HCRC);
  // Nations without a checksum are left out; get_2hcrcs zeroes its table first, so they arrive as
  // 0. The closing pair is sent even for an empty list.
  for (int32_t n = 5; n < NETNATIONS; n++) {
    if (!crc[n]) continue;
    tcp_ps(n);
    tcp_pi(static_cast<int32_t>(crc[n]));
  }
  tcp_ps(-1);
  tcp_pi(CRCLISTEND);
}

void put_2hreq(int32_t nation, const char *password) {
  put_msg(NM_2HREQ);
  tcp_ps(nation);
  tcp_pstr(password);
}

void put_2hreply(int32_t nation, int32_t result, const char *gname) {
  put_msg(NM_2H);
  tcp_ps(nation);
  tcp_pb(result);
  if (result == 1) tcp_put2hfile(gname, nation, -1);
}

void put_godupload(int32_t nation, int32_t index) {
  put_msg(NM_GODUP);
  tcp_pb(nation);
  tcp_put2hfile("newlords", nation, index);
}

// Readers.

void get_playas(uint8_t played[NETNATIONS]) { getbytes(played, NETNATIONS); }

// On a refusal the fields read so far stay in the struct and the rest are 0, so readinfo can still
// look at the protocol.
int32_t get_info(netinfo *in) {
  memset(in, 0, sizeof *in);
  in->protocol = getint();
  in->status = getbyte() & 0xff;
  getstring(in->gname, sizeof in->gname);
  in->era = getbyte() & 0xff;
  in->gflags = static_cast<uint32_t>(getint());
  if ((getbyte() & 0xff) != INFOMAGIC) return INFO_BADMAGIC;
  in->msleft = getint();
  getstring(in->message, sizeof in->message);
  // The low byte travels; sign extension brings back 65533..65535.
  for (int32_t n = 0; n < NETNATIONS; n++) in->controller[n] = static_cast<uint16_t>(static_cast<int8_t>(getbyte()));
  if (in->status == 1) {
    getbytes(in->team, NETNATIONS);
    getbytes(in->role, NETNATIONS);
  } else if (in->status == 2) {
    getbytes(in->turnstate, NETNATIONS);
    getbytes(in->connected, NETNATIONS);
  } else {
    return INFO_BADSTATUS;
  }
  in->turn = getint();
  in->canstart = getbyte();
  in->turnkey = getint();
  return 1;
}

void get_passinfo(uint8_t haspassword[NETNATIONS]) { getbytes(haspassword, NETNATIONS); }

int32_t get_nationbyte() {
  int32_t n = getbyte() & 0xff;
  return n < NETNATIONS ? n : -1;
}

int32_t get_nationshort() {
  int32_t n = getshort();
  return n >= 0 && n < NETNATIONS ? n : -1;
}

int32_t get_trnreq(char password[NETNAMELEN]) {
  password[0] = 0;
  int32_t n = get_nationbyte();
  if (n >= 0) getstring(password, NETNAMELEN);
  return n;
}

int32_t get_2hreq(char password[NETNAMELEN]) {
  password[0] = 0;
  int32_t n = get_nationshort();
  if (n >= 0) getstring(password, NETNAMELEN);
  return n;
}

void get_mappicreq(int32_t *offset, int32_t *maximum) {
  *offset = getint();
  *maximum = getint();
}

void get_modreq(char name[NETNAMELEN]) { getstring(name, NETNAMELEN); }

// Copies nothing itself; the callers use the bytes before they read another packet. The count is
// checked against what is left before the read position moves.
int32_t get_bytesfield(const uint8_t **bytes) {
  int32_t n = getint();
  *bytes = tcp_readptr();
  if (n < 0 || n > tcp_readleft()) return -1;
  tcp_readadvance(n);
  return n;
}

// A last index of -1 is a valid empty list. The range is checked before anything is stored, so a
// refused list leaves the game settings as they were.
int32_t get_modinfo() {
  int32_t last = getshort();
  if (last < -1 || last >= MAXGAMEMODS) return 0;
  gameinfo.lastmod = static_cast<int16_t>(last);
  for (int32_t m = 0; m <= last; m++) {
    gameinfo.modmajor[m] = static_cast<uint16_t>(getshort());
    gameinfo.modminor[m] = static_cast<uint16_t>(getshort());
    getstring(gameinfo.modfile[m], MODFILELEN);
  }
  return 1;
}

void get_mapinfo(char name[NETMAPLEN], int32_t *length, uint32_t *hash) {
  getstring(name, NETMAPLEN);
  *length = getint();
  *hash = static_cast<uint32_t>(getint());
}

int32_t get_2hcrcs(uint32_t crc[NETNATIONS]) {
  for (int32_t n = 0; n < NETNATIONS; n++) crc[n] = 0;
  while (tcp_readleft() >= 2) {
    int32_t n = getshort();
    // A negative nation ends the list, and CRCLISTEND must follow it. Running out of bytes before
    // that gives 0.
    if (n < 0) return getint() == CRCLISTEND ? 1 : 0;
    if (n >= NETNATIONS) return 0;
    crc[n] = static_cast<uint32_t>(getint());
  }
  return 0;
}
