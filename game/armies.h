// Army creation helpers: a leader with troops, more squads, bodyguards,
// items and gems for the army made last; the province-wide kill, the
// independents templates and the reach test towards a playing nation.
#pragma once
#include <cstdint>
#include "game/records_numbers.h"

// The army made last by popgang and its temporary forms; the other helpers
// act on it.
struct lastgangrec {
  int32_t commander;    // changes only when a commander is made, -1 none yet
  int32_t squad;        // the first squad, -1 none
  int32_t owner;
  int32_t province;
  int32_t squadsadded;  // squad slots filled through these helpers, 0..4
};
extern lastgangrec lastgang;

// Whether the battle engine shows what happens; killand keeps it off while it kills.
extern int32_t showbattle;

// Giving an item with replacement belongs to the magic items, which register
// it when they start. Unset: the ordinary giving of the unit hooks.
struct armyhooks {
  int32_t (*getitemf)(int32_t cnr, int32_t item, int32_t mode);
};
extern armyhooks army_hooks;

// A leader (leader type -1 none) with count troops in his first squad, in the
// province; the commander, or -1 without one.
int32_t popgang(int32_t trooptype, int32_t leadertype, int32_t count, int32_t owner, int32_t lnr);
// The same with every unit made temporary and the experiences given.
int32_t poptempgang(int32_t trooptype, int32_t leadertype, int32_t count, int32_t owner, int32_t lnr,
                    int32_t leaderxp, int32_t troopxp);
int32_t poptempgang2(int32_t trooptype, int32_t leadertype, int32_t count, int32_t owner, int32_t lnr);
int32_t popcom(int32_t mnr, int32_t lnr);  // a lone independent commander in a province 1..1504

// A new squad of n units for the last commander; its number. Nothing is made
// for n below 1 or once four squads were added, so the fifth slot stays free.
int32_t addsquad(int32_t mnr, int32_t n);
int32_t addunits(int32_t mnr, int32_t n);      // n more units in the first squad; that squad
int32_t addbodyguards(int32_t mnr, int32_t n); // a new squad guarding the commander, -1 none
void setcomorders(int32_t order, int32_t target);
int32_t additem(const char *name, int32_t chance);  // the item given, 0 none
void boostcom(int32_t power);  // random gems and items by the power 1..

// Kills every living unit in the province; the scratch province 0 is also
// reset to an empty plain.
void killand(int32_t lnr);

// Independents templates: a weight, a kind, up to five commander and five
// troop types (-1 ends) with the dice of each troop count. Nothing fills the
// table, so it stays empty.
enum { INDTEMPLATES = 100 };
struct indtemplaterec {
  int16_t weight;
  int16_t kind;
  int16_t comtypes[5];
  int16_t trooptypes[5];
  int16_t dicecount[5];
  int16_t dicesides[5];
};
extern indtemplaterec indtemplates[INDTEMPLATES];
extern int32_t indtemplatelast;  // last template in use, -1 none
int32_t pickindtemplate(int32_t roll, int32_t kind);  // -1 none
void popland(int32_t lnr, int32_t mult, int32_t tmpl);

// Steps from the start province of the last reset, 100 beyond reach.
extern int8_t landsteps[MAXLANDS];
// 1 when a province owned by a playing nation lies within n steps over
// provinces of the kind (0 land, 1 sea, else both); reset starts a new walk
// from lnr.
int32_t landreach(int32_t lnr, int32_t n, int32_t kind, int32_t reset);
