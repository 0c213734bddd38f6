// What every built-in table shares: rows indexed by the thing's number, row 0
// standing for none, an END row closing the shipped rows and zero rows after
// it. The rows are generated from the data files beside this header and are
// writable, because mods patch them in place.
#pragma once
#include <cstdint>

enum { NAMELEN = 36 };  // size of a name field, NUL included

// Sprite numbers for the pictures that mods give to new monster types and
// items: the next number to hand out and its base, settled by the first game
// reset from the built-in tables and restored when mods are restored.
struct spritecounter {
  int32_t next;
  int32_t base;
};
extern spritecounter modspritecounters[2];
enum { SPRC_MONSTER = 0, SPRC_ITEM = 1 };
