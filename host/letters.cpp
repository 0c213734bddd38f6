/*
 * Delivers the letters in pmess and books their gifts with the receivers. host_messages walks the
 * slots by sender and turns each receiver code into one or more calls of host_pmsg, which first
 * has giftok test the gift against the receiver's present stock and then writes the message and
 * adds the gift. The additions themselves are unchecked, so giftok has to come before them.
 * Nothing is taken from the sender here.
 */
#include "host/letters.h"

#include <climits>

#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "gamedata/items.h"
#include "gamedata/nations.h"
#include "gamedata/vocabulary.h"

namespace {

// Gem gifts cover the seven kinds 0 to 6; kind 7, the slaves, has its own gift code.
enum { GIFT_LASTGEM = GIFT_GEMS + 6, SLAVEGEMS = 7 };

// The letters arrive from orders files, so nothing in them is trusted.
bool realitem(int32_t item) {
  if (item < 1 || item >= ITEMROWS) return false;
  // The table's used part ends at a CL_END row, so a number at or behind such a row is refused
  // even when it is below ITEMROWS.
  for (int32_t i = 1; i <= item; i++)
    if (itemdata[i].constlevel == CL_END) return false;
  return itemdata[item].constlevel != CL_NOITEM && itemdata[item].constlevel != CL_DELETED;
}

// A stock of 32000 can take 767 more. A negative stock counts as 0, which keeps the limit at
// INT16_MAX.
bool fitsgems(int32_t have, int32_t amount) { return amount >= 0 && amount <= INT16_MAX - (have < 0 ? 0 : have); }

bool dropped(int32_t sender, int32_t slot, const char *why) {
  dbgprintf("  pmsg from %d slot %d dropped: %s\n", sender, slot, why);
  return false;
}

// Whether the gift can be given to the receiver at all.
bool giftok(int32_t sender, int32_t slot, const pmessrec &p, const kingdomrec &k) {
  switch (p.gift) {
    case GIFT_GOLD:
      // Comparing with the room left avoids adding first, which could overflow. The negative case
      // counts as 0 because subtracting it from INT32_MAX would overflow too.
      if (p.amount < 0 || p.amount > INT32_MAX - (k.gold < 0 ? 0 : k.gold)) return dropped(sender, slot, "bad gold");
      return true;
    case GIFT_ITEM:
      return realitem(p.amount) ? true : dropped(sender, slot, "bad item");
    case GIFT_SLAVES:
      return fitsgems(k.gems[SLAVEGEMS], p.amount) ? true : dropped(sender, slot, "bad slave count");
    default:
      // Plain letters and unknown gift codes pass here; host_pmsg ends an unknown code without a
      // message.
      if (p.gift >= GIFT_GEMS && p.gift <= GIFT_LASTGEM && !fitsgems(k.gems[p.gift - GIFT_GEMS], p.amount))
        return dropped(sender, slot, "bad gem count");
      return true;
  }
}

}  // namespace

void host_pmsg(int32_t sender, int32_t slot, int32_t receiver) {
  failif(sender < 0 || sender >= MAXKINGDOMS || slot < 0 || slot >= LETTERSPERKDM, "host_pmsg: bad letter");
  failif(receiver < 0 || receiver >= MAXKINGDOMS, "host_pmsg: bad receiver %d", receiver);
  pmessrec &p = pmess[sender * LETTERSPERKDM + slot];
  dbgprintf2("  pmsg from %d to %d (type%d attr%d)\n", sender, receiver, p.gift, p.amount);
  kingdomrec &k = kingdom[receiver];
  // Tested anew for each receiver, as a letter to many may fit one stock and not another.
  if (!giftok(sender, slot, p, k)) return;
  // The text comes from an orders file and may lack its end mark, which the "%s" below needs.
  p.text[MSGTEXTLEN - 1] = 0;
  const char *from = nationdata[sender].name;
  int32_t m;
  switch (p.gift) {
    case GIFT_NONE:
      m = newmsg(-1, receiver, MSG_GENERAL, 0);
      t2msg(m, "A messenger has arrived from %s.\n\n\n\n%s", from, p.text);
      return;
    case GIFT_GOLD:
      m = newmsg(-1, receiver, MSG_GENERAL, 0);
      t2msg(m, "We have received %d gold from %s.", p.amount, from);
      k.gold += p.amount;
      return;
    case GIFT_ITEM:
      m = newmsg(-1, receiver, MSG_GENERAL, 0);
      t2msg(m, "We have received a magic %s from %s.", itemdata[p.amount].name, from);
      puttolab(receiver, p.amount, 1);
      return;
    case GIFT_SLAVES:
      m = newmsg(-1, receiver, MSG_GENERAL, 0);
      t2msg(m, "We have received %d blood slaves from %s.", p.amount, from);
      k.gems[SLAVEGEMS] = static_cast<int16_t>(k.gems[SLAVEGEMS] + p.amount);
      return;
    default:
      if (p.gift < GIFT_GEMS || p.gift > GIFT_LASTGEM) return;
      m = newmsg(-1, receiver, MSG_GENERAL, 0);
      t2msg(m, "We have received %d %s gems from %s.", p.amount, pathnames[p.gift - GIFT_GEMS], from);
      k.gems[p.gift - GIFT_GEMS] = static_cast<int16_t>(k.gems[p.gift - GIFT_GEMS] + p.amount);
      return;
  }
}

void host_messages() {
  dbgprintf2("host: messages\n");
  for (int32_t s = 0; s < MAXKINGDOMS; s++)
    for (int32_t slot = 0; slot < LETTERSPERKDM; slot++) {
      int32_t r = pmess[s * LETTERSPERKDM + slot].receiver;
      if (r >= 0 && r < MAXKINGDOMS) {
        host_pmsg(s, slot, r);
      } else if (r == -2 || r == -3) {
        for (int32_t k = 0; k < MAXKINGDOMS; k++) {
          if (kingdom[k].controller != CTRL_HUMAN) continue;
          if (r == -3 && (k == s || !allied(k, s))) continue;
          host_pmsg(s, slot, k);
        }
      } else if (r >= MAXKINGDOMS) {
        dbgprintf("  pmsg from %d slot %d dropped: no receiver %d\n", s, slot, r);
      }
    }
}
