// Squads and the commanders who lead them: lookups, counts over a squad's
// living units, battle orders taken from the leader, army sums.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Slot 0..4 of the squad within the commander findsquadcom found last, -1 none.
extern int32_t lastsquadslot;

int32_t findsquadcom(int32_t snr);   // commander leading the squad, -1 none; sets lastsquadslot
int32_t findsquadcom2(int32_t snr);  // the same without the memo and the slot
// findsquadcom2 answered once a squad, for a walk that changes no squad slot:
// a province's units ask about a few squads many times.
struct squadleadermemo {
  std::vector<std::pair<int32_t, int32_t>> known;  // squad, leader
  int32_t of(int32_t snr);
};
// findsquadcom2 of every squad from one walk of the commanders, for a phase
// whose many provinces' walks change no squad slot.
struct squadleaderindex {
  std::vector<std::pair<int32_t, int32_t>> leaders;  // squad, leader, by squad
  void build();
  int32_t of(int32_t snr) const;
};
int32_t squadidx(int32_t cnr, int32_t snr);  // slot 0..4 of the squad in the commander, -1 none
int32_t squadid(int32_t unr);        // the unit's squad, -1 for a negative unit
int32_t unitsquadcom(int32_t unr);   // commander of a living unit's squad, -1 none
int32_t nbrsquads(int32_t cnr);      // squad slots in use 0..5

// Over the living units of a squad; squad -1 gives 0 (squadcount -1).
int32_t squadcount(int32_t snr);
int32_t squadmor50(int32_t snr);        // of mindless types (morale 50)
int32_t squadundead(int32_t snr);
int32_t squadundeaddemon(int32_t snr);
int32_t squadundisc(int32_t snr);       // 1 when one is undisciplined
int32_t squadmissile(int32_t snr);      // those with a missile weapon
// Sum (sum set) or largest of the ability over the squad.
int32_t squadattr(int32_t snr, int32_t attr, int32_t sum);
int32_t squadminattr(int32_t snr, int32_t attr);  // smallest, 0 for an empty squad

int32_t ubp(int32_t unr);   // battle order of a unit ("unit battle plan"): its own or its leader's for its squad
int32_t ubp2(int32_t unr);  // battle target of a unit, the same way

// Size of the commander and of every living unit he leads, wherever it stands.
int32_t comarmycount(int32_t cnr);
int32_t cansail(int32_t cnr);           // 1 when he can sail with his whole army
int32_t getpillagebonus(int32_t cnr);   // of him and his squads
// Living units of the owner in the province (-1 anywhere); the two most
// numerous types with their counts (type -1 and count 0 when absent) and the
// number of units counted.
int32_t armycomp(int32_t owner, int32_t lnr, int32_t *type1, int32_t *count1, int32_t *type2, int32_t *count2);
int32_t landunitsum(int32_t owner, int32_t lnr);  // strength estimates added, owner -1 any
uint64_t landben2(int32_t lnr, int32_t owner);     // second status words OR-ed, -1 any
// Sizes of the living units countunits counts, a size of 4 or more counting 6.
int32_t armysize(int32_t lnr, int32_t owner);
