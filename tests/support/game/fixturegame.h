// A small complete game for the tests above the foundation: twenty provinces
// on a grid of five by four with their neighbours, three nations with
// capitals and forts, living and dead units, free commander slots,
// enchantments, a mercenary company, messages, letters and end statistics.
// Everything is filled in directly, so the game is the same in every run and
// needs none of the shipped content.
#pragma once
#include <cstdint>

inline constexpr int32_t FIXTURETURN = 12;
inline constexpr int32_t FIXTUREGAMENBR = 4711;
inline constexpr int32_t FIXTUREKEY = 2468;
inline constexpr int32_t FIXTUREPROVS = 20;  // provinces 1..20; p = row * 5 + column + 1, 20 is sea

// Nations. A leads the team of B; C, a computer player, is at war with A.
inline constexpr int32_t FIXA = 5;  // human, password FIXAPASSWORD; sees the statistics of A and B
inline constexpr int32_t FIXB = 6;  // human, no password, no statistics
inline constexpr int32_t FIXC = 7;  // computer

// Monster types in rows past the shipped ones.
inline constexpr int32_t FIXGODTYPE = 6990;
inline constexpr int32_t FIXTROOPTYPE = 6991;
inline constexpr int32_t FIXLEADERTYPE = 6992;
inline constexpr int32_t FIXMONSTERTYPE = 6993;

// Provinces: capitals with forts, and a fort of A besieged by C.
inline constexpr int32_t FIXCAPA = 1;
inline constexpr int32_t FIXCAPB = 5;
inline constexpr int32_t FIXCAPC = 16;
inline constexpr int32_t FIXBESIEGED = 7;  // fortowner A, owner C
inline constexpr int32_t FIXSEA = 20;

// Commanders and units (the numbers of the two tables overlap).
inline constexpr int32_t FIXGODA = 0;       // commander: A's pretender god, unit 0
inline constexpr int32_t FIXPROPHETA = 1;   // commander: A's prophet, unit 1, leads units 2..6
inline constexpr int32_t FIXSCOUTA = 2;     // commander: unit 8, in the hall of fame
inline constexpr int32_t FIXFREECOM1 = 3;   // free commander slots
inline constexpr int32_t FIXFREECOM2 = 8;
inline constexpr int32_t FIXGODB = 4;       // unit 9
inline constexpr int32_t FIXGODC = 6;       // unit 16
inline constexpr int32_t FIXLEADERC = 7;    // unit 21 in FIXBESIEGED, in the hall of fame
inline constexpr int32_t FIXMERCLEADER = 10;  // unit 28, a named mercenary leading company 0
inline constexpr int32_t FIXDEADA = 7;      // unit: a dead soldier of A
inline constexpr int32_t FIXDEADB = 15;     // unit: a dead soldier of B
inline constexpr int32_t FIXDEADC = 32;     // unit: a dead soldier of C
inline constexpr int32_t FIXCINAPROV = 22;  // unit: a living soldier of C in province 2, which A owns
inline constexpr int32_t FIXUNITS = 33;     // units 0..32

// Messages 0..5 and the letter slots in use.
inline constexpr int32_t FIXMSGS = 6;
inline constexpr int32_t FIXLETTERA = 0;  // A to B, with 50 gold
inline constexpr int32_t FIXLETTERC = 3;  // C to A

extern const char *const FIXAPASSWORD;  // A's password as typed

// Resets the game (cleargame) and builds the fixture game in the tables.
// Nations without a file stem in the built-in table get one.
void makefixturegame();
// Writes the tables as the game directory gname under savepath: the master
// file, and the turn file and the orders file of each human nation.
void writefixturegame(const char *gname, int32_t turn = FIXTURETURN);  // the files carry the turn
