// The rules of the item transfer dialog: where an item comes from (a
// commander's slot or the laboratory pool of a province's fort owner) and
// where it goes (the laboratory, away, or another commander, whose displaced
// item finds its own way).
#pragma once
#include <cstdint>

struct itemsource {
  int32_t cnr;    // -1: the laboratory pool
  int32_t lnr;
  int32_t slot;   // of the commander's items or of the pool
  int32_t owner;  // the commander's kingdom or the province's fort owner
  int32_t item;   // 0 none
  int32_t lab;    // the laboratory may take the item: a commander source in his owner's laboratory province
};

enum { GIVE_UNDONE = -1, GIVE_NOTHING = 0, GIVE_DONE = 1 };

// The source, with the checks of the dialog ("giveitem: bad lnr", "giveitem: bad eqnr").
itemsource itemsourceof(int32_t cnr, int32_t lnr, int32_t slot);
// Into the laboratory pool: GIVE_DONE also when the pool is full (the item stays).
int32_t itemtolab(const itemsource &s);
// Thrown away.
int32_t throwitem(const itemsource &s);
// To commander t. GIVE_NOTHING when the source keeps the item; GIVE_UNDONE
// when it or the item it displaces could go nowhere: then both commanders
// and the pool are as before, and why says so.
int32_t itemtocom(const itemsource &s, int32_t t, char *why, int32_t whysize);
