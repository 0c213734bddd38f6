// The spell table's shared operations, the kingdoms' spellbooks, the
// spellbooks of independents in battle, the national-spell restriction and
// the random picks of the summoning rituals.
#pragma once
#include <bitset>
#include <cstdint>

#include "gamedata/spells.h"

enum {
  SCHOOL_DIVINE = 7,
  SCHOOL_NATIONAL = -2,  // given to the nation whose number is the research level
  SPELL_RITUAL = 10000,  // effects from here on are rituals on the map
  FX_HOMEREALM = 426,    // value: a home realm the nation must have
  FX_NATHOMEREALM = 289,
  FX_DIVINEONLY = 156,   // nation attribute: only restricted divine spells
  FIRSTMODSPELL = 1100,
};

// The row where every scan of the spell table stops: the first that is
// marked as the end (research level 255, name "end" or effect -1), at most 2999.
int32_t spellendrow();
// Every writer of a row's name, research level or effect says so (loads,
// mods, their restore): the end row is found again at the next ask.
void spellschanged();
// 1 when the number names a spell row from 1 up to the end that is not a
// free slot; row 0 is "Nothing".
int32_t isspellrow(int32_t spell);

// Value of the spell's first attribute pair with the code; 0 when absent.
int32_t getspellattr(uint32_t spell, uint32_t code);
int32_t hasspellattr(uint32_t spell, uint32_t code, int32_t value);
// Overwrites the code's pair or appends one; 0 when the list is full.
int32_t setspellattr(uint32_t spell, uint32_t code, int32_t value);

int32_t spellname2nbr(const char *name);  // the last row of that name, -1 none
int32_t name2spell(const char *name);     // as spellname2nbr; fatal when none
int32_t freespellslot();                  // first free row from 1100, -1 none

// Spellbooks: entries in the order added, ended by the first negative one.
int32_t addtospellbook(int32_t spell, int32_t kingdom);  // its position
int32_t addnametospellbook(const char *name, int32_t kingdom);
int32_t spellbookpos(int32_t kingdom, int32_t spell);  // -1 when not in the book
// A kingdom's book as a set, for a rule that asks about every spell in turn:
// has(s) answers spellbookpos(kingdom, s) >= 0 while the book stays as it was.
class spellbookset {
 public:
  explicit spellbookset(int32_t kingdom);
  bool has(int32_t spell) const;

 private:
  std::bitset<SPELLROWS> in;
};
int32_t hasspellname(int32_t kingdom, const char *name);
int32_t nbrofspells(int32_t kingdom, int32_t path);     // path -1 all
int32_t nbrspellskind(int32_t kingdom, int32_t rituals);
int32_t grbs(int32_t kingdom);  // a random ritual of the book, 0 none
// A random spell of the first path at the level (-1 any); -1 when none.
int32_t grs(int32_t path, int32_t level);

// 1 when the spell is kept from the kingdom (for -1: has any restriction).
int32_t restrictedspell(int32_t spell, int32_t kingdom);
void defspellbook(int32_t kingdom);   // the first spell of each path, divine and own spells
void makespellbook(int32_t kingdom);  // the default book and all that is researched
void spellsuptolevel(int32_t kingdom, int32_t level);
// The book of independents or a special side fighting in the province: the
// default book and the spells its mages' types know.
void cispellbook(int32_t kingdom, int32_t lnr);

int32_t uniquebeing(int32_t kingdom, int32_t lnr, int32_t kind);  // -1 none
int32_t foulspawntype(int32_t chance);  // chance in 1000 of the rarer beasts
// A random animal that may stand in the province (-1 anywhere) no stronger
// than the cap; -1 when none.
int32_t randanimal(int32_t lnr, int32_t cap);
