// The host's own small phases: the start of every turn, two that prepare
// the commanders, and the detection of wealth that came from nowhere.
#pragma once
#include <cstdint>

#include "game/records_numbers.h"

extern int16_t nexusowner;   // owner of the arcane nexus at the start of the turn, -1 none
extern int16_t ritualpower;  // magic power spent on rituals this turn

// What each human kingdom was worth before its orders were read.
struct cheatbaserec {
  int32_t gold, gems, items;  // kdv, kv, kiv
};
extern cheatbaserec cheatbase[MAXKINGDOMS];
void setcheatbase();  // for every kingdom with a human controller

void host_init();
void host_itembenaffs();
void host_validatecomorders();
void host_cheatdet();  // only while cheat prevention is on
// A magic item taken from the kingdom's laboratory or from one of its
// commanders, -1 when 50000 tries found none.
int32_t takerandomitem(int32_t kdm);
