#include "host/unitforms.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/damage.h"
#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_hp.h"
#include "game/rules_linkrepair.h"
#include "game/rules_links.h"
#include "game/rules_move.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "game/squadunits.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/phases.h"

namespace {

enum {
  FX_FORCEDFORM = 195,
  FX_LANDFORM = 245,
  FX_SEAFORM = 246,
  FX_FORESTFORM = 322,
  FX_NOFORESTFORM = 323,
  FX_OTHERSHAPE = 193,
  FX_LEAVESEA = 129,
  FX_LEAVESEASIZE = 130,
  FX_ENTERSEA = 110,
  FX_ENTERSEASIZE = 111,
};

// The type in a form ability of the unit, 0 for none; a value outside the
// monster types, which a mod can give, is ignored with a log line.
int32_t formtype(int32_t unr, int32_t ability) {
  const int32_t t = getunitfx(unr, ability, 0);
  if (t == 0) return 0;
  if (t < 1 || t > MAXMNR || t > highestmon) {
    dbgprintf("Ignored form %d of ability %d of %s\n", t, ability, unittypename(unr));
    return 0;
  }
  return t;
}

// The unit takes the type, keeping its lost hit points times share / 2
// (2 all of them, 1 half), with at least 1 hit point left.
void takeform(int32_t unr, int32_t mnr, int32_t share) {
  quitif(unr < 0 || unr >= MAXUNITS, "takeform: bad unr");
  const int32_t lost = std::max(0, getmaxhp(unr) - unit[unr].hp) * share / 2;
  setunitmnr(unr, mnr);
  setunithp(unr, std::max(1, getmaxhp(unr) - lost));
}

bool issealand(int32_t lnr) { return (landgeo[lnr].terrain & TER_SEA) != 0; }

// Takes the form of the ability when it names another type; 1 when taken.
bool switchform(int32_t unr, int32_t ability) {
  const int32_t t = formtype(unr, ability);
  if (t <= 0 || t == unit[unr].mnr) return false;
  takeform(unr, t, 2);
  return true;
}

// A living unit in a province above 0 that cannot live where it stands.
bool outofelement(int32_t unr) {
  const unitrec &u = unit[unr];
  if (issealand(u.lnr)) return !canseeinsea(unr);
  return (mondata[u.mnr].flags & MF_AQUATIC) != 0;
}

// A commander whose gear lets him stay where his body cannot live.
bool survives(int32_t unr) {
  const int32_t c = u2c(unr);
  if (c < 0) return false;
  const int32_t size = mondata[unit[unr].mnr].size;
  if (issealand(unit[unr].lnr)) return getunitfx(unr, FX_ENTERSEA, 1) > 0 || getunitfx(unr, FX_ENTERSEASIZE, 1) >= size;
  return getunitfx(unr, FX_LEAVESEA, 1) > 0 || getunitfx(unr, FX_LEAVESEASIZE, 1) >= size;
}

// Takes every living unit of the squad out of it.
void disband(int32_t snr) {
  for (int32_t u = firstsquadunit(snr), next; u >= 0; u = next) {
    next = nextsquadunit(snr, u);
    setunitsnr(u, -1);
  }
}

void drown(int32_t unr) {
  const unitrec &u = unit[unr];
  dbgprintf("  %s drowned\n", mondata[u.mnr].name);
  const int32_t c = u2c(unr);
  if (c >= 0) {
    int32_t m = newmsg(-1, u.owner, MSG_GENERAL, 0);
    t2msg(m, "%s the %s drowned in %s.", com[c].name, mondata[u.mnr].name, land[u.lnr].name);
  }
  killunit(unr);
}

}  // namespace

void shapechangefx(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS || unit[unr].hp <= 0) return;
  const int32_t t = formtype(unr, FX_FORCEDFORM);
  if (t > 0) takeform(unr, t, 1);
}

namespace {

bool formability(int32_t id) {
  return id == FX_LANDFORM || id == FX_SEAFORM || id == FX_FORESTFORM || id == FX_NOFORESTFORM;
}

// Whether the types have a form ability, asked once a type.
struct typeforms {
  std::vector<int8_t> known;  // -1 not asked yet
  bool has(int32_t mnr) {
    if (mnr < 0 || mnr >= MONROWS) return true;  // asked the long way
    if (known.empty()) known.assign(MONROWS, -1);
    int8_t &k = known[static_cast<size_t>(mnr)];
    if (k < 0) {
      k = 0;
      const monrow &m = mondata[mnr];
      for (int32_t i = 0; i < MONFX && m.fxid[i]; i++) k = static_cast<int8_t>(k | formability(m.fxid[i]));
    }
    return k != 0;
  }
};

// A unit with no form ability of its own, its type's or its items' keeps
// its form: most units, so they are passed over without the lookups.
bool keepsform(int32_t u, typeforms &types) {
  const unitrec &r = unit[u];
  if (u2c(u) >= 0 || types.has(r.mnr)) return false;
  for (int32_t i = 0; i < 4; i++)
    if (formability(r.fxid[i])) return false;
  return true;
}

// Every living unit not passed over the last time it was looked at, and the
// dead ones a battle's field looked at: with the units changed since, they
// are all that can be asked now, the rest passed over as before.
std::vector<int32_t> formunits;

// Whether the unit stands in a province's list where its form is asked;
// keep tells, for the next time, that it may be asked then.
bool formasked(int32_t u, typeforms &types, bool &keep) {
  const int32_t p = listedprovince(u);
  keep = true;
  if (unit[u].hp <= 0) {
    keep = infield();  // set aside for the battle, back after it unchanged
    return false;
  }
  if (p < 0 || p > landcount || unit[u].lnr != p) return false;
  if (keepsform(u, types)) return keep = false;
  return true;
}

}  // namespace

void dowatershape() {
  // The units the province lists hold, found in unit order (as the walks of
  // the lists would find them, the highest unit the last), most of them
  // passed over at once; the rest switch province by province, each
  // province's in unit order. Only the units looked at again or changed
  // since the last time are looked at, unless the tables were listed anew.
  typeforms types;
  static std::vector<int32_t> look;
  look.clear();
  const bool known = takeunitchanges(look);
  if (known) {
    look.insert(look.end(), formunits.begin(), formunits.end());
    std::sort(look.begin(), look.end());
    look.erase(std::unique(look.begin(), look.end()), look.end());
  } else {
    for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1)) look.push_back(u);
  }
  formunits.clear();
  std::vector<std::pair<int32_t, int32_t>> asked;  // province, unit
  for (int32_t u : look) {
    bool keep = true;
    if (u <= highestunit && formasked(u, types, keep)) asked.emplace_back(listedprovince(u), u);
    if (keep) formunits.push_back(u);
  }
#ifndef NDEBUG
  // The units looked at are all the whole table's walk would ask.
  size_t n = 0;
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1)) {
    bool keep;
    if (!formasked(u, types, keep)) continue;
    failif(n >= asked.size() || asked[n].second != u, "dowatershape: unit %d was not looked at", u);
    n++;
  }
  failif(n != asked.size(), "dowatershape: %zu units looked at, %zu asked", asked.size(), n);
#endif
  std::sort(asked.begin(), asked.end());
  for (const auto &[p, u] : asked) {
    // Commanders are always asked; few have a form: one walk for the four.
    if (!anyfxslot(u, {FX_LANDFORM, FX_SEAFORM, FX_FORESTFORM, FX_NOFORESTFORM})) continue;
    const bool sea = issealand(p);
    const bool changed = switchform(u, sea ? FX_SEAFORM : FX_LANDFORM) && sea;
    if (landgeo[p].terrain & TER_FOREST)
      switchform(u, FX_FORESTFORM);
    else if (!changed)
      switchform(u, FX_NOFORESTFORM);
  }
}

void revertshapes() {
  for (int32_t u = 0; u <= highestunit; u++) {
    const unitrec &r = unit[u];
    if (r.hp <= 0 || u2c(u) >= 0) continue;
    const int32_t t = formtype(u, FX_OTHERSHAPE);
    if (t > 0 && mondata[t].hp < mondata[r.mnr].hp) shapechange(u);
  }
}

void host_drown() {
  int32_t out = 0;
  for (int32_t p = 1; p <= landcount && !out; p++)
    for (int32_t u = firstlandunit(p); u >= 0 && !out; u = nextlandunit(p, u)) out = outofelement(u);
  if (!out) return;
  for (int32_t p = 1; p <= landcount; p++)
    for (int32_t c = firstlandcom(p); c >= 0; c = nextlandcom(p, c)) {
      const int32_t moves = issealand(p) ? watermove(c, 1) : landmove(c, 1);
      if (moves != -1) continue;
      for (int32_t s : com[c].snr)
        if (s >= 0) disband(s);
    }
  // In unit order, as death effects may draw; each is asked again when its
  // turn comes, as an earlier death may have changed it.
  std::vector<int32_t> doomed;
  for (int32_t p = 1; p <= landcount; p++)
    for (int32_t u = firstlandunit(p); u >= 0; u = nextlandunit(p, u))
      if (unit[u].snr < 0 && outofelement(u) && !survives(u)) doomed.push_back(u);
  std::sort(doomed.begin(), doomed.end());
  for (int32_t u : doomed) {
    const unitrec &r = unit[u];
    if (r.hp > 0 && r.lnr >= 1 && r.lnr <= landcount && r.snr < 0 && outofelement(u) && !survives(u)) drown(u);
  }
  fixunitrefs();
}
