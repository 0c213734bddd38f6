/*
 * Verifies live records (provinces, kingdoms, units, commanders, mercenaries), then the built-in
 * tables and nation attributes. checkgame runs the passes in a fixed order, starting with the
 * guard words. Many faults stop the program through failif, quitif or quit, while some in
 * provinces, units and commanders are logged and mended in place. Passes share no results except
 * the records they mend, so a later pass sees what an earlier one repaired. Table passes walk up
 * to an end row or the table's size, whichever comes first.
 */
#include "game/checkgame.h"
#include "game/fxcodes.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/strings.h"
#include "game/guardwords.h"
#include "game/landunits.h"
#include "game/sitelists.h"
#include "game/squadunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_costs.h"
#include "game/rules_dump.h"
#include "game/settings.h"
#include "game/units.h"
#include "gamedata/events.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gamedata/weapons.h"

const void *checkedheightfield;
int32_t guardsarmed;

// Each limit is the highest code still accepted, because the tests use >: an item effect of 500
// passes and 501 stops.
enum {
  MAXFXCODE = 500,  // unit attributes of types, items and armors
  MAXSPELLFX = 800,
  MAXFEATCODE = 1000,
};

static void guards() {
  if (!guardsarmed) {
    // The first call after start-up only notes that the guards are set.
    if (guardword1 == GUARDVALUE) guardsarmed = 1;
    // Returns even on the call that arms the guards, so the five comparisons start with the next
    // call. While guardword1 does not hold its value, guardsarmed stays 0 and nothing is compared.
    return;
  }
  quitif(guardword1 != GUARDVALUE, "bugtrap 1");
  quitif(guardword2 != GUARDVALUE, "bugtrap 2");
  quitif(guardword3 != GUARDVALUE, "bugtrap 3");
  quitif(guardword4 != GUARDVALUE, "bugtrap 4");
  quitif(guardword5 != GUARDVALUE, "bugtrap 5");
}

// Provinces in use; a damaged count is held to the table.
static int32_t lastland() { return landcount < MAXLNR ? landcount : MAXLNR; }

// Scans provinces in order, testing each one's neighbours before its tax, so the first fault in
// that order decides the answer. The returned text is a constant that needs no freeing; the
// province numbers of a bad neighbour go only to the debug print.
const char *landfault() {
  int32_t last = lastland();
  for (int32_t l = 1; l <= last; l++) {
    const landgeorec &g = landgeo[l];
    for (int32_t s = 0; s < MAXNBR && g.nbr[s] >= 1; s++) {
      int32_t n = g.nbr[s];
      // Must come before landgeo[n] is read: with 50 provinces in use, a neighbour 51 ends the
      // scan here.
      if (n > last) {
        dbgprintf("bad nbor prov %d (%d) -> %d\n", l, s, n);
        return "bad neighbor";
      }
      // Looks only at the neighbour's first slot, because a list ends at its first entry below 1.
      // The link need not lead back to l; any exit will do.
      if (landgeo[n].nbr[0] <= 0) {
        dbgprintf("Prov with entrance but no exit %d -> %d\n", l, n);
        return "bad neighbor";
      }
    }
    if (land[l].tax < 0 || land[l].tax > 100) return "bc: bad tax";
  }
  return nullptr;
}

// Turns the answer of landfault into a stop, so level 9 and the question without stopping share
// one set of rules.
static void neighbours_and_taxes() {
  if (const char *why = landfault()) quit(why);
}

// Impossible scales, forts, populations and too large owner numbers stop the program; a negative
// owner or fort owner is logged and becomes 0.
static void provinces() {
  int32_t last = lastland();
  for (int32_t l = 1; l <= last; l++)
    for (int32_t s = 0; s < NSCALES; s++) quitif(land[l].scales[s] < -10 || land[l].scales[s] > 10, "bc: bad scale");
  // Fort 49 is the highest accepted.
  for (int32_t l = 1; l <= last; l++)
    if (land[l].fort >= 50) {
      dbgprintf("Land %d has fort %d (%d)\n", l, land[l].fort, 50);
      quit("bc: bad fort");
    }
  // The defence byte is unsigned, so a negative defence cannot occur.
  for (int32_t l = 1; l <= last; l++) {
    landrec &p = land[l];
    failif(p.population < 0, "Land %d has pop %d", l, p.population);
    if (p.owner < 0) {
      dbgprintf("*** Land %d(/%d) has owner %d\n", l, landcount, p.owner);
      p.owner = 0;
    }
    if (p.fortowner < 0) {
      dbgprintf("*** Land %d(/%d) has fortowner %d\n", l, landcount, p.fortowner);
      p.fortowner = 0;
    }
    // Negative owners are already 0 here, so only numbers from MAXKINGDOMS up can fail.
    failif(p.owner >= MAXKINGDOMS, "Land %d has owner %d", l, p.owner);
    failif(p.fortowner >= MAXKINGDOMS, "Land %d has fortowner %d", l, p.fortowner);
    // orvowner counts only while orvane is above 0; with orvane 0 a leftover number there is
    // ignored.
    failif(p.orvane > 0 && (p.orvowner < 0 || p.orvowner >= MAXKINGDOMS), "bc: land %d has orvowner %d str %d", l,
           p.orvowner, p.orvane);
  }
}

// Follows the chain from kingdom to god commander, his unit and its type. Each number is
// range-checked before it serves as an index, so the order of the tests must stay. Kingdoms run by
// neither a human nor the AI are skipped.
static void kingdoms() {
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    const kingdomrec &kd = kingdom[k];
    if (kd.controller != CTRL_HUMAN && kd.controller != CTRL_AI) continue;
    int32_t c = kd.god;
    failif(c < 0 || c > highestcom, "bc: king has bad cnr (p%d c%d hc%d)", k, c, highestcom);
    int32_t u = com[c].unr;
    failif(u < 0 || u > highestunit, "bc: king has bad unr (p%d c%d u%d)", k, c, u);
    int32_t m = unit[u].mnr;
    failif(m < 1 || m > highestmon, "bc: king has bad mnr (p%d c%d u%d m%d)", k, c, u, m);
    failif(kd.teamleader < 0 || kd.teamleader >= MAXKINGDOMS, "bc: bad tl %d %d", k, kd.teamleader);
    int32_t h = kd.capital;
    // The range test on h keeps a kingdom without a valid capital from reading outside the land
    // table; such a kingdom is passed over, not reported.
    if (gameinfo.victory == VIC_THRONES && h >= 1 && h <= MAXLNR) {
      int32_t vp = land[h].lflags & LF_VPMASK;
      failif(vp != 0, "bc: king has throne in capital (p%d c%d h%d vp%d)", k, c, h, vp);
    }
  }
}

// Tests the number before reading the record, so callers may pass a commander's unr unchecked, -1
// included.
static bool alive(int32_t u) { return u >= 0 && u <= highestunit && unit[u].hp > 0; }

// Covers dead records up to highestunit too. The commander link and the upper limits apply to
// them, while a negative owner or a bad type matters only with hit points left.
static void units() {
  for (int32_t u = 0; u <= highestunit; u++) {
    unitrec &r = unit[u];
    // The link is read here rather than through u2c, which would stop on
    // the broken link with a message of its own.
    int32_t c = r.cnr;
    // The link must hold both ways: unit 7 with cnr 3 needs com[3].unr to be 7. The test against
    // MAXCOMS comes first, so com[c] is never read out of range.
    quitif(c >= 0 && (c >= MAXCOMS || com[c].unr != u), "damn inconsistency!");
    if (r.hp > 0 && r.owner < 0) {
      dbgprintf("*** Warning: bc: bad owner, unit %d owner %d\n", u, r.owner);
      bug3(dbglevel > 0, "bc: Bad owner", u);
      killunit(u);
    }
    // MAXLNR is accepted even when it lies above landcount, and negative province numbers pass as
    // well.
    failif(r.lnr > landcount && r.lnr != MAXLNR, "bc: unit has lnr %d (%d)", r.lnr, landcount);
    // Only reported here; living() is the pass that replaces a bad type.
    if (r.hp > 0 && (r.mnr < 0 || r.mnr > MAXMNR)) {
      dbgprintf("*** Warning: bc: bad type, unit %d type %d\n", u, r.mnr);
      bug3(1, "bc: Bad type", u);
    }
    failif(r.owner >= MAXKINGDOMS, "bc: unit has owner %d", r.owner);
  }
}

// Finds two commander slots naming the same living unit, which units() can miss: if unit 7 has cnr
// 3 but com[3] and com[5] both name 7, the link from the unit still looks right. Neither slot is
// preferred: the unit is killed and both slots are freed.
static void twins() {
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = com[c].unr;
    if (!alive(u)) continue;
    // Starting at c + 1 meets each pair once and keeps a slot from matching itself.
    for (int32_t d = c + 1; d <= highestcom; d++) {
      if (com[d].unr != u) continue;
      dbgprintf("*** Warning: bc: twin commanders, unit %d type %d\n", u, unit[u].mnr);
      bug3(dbglevel > 0, "bc: twin commanders", u);
      killunit(u);
      setcomunr(c, -1);
      setcomunr(d, -1);
      setunitmnr(u, -1);
      unit[u].cnr = -1;
      // Slot c has just been freed, so looking for more partners of it would be pointless.
      break;
    }
  }
}

// Mends instead of stopping: negative experience becomes 0 and a type outside 0 .. MAXMNR becomes
// type 1.
static void living() {
  for (int32_t u = 0; u <= highestunit; u++) {
    unitrec &r = unit[u];
    if (r.hp <= 0) continue;
    if (r.xp < 0) {
      bug3(dbglevel > 0, "bad xp", u);
      r.xp = 0;
    } else if (r.mnr < 0 || r.mnr > MAXMNR) {
      bug3(dbglevel > 0, "bad type", u);
      setunitmnr(u, 1);
    }
  }
}

// Resets bad gem counts and item numbers, but only for commanders whose unit is alive. A bad value
// becomes 0 rather than the nearest limit: 101 gems turn into 0, not 100.
static void commanders() {
  for (int32_t c = 0; c <= highestcom; c++) {
    comrec &cm = com[c];
    int32_t u = cm.unr;
    if (!alive(u)) continue;
    for (int32_t g = 0; g < NPATHS; g++)
      if (cm.gems[g] < 0 || cm.gems[g] > 100) {
        dbgprintf("*** bad gems %d %d\n", g, cm.gems[g]);
        bug3(dbglevel > 0, "bad gems", u);
        cm.gems[g] = 0;
      }
    // Path levels are unsigned bytes, so no level can be negative.
    for (int32_t i = 0; i < COMITEMS; i++)
      if (cm.items[i] < 0 || cm.items[i] >= MAXITEMS) {
        dbgprintf("*** bad equipment %d %d\n", i, cm.items[i]);
        bug3(dbglevel > 0, "bad equip", u);
        cm.items[i] = 0;
      }
  }
}

// Rows of a built-in table up to its END row, or the whole table without one.
static int32_t monrows() {
  // The size test comes first in the loop, so a table without an END row stops at MONROWS without
  // reading past it.
  int32_t m = 0;
  while (m < MONROWS && mondata[m].spr != -1) m++;
  return m;
}

// Answers the value of the first matching code, or 0 when the type lacks it. The list ends at a
// zero code or after MONFX entries.
static int32_t monfx(const monrow &r, int32_t code) {
  for (int32_t i = 0; i < MONFX && r.fxid[i]; i++)
    if (r.fxid[i] == code) return r.fxval[i];
  return 0;
}

// Goes over the table three times: first the attributes and stats of each row, then resource
// costs, then weapons. Costs are thus asked only once every row's own numbers have passed.
static void monster_rows() {
  int32_t n = monrows();
  for (int32_t m = 0; m < n; m++) {
    const monrow &r = mondata[m];
    for (int32_t i = 0; i < MONFX && r.fxid[i]; i++) {
      if (r.fxid[i] > MAXFXCODE) {
        dbgprintf("Bad unitfx for monster %d (%s)\n", m, r.name);
        quit("Bad unitfx");
      }
      // A stored 0 could not be told from a missing attribute, because monfx answers 0 for both.
      if (r.fxval[i] == 0) {
        dbgprintf("Pointless unitfx for monster %d (%s)\n", m, r.name);
        quit("Pointless unitfx");
      }
    }
    // Text-only runs skip the sprite test.
    failif(!textonly && (r.spr < 0 || r.spr > 16383), "bc: bad spr mnr %d", m);
    failif(r.size < 1 || r.size > 10, "bc: bad size mnr %d", m);
    failif(r.hp < 1 || r.hp > 10000, "bc: bad hp mnr %d", m);
    failif(r.ap < 1 || r.ap > 100, "bc: bad maxap mnr %d", m);
    failif(r.mapmove < 0 || r.mapmove > 100, "bc: bad mapmove mnr %d", m);
    failif(r.prot < 0 || r.prot > 50, "bc: bad prot mnr %d", m);
    failif(r.str < 1 || r.str > 50, "bc: bad str mnr %d", m);
    failif(r.enc < 0 || r.enc > 50, "bc: bad sta mnr %d", m);
    failif(r.prec < 0 || r.prec > 50, "bc: bad prec mnr %d", m);
    failif(r.att < 0 || r.att > 50, "bc: bad att mnr %d", m);
    failif(r.def < 0 || r.def > 50, "bc: bad def mnr %d", m);
    failif(r.mr < 1 || r.mr > 50, "bc: bad mr mnr %d", m);
    failif(r.mor < 1 || r.mor > 50, "bc: bad maxmorale mnr %d", m);
    for (int32_t i = 0; i < MONFX && r.fxid[i]; i++) failif(r.fxid[i] > MAXFEATCODE, "bc: mnr %d bad fx", m);
    int32_t nt = monfx(r, AB_NAMETYPE);
    // The name type is optional: 0 means none, and otherwise only 100 .. 299 passes.
    failif(nt != 0 && (nt < 100 || nt > 299), "bc: bad nametype mnr %d", m);
    int32_t shape = monfx(r, AB_SHAPECHANGE);
    if (shape > 0) {
      // A target beyond the table would be read from outside it.
      failif(shape >= MONROWS, "bc: bad shape mnr %d", m);
      // Both shapes must agree on the maximum age. Lacking it on both sides counts as agreement,
      // since both lookups give 0.
      failif(monfx(r, AB_MAXAGE) != monfx(mondata[shape], AB_MAXAGE), "bc: different maxages for mnr %d (%s)", m,
             r.name);
    }
  }
  for (int32_t m = 0; m < n; m++) {
    int32_t c = getrescost(m);
    if (c < 0 || c > 1000) {
      dbgprintf("Bad resource cost (%d) for monster %d (%s)\n", c, m, mondata[m].name);
      quit("Bad monres");
    }
  }
  for (int32_t m = 0; m < n; m++) {
    const monrow &r = mondata[m];
    // The weapon list ends at the first 0 or after MONWEAPONS entries.
    for (int32_t i = 0; i < MONWEAPONS && r.weapons[i]; i++) {
      int32_t w = r.weapons[i];
      // Must precede the two tests below, which index weapondata with w. Those tests reach only
      // weapons that some monster carries.
      if (w < 0 || w >= WEAPONROWS) {
        dbgprintf("Bad weapon (%d) for monster %d (%s)\n", w, m, r.name);
        quit("Bad weapon");
      }
      failif(weapondata[w].ammo > 30, "w%d has too much ammo", w);
      failif(weapondata[w].len < 0 || weapondata[w].len > 9, "w%d has bad length", w);
    }
  }
}

// Applies the effect rules of monsters to items: no code above MAXFXCODE and no value of 0.
static void item_rows() {
  for (int32_t t = 0; t < ITEMROWS && itemdata[t].constlevel != CL_END; t++) {
    const itemrow &r = itemdata[t];
    for (int32_t i = 0; i < ITEMFX && r.fxid[i]; i++) {
      if (r.fxid[i] > MAXFXCODE) {
        dbgprintf("Bad itemfx for magicitem %d (%s) %d %d\n", t, r.name, i, r.fxid[i]);
        quit("Bad itemfx");
      }
      if (r.fxval[i] == 0) {
        dbgprintf("Pointless itemfx for magicitem %d (%s)\n", t, r.name);
        quit("Pointless itemfx");
      }
    }
  }
}

// The row whose def is -999 ends the table and is not itself checked.
static void armor_rows() {
  for (int32_t a = 0; a < ARMORROWS && armordata[a].def != -999; a++) {
    const armorrow &r = armordata[a];
    for (int32_t i = 0; i < ARMORFX && r.fxid[i]; i++) {
      if (r.fxid[i] > MAXFXCODE) {
        dbgprintf("Bad fx for armor %d (%s)\n", a, r.name);
        quit("Bad armor fx");
      }
      if (r.fxval[i] == 0) {
        dbgprintf("Pointless fx for armor %d (%s)\n", a, r.name);
        quit("Pointless armor fx");
      }
    }
  }
}

// Spells have their own, higher code limit: 600 passes here but would stop an item or armor.
static void spell_rows() {
  for (int32_t s = 0; s < SPELLROWS && spelldata[s].researchlevel != RL_END; s++) {
    const spellrow &r = spelldata[s];
    for (int32_t i = 0; i < SPELLFX && r.fxid[i]; i++) {
      if (r.fxid[i] > MAXSPELLFX) {
        dbgprintf("Bad fx for spell %d\n", s);
        dbgprintf("(%s)\n", r.name);
        quit("Bad spell fx");
      }
      if (r.fxval[i] == 0) {
        dbgprintf("Pointless fx for spell %d\n", s);
        dbgprintf("(%s)\n", r.name);
        quit("Pointless spellfx");
      }
    }
  }
}

// A slot with a leader number of 0 or more counts as in use and needs a name; with a negative
// leader the name may be empty.
static void companies() {
  for (int32_t c = 0; c < MAXMERCS; c++)
    if (merc[c].leader >= 0 && merc[c].name[0] == 0) {
      dbgprintf("***: bad merc %d cnr %d\n", c, merc[c].leader);
      quit("bad merc");
    }
}

// Unlike evtreqval, this reads event 0 like any other.
static int32_t reqof(const evtrow &e, int32_t code, int32_t def) {
  // The first match wins and a kind below 1 ends the list. The caller's default stands for a
  // missing requirement, which lets event_rows tell a missing REQ_LAND (-1) from one set to 0.
  for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++)
    if (e.reqkind[i] == code) return e.reqval[i];
  return def;
}

// Tells whether a requirement is present whatever its value; reqof with a default of 0 cannot
// separate a missing one from one set to 0.
static bool hasreq(const evtrow &e, int32_t code) {
  for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++)
    if (e.reqkind[i] == code) return true;
  return false;
}

// For each event, takes the bracketed name out of the text, checks the effects, then the
// requirements. The text itself is used in the messages, since it identifies the event.
static void event_rows() {
  static char text[2000];
  static char bracket[500];
  for (int32_t ev = 0; ev < EVENTROWS && evtdata[ev].rarity != EVT_END; ev++) {
    const evtrow &e = evtdata[ev];
    mystrcpy(text, e.text ? e.text : "", sizeof text);
    // The buffer is static, so without this reset a text lacking brackets could be judged by the
    // name left from an earlier event.
    bracket[0] = 0;
    between(bracket, text, sizeof bracket, '[', ']', 0);
    // No terrain requirement at all: created beings may stand in the sea.
    int32_t terrain = reqof(e, REQ_LAND, -1) + reqof(e, REQ_FOREST, 0) + reqof(e, REQ_COAST, 0) +
                      reqof(e, REQ_MOUNTAIN, 0) + reqof(e, REQ_SWAMP, 0) + reqof(e, REQ_HIDDENSITE, 0) +
                      reqof(e, REQ_FOUNDSITE, 0) + reqof(e, REQ_SITE, 0) + reqof(e, REQ_CAPITAL, 0) +
                      reqof(e, REQ_POPTYPE, 0) + reqof(e, REQ_FRESHWATER, 0);
    // With no terrain requirement the sum is -1, from the default of REQ_LAND alone. REQ_LAND 0
    // gives 0, and REQ_FOREST 1 without REQ_LAND gives -1 + 1 = 0, so either one makes this false.
    bool anywhere = terrain == -1 && reqof(e, REQ_CODE, 0) == 0;
    for (int32_t i = 0; i < EVTEFFS && e.effkind[i] != 0; i++) {
      int32_t code = e.effkind[i];
      int64_t v = e.effval[i];
      // The last slot must stay empty as the end mark, so an effect found there is as bad as a
      // negative code.
      if (i == EVTEFFS - 1 || code < 0) {
        dbgprintf("event %d (%s)\n", ev, text);
        failf("bad event %d/%d (%.40s)", i, code, text);
      }
      // A single commander may have a negative value here, while the next three codes refuse
      // negatives as well as 0.
      failif(code == EFF_1COM && v == 0, "bad event_com '%s'", text);
      failif(code == EFF_1COM + 1 && v <= 0, "bad event_2com '%s'", text);
      failif(code == EFF_1COM + 2 && v <= 0, "bad event_4com '%s'", text);
      failif(code == EFF_1COM + 3 && v <= 0, "bad event_5com '%s'", text);
      // The ten codes in this range differ only in the number of dice: EFF_1D6UNITS + 2 is
      // reported as event_3d6units.
      failif(code >= EFF_1D6UNITS && code <= EFF_1D6UNITS + 9 && v <= 0, "bad event_%dd6units '%s'",
             code - EFF_1D6UNITS + 1, text);
      failif(code == EFF_UNREST && v == 0, "bad event_unrest '%s'", text);
      failif(code == EFF_INCSCALE && (v < 0 || v > 5), "bad event_incscale '%s'", text);
      failif(code == EFF_DECSCALE && (v < 0 || v > 5), "bad event_decscale '%s'", text);
      failif(code == EFF_EMIGRATION && (v < 0 || v > 99), "bad event_emigration '%s'", text);
      failif(code == EFF_KILL && (v < 0 || v > 99), "bad event_kill '%s'", text);
      failif(code == EFF_CURSE && (v < 0 || v > 99), "bad event_curse '%s'", text);
      failif(code == EFF_DISEASE && (v < 0 || v > 99), "bad event_disease '%s'", text);
      // Negative values are left out because they cannot index mondata. Where the terrain is open,
      // the created type must manage on land and in water: purely aquatic types are refused, and
      // others need one of the amphibian flags.
      if (code >= EFF_1COM && code <= EFF_LASTUNITS && v >= 0 && anywhere) {
        // A created type beyond the table cannot be looked at.
        failif(v >= MONROWS, "bad event %d/%d (%.40s)", i, code, text);
        uint64_t f = mondata[v].flags;
        failif(f & MF_AQUATIC, "event with land drown risk '%s'", text);
        failif(!(f & (MF_AMPHIBIAN | MF_POORAMPHIBIAN)), "event with drown risk '%s'", text);
      }
    }
    // Leaving REQ_RARE out is allowed; stating it as 0 is not.
    failif(hasreq(e, REQ_RARE) && reqof(e, REQ_RARE, 0) == 0, "bad req_rare '%s'", text);
    // Requirements that may only be 0 or 1. Each msg is used as a format with the event text as
    // its one argument, so a new entry needs exactly one %s.
    struct {
      int32_t code;
      const char *msg;
    } bools[] = {
        {REQ_COAST, "bad req_coast '%s'"}, {REQ_LAND, "bad req_land '%s'"}, {REQ_FOREST, "bad req_forest '%s'"}};
    for (auto &b : bools)
      if (hasreq(e, b.code)) {
        int32_t v = reqof(e, b.code, 0);
        failif(v < 0 || v > 1, b.msg, text);
      }
    // The bracketed name must be a known site or magic item. Site number 0 counts as found, but
    // item number 0 does not.
    failif(bracket[0] && sitename2nr(bracket) < 0 && mitemnr(bracket) <= 0, "Event has unknown [%s]", bracket);
  }
}

static void site_rows() {
  for (int32_t s = 0; s < SITEROWS && sitedata[s].path < SITE_ENDPATH; s++) {
    const siterow &r = sitedata[s];
    // Rarities 0 .. 3 need at least one of the ten low bits of loc; rarity -1 and 4 .. 13 may have
    // none.
    failif(r.rarity >= 0 && r.rarity <= 3 && (r.loc & 0x3ff) == 0, "site %s has loc 0 and rarity %d", r.name, r.rarity);
    failif(r.rarity < -1 || r.rarity >= 14, "site %s has rarity %d", r.name, r.rarity);
    for (int32_t i = 0; i < SITEFEATS && r.featid[i]; i++)
      failif(r.featid[i] > MAXFEATCODE, "site %s has bad feat %d", r.name, r.featid[i]);
  }
}

// Each line fetches an attribute into v and tests it at once. The first seven have only an upper
// limit, so negative values pass; the last two are bounded on both sides.
static void nations() {
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++) {
    int32_t v;
    v = natattr(p, 80), failif(v > 100, "PD mult1 too high %d, p%d", v, p);
    v = natattr(p, 82), failif(v > 100, "PD mult2 too high %d, p%d", v, p);
    v = natattr(p, 81), failif(v > 100, "PD mult1b too high %d, p%d", v, p);
    v = natattr(p, 83), failif(v > 100, "PD mult2b too high %d, p%d", v, p);
    v = natattr(p, 76), failif(v >= MONROWS, "PD bad unit1 %d, p%d", v, p);
    v = natattr(p, 78), failif(v >= MONROWS, "PD bad unit2 %d, p%d", v, p);
    v = natattr(p, 138), failif(v > 99, "bad templepic %d, p%d", v, p);
    v = natattr(p, 73), failif(v < -3 || v > 3, "bad bestcold %d, p%d", v, p);
    v = natattr(p, 207), failif(v < 0 || v > 1, "bad bloodnation %d, p%d", v, p);
  }
}

void checkgame(int32_t level) {
  guards();
  // Checked at every level, 0 included, but only while the block is registered.
  if (checkedheightfield) mymemcheck(checkedheightfield);
  if (level < 1) return;
  neighbours_and_taxes();
  // Levels 1 .. 8 and those above 9 carry on with everything below.
  if (level == 9) return;
  provinces();
  kingdoms();
  units();
  twins();
  living();
  commanders();
  // The list checks follow the passes that kill units and change commander links, so they judge
  // the mended records.
  checklandlists();
  checksitelists();
  checksquadlists();
  monster_rows();
  item_rows();
  armor_rows();
  spell_rows();
  companies();
  event_rows();
  site_rows();
  nations();
}
