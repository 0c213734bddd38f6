// The letters a player writes during his turn: the rules of the letters
// screen, which take a gift from the treasury when it is written and give
// it back when the letter is retracted.
#pragma once
#include <cstdint>

enum {
  LETTERROWS = 21,        // letters the screen lists; the rest are counted
  LETTERTEXTMAX = 1399,   // characters of a letter's text
  GIFTPATHS = 7,          // gem paths that can be sent (fire .. nature)
  SLAVEPATH = 7,          // the gem counter of the blood slaves
};

int32_t nbrofletters(int32_t pl);     // used letter slots of pl, 0 for pl below 0
int32_t freeletterslot(int32_t pl);   // the lowest free slot, -1 when all 32 are used
// Takes the letter back and returns its gift: 1, or 0 when it was refused
// because the item cannot go back to a full laboratory (the letter stays).
int32_t retractletter(int32_t pl, int32_t slot);

// Each writes into the lowest free slot and takes the gift: the slot, or -1
// when nothing was written (no free slot, a text that is empty, an amount
// below 1 or above the stock, a lab slot without an item).
int32_t writetextletter(int32_t pl, int32_t receiver, const char *text);  // cut to 1399 characters
int32_t writegoldletter(int32_t pl, int32_t receiver, int32_t amount);
int32_t writegemletter(int32_t pl, int32_t receiver, int32_t path, int32_t amount);  // path 0..6, 7 slaves
int32_t writeitemletter(int32_t pl, int32_t receiver, int32_t labslot);

// The row of the letter in the list of letters to be dispatched.
void letterrow(int32_t pl, int32_t slot, char *dest, int32_t size);
