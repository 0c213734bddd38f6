// What a province offers to recruit, the magic sites of a province, army
// numbers, temples and capitals.
#pragma once
#include <cstdint>

enum { SLISTLEN = 50 };

// createslist modes
enum {
  SL_UNITS = 0,        // units the player may recruit
  SL_UNITSTEMPLE = 2,  // units he could recruit with a temple
  SL_COMS = 10,        // commanders the player may recruit
  SL_COMSAI = 11,      // as SL_COMS, most leaderless types left out at random
  SL_COMSMISSING = 12, // commanders he could recruit with the missing laboratory or temple
};

// The one recruitment list, rebuilt by every createslist.
struct slistrec {
  uint16_t mon[SLISTLEN];  // monster types, each at most once
  int16_t last;            // last index, -1 empty
};
extern slistrec slist;

// Rebuilds the list for the province's fort owner in the mode.
void createslist(int32_t lnr, int32_t mode);
int32_t slistidx(int32_t mnr);  // index in the list, -1 absent
// Add a unit or a commander type when the province and the mode admit it.
void slau(int32_t lnr, int32_t mnr, int32_t mode);
void slac(int32_t lnr, int32_t mnr, int32_t mode);
// Adds the types of one section of the nation's recruitment list (-1 home
// units, -2 home commanders, -3 foreign units, -4 foreign commanders).
void addnatrecsection(int32_t nation, int32_t section, int32_t mode, int32_t lnr);
// 1 when the type is in the nation's recruitment list or recruited at one of
// its start sites.
int32_t natcanrecruit(int32_t mnr, int32_t nation);
int32_t retzero2(int32_t mnr);  // no commander type is refused to a human player

int32_t countlands(int32_t player);          // provinces with a temple whose fort he holds
int32_t countalliedtemples(int32_t player);  // the same for his allies' forts
int32_t homekingdom(int32_t lnr);            // the kingdom 5..199 whose capital it is, -1 none

int32_t armynrused(int32_t owner, int32_t nr);  // 1 when a commander of his follows that number
int32_t getfreearmynr(int32_t owner);           // a random unused army number 1..30000

// Puts the site into the province's first free slot (the eighth is replaced
// when all are taken), found at once when it needs no search; the slot, -1
// for no site.
int32_t addfeatnr(int32_t lnr, int32_t featnr);
int32_t addfeatname(int32_t lnr, const char *name);
// 1 when an unfound copy of the site in the province was marked found.
int32_t revealsite(int32_t lnr, int32_t featnr);
