/*
 * Lists the entries of the building, reanimation and empowerment menus and carries out building
 * and empowerment. Carrying out means writing the commander's host_order and taking the gold or
 * gems from his nation at once. The building menu asks canbuildfort about the fort types, and
 * constructchoose makes the same list again and accepts only an id found in it, so showing and
 * ordering follow one set of rules. For reanimation only the entries and the default are worked
 * out; the order code is carried in the entry's id.
 */
#include "turn/buildmenus.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/items_fx.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_costs.h"
#include "game/rules_forts.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_prices.h"
#include "gamedata/descriptions.h"
#include "gamedata/forts.h"
#include "gamedata/vocabulary.h"
#include "turn/orders.h"

namespace {

enum { NA_FORTLINE = 264, NA_SEAFORTS = 275 };
enum { NA_LONGDEADHORSE = 126, NA_TOMBWYRM = 125, NA_TOMBCHARIOT = 197, NA_LICTORS = 127 };
enum { FX_REANIMBONUS = 364 };
enum { FORTHISTORY = 8, FT_GATEHOUSE = 6, FT_KILLINGGROUND = 9 };

// Provinces count from 1, so 0 is not on the map.
bool onmapland(int32_t lnr) { return lnr >= 1 && lnr <= MAXLNR; }

// The commander's nation and province when he can be given a building order.
bool builder(int32_t cnr, int32_t *n, int32_t *lnr) {
  if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return false;
  *lnr = unit[com[cnr].unr].lnr;
  *n = comowner(cnr);
  // The outputs are to be read only after true: the early return above leaves them unset.
  return onmapland(*lnr) && *n >= 0 && *n < MAXKINGDOMS;
}

bool fullfortress(int32_t lnr) {
  int32_t f = land[lnr].fort;
  return f > 0 && f < FORTROWS && (fortdata[f].flags & FORT_STONE);
}

void addoption(menuoption *out, int32_t max, int32_t &count, int32_t id, const char *text, const char *help) {
  // Entries beyond max are dropped, and count never passes max.
  if (count >= max) return;
  menuoption &o = out[count++];
  o.id = id;
  mystrcpy(o.text, text, MENUOPTIONLEN);
  mystrcpy(o.help, help, MENUOPTIONLEN);
}

// The list is made afresh from the present state, so an entry that has stopped being possible
// since the menu was drawn is turned down.
bool offered(int32_t cnr, int32_t id) {
  menuoption opts[MAXCONSTRUCTOPTIONS];
  int32_t n = constructoptions(cnr, opts, MAXCONSTRUCTOPTIONS);
  for (int32_t i = 0; i < n; i++)
    if (opts[i].id == id) return true;
  return false;
}

}  // namespace

int32_t landhasfort(int32_t lnr, int32_t ft) {
  if (lnr < 0 || lnr > MAXLNR) return 0;
  const int16_t *h = land[lnr].fortopts;
  // The list ends at the first entry below 1, or after eight.
  for (int32_t i = 0; i < FORTHISTORY && h[i] >= 1; i++)
    if (h[i] == ft) return 1;
  return 0;
}

int32_t canbuildfort(int32_t n, int32_t lnr, int32_t ft) {
  if (lnr < 0 || lnr > MAXLNR || ft < 1 || ft >= FORTROWS || n < 0 || n >= MAXKINGDOMS) return 0;
  const landrec &l = land[lnr];
  const uint32_t f = fortdata[ft].flags;
  // An addition needs a standing fort, and any other type needs a province without one.
  if ((l.fort > 0) != ((f & FORT_ADDITION) != 0)) return 0;
  int32_t line = getnatattr(n, NA_FORTLINE, -1, 0);
  if (line == -1) line = gameinfo.era;
  if (line >= 0 && line <= 3 && !(f & (FORT_LINE0 << line))) return 0;
  if (landgeo[lnr].terrain & TER_SEA) {
    if ((f & FORT_NOSEA) || natattr(n, NA_SEAFORTS) <= 0) return 0;
  } else if (f & FORT_SEAONLY) {
    return 0;
  }
  // A type is built only once in a province.
  if (landhasfort(lnr, ft)) return 0;
  const uint32_t prev[3] = {FORT_NEEDPREV1, FORT_NEEDPREV2, FORT_NEEDPREV3};
  // The three flags point back one, two or three type numbers. Type 9 with FORT_NEEDPREV2 needs
  // type 7 in the province's list.
  for (int32_t i = 0; i < 3; i++)
    if ((f & prev[i]) && !landhasfort(lnr, ft - 1 - i)) return 0;
  // Types 6 to 9 need a standing fort with the FORT_STONE flag.
  if (ft >= FT_GATEHOUSE && ft <= FT_KILLINGGROUND && !fullfortress(lnr)) return 0;
  if (ft == FT_ROADS &&
      (!fullfortress(lnr) || (landgeo[lnr].terrain & (TER_WASTE | TER_MOUNTAIN | TER_SWAMP))))
    return 0;
  return 1;
}

int32_t constructoptions(int32_t cnr, menuoption *out, int32_t max) {
  int32_t n, p, count = 0;
  if (!builder(cnr, &n, &p)) return 0;
  const landrec &l = land[p];
  char text[MENUOPTIONLEN], help[MENUOPTIONLEN];
  // New forts are offered only while none is under construction; otherwise the one entry about
  // forts is to go on with it.
  if (l.fortinconstr < 1) {
    // A picture of -1 ends the table before FORTROWS.
    for (int32_t ft = 1; ft < FORTROWS && fortdata[ft].picture != -1; ft++) {
      if (!canbuildfort(n, p, ft)) continue;
      const fortrow &r = fortdata[ft];
      if (r.months < 2) snprintf(text, sizeof text, "Build %s (%d gold)", r.name, fortcost(n, ft));
      else snprintf(text, sizeof text, "Build %s (%d gold, %d months)", r.name, fortcost(n, ft), r.months);
      // A description found by the fort's name is preferred; without one the help is put together
      // from the row, with a negative admin shown as 0.
      int32_t d = finddescr("fort %s", r.name);
      if (d >= 1) mystrcpy(help, descrdata[d], sizeof help);
      else
        snprintf(help, sizeof help, "%s: admin %d, defence %d, siege supplies %d, time to build %d months", r.name,
                 r.admin < 0 ? 0 : r.admin, r.defence, r.supply, r.months);
      addoption(out, max, count, CM_FORT + ft, text, help);
    }
  } else if (l.fortinconstr < FORTROWS) {
    // A fort of 5 months with 2 turns done has 3 months left.
    int32_t left = fortdata[l.fortinconstr].months - l.constrturns;
    bool sea = (landgeo[p].terrain & TER_SEA) != 0;
    // Offered only while no commander of the nation here has the order already.
    if (comsinland(n, p, ORD_BUILDFORT) < 1 && (!sea || natattr(n, NA_SEAFORTS) > 0)) {
      snprintf(text, sizeof text, "Continue fort construction (0 gold, %d months left)", left);
      addoption(out, max, count, ORD_BUILDFORT, text, "");
    }
  }
  if (!l.lab && magicsum(cnr) != 0) {
    snprintf(text, sizeof text, "Build lab (%d gold)", getlabcost(n));
    addoption(out, max, count, ORD_BUILDLAB, text,
              "A lab is required to recruit mages and for mages to perform magic tasks.");
  }
  if (!l.temple && issacred2(com[cnr].unr)) {
    snprintf(text, sizeof text, "Build temple (%d gold)", gettemplecost(n));
    addoption(out, max, count, ORD_BUILDTEMPLE, text, "Temples spread orvane and enable the recruitment of sacred units.");
  }
  return count;
}

int32_t constructchoose(int32_t cnr, int32_t id) {
  int32_t n, p;
  if (!builder(cnr, &n, &p) || !offered(cnr, id)) return -1;
  landrec &l = land[p];
  kingdomrec &k = kingdom[n];
  comrec &c = com[cnr];
  int32_t cost = 0, ft = 0;
  // Going on with a fort costs nothing. For a new one the type comes out of the id: 1007 is type 7
  // at its full cost.
  if (id == ORD_BUILDLAB) cost = getlabcost(n);
  else if (id == ORD_BUILDTEMPLE) cost = gettemplecost(n);
  else if (id == ORD_BUILDFORT) ft = l.fortinconstr >= 1 ? l.fortinconstr : startfort(n, p),
                               cost = l.fortinconstr >= 1 ? 0 : fortcost(n, ft);
  else ft = id - CM_FORT, cost = fortcost(n, ft);
  // Tested before anything is written, so a return of 0 leaves treasury, commander and province as
  // they were.
  if (k.gold < cost) return 0;
  k.gold -= cost;
  c.host_order = static_cast<uint8_t>(id >= CM_FORT ? ORD_BUILDFORT : id);
  if (c.host_order == ORD_BUILDFORT) {
    c._a1 = ft;
    // Marks the province at once: from now on constructoptions offers no other new fort here.
    l.fortinconstr = static_cast<int8_t>(ft);
  }
  return 1;
}

int32_t reanimateoptions(int32_t cnr, menuoption *out, int32_t max, int32_t *def) {
  int32_t d = 0, count = 0;
  // Cleared first, so the early return below also gives a default of 0.
  if (def) *def = 0;
  if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return 0;
  const int32_t bonus = getitemfx(cnr, FX_REANIMBONUS, 1);
  const int32_t h = canbless(cnr), u = unholypriest(cnr), n = comowner(cnr);
  char text[MENUOPTIONLEN];
  // Takes the entry's text from the shared buffer, so text must be filled before each call. Order
  // 21 becomes id 121.
  auto add = [&](int32_t order, const char *help) { addoption(out, max, count, RM_ORDER + order, text, help); };
  if (undeadpriest(cnr) >= 1) {
    mystrcpy(text, "reanimate manikins", sizeof text);
    add(27, "");
    // Later blocks overwrite the default: 27 gives way to 21, and both give way to 54 when u is at
    // least 1.
    d = 27;
  }
  // With h 2 and no bonus the three entries read 7+, 16+ and 5+.
  if (h >= 1) {
    d = 21;
    snprintf(text, sizeof text, "reanimate ghouls (%d+)", h + bonus + 5);
    add(21, "Ghouls are created by infecting living humans. Creating ghouls reduces the population by about 10 "
            "people per ghoul and cannot be done in uninhabited areas.");
    snprintf(text, sizeof text, "reanimate soulless (%d+)", bonus + 8 * h);
    add(22, "Soulless are created by reanimating unburied corpses. Unburied corpses can be found after battles, "
            "disasters or in the deadly orvane of Ziziv the Ashen Empire.");
    snprintf(text, sizeof text, "reanimate longdead warriors (%d+)", bonus + 2 * h + 1);
    add(23, "Corpses that have been dead for a long time are always available for reanimation, but they require "
            "more time to reanimate than souless.");
  }
  // Shared by the horsemen and the chariot; h 2 without bonus gives 1.
  const int32_t x = h + bonus - 1;
  if (h >= 2 && natattr(n, NA_LONGDEADHORSE) > 0) {
    snprintf(text, sizeof text, "reanimate longdead horsemen (%d+)", x);
    add(24, "Longdead horsemen come complete with their horses and can charge at an amazing speed.");
  }
  if (h >= 2 && natattr(n, NA_TOMBWYRM) > 0) {
    // No bonus is added here or for the lictors. Both start at one: the wyrm at h 2, the lictors
    // at h 3.
    snprintf(text, sizeof text, "reanimate tomb wyrm (%d)", h - 1);
    add(26, "");
  }
  if (h >= 3 && natattr(n, NA_TOMBCHARIOT) > 0) {
    snprintf(text, sizeof text, "reanimate tomb chariot (%d+)", x);
    add(28, "");
  }
  if (h >= 3 && natattr(n, NA_LICTORS) > 0) {
    snprintf(text, sizeof text, "revive lictors (%d)", h - 2);
    add(25, "Lictors are powerful and sacred undead beings.");
  }
  // Needs u alone, not h. With u 3 the numbers are 14 spirits, 4 shadows, 2 shade beasts and 2
  // apparitions.
  if (u >= 1) {
    d = 54;
    snprintf(text, sizeof text, "call dispossessed spirits (%d)", 2 * u + 8);
    add(54, "Calling Dispossessed Spirits requires unburied corpses. Unburied corpses can be found after battles, "
            "disasters or in the deadly orvane of the Ashen Empire or Vidediz.");
    snprintf(text, sizeof text, "call shadows (%d)", u + 1);
    add(55, "Shadows are spirtual remains of deceased humans and they are much stronger than the confused "
            "dispossessed spirits. The Shadows come from the Shade Lands where they are plentiful and they do not "
            "require any special circumstances to be summoned.");
  }
  if (u >= 2) {
    snprintf(text, sizeof text, "call shade beast (%d)", u - 1);
    add(57, "Shade beast are black hounds that roam the shadelands. They are plentiful where they come from and do "
            "not require any special circumstances to be summoned.");
    snprintf(text, sizeof text, "call apparitions (%d)", u - 1);
    add(56, "The summoning of apparitions require a large number of humans to be sacrificed. Every apparition "
            "called will require the death of about one hundred people.");
  }
  if (def) *def = d;
  return count;
}

int32_t reanimatechoice(int32_t cnr) {
  menuoption opts[MAXREANIMATEOPTIONS];
  int32_t def = 0;
  int32_t n = reanimateoptions(cnr, opts, MAXREANIMATEOPTIONS, &def);
  // An h of 1 already gives three entries and a u of 1 gives two, so the menu is skipped only when
  // manikins are the sole entry (27) or there is none (0).
  return n < 2 ? def : -1;
}

int32_t empower(int32_t cnr, int32_t path) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "train: bad cnr");
  const int32_t u = com[cnr].unr;
  quitif(u < 0 || u >= MAXUNITS, "train: bad unr");
  const int32_t n = unit[u].owner;
  quitif(n < 0 || n >= MAXKINGDOMS, "train: bad player");
  quitif(path < 0 || path >= NGEMS, "vt10");
  // The price is fixed before the old order is withdrawn, while the gems are compared after it, so
  // whatever the withdrawal changes in the treasury counts.
  const int32_t cost = empowercost(cnr, path);
  rho(cnr);
  kingdomrec &k = kingdom[n];
  if (k.gems[path] < cost) return 0;
  // Comes before the gems are taken, so a failure here costs the nation nothing.
  if (!rho(cnr)) return -1;
  comrec &c = com[cnr];
  c.host_order = ORD_EMPOWER;
  c._a1 = path;
  k.gems[path] = static_cast<int16_t>(k.gems[path] - cost);
  return 1;
}

// Names the level to be reached: a path at 2 reads "to level 3". The price comes from empowercost,
// as in empower, so the menu shows what will be taken. A bad commander or path leaves the text
// empty.
void empoweroption(int32_t cnr, int32_t path, char *b, int32_t size) {
  mystrcpy(b, "", size);
  if (cnr < 0 || cnr >= MAXCOMS || path < 0 || path >= NGEMS) return;
  snprintf(b, size, "%s to level %d (%d %ss)", pathnames[path], com[cnr].paths[path] + 1, empowercost(cnr, path),
           gemnouns[path]);
}
