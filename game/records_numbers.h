// Sizes of the record tables and the limits of the record numbers that index them.
#pragma once
#include <cstdint>

enum {
  MAXUNITS = 160000,    // unit records, unr 0..159999
  MAXCOMS = 9900,       // commander records, cnr 0..9899
  MAXLANDS = 1505,      // province records, lnr 0..1504; 0 is the scratch province
  MAXLNR = 1504,        // highest province number
  MAXMNR = 7000,        // highest monster type number
  MAXKINGDOMS = 200,    // kingdoms, knr 0..199; 0 independents, 1..4 special sides
  FIRSTNATION = 5,      // the first kingdom a player can have
  SQUADSPERKDM = 5000,  // a squad number is knr * 5000 + 0..4999
  MAXSPELLS = 3000,     // spellnr 0..2999
  MAXITEMS = 1000,      // itemnr 1..999; 0 is no item
  MAXMSGS = 4000,       // game messages 0..3999
  LETTERSPERKDM = 32,   // letter slots of one sender
  MAXENCH = 300,        // enchantments 0..299
  MAXMERCS = 5,         // mercenary companies in play 0..4
  NPATHS = 9,           // fire, air, water, earth, astral, death, nature, blood, holy
  NGEMS = 8,            // the gem kinds of the first eight paths
};

// The magic paths (and gem kinds), in their one fixed order.
enum { P_FIRE, P_AIR, P_WATER, P_EARTH, P_ASTRAL, P_DEATH, P_NATURE, P_BLOOD, P_HOLY };


// Empty 16-bit lists and slots hold this.
constexpr uint16_t NONE16 = 0xffff;
