// Description texts: groups of key lines (":" and the key) each followed by
// one text line, closed by the line ":end".
#pragma once
#include <cstdint>

enum { DESCRROWS = 8000, SPLDSCRROWS = 6000, DESCRKEYLEN = 2500 };

extern const char *descrdata[DESCRROWS];      // items, monster types, sites, nations
extern const char *spldscrdata[SPLDSCRROWS];  // spells

// Index of the text line for the formatted key; 0 ("no description
// available") when none.
int32_t finddescr(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int32_t mondescr(int32_t mnr);       // by "mon<number>", else by the type's name
int32_t getspldscr(int32_t spellnr);  // index into spldscrdata
int32_t sitedescr(int32_t snr);       // by "site<number>", else by the site's name
