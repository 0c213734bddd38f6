// The record forms that the game files are made of: each record's writer
// and reader side by side, field for field in file order.
//
// Readers fail closed. A record number, count, length or check word out of
// range, or a file that ends inside a record, leaves the tables as they were
// and returns false with the reason in gamefileerror (files_header.h); the
// caller decides whether that is fatal. Writers stop the program for a bad
// record number, which is a fault of the caller.
//
// Host mode (duringhost set) reads a player's orders file. player is the
// sending nation, and only its own records are taken: its kingdom and spell
// block, the units and commanders whose unit it owns, the provinces it owns,
// each with only the fields orders may change. Anything else is read past
// and logged. Outside host mode player is not used (pass -1).
#pragma once
#include <cstdint>
#include <cstdio>
#include "game/fxcodes.h"

struct unitrec;
struct comrec;

enum {
  MERCCHECK = 26812,     // closes a mercenary company
  EVENTCALCHECK = 8283,  // closes the event calendar
  MAXDEFENCE = 100,      // province defence a file may carry
};

// While set, readers check their records fully and take nothing, so that a
// caller can test a whole file before any of it changes the game.
extern int32_t filecheckonly;

void put_unit(int32_t unr, FILE *f);
bool get_unit(int32_t unr, FILE *f, int32_t duringhost, int32_t player);

enum { UNITFORM = 64 };  // bytes of the unit form

// The unit form of put_unit in memory, and what get_unit (outside host mode)
// makes of it on the slot's record dst: the form's fields, the battle-time
// fields reset, the commander link -1 until the commanders are read.
// takecomform does for a commander record what put_com and get_com do,
// without the bytes between; the caller links the body.
void packunit(int32_t unr, uint8_t *form);
void takeunitform(unitrec &dst, const uint8_t *form);
void takecomform(comrec &dst, const comrec &src);

void put_com(int32_t cnr, FILE *f);
bool get_com(int32_t cnr, FILE *f, int32_t duringhost, int32_t player);
bool get_com_nu(int32_t cnr, FILE *f);  // saved pretenders: every field, unlinked (unr -1)

void put_kingdom(int32_t knr, FILE *f);
bool get_kingdom(int32_t knr, FILE *f, int32_t duringhost, int32_t player);

// Spell block: the kingdom's spellbook and research.
void put_spellstuff(int32_t knr, FILE *f);
bool get_splstf(int32_t knr, FILE *f, int32_t duringhost, int32_t player);

// Province: both records of the province, interleaved.
void put_land(int32_t lnr, FILE *f);
bool getland(int32_t lnr, FILE *f, int32_t duringhost, int32_t player);

// Sway record; numbers of 200 and more are read and dropped.
void put_orvanes(int32_t knr, FILE *f);
bool get_orvanes(int32_t knr, FILE *f);

void put_merc(int32_t m, FILE *f);
bool get_merc(int32_t m, FILE *f);

void put_ench(int32_t e, FILE *f);
bool get_ench(int32_t e, FILE *f);

// Settings, with the map picture name and the land-name colour.
void put_gameinfo(FILE *f);
bool get_gameinfo(FILE *f);

// Event calendar; files below version 394 hold an older list, which is skipped.
void put_eventcal(FILE *f);
bool get_eventcal(FILE *f);

void put_mess(int32_t n, FILE *f);
bool get_mess(int32_t n, FILE *f);

void put_pmess(int32_t sender, int32_t slot, FILE *f);
bool get_pmess(int32_t sender, int32_t slot, FILE *f);

void put_endstats(FILE *f);
bool get_endstats(FILE *f);

void put_usedheroes(FILE *f);
bool get_usedheroes(FILE *f);
