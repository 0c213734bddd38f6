#include "ai/diplo.h"

#include <vector>

#include "ai/driver.h"
#include "ai/strength.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/records_com.h"
#include "game/rules_move.h"
#include "game/rules_alliance.h"
#include "game/rules_income.h"
#include "game/records_gameinfo.h"
#include "host/upkeep.h"
#include "worldmap/nbors.h"

namespace {

enum { NAT_BURNER = 200, NAT_UNDEAD = 210, MAXTARGETS = 250, WARCAP = 75 };

bool isprovince(int32_t l) { return l >= 1 && l <= landcount && l < MAXLANDS; }

// Whether one of the kingdom's armies can cross the coast: out of the sea
// onto land, or from land into the sea. Worked out once a kingdom turn.
struct coastcrossing {
  int32_t knr = -1;
  uint32_t epoch = 0;
  bool seatoland = false, landtosea = false;
};

const coastcrossing &crossing(int32_t knr) {
  static coastcrossing c;
  const uint32_t e = aiturnepoch();
  if (c.knr == knr && c.epoch == e && e != 0) return c;
  c = coastcrossing{knr, e, false, false};
  for (int32_t cnr : aiowncoms(knr)) {
    if (!canleadarmy(cnr)) continue;
    const int32_t l = aicomland(cnr);
    if (l < 1) continue;
    const uint32_t f = aiarmymove(cnr);
    if (landgeo[l].terrain & TER_SEA)
      c.seatoland = c.seatoland || (f & MV_LAND);
    else
      c.landtosea = c.landtosea || (f & MV_SEA);
  }
  return c;
}

// A neighbour across the coast counts only for a kingdom whose armies can
// cross it: a sea nation with amphibious armies borders the coastal land.
bool bordersother(int32_t l, int32_t other, const coastcrossing &c) {
  uint32_t sea = landgeo[l].terrain & TER_SEA;
  const bool cross = sea ? c.seatoland : c.landtosea;
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t n = landgeo[l].nbr[i];
    if (n == 0) break;
    if (!isprovince(n) || ((landgeo[n].terrain & TER_SEA) != sea && !cross)) continue;
    int32_t o = land[n].owner;
    if (other >= 0 ? o == other
                   : o >= 0 && o < MAXKINGDOMS &&
                         (kingdom[o].controller == CTRL_HUMAN || kingdom[o].controller == CTRL_AI))
      return true;
  }
  return false;
}

bool attackable(int32_t knr, int32_t l) {
  int32_t f = land[l].fortowner;
  if (land[l].fort == 0 || allied(knr, f)) return false;
  return f < 5 || (f < MAXKINGDOMS && warmatrix[knr][f] > 0);
}

// The hostile province with a throne of victory nearest to from, 0 none.
int32_t nearestthrone(int32_t knr, int32_t from) {
  if (!isprovince(from)) return 0;
  int32_t best = 0, bestd = 0;
  for (int32_t l = 1; l <= landcount && l < MAXLANDS; l++) {
    if ((land[l].lflags & LF_VPMASK) == 0 || !hostileland(knr, l)) continue;
    const int32_t d = landdist(from, l);
    if (best == 0 || d < bestd) best = l, bestd = d;
  }
  return best;
}

// Whether a province of the kingdom borders a hostile one: a front of its own.
bool hasfront(int32_t knr) {
  for (int32_t l = 1; l <= landcount && l < MAXLANDS; l++) {
    if (land[l].owner != knr) continue;
    for (int32_t i = 0; i < MAXNBR; i++) {
      const int32_t n = landgeo[l].nbr[i];
      if (n < 1) break;
      if (isprovince(n) && hostileland(knr, n)) return true;
    }
  }
  return false;
}

// The hostile province fewest steps from from, 0 none: a kingdom without a
// front of its own (a sea nation holding all the sea) goes there.
int32_t nearesthostile(int32_t knr, int32_t from) {
  if (!isprovince(from)) return 0;
  static std::vector<int16_t> queue;
  static std::vector<uint8_t> seen;
  queue.assign(1, static_cast<int16_t>(from));
  seen.assign(static_cast<size_t>(landcount + 1), 0);
  seen[static_cast<size_t>(from)] = 1;
  for (size_t at = 0; at < queue.size(); at++) {
    const int32_t l = queue[at];
    if (l != from && hostileland(knr, l)) return l;
    for (int32_t i = 0; i < MAXNBR; i++) {
      const int32_t n = landgeo[l].nbr[i];
      if (n < 1) break;
      if (!isprovince(n) || seen[static_cast<size_t>(n)]) continue;
      seen[static_cast<size_t>(n)] = 1;
      queue.push_back(static_cast<int16_t>(n));
    }
  }
  return 0;
}

// Whether one of the kingdom's wars is with a kingdom it borders. A war with
// a kingdom no army of it can reach (a sea nation at war with another sea's
// nation) keeps it from nothing: it may seek a war at its own border.
bool warsatborder(int32_t knr) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (isplayer(k) && warmatrix[knr][k] > 0 && nbrborderlands(knr, k) > 0) return true;
  return false;
}

}  // namespace

int32_t adddiplo(int32_t a, int32_t b, int32_t delta, int32_t floor) {
  if (a < 0 || b < 0 || a >= MAXKINGDOMS || b >= MAXKINGDOMS || allied(a, b)) return 0;
  // Saturates: enough attacks must never wrap a war into an alliance.
  int32_t v = warmatrix[a][b] + delta;
  if (v < floor) v = floor;
  if (v > 127) v = 127;
  if (v < -128) v = -128;
  warmatrix[a][b] = static_cast<int8_t>(v);
  return v;
}

int32_t nbrwars(int32_t knr) {
  int32_t n = 0;
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (isplayer(k) && warmatrix[knr][k] > 0) n++;
  return n;
}

int32_t nbrborderlands(int32_t knr, int32_t other) {
  int32_t n = 0;
  const coastcrossing &c = crossing(knr);
  for (int32_t l = 1; l <= landcount; l++)
    if (land[l].owner == knr && bordersother(l, other, c)) n++;
  return n;
}

int32_t otsw(int32_t knr) {
  quitif(knr < 0, "otsw: bad p");
  int32_t t = gameturn;
  int32_t type = kingdom[knr].aitype;
  if (type <= 0 || t >= 40) return 1;
  switch (type) {
    case 1: return random(100) < t;
    case 2: return t > 20 && random(400) < t;
    case 3: return 1;
    default: return 0;
  }
}

int32_t declarewar(int32_t knr) {
  int32_t best = 0, pick = -1;
  for (int32_t k = 5; k < MAXKINGDOMS; k++) {
    if (k == knr || !isplayer(k) || warmatrix[knr][k] != 0 || allied(knr, k)) continue;
    int32_t b = nbrborderlands(knr, k);
    int32_t s = drn(6) + (kingdom[k].controller == CTRL_HUMAN ? 2 : 0);
    int32_t score = b > 0 ? s + b : 0;
    if (score > best || (score == best && random(100) < 50)) {
      best = score;
      pick = k;
    }
  }
  if (pick < 0) return -1;
  dbgprintf("Player %d started war with player %d\n", knr, pick);
  warmatrix[knr][pick] = 10;
  int32_t m = newmsg(static_cast<int16_t>(knr), pick, 0, 0);
  const char *name = kingdom[knr].name;
  if (natattr(knr, NAT_BURNER) > 0)
    t2msg(m, "A message from %s\n\nWe shall burn your nation to the ground!", name);
  else if (natattr(knr, NAT_UNDEAD) > 0)
    t2msg(m, "A message from %s\n\nYour nation will be destroyed and your people shall join our legion of the dead!", name);
  else
    t2msg(m, "A message from %s\n\nWe hereby declare war upon your unholy nation.", name);
  return pick;
}

void ai_pm(int32_t knr) {
  dbgprintf2("  ai_pm\n");
  int32_t a = aiattackland(knr);
  int32_t t = aiattackturns(knr) - 1;
  if (!isprovince(a) && a > 0) a = 0;
  if (t > 0 && a >= 1 && land[a].owner == knr && land[a].fortowner == knr) a = 0;
  if (t <= 0) {
    t = 0;
    a = 0;
  }
  int32_t d = 0;
  for (int32_t l = 1; l <= landcount && d == 0; l++)
    if (land[l].fortowner == knr && land[l].fort != 0 && land[l].owner != knr) d = l;
  int32_t cap = kingdom[knr].capital;
  // A record from an orders file may name no province: no home to defend then.
  if (!isprovince(cap))
    dbgprintf("ai: bad home: capital %d of kingdom %d\n", cap, knr);
  else if (land[cap].owner != knr)
    d = cap;
  if (a < 1 && random(100) < 10) {
    int32_t upkeep = upkeepcost(knr);
    int32_t income = getkinc(knr);
    bool content = 3 * upkeep <= 2 * income && upkeep <= 350 && random(100) >= 10;
    if (!content) {
      std::vector<int32_t> targets;
      for (int32_t l = 1; l <= landcount && static_cast<int32_t>(targets.size()) < MAXTARGETS; l++)
        if (attackable(knr, l)) targets.push_back(l);
      if (!targets.empty()) {
        a = targets[random(static_cast<int32_t>(targets.size()))];
        t = dn(10) + 2;
      }
    }
  }
  // In a game of thrones the armies are drawn to the nearest hostile throne
  // that counts for victory: claimed thrones decide it, not conquest.
  const int32_t from = isprovince(cap) && land[cap].owner == knr ? cap : randownland(knr);
  if (a < 1 && gameinfo.victory == VIC_THRONES && random(100) < 50) {
    const int32_t t2 = nearestthrone(knr, from);
    if (t2 > 0) {
      a = t2;
      t = dn(10) + 2;
    }
  }
  if (a < 1 && !hasfront(knr)) {
    const int32_t t2 = nearesthostile(knr, from);
    if (t2 > 0) {
      a = t2;
      t = dn(10) + 2;
    }
  }
  for (int32_t l = 1; l <= landcount; l++) {
    if (land[l].owner == knr && land[l].fort != 0 && land[l].fortowner != knr) {
      a = l;
      t = 4;
      break;
    }
  }
  aidefendland(knr) = static_cast<int16_t>(d);
  aiattackland(knr) = static_cast<int16_t>(a);
  aiattackturns(knr) = static_cast<int16_t>(t);
  if (!warsatborder(knr) && otsw(knr) && nbrborderlands(knr, -1) > 0) {
    if (3 * upkeepcost(knr) > 2 * getkinc(knr) || random(100) < 5) {
      dbgprintf("AI player %d is taking the opportunity to start a war\n", knr);
      declarewar(knr);
    }
  }
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!isplayer(k) || warmatrix[knr][k] <= 0) continue;
    int32_t w = (warmatrix[knr][k] < static_cast<int32_t>(WARCAP) ? warmatrix[knr][k] : static_cast<int32_t>(WARCAP)) - 1;
    if (w < 0 || allied(knr, k)) w = 0;
    warmatrix[knr][k] = static_cast<int8_t>(w);
    if (w == 0) dbgprintf("%d has requested a truce with %d\n", knr, k);
  }
}

void sharewars(int32_t knr) {
  dbgprintf2("  sharewars\n");
  for (int32_t a = 5; a < MAXKINGDOMS; a++) {
    if (a != knr && !allied(a, knr)) continue;
    for (int32_t k = 5; k < MAXKINGDOMS; k++)
      if (warmatrix[a][k] > warmatrix[knr][k] && warmatrix[a][k] > 0) warmatrix[knr][k] = warmatrix[a][k];
  }
}
