/*
 * Runs one computer kingdom's turn as a fixed sequence of phases and holds the small queries those
 * phases share. ai_run opens the turn's lists, readies the kingdom's records, applies the level
 * bonus and then calls the phases, comparing the treasury before and after each. Commanders are
 * handed out through aigood: aiinit zeroes it, and aigive replaces an order only for a strictly
 * higher good, so on a tie the earlier phase keeps the commander. Province and commander queries
 * answer from lists built on first use while the kingdom's turn is open, and scan the tables for
 * any other kingdom or time.
 */
#include "ai/driver.h"

#include <cstring>
#include <vector>

#include "ai/diplo.h"
#include "ai/form.h"
#include "ai/pathtables.h"
#include "ai/phases_pending.h"
#include "ai/strength.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_income.h"
#include "game/rules_predicates.h"
#include "host/progress.h"
#include "turn/orders.h"

int32_t aigood[MAXCOMS];
int32_t aifixeddef;
int32_t airesbonus;
int32_t airesearchbonus;

namespace {

// The SCH_ values index research[].level in canleadarmy.
enum { SCH_CONJ = 0, SCH_ALT = 1, SCH_EVO = 2, SCH_CONSTR = 3, SCH_ENCH = 4, SCH_THAUM = 5 };
enum { NAT_NOARMYGOD = 269, NBONUSGEMS = 7 };

void refresh() { waitscreen(""); }

// The treasury as the last phase left it: a phase that takes a count below
// 0 is named in the log.
int32_t treasurywas[NGEMS + 1];

// Gold goes in the slot after the gems, index NGEMS.
void treasurysnap(int32_t knr) {
  for (int32_t g = 0; g < NGEMS; g++) treasurywas[g] = kingdom[knr].gems[g];
  treasurywas[NGEMS] = kingdom[knr].gold;
}

// Logs only a fall from 0 or more to below 0, so a debt is pinned on the phase that made it: gems
// going from 3 to -2 are named, a later phase taking them to -4 is not. The closing snapshot is
// the next phase's starting point.
void treasurycheck(int32_t knr, const char *phase) {
  const kingdomrec &k = kingdom[knr];
  for (int32_t g = 0; g < NGEMS; g++)
    if (k.gems[g] < 0 && treasurywas[g] >= 0)
      dbgprintf("*** %s left gems %d of %s at %d\n", phase, g, k.name, k.gems[g]);
  if (k.gold < 0 && treasurywas[NGEMS] >= 0) dbgprintf("*** %s left the gold of %s at %d\n", phase, k.name, k.gold);
  treasurysnap(knr);
}

// Turns the call's own text into the phase name for the log, and needs a local knr where it is
// used. The do/while makes it one statement, so it can follow an if without braces, as the late
// recruiting does.
#define AIPHASE(call) \
  do {                \
    call;             \
    treasurycheck(knr, #call); \
  } while (0)

// Home and target provinces may come from an orders file: no phase indexes with a bad one.
void checkhome(int32_t knr) {
  // A reference into aistate, so the correction is stored in the kingdom record. 0 and -1 are left
  // as they are and not logged.
  int16_t &def = aidefendland(knr);
  if (def != 0 && def != -1 && aiownland(def, "aidefendland", knr) < 0) def = -1;
  int16_t &att = aiattackland(knr);
  if (att != 0 && att != -1 && aiownland(att, "aiattackland", knr) < 0) att = -1;
}

}  // namespace

// Tests the range only: despite the name, who owns the province is not looked at. The MAXLANDS
// test keeps the array bound even if landcount were too high.
int32_t aiownland(int32_t lnr, const char *what, int32_t knr) {
  if (lnr >= 1 && lnr <= landcount && lnr < MAXLANDS) return lnr;
  dbgprintf("ai: bad home: %s %d of kingdom %d is no province, taken as none\n", what, lnr, knr);
  return -1;
}

void ai_run(int32_t knr, const std::vector<int32_t> *units) {
  dbgprintf2("-- AI running %s (turn %d) --\n", kingdom[knr].name, gameturn);
  refresh();
  aipathreset();
  ailistsbegin(knr);
  // Must come before the first AIPHASE, or that phase would be judged against the treasury of the
  // kingdom that ran before.
  treasurysnap(knr);
  aiinit(knr);
  checkhome(knr);
  // First of the phases, so that the gold, gems and the two bonus globals are set before anything
  // is spent or researched.
  AIPHASE(ailevelbonus(knr, units));
  AIPHASE(ai_remres(knr));
  AIPHASE(ai_pm(knr));
  AIPHASE(ai_distr(knr));
  AIPHASE(ai_depos(knr));
  AIPHASE(ai_arena(knr));
  AIPHASE(ai_prophet(knr));
  refresh();
  AIPHASE(ai_form(knr));
  AIPHASE(ai_breaksiege(knr));
  AIPHASE(ai_stormcastle(knr));
  AIPHASE(ai_buildlab(knr));
  AIPHASE(ai_buildfort(knr));
  refresh();
  AIPHASE(ai_dedtemple(knr));
  AIPHASE(ai_buildtemple(knr));
  AIPHASE(ai_dedsearch(knr));
  AIPHASE(ai_search(knr));
  AIPHASE(ai_callgod(knr));
  AIPHASE(ai_forge(knr));
  refresh();
  AIPHASE(aic(knr));
  AIPHASE(ai_makemonster(knr));
  AIPHASE(ai_captureslaves(knr));
  AIPHASE(ai_researchschool(knr));
  AIPHASE(ai_research(knr));
  AIPHASE(ai_bloodhunt(knr));
  AIPHASE(ai_sacrifice(knr));
  AIPHASE(ai_empowerment(knr));
  AIPHASE(ai_claimthrones(knr));
  AIPHASE(ai_magnet(knr, aidefendland(knr), 4));
  refresh();
  AIPHASE(ai_move2thrones(knr));
  AIPHASE(ai_reanimate(knr));
  // From here to the random moves the phases only give orders, bid and buy
  // defence: the strengths of the commanders stay as they are.
  aistrmemo(true);
  AIPHASE(ai_sneak(knr));
  AIPHASE(ai_attack(knr));
  AIPHASE(ai_recruitcom(knr, 1, 10));
  refresh();
  AIPHASE(ai_buydef(knr, 3));
  AIPHASE(ai_recruitcom(knr, 0, 10));
  refresh();
  AIPHASE(ai_recruit(knr, 1, 100, 7));
  AIPHASE(ai_recruitcom(knr, 1, 0));
  refresh();
  AIPHASE(ai_mercs(knr));
  refresh();
  AIPHASE(ai_buydef(knr, 50));
  // The gold is read again here, after the phases above have spent theirs, so the extra recruiting
  // runs only on a real surplus.
  if (kingdom[knr].gold > 500) AIPHASE(ai_recruit(knr, 0, 1000, 1));
  refresh();
  AIPHASE(ai_recruit(knr, 1, 100, 15));
  if (kingdom[knr].gold > 500) AIPHASE(ai_recruit(knr, 0, 250, 3));
  refresh();
  AIPHASE(sharewars(knr));
  AIPHASE(ai_assassinate(knr));
  AIPHASE(ai_movetoarmies(knr));
  AIPHASE(ai_magnet(knr, aiattackland(knr), 7));
  AIPHASE(ai_movetofront(knr));
  AIPHASE(ai_randmove(knr));
  aistrmemo(false);
  AIPHASE(ai_preach(knr));
  AIPHASE(ai_patrol(knr));
  AIPHASE(ai_entersite(knr));
  AIPHASE(aialchemy(knr));
  ailistsend();
}

void aiinit(int32_t knr) {
  quitif(knr > 199 || knr < 0, "aiinit");
  kingdomrec &k = kingdom[knr];
  // 0 means no type chosen yet. The draw gives 1 to 3 and is stored in the record, so later turns
  // keep it.
  if (k.aitype == 0) {
    k.aitype = static_cast<int16_t>(random(3) + 1);
    dbgprintf("Randomizing %s to %d\n", k.name, k.aitype);
  }
  // With no commanders highestcom is negative and there is nothing to clear.
  if (highestcom >= 0) memset(aigood, 0, sizeof aigood[0] * (highestcom + 1));
  // Drawn anew each turn: 1 in about 70 turns of 100, else 0.
  aifixeddef = 1;
  if (random(100) < 30) aifixeddef = 0;
}

// Turns the kingdom's level into a percentage p of its income, paid on top of the treasury. With
// an income of 1000, level 4 adds 600 gold and level 1 takes 300. An unknown level is logged and
// leaves p at 0.
void ailevelbonus(int32_t knr, const std::vector<int32_t> *units) {
  kingdomrec &k = kingdom[knr];
  int32_t p = 0;
  switch (k.ailevel) {
    case 1: p = -30; break;
    case 2: p = 0; break;
    case 3: p = 30; break;
    case 4: p = 60; break;
    case 5: p = 90; break;
    case 6: p = 130; break;
    default: dbgprintf("*** Warning: bad AI level!!!\n"); break;
  }
  // A poor level takes gold away, but never into debt.
  const int32_t income = units ? getkincof(knr, *units) : getkinc(knr);
  // Worked out in 64 bits so that neither the product nor the sum can overflow before the clamp.
  // The lower clamp also lifts a treasury that was already negative to 0.
  int64_t gold = static_cast<int64_t>(k.gold) + static_cast<int64_t>(income) * p / 100;
  if (gold < 0) gold = 0;
  if (gold > INT32_MAX) gold = INT32_MAX;
  k.gold = static_cast<int32_t>(gold);
  // The remaining bonuses ignore a negative p. At level 5, q is 90: research gets 9, and resources
  // get 45 percent of the game's resource setting, so 90 when that is 200.
  int32_t q = p > 0 ? p : 0;
  airesearchbonus = q / 10;
  airesbonus = (q / 2) * gameinfo.resources / 100;
  k.aibonus = static_cast<uint16_t>(q);
  // The gem incomes at once: they follow the provinces, not the treasury.
  visinc(knr);
  // Gem kinds from NPATHS up get no income, which keeps the read inside gemincome's paths.
  int32_t inc[NBONUSGEMS];
  for (int32_t g = 0; g < NBONUSGEMS; g++) inc[g] = g < NPATHS ? gemincome[g] : 0;
  for (int32_t g = 0; g < NBONUSGEMS; g++) {
    // The division drops fractions toward zero: at p = 30 an income of 3 adds nothing and one of 5
    // adds 1. The clamps keep the count from going negative or wrapping in its 16 bits.
    int32_t v = k.gems[g] + inc[g] * p / 100;
    if (v < 0) v = 0;
    if (v > INT16_MAX) v = INT16_MAX;
    k.gems[g] = static_cast<int16_t>(v);
  }
  dbgprintf("AI %d b%d r%d r%d\n", knr, p, airesbonus, airesearchbonus);
}

// Any cnr may be passed. The commander's body is what counts: a record whose unit is out of range,
// dead or another kingdom's gives 0.
int32_t aiowncom(int32_t cnr, int32_t knr) {
  if (cnr < 0 || cnr >= MAXCOMS) return 0;
  int32_t u = com[cnr].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == knr;
}

// The caller must pass a valid cnr, since aigood is indexed unchecked. After an order of good 50,
// another 50 is turned down and 51 goes on to the rho test. When rho refuses, aigood stays as it
// was, so a later phase may still try. As aigood starts at 0, good must be positive.
int32_t aigive(int32_t cnr, int32_t good, int32_t order, int32_t a1) {
  if (good <= aigood[cnr]) return 0;
  if (!rho(cnr)) return 0;
  com[cnr].host_order = static_cast<uint8_t>(order);
  com[cnr]._a1 = a1;
  aigood[cnr] = good;
  return 1;
}

bool templebuilder(int32_t cnr) { return priestlvl(cnr) >= 1 && issacred2(com[cnr].unr); }

// Goes by the fort's owner, not the countryside's. Allies are ruled out first; owners below 5 are
// hostile without any war, and kingdoms from 5 up only while knr's war value against them is above
// 0.
int32_t hostileland(int32_t knr, int32_t lnr) {
  int32_t f = land[lnr].fortowner;
  if (allied(knr, f)) return 0;
  if (f < 5) return 1;
  return f < MAXKINGDOMS && warmatrix[knr][f] > 0;
}

// Counts allies' commanders too, since only ownership is compared.
int32_t nbrforeigncoms(int32_t knr, int32_t lnr) {
  int32_t n = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    int32_t u = com[c].unr;
    if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner != knr && cominland(c, lnr)) n++;
  }
  return n;
}

int32_t nbrowncomsorder(int32_t knr, int32_t order, int32_t a1) {
  int32_t n = 0;
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    // Both sides are cut to a signed byte because the order is stored in an unsigned one: an order
    // of -1 is kept as 255 and would not match otherwise.
    if (static_cast<int8_t>(com[c].host_order) != static_cast<int8_t>(order)) continue;
    // -1 accepts any target, so orders whose target is itself -1 cannot be counted apart.
    if (a1 != -1 && com[c]._a1 != a1) continue;
    n++;
  }
  return n;
}

namespace {

// Narrower than hostileland: the countryside's owner must also pass isplayer, so a province can be
// hostile without being listed as an enemy one.
int32_t isenemyland(int32_t knr, int32_t l) {
  int32_t f = land[l].fortowner;
  if (allied(knr, f)) return 0;
  if (f >= 5 && (f >= MAXKINGDOMS || warmatrix[knr][f] <= 0)) return 0;
  return isplayer(land[l].owner);
}

// The provinces of one kingdom turn, in province order: the ones knr holds
// the countryside of, and the enemy ones. Owners do not change during the
// computer player's turn; wars may, so the enemy list keeps the war row it
// was made from and is made again when the row differs.
struct ailandlists {
  int32_t knr = -1;  // the kingdom whose turn it is; -1 outside one
  uint32_t epoch = 0;
  // Each flag tells that its list has been built this turn; the vectors may hold an earlier turn's
  // entries while it is false.
  bool own = false, enemy = false, labs = false, coms = false;
  std::vector<int16_t> ownlands, enemylands;
  std::vector<int32_t> labcoms;
  std::vector<int32_t> owncoms;  // knr's commanders up to comstop, in commander order
  // Highest commander number already looked at for owncoms.
  int32_t comstop = -1;
  int8_t wars[MAXKINGDOMS] = {};
};
ailandlists ailists;

// The range test also keeps a knr of -1 from matching the -1 that stands for no open turn.
bool ailistsfor(int32_t knr) { return knr >= 0 && knr < MAXKINGDOMS && knr == ailists.knr; }

const std::vector<int16_t> &aiownlands() {
  if (!ailists.own) {
    ailists.ownlands.clear();
    for (int32_t l = 1; l <= landcount; l++)
      if (land[l].owner == ailists.knr) ailists.ownlands.push_back(static_cast<int16_t>(l));
    ailists.own = true;
  }
  return ailists.ownlands;
}

const std::vector<int16_t> &aienemylands() {
  const int8_t *row = warmatrix[ailists.knr];
  // The whole row is compared, so any changed war value, even from 5 to 6, causes a rebuild.
  if (!ailists.enemy || memcmp(ailists.wars, row, sizeof ailists.wars) != 0) {
    memcpy(ailists.wars, row, sizeof ailists.wars);
    ailists.enemylands.clear();
    for (int32_t l = 1; l <= landcount; l++)
      if (isenemyland(ailists.knr, l)) ailists.enemylands.push_back(static_cast<int16_t>(l));
    ailists.enemy = true;
  }
  return ailists.enemylands;
}

}  // namespace

void ailistsbegin(int32_t knr) {
  static uint32_t turns;
  ailists.knr = knr;
  // 0 is kept for "no turn open", so when the counter wraps to 0 it is stepped once more, to 1.
  ailists.epoch = ++turns == 0 ? ++turns : turns;
  ailists.own = ailists.enemy = ailists.labs = ailists.coms = false;
}

// Clearing knr is enough to retire the lists; the next ailistsbegin resets their flags.
void ailistsend() {
  ailists.knr = -1;
  ailists.epoch = 0;
}

uint32_t aiturnepoch() { return ailists.epoch; }

int32_t aicomland(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return -1;
  int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
  int32_t l = unit[u].lnr;
  return l >= 1 && l <= landcount && l <= MAXLNR ? l : -1;
}

int32_t aiheldland(int32_t knr, int32_t lnr) {
  return lnr >= 1 && lnr <= MAXLNR && land[lnr].owner == knr && land[lnr].fortowner == knr;
}

int32_t ailabland(int32_t knr, int32_t lnr) {
  return lnr >= 1 && lnr <= MAXLNR && land[lnr].lab && land[lnr].fortowner == knr;
}

// A kingdom without a valid capital counts as a land nation.
bool aiseanation(int32_t knr) {
  const int32_t cap = kingdom[knr].capital;
  return cap >= 1 && cap <= landcount && cap <= MAXLNR && (landgeo[cap].terrain & TER_SEA) != 0;
}

// Within the turn, extends the kept list with commanders above comstop, then filters it again on
// each call, because some may have died since. The result is a copy, so a caller may loop over it
// while commanders are added.
std::vector<int32_t> aiowncoms(int32_t knr) {
  std::vector<int32_t> out;
  if (!ailistsfor(knr)) {
    for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
      if (aiowncom(c, knr)) out.push_back(c);
    return out;
  }
  if (!ailists.coms) {
    ailists.owncoms.clear();
    ailists.comstop = -1;
    ailists.coms = true;
  }
  // Commanders made since the last ask stand above the top it saw.
  for (int32_t c = ailists.comstop + 1; c <= highestcom && c < MAXCOMS; c++)
    if (aiowncom(c, knr)) ailists.owncoms.push_back(c);
  // Only ever moves up during a turn, so a slot at or below it is not searched again; the Debug
  // walk below stops the game if that missed one.
  if (highestcom > ailists.comstop) ailists.comstop = highestcom;
  for (int32_t c : ailists.owncoms)
    if (c <= highestcom && aiowncom(c, knr)) out.push_back(c);
#ifndef NDEBUG
  std::vector<int32_t> all;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (aiowncom(c, knr)) all.push_back(c);
  failif(all != out, "aiowncoms: kingdom %d got a commander below the top during its turn", knr);
#endif
  return out;
}

// Outside the kingdom's turn the result sits in one static vector that the next such call refills,
// so the reference should not be held across calls.
const std::vector<int32_t> &ailabcoms(int32_t knr) {
  static std::vector<int32_t> fresh;
  const bool keep = ailistsfor(knr);
  if (keep && ailists.labs) return ailists.labcoms;
  std::vector<int32_t> &l = keep ? ailists.labcoms : fresh;
  l.clear();
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (aiowncom(c, knr) && ailabland(knr, aicomland(c))) l.push_back(c);
  if (keep) ailists.labs = true;
  return l;
}

int32_t randownland(int32_t knr) {
  // Every province counts for -1: the n-th of them is province n + 1.
  if (knr == -1) return landcount >= 1 ? random(landcount) + 1 : -1;
  // Both ways make one draw over the same ascending provinces, so the same random number picks the
  // same province.
  if (ailistsfor(knr)) {
    const std::vector<int16_t> &l = aiownlands();
    return l.empty() ? -1 : l[static_cast<size_t>(random(static_cast<int32_t>(l.size())))];
  }
  int32_t n = 0;
  for (int32_t l = 1; l <= landcount; l++)
    if (land[l].owner == knr) n++;
  if (n == 0) return -1;
  int32_t pick = random(n);
  // pick drops only at knr's provinces: with 3, 7 and 9 owned and pick 1, province 3 brings it to
  // 0 and 7 is returned.
  for (int32_t l = 1; l <= landcount; l++)
    if (land[l].owner == knr && pick-- == 0) return l;
  return -1;
}

// None is 0 here but -1 in randownland, so callers must test the two differently.
int32_t randenemyland(int32_t knr) {
  if (ailistsfor(knr)) {
    const std::vector<int16_t> &l = aienemylands();
    return l.empty() ? 0 : l[static_cast<size_t>(random(static_cast<int32_t>(l.size())))];
  }
  int32_t n = 0;
  for (int32_t l = 1; l <= landcount; l++) n += isenemyland(knr, l) ? 1 : 0;
  if (n == 0) return 0;
  int32_t pick = random(n);
  for (int32_t l = 1; l <= landcount; l++)
    if (isenemyland(knr, l) && pick-- == 0) return l;
  return 0;
}

int32_t canleadarmy(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return 0;
  int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return 0;
  if (com[cnr].host_order == ORD_BUILDFORT || isimmobile(u)) return 0;
  int32_t knr = unit[u].owner;
  // Ordinary commanders may lead at once. The owner's range is tested before kingdom is indexed;
  // only the kingdom's own god goes on to the stricter tests.
  if (knr < 0 || knr >= MAXKINGDOMS || kingdom[knr].god != cnr) return 1;
  if (comstr(cnr) < 100 || natattr(knr, NAT_NOARMYGOD) > 0) return 0;
  const int16_t *lv = research[knr].level;
  // One school at its threshold is enough: level 2 in SCH_ALT passes alone, level 4 in SCH_CONJ
  // does not.
  return lv[SCH_ALT] >= 2 || lv[SCH_EVO] >= 3 || lv[SCH_ENCH] >= 2 || lv[SCH_THAUM] >= 3 || lv[SCH_CONSTR] >= 9 ||
         lv[SCH_CONJ] >= 5;
}

int32_t isdedicated(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return 0;
  int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return 0;
  // Any one of bits 32 to 34 of ben is enough. The army filling in ai_form passes over such
  // commanders.
  return (unit[u].ben & (0x7ull << 32)) != 0;
}
