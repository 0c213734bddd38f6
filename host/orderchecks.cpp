#include "host/orderchecks.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_kingdomvalue.h"
#include "game/rules_prices.h"
#include "game/squadunits.h"
#include "gamedata/items.h"
#include "turn/alchemy.h"
#include "turn/forging.h"
#include "turn/movecheck.h"
#include "turn/orders.h"
#include "turn/provdefence.h"

namespace {

struct forgebase {
  uint8_t order;
  int32_t item, main, second;
};

struct orderbase {
  std::vector<forgebase> forge;         // by commander
  std::vector<int32_t> snr;             // by unit, 0..highestunit
  std::vector<std::array<int8_t, NGEMS>> carried;  // by commander
  std::vector<uint8_t> defence;         // by province
  std::vector<int8_t> fortinconstr;     // by province
  int64_t gems[MAXKINGDOMS][NGEMS];
  std::vector<std::vector<int32_t>> items;  // by human kingdom: count of each item number
} base;

bool human(int32_t k) { return k >= 0 && k < MAXKINGDOMS && kingdom[k].controller == CTRL_HUMAN; }

int32_t ownerof(int32_t c) {
  const int32_t u = com[c].unr;
  if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
  return unit[u].owner;
}

bool isforge(uint8_t o) { return o == ORD_FORGE || o == ORD_FORGEMONTHLY; }

// Every item of the kingdom counted by number: the laboratory's, those its
// commanders carry and those its letters give, once to each receiver.
std::vector<int32_t> itemcounts(int32_t k) {
  std::vector<int32_t> n(MAXITEMS, 0);
  for (int16_t i : kingdom[k].labitems)
    if (i > 0 && i < MAXITEMS) n[i]++;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (ownerof(c) != k) continue;
    for (int16_t i : com[c].items)
      if (i > 0 && i < MAXITEMS) n[i]++;
  }
  for (int32_t s = 0; s < LETTERSPERKDM; s++) {
    const pmessrec &m = pmess[k * LETTERSPERKDM + s];
    if (m.receiver != -1 && m.gift == GIFT_ITEM && m.amount > 0 && m.amount < MAXITEMS)
      n[m.amount] += letterreceivers(k, m.receiver);
  }
  return n;
}

// The item leaves the kingdom from wherever it is: a letter first, then
// the laboratory, then a commander.
void removeitem(int32_t k, int32_t item) {
  for (int32_t s = 0; s < LETTERSPERKDM; s++) {
    pmessrec &m = pmess[k * LETTERSPERKDM + s];
    if (m.receiver != -1 && m.gift == GIFT_ITEM && m.amount == item) {
      m.receiver = -1;
      return;
    }
  }
  for (int16_t &i : kingdom[k].labitems)
    if (i == item) {
      i = -1;
      return;
    }
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (ownerof(c) != k) continue;
    for (int16_t &i : com[c].items)
      if (i == item) {
        i = 0;
        return;
      }
  }
}

const char *itemname(int32_t item) { return item > 0 && item < ITEMROWS ? itemdata[item].name : "an unknown item"; }

bool gemkind(int32_t p) { return p >= 0 && p < NGEMS; }

// A forge order as the forging screen gives it: an item this mage can
// forge with his paths and the nation's research, its gems paid in full.
const char *badforge(int32_t c) {
  const comrec &cm = com[c];
  const int32_t item = cm._a1;
  if (!isitemrow(item)) return "there is no such item";
  const int32_t r = canforge(c, item);
  if (r == -2) return "that artifact already exists";
  if (r != 1 && r != -3) return "the item is beyond his paths or the nation's research";
  const itemrow &it = itemdata[item];
  const int32_t second = itemsecondpath(item);
  if (gemkind(it.mainpath) && cm._a2 < forgecost[0]) return "its gems were not paid";
  if (second >= 0 && gemkind(second) && cm._a3 < forgecost[1]) return "its gems were not paid";
  return nullptr;
}

void checkforging(int32_t k) {
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    comrec &cm = com[c];
    if (!isforge(cm.host_order) || ownerof(c) != k) continue;
    // The host's own monthly order stands as the host set it.
    if (c < static_cast<int32_t>(base.forge.size())) {
      const forgebase &b = base.forge[c];
      if (b.order == cm.host_order && b.item == cm._a1 && b.main == cm._a2 && b.second == cm._a3) continue;
    }
    const char *why = badforge(c);
    if (!why) continue;
    // What the order holds goes back to the treasury: paid or not, the
    // gem count of the turn then sees it where it came from.
    if (isitemrow(cm._a1)) {
      const itemrow &it = itemdata[cm._a1];
      const int32_t second = itemsecondpath(cm._a1);
      int16_t *g = kingdom[k].gems;
      if (gemkind(it.mainpath) && cm._a2 > 0)
        g[it.mainpath] = static_cast<int16_t>(std::min<int32_t>(g[it.mainpath] + cm._a2, INT16_MAX));
      if (second >= 0 && gemkind(second) && cm._a3 > 0)
        g[second] = static_cast<int16_t>(std::min<int32_t>(g[second] + cm._a3, INT16_MAX));
    }
    tellrefused(k, "%s's order to forge %s was refused: %s.", cm.name, itemname(cm._a1), why);
    cm.host_order = ORD_DEFEND;
    cm._a1 = cm._a2 = cm._a3 = 0;
  }
}

// The attack order of a turn is on the province the army stands in.
void checkattacks(int32_t k) {
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    comrec &cm = com[c];
    if (cm.host_order != ORD_ATTACK || ownerof(c) != k) continue;
    const int32_t here = unit[cm.unr].lnr;
    if (cm._a1 == here) continue;
    tellrefused(k, "%s's order to attack a province he does not stand in was refused.", cm.name);
    cm.host_order = ORD_DEFEND;
    cm._a1 = 0;
  }
}

// A squad's members are its commander's units in his province; one that
// stood elsewhere in it before the orders (the host's doing) may stay.
void checksquads(int32_t k) {
  std::vector<int32_t> leader(SQUADSPERKDM, -1);
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (ownerof(c) != k) continue;
    for (int32_t s : com[c].snr)
      if (s >= k * SQUADSPERKDM && s < (k + 1) * SQUADSPERKDM) leader[s - k * SQUADSPERKDM] = c;
  }
  std::vector<bool> told(MAXCOMS, false);
  for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++) {
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.owner != k || r.snr < 0 || r.cnr >= 0) continue;
    if (u < static_cast<int32_t>(base.snr.size()) && base.snr[u] == r.snr) continue;
    const int32_t s = r.snr - k * SQUADSPERKDM;
    const int32_t c = s >= 0 && s < SQUADSPERKDM ? leader[s] : -1;
    if (c >= 0 && unit[com[c].unr].lnr == r.lnr) continue;
    if (c >= 0 && !told[c]) {
      told[c] = true;
      tellrefused(k, "Soldiers standing in another province than %s were refused a place in his squads.", com[c].name);
    }
    setunitsnr(u, -1);
  }
}

void checkitems(int32_t k) {
  if (k >= static_cast<int32_t>(base.items.size()) || base.items[k].empty()) return;
  const std::vector<int32_t> now = itemcounts(k);
  for (int32_t i = 1; i < MAXITEMS; i++)
    for (int32_t n = now[i] - base.items[k][i]; n > 0; n--) {
      tellrefused(k, "%s, which the nation did not have, was refused.", itemname(i));
      removeitem(k, i);
    }
}

// A fort once begun stays the fort that was paid for.
void checkforts(int32_t k) {
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++) {
    landrec &l = land[p];
    if (l.fortowner != k && l.owner != k) continue;
    if (p >= static_cast<int32_t>(base.fortinconstr.size()) || l.constrturns == 0) continue;
    if (l.fortinconstr == base.fortinconstr[p]) continue;
    tellrefused(k, "A change of the fort under construction in %s was refused.", l.name);
    l.fortinconstr = base.fortinconstr[p];
  }
}

// Defence is bought where the nation holds the province and its fort, up
// to what the people of the province can hold.
void checkdefence(int32_t k) {
  for (int32_t p = 1; p <= landcount && p <= MAXLNR && p < static_cast<int32_t>(base.defence.size()); p++) {
    landrec &l = land[p];
    if (l.owner != k || l.defence <= base.defence[p]) continue;
    const int32_t most = std::max<int32_t>(base.defence[p], defencelimit(k, p));
    if (l.defence <= most) continue;
    tellrefused(k, "The defence of %s beyond %d, more than a turn can buy there, was refused.", l.name, most);
    l.defence = static_cast<uint8_t>(most);
  }
}

}  // namespace

void tellrefused(int32_t k, const char *fmt, ...) {
  char text[600];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  dbgprintf("order of %d refused: %s\n", k, text);
  if (human(k)) t2msg(newmsg(-1, k, MSG_GENERAL, 0), "Message from Host\n\n%s", text);
}

void takeorderbase() {
  const int32_t coms = std::min<int32_t>(highestcom + 1, MAXCOMS);
  base.forge.assign(coms, forgebase{});
  base.carried.assign(coms, {});
  for (int32_t c = 0; c < coms; c++) {
    const comrec &cm = com[c];
    if (isforge(cm.host_order)) base.forge[c] = {cm.host_order, cm._a1, cm._a2, cm._a3};
    for (int32_t g = 0; g < NGEMS; g++) base.carried[c][g] = cm.gems[g];
  }
  base.snr.resize(std::min<int32_t>(highestunit + 1, MAXUNITS));
  for (size_t u = 0; u < base.snr.size(); u++) base.snr[u] = unit[u].snr;
  base.defence.assign(MAXLNR + 1, 0);
  base.fortinconstr.assign(MAXLNR + 1, 0);
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++) {
    base.defence[p] = land[p].defence;
    base.fortinconstr[p] = land[p].fortinconstr;
  }
  base.items.assign(MAXKINGDOMS, {});
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    kgems(k, base.gems[k]);
    if (human(k)) base.items[k] = itemcounts(k);
  }
}

void checkorders(int32_t k) {
  if (!human(k)) return;
  checkforging(k);
  checkattacks(k);
  checksquads(k);
  checkitems(k);
  checkforts(k);
  checkdefence(k);
}

namespace {

// The rise of each kind against the base.
void gemrises(int32_t k, int64_t d[NGEMS]) {
  int64_t g[NGEMS];
  kgems(k, g);
  for (int32_t i = 0; i < NGEMS; i++) d[i] = g[i] - base.gems[k][i];
}

bool convertible(int32_t p) { return p >= 0 && p < GEM_BLOOD && p != GEM_ASTRAL; }

}  // namespace

int64_t unexplainedgems(int32_t k) {
  if (k < 0 || k >= MAXKINGDOMS) return 0;
  int64_t d[NGEMS];
  gemrises(k, d);
  // Alchemy: two astral pearls for one gem, two gems for one pearl.
  int64_t astral = -d[GEM_ASTRAL];
  for (int32_t p = 0; p < NGEMS; p++) {
    if (!convertible(p)) continue;
    if (d[p] > 0) astral -= 2 * d[p];
    else astral += -d[p] / 2;
  }
  int64_t n = d[GEM_BLOOD] > 0 ? d[GEM_BLOOD] : 0;
  if (astral < 0) n += (-astral + 1) / 2;
  return n;
}

int64_t takeexchangedgems(int32_t k, int64_t n) {
  if (k < 0 || k >= MAXKINGDOMS || n <= 0) return 0;
  int64_t d[NGEMS];
  gemrises(k, d);
  int64_t taken = 0;
  for (int32_t p = 0; p < NGEMS && taken < n; p++) {
    if (d[p] <= 0) continue;
    int16_t &g = kingdom[k].gems[p];
    const int64_t t = std::min<int64_t>({d[p], g > 0 ? g : 0, n - taken});
    g = static_cast<int16_t>(g - t);
    taken += t;
  }
  return taken;
}

int64_t dropcarriedgems(int32_t k, int64_t amount) {
  int64_t dropped = 0;
  for (int32_t c = 0; c < static_cast<int32_t>(base.carried.size()) && dropped < amount; c++) {
    if (ownerof(c) != k) continue;
    int64_t took = 0;
    for (int32_t g = 0; g < NGEMS; g++) {
      const int32_t above = com[c].gems[g] - std::max<int8_t>(base.carried[c][g], 0);
      if (above <= 0) continue;
      com[c].gems[g] = static_cast<int8_t>(com[c].gems[g] - above);
      took += above;
    }
    if (took == 0) continue;
    tellrefused(k, "%d gems that %s was to carry were never paid for and were refused.", static_cast<int32_t>(took),
                com[c].name);
    dropped += 10 * took;
  }
  return dropped;
}

int64_t dropbuiltdefence(int32_t k, int64_t amount) {
  int64_t dropped = 0;
  for (int32_t p = 1; p <= landcount && p <= MAXLNR && dropped < amount; p++) {
    landrec &l = land[p];
    if (l.owner != k || p >= static_cast<int32_t>(base.defence.size()) || l.defence <= base.defence[p]) continue;
    const int32_t from = l.defence;
    while (l.defence > base.defence[p] && dropped < amount) {
      dropped += defencevalue(p, l.defence);
      l.defence--;
    }
    tellrefused(k, "The defence of %s was set to %d without payment and stays at %d.", l.name, from, l.defence);
  }
  return dropped;
}
