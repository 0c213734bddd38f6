/*
 * Builds a unit's list of armor numbers and answers the other questions from it. armors fills the
 * list in a fixed order: head, body, hands, then the misc slots; a unit without a commander entry
 * has no item slots and gets only its type's natural armors. getarmor and getarmors read the list
 * afresh on each call, and the three shield queries go through getarmors, looking at the first ten
 * entries.
 */
#include "game/rules_armor.h"
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_slots.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/enchantments.h"
#include "game/items_fx.h"

namespace {

constexpr uint64_t AFF_ARMORDESTROYED = 0x400;
enum { AT_SHIELD = 4, AT_BODY = 5, AT_HELMET = 6 };
enum { IT_ONEHANDED = 1, IT_TWOHANDED = 2, IT_TWOHANDED3 = 3, IT_SHIELD = 4 };
enum { MAXARMORS = 32, SLOTWALK = 16, SHIELDSCAN = 10 };

// add drops 0, numbers outside the armor table and whatever would overflow the array, so callers
// may pass an item's armor unchecked and each stored number is a valid armordata index.
struct armorlist {
  int32_t a[MAXARMORS];
  int32_t n = 0;
  void add(int32_t x) {
    if (x > 0 && x < ARMORROWS && n < MAXARMORS) a[n++] = x;
  }
};

int32_t itemarmor(int32_t item) { return item > 0 && item < ITEMROWS ? itemdata[item].armor : 0; }

// The type's natural armors of one armor type (-1 any), up to the first empty slot.
void naturalarmors(int32_t mnr, int32_t type, bool noshields, armorlist &out) {
  for (int32_t i = 0; i < MONARMORS; i++) {
    int32_t a = mondata[mnr].armors[i];
    // An empty or out of range slot ends the walk, while an armor of another type is only skipped.
    if (a <= 0 || a >= ARMORROWS) break;
    int32_t t = armordata[a].type;
    if (type >= 0 && t != type) continue;
    if (noshields && t == AT_SHIELD) continue;
    out.add(a);
  }
}

void armors(int32_t unr, armorlist &out) {
  const unitrec &u = unit[unr];
  int32_t m = u.mnr;
  if (m < 0 || m > MAXMNR) return;
  const bool destroyed = (u.aff & AFF_ARMORDESTROYED) != 0;
  const int32_t e = extrahands(unr);
  int32_t c = u2c(unr);
  if (c < 0) {
    // Here too few hands (e of -1 or less) removes the shields but leaves the other natural
    // armors.
    if (!destroyed) naturalarmors(m, -1, e <= -1, out);
    return;
  }
  const comslots slots(c);
  int32_t head = slots.nth(SK_HEAD, 0);
  // The test is on the item, not its armor: a first head item without armor still displaces the
  // natural helmet. Destroyed armor strips natural pieces only; item armor stays.
  if (head) out.add(itemarmor(head));
  else if (!destroyed) naturalarmors(m, AT_HELMET, false, out);
  out.add(itemarmor(slots.nth(SK_HEAD, 1)));
  out.add(itemarmor(slots.nth(SK_HEAD, 2)));

  int32_t body = slots.nth(SK_BODY, 0);
  if (body) out.add(itemarmor(body));
  else if (!destroyed) naturalarmors(m, AT_BODY, false, out);

  bool shielditem = false;
  int32_t hands = 0;
  for (int32_t i = 0; i < SLOTWALK; i++) {
    int32_t it = slots.nth(SK_HAND, i);
    if (!it) break;
    switch (itemdata[it].type) {
      case IT_SHIELD:
        out.add(itemarmor(it));
        shielditem = true;
        break;
      case IT_ONEHANDED: hands += 1; break;
      case IT_TWOHANDED:
      case IT_TWOHANDED3: hands += 2; break;
    }
  }
  // A natural shield needs a free hand and no shield item. One one-handed weapon makes hands 1 and
  // keeps it; two of them, or one two-handed weapon, make 2 and drop it.
  if (!shielditem && hands <= 1 && !destroyed && e >= 0) naturalarmors(m, AT_SHIELD, false, out);

  for (int32_t i = 0; i < SLOTWALK; i++) {
    int32_t it = slots.nth(SK_MISC, i);
    if (!it) break;
    out.add(itemarmor(it));
  }
}

}  // namespace

int32_t getarmor(int32_t unr, int32_t n) {
  quitif(unr >= MAXUNITS, "getarmor: bad unr");
  if (unr < 0 || n < 0) return 0;
  armorlist l;
  armors(unr, l);
  return n < l.n ? l.a[n] : 0;
}

int32_t getarmors(int32_t unr, int32_t *out, int32_t max) {
  quitif(unr >= MAXUNITS, "getarmor: bad unr");
  if (unr < 0) return 0;
  armorlist l;
  armors(unr, l);
  int32_t n = 0;
  // Stops at max, so a buffer of max entries is enough; longer lists are cut without notice.
  for (; n < l.n && n < max; n++) out[n] = l.a[n];
  return n;
}

int32_t hasshld(int32_t unr) {
  failif(unr >= MAXUNITS, "hasshld: bad unr %d", unr);
  int32_t as[SHIELDSCAN];
  const int32_t n = getarmors(unr, as, SHIELDSCAN);
  for (int32_t i = 0; i < n; i++)
    if (armordata[as[i]].type == AT_SHIELD) return 1;
  return 0;
}

int32_t getshlddef(int32_t unr) {
  failif(unr >= MAXUNITS, "getshlddef: bad unr %d", unr);
  int32_t d = 0, as[SHIELDSCAN];
  const int32_t n = getarmors(unr, as, SHIELDSCAN);
  for (int32_t i = 0; i < n; i++)
    if (armordata[as[i]].type == AT_SHIELD) d += armordata[as[i]].def;
  return d;
}

int32_t getshldprt(int32_t unr) {
  quitif(unr < 0 || unr > highestunit, "getshldprt: bad unr");
  int32_t p = 0, as[SHIELDSCAN];
  const int32_t n = getarmors(unr, as, SHIELDSCAN);
  for (int32_t i = 0; i < n; i++) {
    const armorrow &r = armordata[as[i]];
    // Only the first protection entry of a shield is looked at, and it counts only when it covers
    // the shield part.
    if (r.type == AT_SHIELD && r.protpart[0] == AP_SHIELD) p += r.protval[0];
  }
  int32_t m = unit[unr].mnr;
  dbgprintf2("shieldprot for %s = %d\n", m >= 0 && m <= MAXMNR ? mondata[m].name : "?", p);
  return p;
}
