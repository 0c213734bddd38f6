// Random events: the story of each event, its rarity class, the requirements
// that the province and the game must meet and the effects it has.
#pragma once
#include <cstdint>

enum { EVENTROWS = 2000, EVTREQS = 10, EVTEFFS = 10 };

// Rarity classes; a scan of the table stops at the first row of EVT_END.
enum {
  EVT_RAREGOOD = -2,
  EVT_GOOD = -1,
  EVT_SCRIPTED = 0,  // tried every month in every province a nation owns
  EVT_BAD = 1,
  EVT_RAREBAD = 2,
  EVT_WORLDSCRIPTED = 10,
  EVT_WORLD = 11,
  EVT_RAREWORLD = 12,
  EVT_END = 99,
};

// The requirement and effect codes that the table checks read.
enum {
  REQ_COAST = 3,
  REQ_LAND = 5,
  REQ_MOUNTAIN = 13,
  REQ_FOREST = 14,
  REQ_SWAMP = 24,
  REQ_FRESHWATER = 30,
  REQ_CAPITAL = 37,
  REQ_FOUNDSITE = 49,
  REQ_HIDDENSITE = 50,
  REQ_SITE = 51,
  REQ_NEARBYSITE = 52,
  REQ_RARE = 53,
  REQ_POPTYPE = 56,
  REQ_UNIQUE = 58,
  REQ_CODE = 59,
  REQ_MONSTER = 61,
};
enum {
  EFF_KILL = 10,
  EFF_EMIGRATION = 11,
  EFF_UNREST = 12,
  EFF_1COM = 20,      // 20..23 make 1, 2, 4 and 5 commanders
  EFF_1D6UNITS = 24,  // 24..39 make code - 23 dice of units
  EFF_LASTUNITS = 39,
  EFF_ID = 40,
  EFF_INCSCALE = 54,
  EFF_DECSCALE = 57,
  EFF_CURSE = 61,
  EFF_DISEASE = 62,
  EFF_LINGER = 97,
};

struct evtrow {
  const char *text;  // "##landname##" stands for the province; "[name]" at the end names a site or item
  int8_t rarity;
  uint8_t reserved;          // 0 in every row
  int16_t reqkind[EVTREQS];  // 0 ends
  int32_t reqval[EVTREQS];
  int16_t effkind[EVTEFFS];  // 0 ends
  int64_t effval[EVTEFFS];   // read as the low 32 bits, except an affliction mask
};
extern evtrow evtdata[EVENTROWS];

// The value of the first effect (requirement) of the code, or def for an
// event below 1 or a code the list lacks before its end. Event 0 is a real
// event all the same: its values cannot be read this way.
int32_t evteffval(int32_t evtnr, int32_t code, int32_t def);
int32_t evtreqval(int32_t evtnr, int32_t code, int32_t def);
// The first event with an effect 40 of exactly this 64-bit value, -1 none.
int32_t findevtid(int64_t id);

// Scripted events (classes 0 and 10) without any limiting requirement would
// happen everywhere every month; each is printed and counted.
int32_t countsupercommon();
// Values the host could not play (a gem kind, nation or scale out of range);
// each is printed with its event and counted.
int32_t countbadeventvalues();
// The start-up check: such an event or value is fatal; then the whole consistency check.
void checkevents();
