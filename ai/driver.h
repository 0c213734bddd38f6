// The computer player's turn: the driver, its start-of-turn steps, the good
// protocol the order-giving phases share, and the small queries they use.
#pragma once
#include <cstdint>
#include <vector>

#include "game/records_kingdom.h"
#include "game/records_numbers.h"

extern int32_t aigood[MAXCOMS];  // good of the order each commander got this turn, 0 none
extern int32_t aifixeddef;       // 1: the attack phase judges player provinces by fixed defence only
extern int32_t airesbonus;       // added to province resources when recruiting
extern int32_t airesearchbonus;  // second argument of every research order

// The kingdom's AI targets live in its aistate words.
inline int16_t &aidefendland(int32_t knr) { return kingdom[knr].aistate[0]; }
inline int16_t &aiattackland(int32_t knr) { return kingdom[knr].aistate[1]; }
inline int16_t &aiattackturns(int32_t knr) { return kingdom[knr].aistate[2]; }

// units, when given, holds every unit the kingdom owns as its turn begins:
// the turn's first steps then need no walk of the whole unit table.
void ai_run(int32_t knr, const std::vector<int32_t> *units = nullptr);
void aiinit(int32_t knr);
void ailevelbonus(int32_t knr, const std::vector<int32_t> *units = nullptr);
// A province number the AI may index with: 1..landcount, else -1 with a log
// line naming what held it (records may come from an orders file).
int32_t aiownland(int32_t lnr, const char *what, int32_t knr);

// Gives the order when good beats the commander's good of this turn and rho
// lets his old order go; 1 given (order byte, _a1 written, aigood set).
int32_t aigive(int32_t cnr, int32_t good, int32_t order, int32_t a1);
// The commander is valid, alive and owned by knr.
int32_t aiowncom(int32_t cnr, int32_t knr);
// A priest whose temple the host raises: the order is a player's only for a
// holy type, a prophet or a disciple's god, and the gold of any other is lost.
bool templebuilder(int32_t cnr);
// The commanders for which aiowncom holds now, in commander order, without a
// walk of every commander within a kingdom's turn: a computer player's turn
// makes no commander of its own below the table's top nor gives one a new
// owner or life (Debug builds check each answer against the walk).
std::vector<int32_t> aiowncoms(int32_t knr);
// A nation whose home (its capital) is under the sea.
bool aiseanation(int32_t knr);

int32_t hostileland(int32_t knr, int32_t lnr);
int32_t nbrforeigncoms(int32_t knr, int32_t lnr);
int32_t nbrowncomsorder(int32_t knr, int32_t order, int32_t a1);
// A kingdom turn's province lists: between the two calls randownland and
// randenemyland of that kingdom draw from lists made once, not a scan.
void ailistsbegin(int32_t knr);
void ailistsend();
int32_t randownland(int32_t knr);    // -1 none
int32_t randenemyland(int32_t knr);  // 0 none
// 0 outside a kingdom's turn, else a number new for each turn: what a phase
// keeps for the turn is good while this stays the same.
uint32_t aiturnepoch();
// The commander's province when he is alive and stands in one, else -1.
int32_t aicomland(int32_t cnr);
int32_t aiheldland(int32_t knr, int32_t lnr);  // countryside and fort are knr's
int32_t ailabland(int32_t knr, int32_t lnr);   // a laboratory whose fort is knr's
// knr's living commanders standing in a laboratory province of knr's fort,
// ascending; made once in a kingdom's turn (commanders do not move in it).
const std::vector<int32_t> &ailabcoms(int32_t knr);
int32_t canleadarmy(int32_t cnr);
int32_t isdedicated(int32_t cnr);
