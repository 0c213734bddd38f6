// The rules behind the province view's frame and actions: the token grid
// and its pages, the map filter keys, the idle commander search, select all,
// the token gestures, the orders a map click gives and the province dump.
// The screen only gathers the player's input and calls these.
#pragma once
#include <cstddef>
#include <cstdint>

// The token size in use: the preference clamped to 1..20, or with the
// automatic preference (-1) 10 for more than five commanders, else 12.
int32_t tokensizefor(int32_t pref, int32_t n);
// At most *lines lines of at most *perline tokens for a token size.
void tokenlimits(int32_t size, int32_t *lines, int32_t *perline);
// The token scale of a size (lowered a little at size 8).
float tokenscale(int32_t size);
// What a report box of that many rows takes from the token lines.
int32_t reportlines(int32_t rows);

// The grid of one frame: limits L x P after the reports, the tokens per
// line P' and lines L' in use, the token size in virtual units.
struct tokengrid {
  int32_t size;
  float s;
  int32_t lines, perline;     // L, P
  int32_t useline, uselines;  // P', L'
  int32_t w, h;
};
// n commanders, minus the lines the reports take (kind 8 rows, kind 5 rows; 0 none).
tokengrid tokengridfor(int32_t pref, int32_t n, int32_t rows8, int32_t rows5);
// The page offset after '-' (dir -1) or '+' (dir 1).
int32_t tokenpage(int32_t offset, int32_t dir, int32_t n, const tokengrid &g);

// The map filter mask after key '1'..'9'; other keys leave it.
int32_t filterkey(int32_t mask, int32_t key);

// The player's living commanders in the province, in commander order.
int32_t provcoms(int32_t player, int32_t lnr, int32_t *out, int32_t max);

// The next (dir 1, 'n') or previous (dir -1, 'j') idle commander of the
// player from the viewed province, -1 none; *lnr his province.
int32_t nextidle(int32_t player, int32_t view, int32_t dir, int32_t *lnr);

// Select all, or none when all but the exempt ones were selected already.
void selectall(int32_t player, int32_t lnr);

// A click on commander c's token with the modifier keys held; *anchor is the
// range anchor (-1 none).
void tokengesture(int32_t c, int32_t player, int32_t lnr, int32_t ctrl, int32_t shift, int32_t alt, int32_t *anchor);

// The view markers of the player's commanders in the province.
void updateviewmarks(int32_t player, int32_t lnr);

// Move orders of the selected commanders for a click on the target province
// while viewing a province; the number of commanders given an order.
int32_t mapclickorders(int32_t player, int32_t view, int32_t target, int32_t shift, int32_t ctrl);

// The menu id of an upper-case order key (100..299) in the province, 0 none.
int32_t orderkeyid(int32_t key, int32_t player, int32_t lnr);
// The order key's menu id applied: to the selected commanders of the player,
// or with none selected to commander hovered (-1 none); the commanders given it.
int32_t orderkeyapply(int32_t id, int32_t player, int32_t hovered);

// The developer's province dump as the text of its message box.
void provincedump(int32_t lnr, int32_t player, char *out, size_t n);
// The nearest player distance of the dump: 1..9 steps, 0 none within 9.
int32_t nearestplayer(int32_t lnr);
