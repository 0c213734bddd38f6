// The keyword tables that bind mod command words to the numbered abilities
// (fx) of monster types, magic items, spells, magic sites and nations, their
// three matchers and the effect-list setters they write through.
#pragma once
#include <cstdint>

#include "mods/modparse.h"

// Value kinds of a table row; a row whose minimum equals its maximum is a
// flag that stores that number.
enum { FXK_NUMBER = 0, FXK_MONSTER = 1, FXK_SPELL = 2, FXK_KIND = 3, FXK_ADDED = 4 };
// Sections a row serves.
enum { FXS_ITEMS = 1, FXS_MONSTERS = 2, FXS_SPELLS = 4, FXS_SITES = 8, FXS_NATIONS = 16 };

// The entry of each kind that table keywords write to, -1 none.
struct modcurrententries {
  int32_t mon, item, spell, site, nation;
};
extern modcurrententries modcurrent;

// Tries one keyword at p (right after a '#'): the pattern's length when it
// matched (the value applied, or the command refused), else 0.
int32_t modfx(const modcursor &c, const char *p, const char *keyword, int32_t code, int64_t lo, int64_t hi,
              int32_t kind);
int32_t modfx2(const modcursor &c, const char *p, const char *keyword, int32_t code, int64_t lo, int64_t hi,
               int32_t kind);
// ORs the masks into the current magic item when p begins with the keyword:
// the keyword's length, else 0.
int32_t parsemodbenaff(const char *p, const char *keyword, uint32_t benlo, uint32_t benhi, uint32_t ben2lo,
                       uint32_t ben2hi, uint32_t afflo, uint32_t affhi);

// Every table keyword of the section in its order, each tried where the one
// before left the position: the characters consumed after the '#'.
int32_t modfxsection(const modcursor &c, int32_t section);
int32_t modbenaffsection(const modcursor &c);  // the same for the item masks

void modspellattrdrop(int32_t spell, int32_t code);  // removes every pair of the code
int32_t setmonspecial(int32_t mon, int32_t code, int32_t value);  // slot used, -1 none
void setitemfx(int32_t item, int32_t code, int32_t value, int32_t replace);
int32_t setsitefx(int32_t site, int32_t code, int32_t value, int32_t replace);
int32_t setnationfx(int32_t nation, int32_t code, int32_t value, int32_t replace);

// The table rows, for the sections and their tests.
struct modfxword {
  char keyword[24];
  int32_t code;
  int64_t lo, hi;
  int32_t kind;
  int32_t sections;
};
int32_t modfxwords(int32_t second, const modfxword **words);  // count; second: the modfx2 table
struct benaffword {
  const char *keyword;
  int32_t mask;  // MB_BEN, MB_BEN2, MB_AFF
  uint64_t bit;
};
enum { MB_BEN = 0, MB_BEN2 = 1, MB_AFF = 2 };
int32_t benaffwordlist(const benaffword **words);  // count
