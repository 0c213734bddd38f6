// The two records of a province: the game part (land) and the map part (landgeo).
#pragma once
#include <cstdint>
#include "game/records_numbers.h"

enum {
  LANDNAMELEN = 36,
  LANDSITES = 8,
  CQUEUELEN = 10,   // commander recruitment queue
  UQUEUELEN = 100,  // unit recruitment queue
  NSCALES = 6,      // turmoil, sloth, cold, death, misfortune, drain (positive side)
  MAXNBR = 20,      // neighbours of a province
  LANDPICNAMELEN = 100,
};

struct landrec {
  char name[LANDNAMELEN];
  uint16_t reserved;       // carried through the files
  int16_t sites[LANDSITES];  // featnr, 0 none
  int16_t orvane;          // orvane strength
  int16_t unrest;          // 0..500
  int16_t cqlen;           // commander queue length 0..10
  int16_t uqlen;           // unit queue length 0..100
  int16_t baseinc;
  int16_t baseres;
  int16_t owner;           // the countryside; in a siege the besieger
  int16_t fortowner;       // the fort; the province counts as this kingdom's
  int16_t orvowner;        // kingdom whose orvane holds it, -1 none
  uint8_t supplysplit;     // divisor of the fort's supply when above 1
  uint8_t lab;
  uint8_t temple;
  uint8_t fort;            // fort type, 0 none, 1..49
  uint8_t defence;         // province defence; files accept 0..100
  int8_t scales[NSCALES];  // -3..3
  uint8_t poptype;         // population type 25..99
  uint8_t siteknown[LANDSITES];
  uint8_t searched[MAXKINGDOMS][NPATHS];  // site-search level used, per kingdom and path
  int16_t cqueue[CQUEUELEN];  // monster types
  int16_t uqueue[UQUEUELEN];
  int16_t respool;         // resources gathered, not yet spent
  int16_t tax;             // percent
  int16_t reserved2[2];    // written as 0
  int16_t population;      // population / 10
  int16_t defleft;         // fort defence left in a siege
  uint16_t lflags;         // LF_ bits below
  int16_t corpses[2];      // two corpse pools, shown summed
  uint16_t cpaid, upaid;   // gold paid for the queued commanders and units
  uint8_t crepeat, urepeat;  // repeat marks of the queues
  int8_t fortinconstr;     // fort type under construction
  int8_t defence2;         // second defence value of the defence screen
  uint32_t turnwork[8];    // working values of the commander-abilities phase
  uint8_t constrturns;     // months of construction done
  uint32_t supplyuse[2];
  int16_t fortopts[8];     // extra fort buildings and options
  uint16_t sitevalue;      // throne or site value
  uint8_t scouted[MAXKINGDOMS];  // what each kingdom has scouted here
  int16_t evtcode;         // random-event code of the province
  uint16_t pillaged;       // run-time tally of the pillage phase, not saved
  uint16_t viewinfo;       // run-time information level of the viewer, not saved
};

// lflags
enum : uint16_t {
  LF_VPMASK = 0x7,          // victory-point value 1..7
  LF_BATTLE = 0x8,          // a battle here this turn (with LF_BATTLE2)
  LF_CSLOW = 0x10,          // a slow commander is half built
  LF_PILLAGED = 0x20,       // pillaged or raided this turn
  LF_BATTLE2 = 0x40,
  LF_USLOW = 0x80,          // a slow unit is half built
};

struct landgeorec {
  int16_t x, y;             // centre in the map picture
  int16_t nbr[MAXNBR];      // neighbours, ended by 0 unless all 20 are used
  uint16_t groundcol[3];    // battle ground colour
  uint16_t rockcol[3];
  uint16_t fogcol[3];
  uint16_t nbrspec[MAXNBR];  // border kind per neighbour slot
  uint32_t terrain;         // TER_ bits below
  int32_t hfseed;           // seed of the battle height field
  char skybox[LANDPICNAMELEN];
  char batmap[LANDPICNAMELEN];  // "empty" and "random" are special
};

// terrain
enum : uint32_t {
  TER_SMALL = 0x1,
  TER_LARGE = 0x2,
  TER_SEA = 0x4,
  TER_FRESHWATER = 0x8,
  TER_MOUNTAIN = 0x10,
  TER_SWAMP = 0x20,
  TER_WASTE = 0x40,
  TER_FOREST = 0x80,
  TER_FARM = 0x100,
  TER_NOSTART = 0x200,
  TER_MANYSITES = 0x400,
  TER_DEEPSEA = 0x800,
  TER_CAVE = 0x1000,
  TER_KNOWNSITE = 0x2000,   // known fire site; the next eight bits are air .. sacred
  TER_BORDERMOUNT = 0x400000,
  TER_OTHERPLANE = 0x800000,
  TER_THRONE = 0x1000000,
  TER_START = 0x2000000,
};

extern landrec land[MAXLANDS];
extern landgeorec landgeo[MAXLANDS];
extern int32_t landcount;  // highest province number in use; lands run 0..landcount
