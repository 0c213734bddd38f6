// The shared records of the game files beside those an orders file carries:
// sway, mercenary companies, enchantments, settings, the event calendar,
// messages, letters, end statistics and the used heroes.
#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "game/files_header.h"
#include "game/files_keyed.h"
#include "game/files_records.h"
#include "game/msgs.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_merc.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"

namespace {

// Neither flag is raised until a read has failed, so the readers read first and ask afterwards,
// before anything they read is stored.
bool ended(FILE *f) { return feof(f) || ferror(f); }

// Last step of a reader, reached when its whole form has passed the checks. With filecheckonly set
// the record is dropped, yet the answer is still true, so a checking pass goes on to the next
// record just as a real load does.
template <typename T>
bool take(T &dst, const T &src) {
  if (!filecheckonly) dst = src;
  return true;
}

}  // namespace

// Sway form: the effect list ends at the first empty slot, then a 0.
void put_orvanes(int32_t knr, FILE *f) {
  // The cast turns a negative number into a very large one, so a single comparison refuses both
  // ends of the range.
  quitif(static_cast<uint32_t>(knr) >= MAXKINGDOMS, "put_orvanes");
  const orvanesrec &o = orvanes[knr];
  putshort(CHECKWORD, f);
  putmany(o.godscales, 1, 6, f);
  put_string(o.title, f);
  putint(static_cast<int32_t>(o.godstate), f);
  putint(static_cast<int32_t>(o.godstate2), f);
  // Effects behind a gap are not written: ids 7, 9, 0, 5 go out as the pairs for 7 and 9 and then
  // the closing 0. A full table ends at GODEFFECTS instead.
  for (int32_t i = 0; i < GODEFFECTS && o.effid[i]; i++) {
    putint(static_cast<int32_t>(o.effid[i]), f);
    putint(o.effval[i], f);
  }
  putint(0, f);
}

bool get_orvanes(int32_t knr, FILE *f) {
  dbgprintf3("get_orvanes %d\n", knr);
  if (knr < 0) return gamefilefail("get_orv: bad knr %d", knr);
  if (getushort(f) != CHECKWORD) return gamefilefail("get_orvanes: corrupted file");
  // Numbers past the table are read and dropped.
  orvanesrec r = knr < MAXKINGDOMS ? orvanes[knr] : orvanesrec{};
  getmany(r.godscales, 1, 6, f);
  if (!trygetstring(r.title, f, TITLELEN)) return gamefilefail("get_orvanes: file ends inside %d", knr);
  r.godstate = static_cast<uint32_t>(fgetint(f));
  r.godstate2 = static_cast<uint32_t>(fgetint(f));
  // The loop has no bound of its own because a full table is followed by one more word, the
  // closing 0. That word is read with i at GODEFFECTS, so the test for 0 must come before the test
  // for too many effects.
  for (int32_t i = 0;; i++) {
    uint32_t id = static_cast<uint32_t>(fgetint(f));
    // Asked before id is used, so that the result of a failed read is taken neither for the
    // closing 0 nor for an effect. It also catches a file that ended in the effect value of the
    // round before.
    if (ended(f)) return gamefilefail("get_orvanes: file ends inside %d", knr);
    if (!id) break;
    if (i == GODEFFECTS) return gamefilefail("get_orvanes: too many effects in %d", knr);
    r.effid[i] = id;
    r.effval[i] = fgetint(f);
  }
  if (knr >= MAXKINGDOMS) return true;
  return take(orvanes[knr], r);
}

// Mercenary company form: the name, the 23 words from leader on, a check.
void put_merc(int32_t m, FILE *f) {
  quitif(static_cast<uint32_t>(m) >= MAXMERCS, "put_merc");
  const mercrec &c = merc[m];
  put_string(c.name, f);
  putshort(c.leader, f);
  putshort(c.employer, f);
  putshort(c.minpay, f);
  putmany(c.prices, 2, MERCPRICES, f);
  putshort(c.monthsleft, f);
  putshort(c.minmen, f);
  putshort(c.trooptype, f);
  putshort(c.nrunits, f);
  putshort(c.recrate, f);
  putshort(MERCCHECK, f);
}

bool get_merc(int32_t m, FILE *f) {
  if (static_cast<uint32_t>(m) >= MAXMERCS) return gamefilefail("get_merc: bad company %d", m);
  mercrec r = merc[m];
  if (!trygetstring(r.name, f, MERCNAMELEN)) return gamefilefail("get_merc: file ends inside company %d", m);
  r.leader = fgetshort(f);
  r.employer = fgetshort(f);
  r.minpay = fgetshort(f);
  getmany(r.prices, 2, MERCPRICES, f);
  r.monthsleft = fgetshort(f);
  r.minmen = fgetshort(f);
  r.trooptype = fgetshort(f);
  r.nrunits = fgetshort(f);
  r.recrate = fgetshort(f);
  // The name has no fixed place for its end, so a damaged one shifts every word after it. The
  // closing word shows such a shift before the company is stored.
  if (getushort(f) != MERCCHECK || ended(f)) return gamefilefail("get_merc: bad check");
  return take(merc[m], r);
}

// Enchantment form; espare is not saved.
void put_ench(int32_t e, FILE *f) {
  quitif(static_cast<uint32_t>(e) >= MAXENCH, "put_ench");
  const enchrec &n = ench[e];
  putshort(CHECKWORD, f);
  putint(n.caster, f);
  putshort(n.kind, f);
  putshort(n.spell, f);
  putshort(n.eowner, f);
  putshort(n.elnr, f);
  putshort(n.strength, f);
  putshort(n.eaux1, f);
  putmany(n.edata, 4, 5, f);
  putshort(n.eaux2, f);
}

bool get_ench(int32_t e, FILE *f) {
  if (static_cast<uint32_t>(e) >= MAXENCH) return gamefilefail("get_ench: bad number %d", e);
  if (getushort(f) != CHECKWORD) return gamefilefail("get_ench: corrupted file");
  // Starting from the slot's present record keeps espare, which the form does not carry, when the
  // whole record is stored at the end.
  enchrec r = ench[e];
  r.caster = fgetint(f);
  r.kind = fgetshort(f);
  r.spell = fgetshort(f);
  r.eowner = fgetshort(f);
  r.elnr = fgetshort(f);
  r.strength = fgetshort(f);
  r.eaux1 = fgetshort(f);
  getmany(r.edata, 4, 5, f);
  r.eaux2 = fgetshort(f);
  if (ended(f)) return gamefilefail("get_ench: file ends inside enchantment %d", e);
  return take(ench[e], r);
}

// Settings form.
void put_gameinfo(FILE *f) {
  const gameinforec &g = gameinfo;
  // selast and lastmod are last indexes, not counts, and -1 stands for an empty list. They size
  // the writes below, so a value out of range would run past the arrays.
  failif(g.selast < -1 || g.selast >= SELISTLEN, "put_gameinfo: se");
  failif(g.lastmod < -1 || g.lastmod >= MAXGAMEMODS, "put_gameinfo: mm");
  const uint8_t head[11] = {g.gametype,   g.replays,       g.gamemode, g.indepstr,
                            g.magicsites, g.eventrarity,   g.hofsize,  g.researchspeed,
                            g.wrapmap,    static_cast<uint8_t>(g.winner), g.startprov};
  // These go out as single bytes in a fixed order that get_gameinfo picks apart by index. The
  // signed winner passes through an unsigned byte: -1 is written as 255, and the cast to int8_t in
  // the reader makes it -1 again.
  putmany(head, 1, 11, f);
  putshort(g.selast, f);
  putshort(g.victory, f);
  putshort(g.victoryvalue, f);
  putshort(g.richness, f);
  putshort(g.resources, f);
  putshort(g.supplies, f);
  // Two shorts for each entry, and further down four ints and one string. With selast 2 that makes
  // 6 shorts, 12 ints and 3 strings; with -1 nothing is written.
  putmany(g.sepair, 2, 2 * (g.selast + 1), f);
  putshort(g.era, f);
  putint(static_cast<int32_t>(g.gflags), f);
  putmany(g.sequad, 4, 4 * (g.selast + 1), f);
  for (int32_t i = 0; i <= g.selast; i++) put_string(g.setext[i], f);
  putint(g.awaketurn, f);
  putint(g.saildist, f);
  putshort(g.lastmod, f);
  for (int32_t i = 0; i <= g.lastmod; i++) {
    putshort(g.modmajor[i], f);
    putshort(g.modminor[i], f);
    put_string(g.modfile[i], f);
    putint(static_cast<int32_t>(g.modcrc[i]), f);
    putint(static_cast<int32_t>(g.modspec[i]), f);
  }
  put_string(global_mappic, f);
  putmany(maptextcol, 4, 4, f);
}

bool get_gameinfo(FILE *f) {
  static gameinforec g;
  static char mappic[MAPPICLEN];
  float textcol[4];
  // g is static and still holds the values of an earlier call, so it is filled afresh from the
  // live settings each time.
  g = gameinfo;
  uint8_t head[11];
  getmany(head, 1, 11, f);
  g.gametype = head[0];
  g.replays = head[1];
  g.gamemode = head[2];
  g.indepstr = head[3];
  g.magicsites = head[4];
  g.eventrarity = head[5];
  g.hofsize = head[6];
  g.researchspeed = head[7];
  g.wrapmap = head[8];
  g.winner = static_cast<int8_t>(head[9]);
  g.startprov = head[10];
  // The hall-of-fame length bounds every loop over the score list.
  if (g.hofsize > HOFLEN) return gamefilefail("get_gameinfo: hall of fame of %d", g.hofsize);
  g.selast = fgetshort(f);
  // Must come before the arrays are read, since selast sets how many values getmany puts into
  // sepair and sequad.
  if (g.selast < -1 || g.selast >= SELISTLEN) return gamefilefail("get_gameinfo: se");
  g.victory = getushort(f);
  g.victoryvalue = getushort(f);
  g.richness = getushort(f);
  g.resources = getushort(f);
  g.supplies = getushort(f);
  getmany(g.sepair, 2, 2 * (g.selast + 1), f);
  g.era = getushort(f);
  g.gflags = static_cast<uint32_t>(fgetint(f));
  getmany(g.sequad, 4, 4 * (g.selast + 1), f);
  for (int32_t i = 0; i <= g.selast; i++)
    if (!trygetstring(g.setext[i], f, SETEXTLEN)) return gamefilefail("get_gameinfo: file ends early");
  g.awaketurn = fgetint(f);
  g.saildist = fgetint(f);
  g.lastmod = fgetshort(f);
  // Same rule as for selast: the index is checked before the loop uses it to fill the mod arrays.
  if (g.lastmod < -1 || g.lastmod >= MAXGAMEMODS) return gamefilefail("get_gameinfo: mm");
  for (int32_t i = 0; i <= g.lastmod; i++) {
    g.modmajor[i] = getushort(f);
    g.modminor[i] = getushort(f);
    if (!trygetstring(g.modfile[i], f, MODFILELEN)) return gamefilefail("get_gameinfo: file ends early");
    g.modcrc[i] = static_cast<uint32_t>(fgetint(f));
    g.modspec[i] = static_cast<uint32_t>(fgetint(f));
  }
  if (!trygetstring(mappic, f, MAPPICLEN)) return gamefilefail("get_gameinfo: file ends early");
  getmany(textcol, 4, 4, f);
  if (ended(f)) return gamefilefail("get_gameinfo: file ends early");
  // The settings, the picture name and the colour live in three separate globals, so take does not
  // fit here. They change together, after the last read has succeeded.
  if (filecheckonly) return true;
  gameinfo = g;
  memcpy(global_mappic, mappic, sizeof mappic);
  memcpy(maptextcol, textcol, sizeof textcol);
  return true;
}

// Event calendar: (turn slot, event, province) for each slot in use.
void put_eventcal(FILE *f) {
  for (int32_t i = 0; i < EVENTCALLEN; i++) {
    // An event of 0 or less marks a free slot. Each triple carries its slot number, so gaps
    // survive: events in slots 3 and 7 give two triples starting with 3 and 7, and the reader puts
    // them back there.
    if (eventcal.event[i] <= 0) continue;
    putint(i, f);
    putint(eventcal.event[i], f);
    putint(eventcal.lnr[i], f);
    dbgprintf("  put_eventcal %d %d %d\n", i, eventcal.event[i], eventcal.lnr[i]);
  }
  // Slot numbers start at 0, so a negative one can close the list.
  putint(-1, f);
  putint(EVENTCALCHECK, f);
}

bool get_eventcal(FILE *f) {
  // The older list is a last index followed by 11 words for each entry, so an index of 2 skips 33
  // words. The calendar in memory is left alone. Testing for the end in the loop stops a damaged,
  // huge index from running on long after the file is finished.
  if (fileversion < 394) {
    int32_t last = fgetint(f);
    for (int32_t i = 0; i <= last && !ended(f); i++)
      for (int32_t w = 0; w < 11; w++) fgetint(f);
    if (ended(f)) return gamefilefail("get_eventcal: file ends inside the old calendar");
    return true;
  }
  static eventcalrec c;
  c = eventcal;
  for (;;) {
    int32_t slot = fgetint(f);
    if (ended(f)) return gamefilefail("get_eventcal: file ends early");
    if (slot < 0) break;
    int32_t ev = fgetint(f);
    int32_t lnr = fgetint(f);
    dbgprintf("  get_eventcal %d %d %d\n", slot, ev, lnr);
    // A slot past the table is dropped rather than refused. Its event and province have been read
    // by now, so the stream already stands at the next triple.
    if (slot < EVENTCALLEN) {
      c.event[slot] = ev;
      c.lnr[slot] = lnr;
    }
  }
  if (fgetint(f) != EVENTCALCHECK || ended(f)) return gamefilefail("gec: bad c");
  return take(eventcal, c);
}

// Message form; the sender is not saved.
void put_mess(int32_t n, FILE *f) {
  quitif(static_cast<uint32_t>(n) >= MAXMSGS, "put_mess");
  const msgrec &m = msg[n];
  putint(m.subject, f);
  putint(m.subject2, f);
  putmany(m.data, 4, 6, f);
  putshort(m.receiver, f);
  putbyte(m.kind, f);
  pcs(m.text, f);
}

bool get_mess(int32_t n, FILE *f) {
  if (static_cast<uint32_t>(n) >= MAXMSGS) return gamefilefail("get_mess: bad number %d", n);
  static msgrec r;
  // Copying the slot first keeps its sender, which the form leaves out.
  r = msg[n];
  r.subject = fgetint(f);
  r.subject2 = fgetint(f);
  getmany(r.data, 4, 6, f);
  r.receiver = fgetshort(f);
  r.kind = static_cast<uint8_t>(getuchar(f));
  if (!glcs(r.text, f, MSGTEXTLEN) || ended(f)) return gamefilefail("get_mess: file ends inside message %d", n);
  return take(msg[n], r);
}

// Letter form.
void put_pmess(int32_t sender, int32_t slot, FILE *f) {
  // All letters share one flat table, LETTERSPERKDM to a sender. Both numbers need checking,
  // because a slot too high would land among the next sender's letters.
  quitif(static_cast<uint32_t>(sender) >= MAXKINGDOMS || static_cast<uint32_t>(slot) >= LETTERSPERKDM,
         "put_pmess");
  const pmessrec &p = pmess[sender * LETTERSPERKDM + slot];
  putshort(p.receiver, f);
  putbyte(p.gift, f);
  putint(p.amount, f);
  pcs(p.text, f);
}

bool get_pmess(int32_t sender, int32_t slot, FILE *f) {
  if (static_cast<uint32_t>(sender) >= MAXKINGDOMS) return gamefilefail("get_pmess: from %d", sender);
  if (static_cast<uint32_t>(slot) >= LETTERSPERKDM) return gamefilefail("get_pmess: msgnr %d", slot);
  static pmessrec r;
  r = pmess[sender * LETTERSPERKDM + slot];
  r.receiver = fgetshort(f);
  r.gift = static_cast<uint8_t>(getuchar(f));
  r.amount = fgetint(f);
  if (!glcs(r.text, f, MSGTEXTLEN) || ended(f)) return gamefilefail("get_pmess: file ends inside a letter");
  return take(pmess[sender * LETTERSPERKDM + slot], r);
}

// End statistics: the turn count, then eight series of turns by kingdoms.
void put_endstats(FILE *f) {
  // last is an index, so -1 means no turns. The count is then 0 and stands alone in the file, with
  // no series behind it.
  int32_t n = endstats.last + 1;
  failif(n < 0 || n > STATTURNS, "put_endstats: bad turn count %d", n);
  putint(n, f);
  for (int32_t s = 0; s < STATSERIES && n > 0; s++) putmany(endstats.series[s], 2, n * MAXKINGDOMS, f);
}

bool get_endstats(FILE *f) {
  int32_t n = fgetint(f);
  dbgprintf("get_endstats turns %d\n", n);
  if (n > STATTURNS) return gamefilefail("get_endstats: bad turn count %d", n);
  if (ended(f)) return gamefilefail("get_endstats: file ends early");
  // No series follow a count of 0, so there is nothing more to read and the statistics in memory
  // stay as they are.
  if (n <= 0) return true;
  // Read whole before any of it is taken.
  auto *r = static_cast<endstatsrec *>(mymalloc(sizeof(endstatsrec)));
  // The copy starts from the live table because the file fills just the first n turns of each
  // series; the rest must survive when the whole record is copied back.
  memcpy(r, &endstats, sizeof *r);
  for (int32_t s = 0; s < STATSERIES; s++) getmany(r->series[s], 2, n * MAXKINGDOMS, f);
  bool ok = !ended(f);
  if (ok && !filecheckonly) {
    memcpy(&endstats, r, sizeof *r);
    // Back from count to last index: 12 turns give 11.
    endstats.last = static_cast<int16_t>(n - 1);
  }
  // The result is held in ok so that the buffer is freed on the failing path as well.
  myfree(r);
  return ok ? true : gamefilefail("get_endstats: file ends early");
}

// Used heroes: the last index, then that many types and one more.
void put_usedheroes(FILE *f) {
  failif(usedheroes.last < -1 || usedheroes.last >= MAXUSEDHEROES, "put_usedheroes: bad count");
  putint(usedheroes.last, f);
  // The list is sized by last + 1, so a last index of -1 writes no types at all.
  putmany(usedheroes.mnr, 2, usedheroes.last + 1, f);
}

bool get_usedheroes(FILE *f) {
  usedheroesrec r = usedheroes;
  r.last = fgetint(f);
  // Checked before the types are read, since last decides how many getmany stores in the fixed
  // array of r.
  if (r.last < -1 || r.last >= MAXUSEDHEROES) return gamefilefail("get_usedheroes: bad count %d", r.last);
  getmany(r.mnr, 2, r.last + 1, f);
  if (ended(f)) return gamefilefail("get_usedheroes: file ends early");
  return take(usedheroes, r);
}
