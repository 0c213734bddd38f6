/*
 * Keeps a fixed store of report messages, used from slot 0 up to highestmsg, and finds scouting
 * notes in it quickly. newmsg claims a slot and returns its index, which t2msg then takes to
 * append text piece by piece. Scouting notes also go into a hash index that is only a hint: the
 * records in msg decide, and a lookup first brings the index up to date and then rechecks its
 * answer. Emptying the store must reset the index too, since both describe the same slots.
 */
#include "game/msgs.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"

msgrec msg[MAXMSGS];
int32_t highestmsg = -1;
pmessrec pmess[MAXKINGDOMS * LETTERSPERKDM];

// Scout notes by receiver, kind and subject, so that a turn's thousands of
// reports do not each scan the store. Entries are checked against the record
// on every lookup; slots above the synced mark are picked up lazily, and a
// stale entry rebuilds the whole index.
static std::unordered_map<uint64_t, int32_t> scoutindex;
static int32_t scoutsynced = 0;  // slots 0..scoutsynced-1 are indexed
static bool scoutstale = false;  // an entry was found stale: a lower match may hide behind it

static bool isnotekind(uint8_t kind) { return kind == MSG_SCOUT || kind == MSG_ALLYSCOUT; }

static uint64_t notekey(int32_t pl, uint8_t kind, int32_t subject) {
  // The subject fills bits 0 to 31, the kind starts at bit 32 and the receiver at bit 40. Going
  // through uint32_t keeps a negative subject from spreading ones into the upper fields.
  return (uint64_t{static_cast<uint16_t>(pl)} << 40) | (uint64_t{kind} << 32) | static_cast<uint32_t>(subject);
}

static bool notematches(int32_t m, int32_t pl, uint8_t kind, int32_t subject) {
  return m >= 0 && m <= highestmsg && msg[m].receiver == pl && msg[m].kind == kind && msg[m].subject == subject;
}

// Keeps the lowest slot for a key: with equal notes in slots 3 and 7 the entry stays 3. If slot 3
// has changed since, another match may lie between the two, so the index is marked stale here and
// rebuilt by syncnoteindex.
static void indexnote(int32_t m) {
  const msgrec &r = msg[m];
  if (!isnotekind(r.kind)) return;
  auto [it, fresh] = scoutindex.try_emplace(notekey(r.receiver, r.kind, r.subject), m);
  if (fresh || m >= it->second) {
    if (!fresh && !notematches(it->second, r.receiver, r.kind, r.subject)) scoutstale = true;
    return;
  }
  it->second = m;
}

static void resetnoteindex() {
  scoutindex.clear();
  scoutsynced = 0;
  scoutstale = false;
}

static void syncnoteindex() {
  // A store shorter than the indexed part was emptied or cut, so entries may point past its end.
  if (highestmsg + 1 < scoutsynced) resetnoteindex();
  for (; scoutsynced <= highestmsg; scoutsynced++) indexnote(scoutsynced);
  if (!scoutstale) return;
  resetnoteindex();
  for (; scoutsynced <= highestmsg; scoutsynced++) indexnote(scoutsynced);
}

static int32_t canreceive(int32_t receiver) {
  if (receiver == RCV_ALL) return 1;
  // Allies of a kingdom that does not exist would later be looked up past the table.
  if (receiver >= RCV_ALLIES) return receiver < (int32_t)RCV_ALLIES + MAXKINGDOMS;
  if (receiver < FIRSTNATION || receiver >= MAXKINGDOMS) return 0;
  uint16_t c = kingdom[receiver].controller;
  return c != CTRL_NONE && c != CTRL_OUT;
}

int32_t newmsg(int16_t sender, int32_t receiver, int32_t kind, int32_t subject) {
  if (!canreceive(receiver)) return -1;
  // Takes the first free slot, else the one after highestmsg: with highestmsg 4 and slot 2 free
  // this gives 2, with none free 5.
  int32_t m = 0;
  while (m <= highestmsg && msg[m].kind != MSG_FREE) m++;
  if (m >= MAXMSGS) {
    dbgprintf("*** Warning,  out of messages\n");
    return -1;
  }
  msgrec &r = msg[m];
  r.receiver = (int16_t)receiver;
  r.sender = sender;
  r.subject2 = 0;
  memset(r.data, 0, sizeof r.data);
  // The province is kept in subject2 so that fixmsgref still has a place to name once the
  // commander is dead. Without a valid unit there is none to keep, and the report becomes a
  // general one.
  if (kind == MSG_COMMANDER) {
    int32_t u = (subject >= 0 && subject <= highestcom && subject < MAXCOMS) ? com[subject].unr : -1;
    if (u >= 0 && u < MAXUNITS)
      r.subject2 = unit[u].lnr;
    else
      kind = MSG_GENERAL;
  }
  r.kind = (uint8_t)kind;
  r.subject = subject;
  r.text[0] = 0;
  if (m > highestmsg) highestmsg = m;
  // Syncing goes on from the mark and would not come back to a reused slot below it.
  if (m < scoutsynced) indexnote(m);
  return m;
}

void t2msg(int32_t index, const char *fmt, ...) {
  if (index < 0) return;
  quitif(index >= MAXMSGS, "t2msg: bad msgnbr");
  quitif(strnlen(fmt, MSGBUF) >= MSGBUF, "t2msg: str too long");
  char piece[5100];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(piece, sizeof piece, fmt, ap);
  va_end(ap);
  char *text = msg[index].text;
  size_t len = strnlen(text, MSGTEXTLEN - 1);
  // With 1490 characters already stored, 9 more fit and the last byte stays for the end.
  size_t room = MSGTEXTLEN - 1 - len;
  size_t add = strnlen(piece, room);
  memcpy(text + len, piece, add);
  text[len + add] = 0;
}

void clearmsgs() {
  highestmsg = -1;
  resetnoteindex();
}

static int32_t scannote(int32_t pl, int32_t subject, uint8_t kind) {
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].receiver == pl && msg[m].kind == kind && msg[m].subject == subject) return m;
  return -1;
}

static int32_t findnote(int32_t pl, int32_t subject, uint8_t kind) {
  syncnoteindex();
  auto it = scoutindex.find(notekey(pl, kind, subject));
  if (it == scoutindex.end()) return -1;
  if (notematches(it->second, pl, kind, subject)) return it->second;
  // A record changed behind the index: start it afresh.
  resetnoteindex();
  syncnoteindex();
  it = scoutindex.find(notekey(pl, kind, subject));
  return it != scoutindex.end() && notematches(it->second, pl, kind, subject) ? it->second : -1;
}

int32_t sctmsg(int32_t pl, int32_t subject) {
  quitif(pl < 0 || pl > MAXKINGDOMS, "sctmsg: bad pl");
  return findnote(pl, subject, MSG_SCOUT);
}

int32_t sctmsg8(int32_t pl, int32_t subject) {
  quitif(pl < 0 || pl > MAXKINGDOMS, "sctmsg: bad pl");
  return findnote(pl, subject, MSG_ALLYSCOUT);
}

int32_t findmsg4(int32_t pl, int32_t subject) { return scannote(pl, subject, MSG_BATTLE); }

void fixmsgref(int32_t index) {
  if (index < 0 || index > highestmsg) return;
  msgrec &r = msg[index];
  if (r.kind == MSG_COMMANDER) {
    int32_t c = r.subject;
    int32_t u = (c >= 0 && c <= highestcom && c < MAXCOMS) ? com[c].unr : -1;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) {
      r.kind = MSG_PROVINCE;
      r.subject = r.subject2;
    }
  }
  // Runs after the step above, so a dead commander whose subject2 is no province ends as a general
  // report in the same call.
  if (r.kind == MSG_PROVINCE && (r.subject < 1 || r.subject > landcount)) r.kind = MSG_GENERAL;
}

void clearallmsgs() {
  for (auto &m : msg) m.receiver = -1;
  highestmsg = -1;
  resetnoteindex();
}

void clearletters() {
  for (auto &l : pmess) l.receiver = -1;
}
