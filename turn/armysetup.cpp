/*
 * Turns the gestures of the army set-up into changes of the selection, of squads and of stored
 * battle orders. A gesture first settles which squad is picked, then walks that squad's shown
 * units and marks them in the shared list selunits. A transfer copies that list, moves the units
 * one by one through transferunit, counts the refusals, and then mends the commander's slots and
 * empties the selection. Presets and order keys take a line number instead and work out the
 * commander or squad from it. The changes go straight into the global unit, com and kingdom
 * records.
 */
#include "turn/armysetup.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_comquery.h"
#include "game/rules_leadership.h"
#include "game/rules_links.h"
#include "game/rules_linkrepair.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/squadunits.h"
#include "host/badorders.h"
#include "turn/battleorders.h"
#include "turn/deploy.h"
#include "turn/transfer.h"

namespace armysetup_file {
namespace {

// The first two are bits of a unit's aff word. VETERAN is the least xp that key 'e' accepts: 50
// qualifies, 49 does not.
enum { STARVING = 0x4, DISEASED = 0x1, VETERAN = 50 };

bool alive(int32_t u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

// Calls f for the living non-commander units of the player that the view
// shows in squad s (-1: the garrison, only in a province's view).
template <class F>
void eachshown(const armyview &v, int32_t s, F f) {
  auto ours = [&](int32_t u) { return unit[u].owner == v.player && unit[u].hp > 0 && u2c(u) < 0; };
  if (s == -1) {
    if (v.lnr < 0) return;
    // f runs in the middle of the walk, so it must not move units to another province or squad.
    // The callers here only change the selection.
    for (int32_t u = firstlandunit(v.lnr); u >= 0; u = nextlandunit(v.lnr, u))
      if (unit[u].snr == -1 && ours(u)) f(u);
    return;
  }
  const int32_t c = findsquadcom2(s);
  // With lnr -1 a squad is shown whole or not at all, by its commander's destination; in a
  // province's view each unit is judged by its own lnr. The test of c keeps comdest from being
  // asked about a squad without a commander.
  const bool heading = v.lnr < 0 && c >= 0 && comdest(c) == v.dest;
  for (int32_t u = firstsquadunit(s); u >= 0; u = nextsquadunit(s, u))
    if (ours(u) && (v.lnr >= 0 ? unit[u].lnr == v.lnr : heading)) f(u);
}

// An unknown key qualifies nobody. Key 'i' is not handled here, because it depends on the
// selection and not on the unit.
bool qualifies(int32_t u, char key) {
  const unitrec &r = unit[u];
  switch (key) {
    case 's': return (r.aff & STARVING) != 0;
    case 'e': return r.xp >= VETERAN;
    case 'w': return shapekind(u) > 0;
    case 'a': return true;
    case 'd': return (r.aff & DISEASED) != 0;
    default: return false;
  }
}

// The picked squad's side: a new squad or a different one empties the list.
void takesquad(armypick &p, int32_t s) {
  if (p.squad != s && selunitcount() > 0) clearselunits();
  p.squad = s;
}

// Also turns away the negative number findsquadcom2 can give. classify reads unit[com[cnr].unr]
// unchecked and relies on this test having passed.
bool onecom(int32_t cnr) { return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS; }

// Why transferunit gave -1: the unit stands back where it was, so the rules
// can be asked again.
void classify(transferrefusals &r, int32_t unr, int32_t cnr, int32_t snr) {
  // Asked first, so a refusal by such a commander is counted here even when the morale rule would
  // refuse the unit too.
  if (unit[com[cnr].unr].home == -2) {
    r.mercenary++;
    return;
  }
  // When no squad is named yet, the commander's first slot stands in for the target.
  const int32_t s = snr != -1 ? snr : com[cnr].snr[0];
  if (s != -1) {
    const int32_t n = squadcount(s), m = squadmor50(s);
    // n counts the squad's units, m those with morale 50. With n 10 and m 10 an ordinary unit is
    // refused here (10 > 0), while another mindless one is not (10 > 10 fails) and falls through
    // to kind.
    if (ismor50(unr) ? n > m : m > 0) {
      r.mindless++;
      return;
    }
  }
  r.kind++;
}

// Must run before the next unit is transferred, since classify looks at the squad as it stands
// now.
void tally(transferrefusals &r, int32_t result, int32_t unr, int32_t cnr, int32_t snr) {
  switch (result) {
    case 1: r.moved++; break;
    case 0: r.apart++; break;
    case -2: r.full++; break;
    default: classify(r, unr, cnr, snr); break;
  }
}

// Both ways out of transferpicked, and garrisonpicked too, end here, so no selection outlives a
// move.
void afterpick(armypick &p) {
  fixcomslots();
  clearselunits();
  dropselection(p);
}

}  // namespace
}  // namespace armysetup_file

using namespace armysetup_file;

// Unit unr only names the squad and need not qualify itself. Key 'i' flips each shown unit: of 5,
// 6 and 7 with 6 picked, 5 and 7 end up picked. The other keys only add to what is already picked
// in that squad.
void picksquadunits(const armyview &v, armypick &p, int32_t unr, char key) {
  if (!alive(unr)) return;
  const int32_t s = squadid(unr);
  takesquad(p, s);
  eachshown(v, s, [&](int32_t u) {
    if (key == 'i') {
      if (selunitindex(u) >= 0) deselectunit(u);
      else selectunit(u);
    } else if (qualifies(u, key)) {
      selectunit(u);
    }
  });
  // takesquad has already stored the squad, so when no unit ends up picked it must go back to -2.
  if (selunitcount() == 0) p.squad = -2;
}

// The cases are tried in order: a single click on a picked unit only unpicks it, whatever all and
// range say; then come all units of a type, the range, and last the one unit.
void clickunit(const armyview &v, armypick &p, int32_t unr, int32_t doubleclick, int32_t all, int32_t range) {
  if (selunitindex(unr) >= 0 && !doubleclick) {
    deselectunit(unr);
  } else {
    quitif(unr < 0 || unr >= MAXUNITS, "vl: bad u");
    const int32_t s = squadid(unr);
    takesquad(p, s);
    if (doubleclick || all) {
      const int32_t type = unit[unr].mnr;
      eachshown(v, s, [&](int32_t u) {
        if (unit[u].mnr != type) return;
        selectunit(u);
        // Moves along with the walk, so the anchor ends on the last matching unit.
        p.anchor = u;
      });
    } else if (range && p.anchor >= 0) {
      // The range goes by unit number, not by place on the screen. With anchor 40 and a click on
      // 35, the squad's shown units numbered 35 to 40 are added. The anchor stays, so the next
      // range starts from the same unit.
      const int32_t lo = p.anchor < unr ? p.anchor : unr, hi = p.anchor < unr ? unr : p.anchor;
      eachshown(v, s, [&](int32_t u) {
        if (u >= lo && u <= hi) selectunit(u);
      });
    } else {
      selectunit(unr);
      p.anchor = unr;
    }
  }
  if (selunitcount() == 0) p.squad = -2;
}

void dropselection(armypick &p) {
  clearselunits();
  p.squad = -2;
  p.anchor = -1;
}

transferrefusals transferpicked(armypick &p, int32_t cnr, int32_t snr) {
  transferrefusals r;
  // A named squad decides the commander, and the cnr passed in is then ignored.
  if (snr >= 0) cnr = findsquadcom2(snr);
  else quitif(cnr >= MAXCOMS, "trnsunt10000");
  // A negative cnr or a squad nobody leads ends here with all counts 0, but the selection is still
  // emptied.
  if (!onecom(cnr)) {
    afterpick(p);
    return r;
  }
  int32_t into = snr;
  // The list is copied first: a transfer may change what selectunit remembers.
  int32_t picked[MAXSELUNITS], n = 0;
  // selunitlast is itself a valid index, hence <=. Negative entries are empty places.
  for (int32_t i = 0; i <= selunitlast; i++)
    if (selunits[i] >= 0) picked[n++] = selunits[i];
  for (int32_t i = 0; i < n; i++) {
    const int32_t u = picked[i];
    const int32_t res = transferunit(u, cnr, into, 0);
    tally(r, res, u, cnr, into);
    // The first unit that gets in fixes the squad for the rest. If the first is refused and the
    // second lands in squad 812, the third is sent to 812.
    if (res == 1 && into == -1) into = unit[u].snr;
  }
  // into is still -1 when no squad was named and nobody moved; then there is no position to put
  // right.
  if (into != -1) {
    const int32_t slot = squadidx(cnr, into);
    if (slot >= 0) enfpos(cnr, slot);
  }
  afterpick(p);
  return r;
}

void garrisonpicked(armypick &p) {
  int32_t picked[MAXSELUNITS], n = 0;
  for (int32_t i = 0; i <= selunitlast; i++)
    if (selunits[i] >= 0) picked[n++] = selunits[i];
  // Commander -1 and squad -1 stand for the garrison.
  for (int32_t i = 0; i < n; i++) transferunit(picked[i], -1, -1, 0);
  afterpick(p);
}

// moved is left out of the sum. With full 2 and apart 1 the text is "3 units were not moved:",
// then one line ending in (2) and one ending in (1), in the order of the table below.
void refusaltext(const transferrefusals &r, char *b, int32_t size) {
  mystrcpy(b, "", size);
  const int32_t stayed = r.apart + r.full + r.mindless + r.mercenary + r.kind;
  if (stayed == 0) return;
  char line[200];
  snprintf(line, sizeof line, "%d %s not moved:", stayed, stayed == 1 ? "unit was" : "units were");
  mystrcat(b, line, size);
  const struct {
    int32_t n;
    const char *why;
  } reasons[] = {
      {r.full, "the commander's leadership is full"},
      {r.kind, "the commander cannot lead more units of their kind"},
      {r.mindless, "mindless units and other units cannot share a squad"},
      {r.apart, "the units and the commander are not in the same province"},
      {r.mercenary, "a mercenary commander leads only his own company"},
  };
  for (const auto &w : reasons) {
    if (w.n == 0) continue;
    snprintf(line, sizeof line, "\n%s (%d)", w.why, w.n);
    mystrcat(b, line, size);
  }
}

namespace armysetup_file {
namespace {

// Tests the span of the line numbers only, so callers still compare the commander with MAXCOMS
// before using it.
bool comline(int32_t over) { return over >= AS_COMORDER && over < AS_COMORDER + AS_LINESPAN; }
bool squadline(int32_t over) { return over >= AS_SQUADORDER && over < AS_SQUADORDER + AS_SQUADSPAN; }

// The squad's commander and slot; false when no commander leads it.
bool squadof(int32_t over, int32_t *cnr, int32_t *slot) {
  *cnr = findsquadcom(over - AS_SQUADORDER);
  *slot = lastsquadslot;
  // The slot belongs to the findsquadcom call just before it, so no other squad search may come
  // between the two.
  return *cnr >= 0 && *slot >= 0;
}

}  // namespace
}  // namespace armysetup_file

int32_t copypreset(int32_t nation, int32_t n, int32_t over) {
  if (nation < 0 || nation >= MAXKINGDOMS || n < 0 || n >= NPRESETS) return 0;
  // A preset is a row of words: kind, order, target, then SCRIPTLEN script entries. pastepreset
  // reads the same layout.
  uint16_t *p = kingdom[nation].presets[n];
  if (comline(over)) {
    const int32_t c = over - AS_COMORDER;
    quitif(c >= MAXCOMS, "trun700000");
    p[0] = PRESET_COM;
    p[1] = com[c].cord;
    p[2] = com[c].ctarg;
    // Script entries can be negative. An entry of -1 is kept as 65535, and the cast to int16_t in
    // pastepreset makes it -1 again.
    for (int32_t i = 0; i < SCRIPTLEN; i++) p[3 + i] = static_cast<uint16_t>(com[c].script[i]);
    return 1;
  }
  int32_t c, slot;
  if (!squadline(over) || !squadof(over, &c, &slot)) return 0;
  p[0] = PRESET_SQUAD;
  p[1] = com[c].sord[slot];
  p[2] = com[c].starg[slot];
  // A squad has no script; the zeros wipe what an earlier commander preset left in these words.
  for (int32_t i = 0; i < SCRIPTLEN; i++) p[3 + i] = 0;
  return 1;
}

int32_t pastepreset(int32_t nation, int32_t n, int32_t over) {
  if (nation < 0 || nation >= MAXKINGDOMS || n < 0 || n >= NPRESETS) return 0;
  const uint16_t *p = kingdom[nation].presets[n];
  if (comline(over)) {
    const int32_t c = over - AS_COMORDER;
    quitif(c >= MAXCOMS, "trun700000b");
    // The kind is tested before anything is written, so a preset of the other kind leaves the
    // commander as he was.
    if (p[0] != PRESET_COM) return 0;
    for (int32_t i = 0; i < SCRIPTLEN; i++) com[c].script[i] = static_cast<int16_t>(p[3 + i]);
    com[c].cord = static_cast<uint8_t>(p[1]);
    com[c].ctarg = static_cast<uint8_t>(p[2]);
    return 1;
  }
  int32_t c, slot;
  if (!squadline(over) || p[0] != PRESET_SQUAD || !squadof(over, &c, &slot)) return 0;
  com[c].sord[slot] = static_cast<uint8_t>(p[1]);
  com[c].starg[slot] = static_cast<uint8_t>(p[2]);
  return 1;
}

int32_t orderkeyonline(int32_t over, int32_t v) {
  if (comline(over)) {
    const int32_t c = over - AS_COMORDER;
    quitif(c >= MAXCOMS, "trun300");
    if (v == BO_GUARD || v == BO_HOLDATTACK || v == BO_FIREDISTANCE) return 0;
    if (v < BO_TARGETS) {
      com[c].cord = static_cast<uint8_t>(v);
      com[c].ctarg = 0;
    } else {
      // Only the target changes and the order stays: v 52 stores target 2. A new order, by
      // contrast, resets the target to 0.
      com[c].ctarg = static_cast<uint8_t>(v - BO_TARGETS);
    }
    clearbadorders(c);
    return 1;
  }
  int32_t c, slot;
  if (!squadline(over) || !squadof(over, &c, &slot)) return 0;
  setbattleorder(c, slot, v);
  return 1;
}

// The field is 21 squares wide and a square holds six units. With fw 210 and size 12, a line is 10
// wide and 20 high, sparse 40 high, double 10 high. Other formations are square: size 24 needs 4
// squares, so 2 by 2, or 20 each way; a skirmish of 12 counts as 24.
void squadrect(int32_t formation, int32_t size, float fw, float *w, float *h) {
  // Applied to both sides at the end, so a squad of size 0 still gets a rectangle of 1 by 1 or
  // more.
  auto atleast1 = [](float v) { return v < 1 ? 1.0f : v; };
  switch (formation) {
    case FORM_LINE: *h = size * fw / 126, *w = fw / 21; break;
    case FORM_SPARSE: *h = 2 * size * fw / 126, *w = fw / 21; break;
    case FORM_DOUBLE: *h = size * fw / 252, *w = fw / 21; break;
    default: {
      const int32_t s = formation == FORM_SKIRMISH ? 2 * size : size;
      *w = *h = isqrt((s + 5) / 6) * fw / 21;
      break;
    }
  }
  *w = atleast1(*w);
  *h = atleast1(*h);
}
