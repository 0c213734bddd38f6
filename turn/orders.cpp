/*
 * Decides whether a commander may hold an order, names the order for display, and cancels orders
 * with a refund or puts some of them back. orderok checks the stored arguments of a current order,
 * then the place and the commander's abilities. rho saves the order on an undo stack shared by all
 * commanders, refunds it and sets Defend. reapply reads the top entry, restores it and calls rho
 * again if orderok refuses the result. The row checks for spells, items and forts guard table
 * lookups, because arguments can come from an orders file.
 */
#include "turn/orders.h"

#include <cstdio>
#include <initializer_list>

#include "ai/ordercount.h"
#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/items_fx.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_costs.h"
#include "game/rules_forts.h"
#include "game/rules_move.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_prices.h"
#include "game/rules_squads.h"
#include "gamedata/forts.h"
#include "gamedata/items.h"
#include "gamedata/spells.h"
#include "magic/itemritual.h"
#include "turn/forging.h"
#include "turn/infolevel.h"
#include "turn/orderplace.h"

// Index of the newest entry in undo; -1 means the stack is empty.
int32_t undolevel = -1;

namespace {

enum {
  NA_NOPREACH = 169,
  NA_SACRIFICE = 132,
  GEMFIELDMAX = 32767,  // the kingdom's gem counters are 16-bit
  ITEMRITUALS = 4,
  RITUALEFFECT = 10000,
};

// The order as it stood when rho was called, whether or not it was then cancelled. The third
// argument is not kept, as reapply takes the gem amounts of a forge order from forgecost.
struct undoentry {
  int32_t cnr, code, a1, a2;
};
undoentry undo[UNDOLEVELS];

bool onmap(int32_t lnr) { return lnr >= 1 && lnr <= MAXLNR; }

bool gemcount(int32_t n) { return n >= 0 && n <= GEMFIELDMAX; }

// Adds to a 16-bit gem counter without wrapping it.
void addgems(int32_t knr, int32_t kind, int32_t n) {
  // Zero and negative amounts are ignored, so a refund cannot lower a counter.
  if (knr < 0 || knr >= MAXKINGDOMS || kind < 0 || kind >= NGEMS || n <= 0) return;
  // The sum is cut before it is narrowed to 16 bits: 32760 plus 20 gives 32780 and is stored as
  // 32767.
  int32_t v = kingdom[knr].gems[kind] + n;
  kingdom[knr].gems[kind] = static_cast<int16_t>(v > GEMFIELDMAX ? GEMFIELDMAX : v);
}

// The row is tested before its effect is read, since itemritual's result is used as an index into
// spelldata.
int32_t hasitemritual(int32_t cnr) {
  for (int32_t i = 0; i < ITEMRITUALS; i++) {
    int32_t s = itemritual(cnr, i);
    if (s >= 1 && isorderspellrow(s) && spelldata[s].effect >= RITUALEFFECT) return 1;
  }
  return 0;
}

// Shared by open and sneaking preaching, which exclude each other by place: legalhere refuses the
// first where p.enemy is set and requires it for the second.
int32_t priestok(int32_t cnr, int32_t unr, int32_t nation) {
  return priestlvl(cnr) >= 1 && !isundead(unr) && natattr(nation, NA_NOPREACH) == 0;
}

// The arguments of the current order, which came from an orders file: each
// must name a row or number the rules may index by.
bool argsok(int32_t code, const comrec &c) {
  auto province = [](int32_t l) { return l >= 1 && l <= landcount && l <= MAXLNR; };
  switch (code) {
    case ORD_MOVE:
    case ORD_MOVEPATROL:
    case ORD_RAID:
    case ORD_SNEAKATTACK:
    case ORD_ATTACK:
      return province(c._a1);
    case ORD_SNEAK:
      // 0 is accepted because sneaking without a target means hiding where he stands.
      return c._a1 == 0 || province(c._a1);
    case ORD_EMPOWER:
      return c._a1 >= 0 && c._a1 < NGEMS;
    case ORD_RITUAL:
    case ORD_RITUALMONTHLY:
      return isorderspellrow(c._a1) && gemcount(c._a2);
    case ORD_FORGE:
    case ORD_FORGEMONTHLY:
      return isitemrow(c._a1) && gemcount(c._a2) && gemcount(c._a3);
    case ORD_CALLGOD:
      return c._a1 >= 0 && c._a1 < MAXKINGDOMS;
    case ORD_DISPEL:
      return gemcount(c._a2);
    case ORD_BUILDFORT:
      return isfortrow(c._a1);
    case ORD_ENTERSITE:
      return c._a1 >= 0 && c._a1 < LANDSITES && (c._a2 == 0 || province(c._a2));
    case ORD_PEARLS:
      return gemcount(c._a1);
    // Arguments of other codes pass unchecked, so whoever indexes by them must test the range, as
    // hostordertext does for 62 and 63.
    default:
      return true;
  }
}

// The table's rule for a code, for the commander where he stands.
int32_t legalhere(int32_t cnr, int32_t code, const orderplace &p) {
  const int32_t unr = com[cnr].unr;
  // p.lnr is used as an index without a test; orderok turns away units off the map before coming
  // here.
  const landrec &l = land[p.lnr];
  switch (code) {
    case ORD_SNEAK:
    case ORD_SNEAKATTACK:
      return maysneak(cnr) >= 1;
    case ORD_PATROL:
    case ORD_PILLAGE:
      return p.own;
    case ORD_RESEARCH: {
      if (p.f != p.n || l.lab < 1 || comresearch(cnr, 0) < 1) return 0;
      if (getitemfx(cnr, FX_ORVRESEARCH, 1) < 1) return 1;
      if (friendlyorv(p.n, p.lnr) < 1) return 0;
      // He is allowed for in the count if he already researches. With orvane 2 and two such
      // researchers, either of them passes as 2 < 3, while a third is refused as 2 < 2.
      int32_t limit = l.orvane + (com[cnr].host_order == ORD_RESEARCH ? 1 : 0);
      return nbrcomsorder(p.lnr, ORD_RESEARCH, FX_ORVRESEARCH, 1) < limit;
    }
    case ORD_EMPOWER:
      return p.f == p.n && l.lab >= 1;
    case ORD_PREACH:
      return priestok(cnr, unr, p.n) && !p.enemy;
    case ORD_SEARCH:
      return (p.own || p.friendly) && ismage(cnr);
    case ORD_BLOODHUNT:
      return p.own && !(landgeo[p.lnr].terrain & TER_SEA);
    case ORD_RITUAL:
    case ORD_RITUALMONTHLY: {
      // An item ritual replaces both the lab and the magic skill, but the fort must still be the
      // nation's.
      int32_t fromitem = hasitemritual(cnr);
      return p.f == p.n && (l.lab >= 1 || fromitem) && (magicsum(cnr) >= 1 || fromitem);
    }
    case ORD_FORGE:
    case ORD_FORGEMONTHLY:
      return p.f == p.n && l.lab >= 1 && magicsum(cnr) >= 1;
    case ORD_CALLGOD:
      return priestlvl(cnr) >= 1 && !p.enemy;
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28:
    case 54: case 55: case 56: case 57:
      // besieged ignores alliances, so this also fails where the nation holds the fort and an ally
      // the countryside.
      return !p.enemy && !p.besieged;
    case ORD_STORM:
      return p.besieging && !isimmobile(unr);
    case ORD_SACRIFICE:
      return priestlvl(cnr) >= 1 && l.temple >= 1 && natattr(p.n, NA_SACRIFICE) >= 1;
    case ORD_UPRISING:
    case 67:
      // Countryside and fort must share one owner, so a province split between two nations fails.
      return p.o == p.f && !allied(p.o, p.n);
    case ORD_SNEAKPREACH:
      return priestok(cnr, unr, p.n) && maysneak(cnr) >= 1 && p.enemy;
    case 51:
      return p.own && getitemfx(cnr, FX_CAPTURESLAVES, 0) >= 1;
    case ORD_RAID:
      return allied(p.o, p.n) && getpillagebonus(cnr) >= 1;
    case ORD_PEARLS:
      return p.f == p.n && l.lab >= 1 && getitemfx(cnr, FX_PEARLS, 1) >= 1;
    default:
      // Codes without a case, such as moving and building, are not limited by place here.
      return 1;
  }
}

// Gems of a path the order holds, refunded only when the path is a gem kind.
void refundpath(const char *who, int32_t knr, int32_t path, int32_t n) {
  // A negative path means there is none, as itemsecondpath reports with -1, and is passed over
  // without a log line.
  if (path < 0) return;
  if (path >= NGEMS) {
    dbgprintf("%s: bad mt0 %d, nothing refunded\n", who, path);
    return;
  }
  addgems(knr, path, n);
}

// Refunds what the order reserved; 0 when the order must stay.
int32_t refund(int32_t cnr, int32_t n) {
  // Runs before rho clears the order, because the arguments hold the amounts or rows to refund by.
  comrec &c = com[cnr];
  // Row 0 stands in for a unit off the map and keeps the index in range.
  landrec &l = land[onmap(unit[c.unr].lnr) ? unit[c.unr].lnr : 0];
  kingdomrec &k = kingdom[n];
  switch (c.host_order) {
    case ORD_BUILDLAB:
      // Building prices are worked out again on cancelling; the order does not store what was
      // paid.
      k.gold += getlabcost(n);
      break;
    case ORD_BUILDTEMPLE:
      k.gold += gettemplecost(n);
      break;
    case ORD_BUILDFORT:
      // After the first turn of construction no gold comes back: an AI kingdom's order stays,
      // while another's is cancelled with the construction fields left as they are.
      if (l.constrturns >= 1) {
        if (k.controller == CTRL_AI) return 0;
        break;
      }
      // The fort under construction comes from the player's file.
      if (isfortrow(l.fortinconstr)) k.gold += fortcost(n, l.fortinconstr);
      else dbgprintf("rho: bad f %d, nothing refunded\n", l.fortinconstr);
      // Cleared together, so that fortorder shows the choice of startfort again instead of the
      // cancelled fort.
      l.fortinconstr = 0;
      l.constrturns = 0;
      break;
    case ORD_FORGE:
    case ORD_FORGEMONTHLY:
      // The item's paths tell which gem kinds _a2 and _a3 belong to, so without a valid row there
      // is nothing to credit.
      if (!isitemrow(c._a1)) {
        dbgprintf("rho: bad item %d, nothing refunded\n", c._a1);
        break;
      }
      refundpath("rho", n, itemdata[c._a1].mainpath, c._a2);
      refundpath("rho", n, itemsecondpath(c._a1), c._a3);
      break;
    case ORD_RITUAL:
    case ORD_RITUALMONTHLY:
      if (c._a1 >= 1 && isorderspellrow(c._a1)) refundpath("rho", n, spelldata[c._a1].path[0], c._a2);
      break;
    case ORD_DEATHMATCH:
      // The effect holds him to the match: 0 makes rho leave the order untouched.
      if (getitemfx(cnr, FX_NODEATHMATCHQUIT, 1) >= 1) return 0;
      break;
    case ORD_EMPOWER:
      // The order names only the path, so the amount comes from empowercost at the time of
      // cancelling.
      if (c._a1 >= 0 && c._a1 < NGEMS) addgems(n, c._a1, empowercost(cnr, c._a1));
      break;
    case ORD_DISPEL:
      addgems(n, 4, c._a2);
      break;
    case ORD_PEARLS:
      addgems(n, 2, c._a1);
      break;
    default:
      break;
  }
  return 1;
}

// For these codes rho leaves the province in _a1 when it cancels; for others it is zeroed.
bool keepstarget(int32_t code) {
  return code == ORD_MOVE || code == ORD_SNEAK || code == ORD_MOVEPATROL || code == ORD_RAID ||
         code == ORD_SNEAKATTACK;
}

const char *const code62[] = {"Heretic preachings", "The stars are right", "Hear the void",
                              "Hear my dreams of R'lyeh", "See the signs of R'lyeh", "That is not a star",
                              "R'lyeh is rising", "See the signs in the sky"};
// Indexed by _a1 - 9, so 9 gives the first text and 16 the last.
const char *const code63[] = {"Build mausoleum", "Call the dead", "All will be ashes", "Whisper to the dead",
                              "Mutter", "Festival for the dead", "Open tomb", "All will end"};

// The god whose name the heretics preach, else none.
const char *hereticgod() {
  // The first of these kingdoms that is a player decides. If its god is missing or lacks the
  // effect, the answer is none and the later ones are not tried.
  for (int32_t k : {92, 88, 84}) {
    if (!isplayer(k)) continue;
    int32_t g = kingdom[k].god;
    if (g < 0 || g >= MAXCOMS || com[g].unr < 0 || getitemfx(g, AB_VOIDSANITY, 1) < 1) return nullptr;
    return com[g].name;
  }
  return nullptr;
}

const char *spellnameof(int32_t s) { return isorderspellrow(s) ? spelldata[s].name : "???"; }

void fortorder(char *b, int32_t n, int32_t lnr) {
  if (!onmap(lnr)) {
    snprintf(b, ORDERTEXTLEN, "Build fort ???");
    return;
  }
  const landrec &l = land[lnr];
  // Before a fort is begun, the row startfort returns is shown with its full building time.
  if (l.fortinconstr == 0) {
    int32_t ft = startfort(n, lnr);
    snprintf(b, ORDERTEXTLEN, "Build %s, %d months remaining", fortdata[ft].name, fortdata[ft].months);
  } else if (isfortrow(l.fortinconstr)) {
    const fortrow &f = fortdata[l.fortinconstr];
    // constrturns counts the turns already done: a fort of 5 months after 2 turns shows 3
    // remaining.
    snprintf(b, ORDERTEXTLEN, "Build %s, %d months remaining", f.name, f.months - l.constrturns);
  } else {
    snprintf(b, ORDERTEXTLEN, "Build fort ???");
  }
}

}  // namespace

// The table can end before SPELLROWS, at a row marked RL_END. Scanning from row 0 through the
// asked row refuses the mark and whatever follows it: with the mark at 10, row 9 passes while 10
// and 11 fail. Row 0 is refused as well.
int32_t isorderspellrow(int32_t spell) {
  if (spell < 1 || spell >= SPELLROWS) return 0;
  for (int32_t s = 0; s <= spell; s++)
    if (spelldata[s].researchlevel == RL_END) return 0;
  return 1;
}

// The same scan as in isorderspellrow, with CL_END as the mark.
int32_t isitemrow(int32_t item) {
  if (item < 1 || item >= ITEMROWS) return 0;
  for (int32_t i = 0; i <= item; i++)
    if (itemdata[i].constlevel == CL_END) return 0;
  return 1;
}

// Here a picture of -1 marks the end of the table.
int32_t isfortrow(int32_t fort) {
  if (fort < 1 || fort >= FORTROWS) return 0;
  for (int32_t f = 0; f <= fort; f++)
    if (fortdata[f].picture == -1) return 0;
  return 1;
}

// The field is unsigned and uses 255 for no second path, which becomes -1 here, as does a bad
// item. Other values are not held against NGEMS, so callers must check before indexing gems, as
// refundpath and reapply do.
int32_t itemsecondpath(int32_t item) {
  if (!isitemrow(item)) return -1;
  uint8_t p = itemdata[item].secondarypath;
  return p == 255 ? -1 : p;
}

// b must hold ORDERTEXTLEN bytes. Fixed names go through t and are copied at the end; cases that
// format their text write to b directly and leave t null, which skips the copy.
char *hostordertext(int32_t cnr, char *b) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "hostordertext: bad cnr");
  const comrec &c = com[cnr];
  quitif(c.unr < 0 || c.unr >= MAXUNITS, "hostordertext: bad unr");
  const int32_t n = unit[c.unr].owner;
  const int32_t lnr = unit[c.unr].lnr;
  const char *t = nullptr;
  switch (c.host_order) {
    case ORD_DEFEND:
      // Defending reads as a siege when the nation owns the countryside but not the fort.
      t = onmap(lnr) && land[lnr].owner == n && land[lnr].fortowner != n ? "Siege" : "Defend";
      break;
    case ORD_MOVE: t = "Move"; break;
    case ORD_SNEAK: t = c._a1 >= 1 && c._a1 != lnr ? "Sneak" : "Hide"; break;
    case ORD_PATROL: t = "Patrol"; break;
    case ORD_RESEARCH: t = "Research"; break;
    case ORD_EMPOWER: t = "Empowerment"; break;
    case ORD_PREACH: case ORD_SNEAKPREACH: t = "Preach"; break;
    case ORD_SEARCH: t = "Search"; break;
    case ORD_BLOODHUNT: t = "Blood hunt"; break;
    case ORD_RITUAL:
    case ORD_RITUALMONTHLY: {
      const char *monthly = c.host_order == ORD_RITUALMONTHLY ? " (monthly)" : "";
      const char *name = spellnameof(c._a1);
      if (c._a3 >= 1 && c._a3 <= MAXLNR) {
        // Bit 0x4000 of the nation's info level decides whether the target appears by name or only
        // by number.
        if (infolevel(c._a3, n, 0) & 0x4000)
          snprintf(b, ORDERTEXTLEN, "Cast %s at %s%s", name, land[c._a3].name, monthly);
        else
          snprintf(b, ORDERTEXTLEN, "Cast %s at %d%s", name, c._a3, monthly);
      } else {
        snprintf(b, ORDERTEXTLEN, "Cast %s%s", name, monthly);
      }
      break;
    }
    case ORD_PROPHET: t = "Prophet"; break;
    case ORD_FORGE:
    case ORD_FORGEMONTHLY:
      snprintf(b, ORDERTEXTLEN, c.host_order == ORD_FORGE ? "Forge %s" : "Forge %s (monthly)",
               isitemrow(c._a1) ? itemdata[c._a1].name : "???");
      break;
    case 12: t = "Recruit"; break;
    case ORD_CALLGOD:
      t = c._a1 >= 0 && c._a1 < MAXKINGDOMS && isdisciple(c._a1) ? "Call Disciple" : "Call God";
      break;
    case ORD_DISPEL: t = "Dispelling"; break;
    case 16: t = "Heal"; break;
    case ORD_SUMMONALLIES: t = "Summon Allies"; break;
    case ORD_BUILDLAB: t = "Build lab"; break;
    case ORD_BUILDTEMPLE: t = "Build temple"; break;
    case ORD_BUILDFORT: fortorder(b, n, lnr); break;
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28: t = "Reanimate"; break;
    case ORD_PILLAGE: t = "Pillage"; break;
    case ORD_STORM: t = "Storm castle"; break;
    case ORD_BREAKSIEGE: t = "Break siege"; break;
    case ORD_SACRIFICE: t = "Sacrifice"; break;
    case ORD_UPRISING: t = "Instill uprising"; break;
    case 44: t = "Demolish Fort"; break;
    case 45: t = "Demolish Lab"; break;
    case ORD_MOVEPATROL: t = "Move Patrol"; break;
    case ORD_ATTACK: t = "Attack"; break;
    case 48: t = "Assassinate"; break;
    case ORD_DEATHMATCH: t = "Death match"; break;
    case ORD_ENTERSITE: t = "Enter site"; break;
    case 51: t = "Capture slaves"; break;
    case 54: t = "Call Spirits"; break;
    case 55: t = "Call Shadows"; break;
    case 56: t = "Call Apparitions"; break;
    case 57: t = "Call Shade Beasts"; break;
    case 58: t = "Corrupt"; break;
    case 61: t = "Lure"; break;
    case 62:
      if (c._a1 >= 0 && c._a1 < 8) t = code62[c._a1];
      else t = hereticgod() ? hereticgod() : "Fhtagn";
      break;
    case 63: t = c._a1 >= 9 && c._a1 <= 16 ? code63[c._a1 - 9] : "Attend funeral"; break;
    case 64: t = "Demolish Temple"; break;
    case ORD_RAID: t = "Raid"; break;
    case 66: t = "Relinquish"; break;
    case 67: t = "Infiltrate"; break;
    case ORD_SNEAKATTACK: t = "Sneak and attack"; break;
    case 69: t = "Claim throne"; break;
    case ORD_PEARLS: snprintf(b, ORDERTEXTLEN, "Cultivate pearls (%d)", c._a1); break;
    case 72: t = "Seduce"; break;
    default: t = "Unknown order"; break;
  }
  if (t) mystrcpy(b, t, ORDERTEXTLEN);
  tidytext(b, 0);
  return b;
}

// A code asks whether that order could be given here, so the stored arguments are ignored; -1 asks
// whether the order he holds may stand, arguments included.
int32_t orderok(int32_t cnr, int32_t code) {
  if (cnr < 0 || cnr >= MAXCOMS) return 0;
  const comrec &c = com[cnr];
  if (c.unr < 0 || c.unr >= MAXUNITS) return 0;
  const bool current = code == -1;
  if (current) code = c.host_order;
  // Defend is what rho falls back to, so it passes even for a unit off the map.
  if (code == ORD_DEFEND) return 1;
  const int32_t lnr = unit[c.unr].lnr;
  if (!onmap(lnr)) return 0;
  if (current && !argsok(code, c)) return 0;
  const orderplace p = placeof(unit[c.unr].owner, lnr);
  if (!legalhere(cnr, code, p)) return 0;
  // Where a fort already stands, only a row flagged as an addition may be built. argsok has
  // checked the row by now.
  if (current && code == ORD_BUILDFORT && land[lnr].fort >= 1)
    return c._a1 >= 0 && c._a1 < FORTROWS && (fortdata[c._a1].flags & FORT_ADDITION) ? 1 : 0;
  return 1;
}

// Returns 1 when the order was cancelled and 0 when it stays or the commander is invalid. An entry
// is saved even when the result is 0, unless cnr is negative.
int32_t rho(int32_t cnr) {
  if (cnr < 0) return 0;
  // At the last level the index stays put, so the newest entry is overwritten and the older ones
  // survive.
  if (undolevel < UNDOLEVELS - 1) undolevel++;
  dbgprintf("rho %s level %d\n", comnamestr(cnr), undolevel);
  undoentry &e = undo[undolevel];
  // Filled with code 0 first, so that an early return leaves no order from an earlier use of the
  // slot.
  e = {cnr, 0, 0, 0};
  if (cnr > highestcom || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return 0;
  comrec &c = com[cnr];
  e.code = c.host_order;
  e.a1 = c._a1;
  e.a2 = c._a2;
  if (getunitfx(c.unr, FX_ORDERFROZEN, 1) >= 1) return 0;
  int32_t n = unit[c.unr].owner;
  // An owner outside the kingdom table gets no refund, but the order is still cancelled.
  if (n >= 0 && n < MAXKINGDOMS && !refund(cnr, n)) return 0;
  int32_t code = c.host_order;
  c.host_order = ORD_DEFEND;
  if (!keepstarget(code)) c._a1 = 0;
  c._a2 = c._a3 = 0;
  return 1;
}

// Restores the top entry and steps down one level. An entry of another commander is not applied,
// yet the level still drops.
void reapply(int32_t cnr) {
  if (cnr < 0) return;
  dbgprintf("reapply %s level %d\n", comnamestr(cnr), undolevel);
  if (undolevel < 0) undolevel = 0;
  const undoentry e = undo[undolevel];
  if (comowner(cnr) >= 0 && e.cnr == cnr) {
    comrec &c = com[cnr];
    const int32_t n = comowner(cnr);
    switch (e.code) {
      case ORD_DEFEND: case ORD_PATROL: case ORD_RESEARCH: case ORD_PREACH: case ORD_SEARCH:
      case ORD_PILLAGE: case ORD_STORM:
        c.host_order = static_cast<uint8_t>(e.code);
        c._a1 = 0;
        break;
      case ORD_ENTERSITE:
        c.host_order = ORD_ENTERSITE;
        c._a1 = e.a1;
        c._a2 = e.a2;
        break;
      case ORD_FORGE:
      case ORD_FORGEMONTHLY:
        // The item is tested again, since the gems refunded by rho may have been spent meanwhile.
        if (canforge(cnr, e.a1) >= 1) {
          int32_t main = itemdata[e.a1].mainpath;
          if (main < 0 || main >= NGEMS) {
            dbgprintf("reapply: bad mt0 %d\n", main);
            break;
          }
          c._a1 = e.a1;
          // Stored in the order so that a later rho can give back the amounts taken below.
          c._a2 = forgecost[0];
          c._a3 = forgecost[1];
          c.host_order = static_cast<uint8_t>(e.code);
          kingdom[n].gems[main] = static_cast<int16_t>(kingdom[n].gems[main] - forgecost[0]);
          int32_t second = itemsecondpath(e.a1);
          if (second >= 0 && second < NGEMS)
            kingdom[n].gems[second] = static_cast<int16_t>(kingdom[n].gems[second] - forgecost[1]);
        }
        break;
      case ORD_MOVE: case ORD_SNEAK: case ORD_MOVEPATROL: case ORD_SNEAKATTACK:
        c.host_order = static_cast<uint8_t>(e.code);
        c._a1 = e.a1;
        break;
      default:
        // Other codes, such as building and rituals, are not restored; the check below then tests
        // whatever order he holds.
        break;
    }
    // The restored order may no longer be legal here. rho then sets Defend and also returns gems
    // just taken for forging, so it must come after the arguments are set.
    if (!orderok(cnr, -1)) rho(cnr);
  }
  if (undolevel > 0) undolevel--;
}

// Only the index changes; the next rho writes to slot 0 again.
void resetundo() { undolevel = -1; }
