/*
 * Keeps a player's outgoing letters in a fixed block of slots in pmess, where receiver -1 marks a
 * free slot. Writing a letter moves its gift out of the kingdom's stock into the record, and
 * retracting a letter to a single nation moves it back. The writers share putletter, which fills
 * the lowest free slot and leaves the stock to its callers.
 */
#include "info/letters.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/rules_abilities.h"
#include "gamedata/items.h"
#include "gamedata/nations.h"

namespace {

const char *const giftgemnames[NGEMS] = {"fire gem",     "air gem",   "water gem",  "earth gem",
                                         "astral pearl", "death gem", "nature gem", "blood slave"};

bool goodpl(int32_t pl) { return pl >= 0 && pl < MAXKINGDOMS; }

pmessrec &letter(int32_t pl, int32_t slot) { return pmess[pl * LETTERSPERKDM + slot]; }

int32_t putletter(int32_t pl, int32_t receiver, uint8_t gift, int32_t amount, const char *text) {
  const int32_t s = freeletterslot(pl);
  if (s < 0) return -1;
  pmessrec &p = letter(pl, s);
  p.receiver = static_cast<int16_t>(receiver);
  p.gift = gift;
  p.amount = amount;
  mystrcpy(p.text, text, LETTERTEXTMAX + 1);
  return s;
}

const char *nationname(int32_t k) { return k >= 0 && k < MAXKINGDOMS ? nationdata[k].name : "?"; }

}  // namespace

int32_t nbrofletters(int32_t pl) {
  if (!goodpl(pl)) return 0;
  int32_t n = 0;
  // Compares with -1 and not with "below 0", since -2 (every nation) and -3 (allies) are used
  // slots too.
  for (int32_t s = 0; s < LETTERSPERKDM; s++) n += letter(pl, s).receiver != -1;
  return n;
}

int32_t freeletterslot(int32_t pl) {
  if (!goodpl(pl)) return -1;
  for (int32_t s = 0; s < LETTERSPERKDM; s++)
    if (letter(pl, s).receiver == -1) return s;
  return -1;
}

int32_t retractletter(int32_t pl, int32_t slot) {
  // Negative numbers are answered with a plain 0, while numbers too high go to failif.
  if (pl < 0 || slot < 0) return 0;
  failif(pl >= MAXKINGDOMS || slot >= LETTERSPERKDM, "retractletter: bad letter");
  pmessrec &p = letter(pl, slot);
  kingdomrec &k = kingdom[pl];
  if (p.receiver >= 0) {
    if (p.gift == GIFT_GOLD) {
      k.gold += p.amount;
    } else if (p.gift == GIFT_ITEM) {
      // The lab may have filled up since: the item would be lost.
      if (p.amount > 0 && puttolab(pl, p.amount, 0) < 0) return 0;
    } else if (p.gift >= GIFT_GEMS && p.gift <= GIFT_SLAVES) {
      // Gem gifts are numbered in a row, so the difference is the index of the gem counter.
      // GIFT_SLAVES must stay GIFT_GEMS + 7 for slaves to return to their own counter.
      k.gems[p.gift - GIFT_GEMS] = static_cast<int16_t>(k.gems[p.gift - GIFT_GEMS] + p.amount);
    }
  }
  // The slot is freed after the gift is back. A second call then skips the refund and still
  // returns 1.
  p.receiver = -1;
  return 1;
}

int32_t writetextletter(int32_t pl, int32_t receiver, const char *text) {
  if (!goodpl(pl) || !text || !text[0]) return -1;
  return putletter(pl, receiver, GIFT_NONE, 0, text);
}

int32_t writegoldletter(int32_t pl, int32_t receiver, int32_t amount) {
  // The free slot is checked before the gold is taken; otherwise putletter could fail with the
  // gold already gone.
  if (!goodpl(pl) || amount < 1 || amount > kingdom[pl].gold || freeletterslot(pl) < 0) return -1;
  kingdom[pl].gold -= amount;
  return putletter(pl, receiver, GIFT_GOLD, amount, "");
}

int32_t writegemletter(int32_t pl, int32_t receiver, int32_t path, int32_t amount) {
  if (!goodpl(pl) || path < 0 || path > SLAVEPATH || freeletterslot(pl) < 0) return -1;
  int16_t &stock = kingdom[pl].gems[path];
  if (amount < 1 || amount > stock) return -1;
  stock = static_cast<int16_t>(stock - amount);
  return putletter(pl, receiver, static_cast<uint8_t>(path == SLAVEPATH ? GIFT_SLAVES : GIFT_GEMS + path), amount, "");
}

int32_t writeitemletter(int32_t pl, int32_t receiver, int32_t labslot) {
  if (!goodpl(pl) || labslot < 0 || labslot >= LABITEMS || freeletterslot(pl) < 0) return -1;
  int16_t &item = kingdom[pl].labitems[labslot];
  if (item <= 0) return -1;
  const int32_t s = putletter(pl, receiver, GIFT_ITEM, item, "");
  // Cleared after putletter has stored the number, since item refers to the laboratory slot
  // itself.
  item = 0;
  return s;
}

void letterrow(int32_t pl, int32_t slot, char *dest, int32_t size) {
  failif(!goodpl(pl) || slot < 0 || slot >= LETTERSPERKDM, "letterrow: bad letter");
  const pmessrec &p = letter(pl, slot);
  const size_t n = (size_t)size;
  // The group receivers are tested first because they have no nation name to look up.
  if (p.receiver == -2) {
    snprintf(dest, n, "Message to every nation");
  } else if (p.receiver == -3) {
    snprintf(dest, n, "Message to allies");
  } else if (p.gift == GIFT_GOLD) {
    snprintf(dest, n, "%d gold to %s", p.amount, nationname(p.receiver));
  } else if (p.gift == GIFT_ITEM && p.amount >= 0) {
    snprintf(dest, n, "%s to %s", p.amount < ITEMROWS ? itemdata[p.amount].name : "?", nationname(p.receiver));
  } else if (p.gift >= GIFT_GEMS && p.gift <= GIFT_SLAVES) {
    snprintf(dest, n, "%d %ss to %s", p.amount, giftgemnames[p.gift - GIFT_GEMS], nationname(p.receiver));
  } else {
    snprintf(dest, n, "Message to %s", nationname(p.receiver));
  }
}
