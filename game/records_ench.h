// Active enchantments, global or on one province.
#pragma once
#include <cstdint>
#include "game/records_numbers.h"

struct enchrec {
  int32_t caster;    // casting unit, -1 none
  int16_t kind;      // 0 or below = free slot
  int16_t spell;     // the spell that made it, 0 until set
  int16_t eowner;    // owner of the caster at creation, -1 none
  int16_t elnr;      // province, -1 = global
  int16_t strength;  // strength or months left
  int16_t eaux1;     // 0 at creation
  int16_t eaux2;     // -1 at creation
  uint16_t espare;   // unused, not saved
  int32_t edata[5];  // 0 at creation
};

extern enchrec ench[MAXENCH];
extern int32_t highestench;  // highest slot in use, -1 when none

void clearench(int32_t enr);  // to 0, a free slot
void clearenchs();            // every slot, and highestench -1
