/*
 * Works out which details of a province a nation may see, as a bit mask gathered from ownership,
 * friendly orvane, enchantments, commanders and scouting notes. ownlevel covers the province
 * itself; infolevel adds what its neighbours pass on, and knowsname answers for the name bit
 * alone. updinfolevels stores the masks for the whole map inside a knowledgepass, during which
 * findnote reads per-province chains instead of calling the message searches. The chains hold
 * message numbers, so they are valid only for that pass.
 */
#include "turn/infolevel.h"

#include <vector>

#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_move.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "turn/selection.h"

namespace {

enum { ENCH_SCRYWORLD = 15, ENCH_SCRY1 = 36, ENCH_SCRY2 = 37, PATH_DEATH = 5 };

int32_t guard;  // set while the neighbour step asks about the ring around a province

// The scouting notes by province, in message order, while a pass is on.
int32_t passon;
// One chain per province: notehead gives the first message number, notenext the following one, and
// -1 ends the chain.
int32_t notehead[MAXLANDS], notenext[MAXMSGS];

bool isnote(const msgrec &m) {
  return (m.kind == MSG_SCOUT || m.kind == MSG_ALLYSCOUT) && m.subject >= 0 && m.subject <= MAXLNR;
}

void listnotes() {
  for (int32_t &h : notehead) h = -1;
  int32_t last = highestmsg < MAXMSGS ? highestmsg : MAXMSGS - 1;
  // Runs from the last message down because each note is pushed in front, which leaves the chains
  // in rising message order.
  for (int32_t m = last; m >= 0; m--) {
    if (!isnote(msg[m])) continue;
    notenext[m] = notehead[msg[m].subject];
    notehead[msg[m].subject] = m;
  }
}

int32_t findnote(int32_t nation, int32_t lnr, uint8_t kind) {
  if (!passon) return kind == MSG_SCOUT ? sctmsg(nation, lnr) : sctmsg8(nation, lnr);
  for (int32_t m = notehead[lnr]; m >= 0; m = notenext[m])
    if (msg[m].receiver == nation && msg[m].kind == kind) return m;
  return -1;
}

bool livingin(int32_t c, int32_t lnr, int32_t nation) {
  int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == nation;
}

bool seescorpses(int32_t lnr, int32_t nation) {
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c))
    if (livingin(c, lnr, nation) && (getpath(c, PATH_DEATH) >= 1 || canbless(c) >= 1 || unholypriest(c) >= 1))
      return true;
  return false;
}

}  // namespace

int32_t comflags(int32_t lnr, int32_t nation) {
  int32_t f = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    if (!livingin(c, lnr, nation)) continue;
    f |= 1;
    if (getitemfx(c, FX_SCOUT, 1) >= 1) f |= 2;
    if (priestlvl(c) != 0) f |= 4;
  }
  return f;
}

namespace {

// The mask from what the nation has in and over the province itself, before
// its neighbours' part.
int32_t ownlevel(int32_t lnr, int32_t nation, int32_t fast) {
  const landrec &l = land[lnr];
  int32_t v = 0;
  if (!fast && seescorpses(lnr, nation)) v = 0x400;
  if (allied(l.owner, nation)) v |= 0x4afb;
  if (allied(l.fortowner, nation)) v |= 0x40ff;
  if (l.scouted[nation] >= 1) v |= 0x4000;
  const int32_t orv = friendlyorv(nation, lnr);
  if (findench(ENCH_SCRYWORLD, -1, nation) >= 0) {
    v |= 0x40ab;
    if (orv >= 1) v |= 0x804;
  }
  if (findench(ENCH_SCRY1, lnr, nation) >= 0 || findench(ENCH_SCRY2, lnr, nation) >= 0) v |= 0x487f;
  if (orv >= 1) v |= 0xcb;
  const int32_t f = comflags(lnr, nation);
  if (f & 1) v |= 0x4347;
  if (f & 2) v |= 0xa38;
  if (f & 4) v |= 0x80;
  if (!fast) {
    int32_t note = findnote(nation, lnr, MSG_SCOUT);
    if (note < 0) note = findnote(nation, lnr, MSG_ALLYSCOUT);
    if (note >= 0) {
      v |= 0x1003;
      if (msg[note].data[2] > 0) v |= 0x2200;
    }
  }
  return v;
}

}  // namespace

int32_t infolevel(int32_t lnr, int32_t nation, int32_t fast) {
  quitif(lnr < 0 || lnr > MAXLNR, "infolevel: bad lnr");
  if (nation < 0 || nation >= MAXKINGDOMS || lnr < 1) return 0;
  // -1 has every bit set, so a test for any detail succeeds once the game is won.
  if (gameinfo.winner >= 0) return -1;
  int32_t v = ownlevel(lnr, nation, fast);
  // Neighbours can add only the bits of 0x4081, so the walk is skipped once all of them are set;
  // an allied owner's 0x4afb already holds them. guard keeps the inner infolevel calls from
  // walking on to their own neighbours.
  if (!guard && (v & 0x4081) != 0x4081) {
    guard = 1;
    for (int32_t i = 0; i < MAXNBR; i++) {
      int32_t n = landgeo[lnr].nbr[i];
      if (n < 1) break;
      if (n > MAXLNR) continue;
      // Asked with fast 0, since a note with details also sets IL_SPREADS (0x2200 contains 0x200).
      if (infolevel(n, nation, 0) & IL_SPREADS) v |= 0x4001;
      if (friendlyorv(nation, n) >= 1) v |= 0x80;
    }
    guard = 0;
  }
  return v;
}

bool knowsname(int32_t lnr, int32_t nation, std::vector<int8_t> &spreads) {
  quitif(lnr < 0 || lnr > MAXLNR, "knowsname: bad lnr");
  if (nation < 0 || nation >= MAXKINGDOMS || lnr < 1) return false;
  if (gameinfo.winner >= 0) return true;
  // fast loses nothing here: neither the corpse bit nor the note bits include IL_NAME.
  if (ownlevel(lnr, nation, 1) & IL_NAME) return true;
  // Without the name of its own the province has it from a neighbour that spreads.
  spreads.resize(MAXLANDS, -1);
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t n = landgeo[lnr].nbr[i];
    if (n < 1) break;
    if (n > MAXLNR) continue;
    int8_t &s = spreads[static_cast<size_t>(n)];
    // -1 marks a neighbour not asked yet; the 0 or 1 is kept for other provinces that border it,
    // so one vector must serve a single nation.
    if (s < 0) s = (ownlevel(n, nation, 0) & IL_SPREADS) ? 1 : 0;
    if (s) return true;
  }
  return false;
}

void updinfolevels(int32_t nation, int32_t fast) {
  knowledgepass(1);
  for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++)
    land[l].viewinfo = static_cast<uint16_t>(infolevel(l, nation, fast));
  knowledgepass(0);
}

int32_t isvalidnr(int32_t, int32_t x) { return x >= 0 ? 1 : 0; }

void knowledgepass(int32_t on) {
  static int32_t depth;
  if (on) {
    // Passes may nest: the outermost switch-on lists the notes, and the switch-off that matches it
    // ends the pass.
    if (depth++ > 0) return;
    listnotes();
    passon = 1;
    return;
  }
  if (depth == 0 || --depth > 0) return;
  passon = 0;
}

void registerturnrules() { move_hooks.infolevel = infolevel; }
