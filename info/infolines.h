// The lines of an information box as its rules half builds them: the text,
// its help, and what the screen adds to it. The screens only draw them, so
// that what a box says is tested without a window.
#pragma once
#include <cstdint>

enum {
  INFOTEXTLEN = 160,
  INFOHELPLEN = 550,  // the GUI's help texts are no longer
};

// How the screen draws a line.
enum {
  IL_TEXT = 0,    // the text
  IL_DAMAGE = 1,  // the text, then the damage icons and value of the line's weapon
  IL_EMPTY = 2,   // an empty line
  IL_SPACE = 3,   // vertical space of the line's value in tenths
};

struct infoline {
  char text[INFOTEXTLEN];
  char help[INFOHELPLEN];  // empty: none
  int32_t action;          // 0 none
  int32_t kind;            // IL_...
  int32_t sprite;          // a picture of sheet 27 after the text, -1 none
  int32_t value;           // what the line adds to its statistic (modifier lines), else 0
  bool counts;             // the value is part of the statistic's total
  float r, g, b;           // colour; r below 0 keeps the box's
  float font;              // font scale of the line, 0 the box's
};

// A list of lines with its room.
struct infolines {
  infoline *line;
  int32_t n, max;
};

// Appends a line (dropped when the list is full); the text is printf-formatted.
infoline *addline(infolines &l, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// The same, tidied (a "+" before a minus dropped, "1 gems" to "1 gem").
infoline *addlinex(infolines &l, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void sethelp(infoline *l, const char *help);  // nothing for none
void addspace(infolines &l, int32_t tenths);
