// The long help of each ability icon, keyed by the icon number (the row
// number): a headline, the value it shows and a description. A row without
// a headline is no entry.
#pragma once
#include <cstdint>

enum { ABILITYHELPROWS = 214, ABILITYKEYS = 212 };

// How the headline's value comes from the unit; A(n) is ability n summed,
// Amax(n) its largest single value.
enum : uint8_t {
  AH_NONE = 0,
  AH_SUM = 1,       // A(val)
  AH_MAX = 2,       // Amax(val)
  AH_NEG = 3,       // -A(val)
  AH_HALF = 4,      // A(val) / 2
  AH_TIMES10 = 5,   // A(val) x 10
  AH_TENTH = 6,     // A(val) x 0.1, a number with one decimal
  AH_NEGTENTH = 7,  // -A(val) x 0.1
  AH_MAXLESS1 = 8,  // Amax(val) - 1
  AH_SUMLESS1 = 9,  // A(val) - 1
  AH_STEALTH = 10,  // the unit's stealth
  AH_MONTYPE = 11,  // the name of monster type Amax(val)
  AH_TWO = 12,      // A(val) and A(val2)
  AH_SPECIAL = 13,  // worked out by the box
};

struct abilityhelprow {
  int16_t key;  // the icon number; -1 marks the END row
  const char *head;
  const char *descr;  // "%%" shows a percent sign
  int16_t val, val2;
  uint8_t how;
  uint8_t tidy;  // the headline is tidied ("+-" to "-")
};
extern abilityhelprow abilityhelpdata[ABILITYHELPROWS];
