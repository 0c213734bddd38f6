// The settings of the game in play.
#pragma once
#include <cstdint>

enum {
  SELISTLEN = 100,   // reserved list entries, selast at most 99
  SETEXTLEN = 500,
  MAXGAMEMODS = 200,  // enabled mods, lastmod at most 199
  MODFILELEN = 100,
  MAPPICLEN = 2500,
};

// victory
enum : uint16_t {
  VIC_CONQUER = 0,
  VIC_POINTS = 1,
  VIC_ORVANE = 2,
  VIC_PROVINCES = 3,
  VIC_RESEARCH = 4,
  VIC_CUMPOINTS = 5,  // cumulative victory points, counted each summer
  VIC_THRONES = 6,
};

// gflags
enum : uint32_t {
  GF_NONATIONINFO = 0x1,
  GF_SCOREGRAPHS = 0x2,
  GF_NONAMEFILTER = 0x4,
  GF_CAPITALVP = 0x8,
  GF_RENAMING = 0x10,
  GF_NOCHEATDET = 0x20,
  GF_ARTRESTRICT = 0x40,  // at most one artifact per player per turn
  GF_TEAMGAME = 0x80,
  GF_CLUSTERED = 0x100,
};

struct gameinforec {
  uint8_t gametype;       // battles get replay seeds only above 0
  uint8_t replays;        // 1 = battles get seeds and replay records
  uint8_t gamemode;
  uint8_t indepstr;       // strength of the independents
  uint8_t magicsites;     // magic site frequency
  uint8_t eventrarity;    // 1 common, 2 rare
  uint8_t hofsize;        // hall-of-fame length
  uint8_t researchspeed;  // 0..3
  uint8_t wrapmap;        // 0 none, 1 east-west, 2 north-south, 3 both
  int8_t winner;          // -1 none
  uint8_t startprov;      // start provinces per nation
  int16_t selast;         // last index of the reserved list, -1 empty
  uint16_t victory;       // VIC_ values
  uint16_t victoryvalue;
  uint16_t richness;      // gold income percent 50..300
  uint16_t resources;     // percent
  uint16_t supplies;      // percent
  uint16_t sepair[SELISTLEN][2];  // reserved list, only carried through the files
  uint16_t era;           // 1 early, 2 middle, 3 late
  uint32_t gflags;        // GF_ bits
  uint32_t sequad[SELISTLEN][4];
  char setext[SELISTLEN][SETEXTLEN];
  int32_t awaketurn;      // turn the dormant pretenders awoke, 0 = not yet
  int32_t saildist;       // 0..100
  int16_t lastmod;        // last index of the enabled mods, -1 none
  uint16_t modmajor[MAXGAMEMODS];
  uint16_t modminor[MAXGAMEMODS];
  char modfile[MAXGAMEMODS][MODFILELEN];
  uint32_t modcrc[MAXGAMEMODS];
  uint32_t modspec[MAXGAMEMODS];
};

extern gameinforec gameinfo;
// Saved in the same file block as the settings.
extern char global_mappic[MAPPICLEN];  // name of the map picture
extern float maptextcol[4];            // land name colour; all -1 = not set

void cleargameinfo();  // the settings of a new empty game
