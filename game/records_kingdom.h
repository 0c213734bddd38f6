// The kingdom record: one side in play, the independents and special sides included.
#pragma once
#include <cstdint>
#include "game/records_numbers.h"

enum { KDMNAMELEN = 36, LABITEMS = 130, NSCORES = 9, NPRESETS = 10, NATINFOROWS = 3 };

// controller values
enum : uint16_t {
  CTRL_NONE = 0,             // not in play
  CTRL_HUMAN = 1,
  CTRL_AI = 2,
  CTRL_SPECIAL = 3,          // kingdoms 1..4
  CTRL_ELIMINATED = 65534,   // a human out this turn: gets one last turn file
  CTRL_OUT = 65535,          // out of the game
};

struct kingdomrec {
  int32_t gold;
  int16_t god;           // the pretender's commander, -1 none
  int16_t teamleader;    // the kingdom leading this one's team; its own number when it leads itself
  int16_t callgod;       // progress of calling back a dead god, 50 brings him back
  int16_t prophet;       // the prophet's commander, -1 none
  int16_t capital;       // province, -1 none
  int16_t designnation;  // the pretender design keeps its nation here in kingdom 0
  uint16_t controller;   // CTRL_ values
  int16_t gems[NGEMS];
  uint16_t reserved[13];  // carried through the files, otherwise unused
  int16_t labitems[LABITEMS];  // laboratory item pool, 0 or -1 = empty
  uint16_t scores[NSCORES];    // this turn's score values
  int16_t ailevel;       // computer level: index into the level names
  int16_t aistate[3];
  int16_t aitype;        // computer personality
  int16_t aistate2[3];
  int16_t mapfilter;     // saved map filter mask
  int16_t canwin;        // 1 = can win
  uint16_t mercbid[MAXMERCS];   // bid in gold per mercenary company
  int16_t mercland[MAXMERCS];   // province where each company is wanted
  uint16_t presets[NPRESETS][8];  // army set-up keys 0..9: kind, order, target, five script entries
  uint16_t cumvp;        // cumulative victory points
  uint16_t natinfo[NATINFOROWS][MAXKINGDOMS];  // what it knows of each other kingdom
  char name[KDMNAMELEN];
  uint8_t godpaths[NPATHS];
  uint32_t flags;        // bit 0: turn marked not finished; copied into file headers
  uint16_t aibonus;      // run-time income bonus of the computer level, percent
};

constexpr uint32_t KDMFLAG_UNFINISHED = 0x1;

extern kingdomrec kingdom[MAXKINGDOMS];

void clearkingdom(int32_t knr);  // the reset state of one kingdom
void clearkingdoms();
