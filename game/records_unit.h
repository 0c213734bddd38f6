// The unit record: one soldier, monster or the body of a commander.
#pragma once
#include <cstdint>
#include <vector>
#include "game/records_numbers.h"

struct unitrec {
  uint64_t aff;         // afflictions and battle states, bits below
  uint64_t ben;         // status bits
  uint64_t ben2;        // more status bits
  int32_t snr;          // squad, -1 none
  int16_t mnr;          // monster type 0..7000
  int16_t hp;           // hit points; alive above 0
  int16_t lnr;          // province, -1 none; other negatives are off-map places
  int16_t home;         // home province, -1 none, -2 named mercenary
  int16_t xp;           // experience
  uint16_t fxid[4];     // own numbered abilities, 0 = empty slot
  int16_t fxval[4];     // their values
  int16_t age;          // years
  int16_t owner;        // kingdom, -1 none; below 200
  uint8_t order;        // battle order, 0 none
  int32_t a1;           // battle order argument: target unit
  int8_t tmp;           // non-zero for a unit made for one battle
  // From here on the fields live for one battle; the readers reset all but mc.
  int16_t morbns;       // morale bonus
  int16_t mc;           // per-battle counter
  int8_t atk;           // attack state
  uint8_t facing;       // 0 = drawn mirrored
  int32_t a2;           // battle order argument: target squad
  int32_t a3;           // third battle order argument
  int32_t cnr;          // the commander this unit is the body of, -1 none
  int32_t x;            // battlefield column, -1 off the field, -2 swallowed
  int32_t y;            // battlefield row; the swallower when x is -2
  int16_t ap;           // action points
  int16_t fatigue;
  int8_t am[4];         // ammunition am0..am3
  uint8_t bscratch[4];  // battle-engine scratch bytes: the ammunition of weapon slots 4..7
  int8_t psn;           // poison
  uint8_t acted;        // acted in the current battle tick
  int8_t path;          // movement step state
  uint8_t pose;         // battle view pose flags
  uint16_t posetimer;   // battle view pose timer
};

// Afflictions of aff that the unit information shows.
constexpr uint64_t AFF_DISEASED = 0x1;
constexpr uint64_t AFF_LOSTPART = 0x10;  // battle-time, cleared after the battle
constexpr uint64_t AFF_BLIND = 0x1000;
constexpr uint64_t AFF_LIMP = 0x40000;
constexpr uint64_t AFF_WEAKENED = 0x100000;
constexpr uint64_t AFF_FRIGHT = 0x200000;
constexpr uint64_t AFF_MUTE = 0x400000;
constexpr uint64_t AFF_CHESTWOUND = 0x800000;
constexpr uint64_t AFF_CRIPPLED = 0x1000000;
constexpr uint64_t AFF_FEEBLEMINDED = 0x2000000;
constexpr uint64_t AFF_NEVERHEAL = 0x4000000;
constexpr uint64_t AFF_LOSTHEAD = 0x80000000;
constexpr uint64_t AFF_DEMENTIA = 1ull << 37;

constexpr uint64_t BEN_PROPHET = 0x2000000;
constexpr uint64_t BEN_AIRES = 1ull << 32;       // computer player's researcher
constexpr uint64_t BEN_AISEARCHER = 1ull << 33;  // computer player's site searcher
constexpr uint64_t BEN_AITEMPLER = 1ull << 34;   // computer player's temple builder
constexpr uint64_t BEN2_PRETENDER = 0x400;       // never reused, renamed, famous or a prophet
constexpr uint64_t BEN2_ORDERBITS = 0x80000000ull;  // the bits a player's orders set: conservative gem use

// What survives a battle; every other status bit is a battle-time state.
// The high words hold lasting marks (craving, dementia, the new recruit)
// beside a few states of the battle alone: shrinking, confusion and
// fascination, and fool's luck ready or spent.
constexpr uint64_t AFF_BATTLEHIGH = (0x1ull << 32) | (0x1ull << 34) | (0x1ull << 36);
constexpr uint64_t BEN2_BATTLEHIGH = (0x1ull << 32) | (0x2ull << 32);
constexpr uint64_t AFF_KEEP = (0xffffffff00000000ull & ~AFF_BATTLEHIGH) | 0xc7fc1407ull;
constexpr uint64_t BEN_KEEP = (0x7ull << 32) | 0x2000000ull;
constexpr uint64_t BEN2_KEEP = (0xffffffff00000000ull & ~BEN2_BATTLEHIGH) | 0xc4c00400ull;

// Ammunition counter of missile weapon slot 0..7; the eighth also marks a
// once-per-battle weapon.
inline int8_t &amslot(unitrec &u, int32_t slot) {
  return slot < 4 ? u.am[slot] : reinterpret_cast<int8_t &>(u.bscratch[slot - 4]);
}

// The unit table, MAXUNITS records; a battle fought apart from the
// bystanders points it at a table of its own for the length of the fight.
extern unitrec *unit;
extern unitrec gameunits[MAXUNITS];  // the game's own table
extern int32_t highestunit;  // highest unit slot in use, -1 when none; loops run 0..highestunit
extern int32_t gameturn;     // months since the game began, -1 after a reset

// Calls f for every unit number 0..highestunit, or, when among is given, for
// those of among (rising numbers) within the table.
template <typename F>
void eachunitof(const std::vector<int32_t> *among, F f) {
  if (!among) {
    for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++) f(u);
    return;
  }
  for (int32_t u : *among)
    if (u >= 0 && u <= highestunit && u < MAXUNITS) f(u);
}

void clearunit(int32_t unr);  // empties one slot; nothing for a negative number
// The record clearunit leaves, without telling the lists: for a caller that
// empties many slots and then lists all units anew (relistunits).
void blankunit(int32_t unr);
void blankrecord(unitrec &u);  // that record, written to u
void clearunits();            // every slot, and highestunit -1
