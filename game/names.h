// Personal names of new commanders, the display texts of units, commanders
// and monster types, and the ruler's full title.
#pragma once
#include <cstdint>

enum { RNAMELEN = 36 };  // a personal name, the end included

// Draws a personal name for a commander of the type into out (RNAMELEN
// bytes). With shapes set, a type that fits no name list takes the list of
// its other shape. Answers the name list it drew from.
int32_t randomname(int32_t mnr, char *out, int32_t shapes);

// Display texts in eight rotating buffers per function: a text stays valid
// for the next seven calls of the same function.
const char *unitname(int32_t unr);      // "Name the Type" for a commander's body
const char *unittypename(int32_t unr);
const char *montypename(int32_t mnr, int32_t count);  // plural unless count is 1
const char *comnamestr(int32_t cnr);    // unitname of his body; one buffer for the error text

// The god's name, with natflag ", God of" or ", Ruler of" and the nation,
// with titleflag ", " and the title; empty for a bad kingdom. One buffer.
const char *rulertitle(int32_t k, int32_t natflag, int32_t titleflag);

// Every '%' becomes a blank, so that a name from a file can stand in a format.
void percent2blank(char *text);
