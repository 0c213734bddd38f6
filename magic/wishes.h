// Wishes: the player's words turned into a wish code and an amount kept in
// the commander's order, and the wish granted when the ritual is resolved.
#pragma once
#include <cstdint>

enum {
  WISH_NOTHING = 10000,
  WISH_ITEM = 10001,
  WISH_MONSTER = 10002,
  WISH_SLAVES = 10003,
  WISH_GOLD = 10004,
  WISH_GEMS = 10005,
  WISH_MAGIC = 10006,
  WISH_PHYSICAL = 10007,
  WISH_ARMAGEDDON = 10008,
  WISH_ORVANE = 10009,
  WISH_TROOPS = 10010,
  WISH_FOOD = 10011,
  WISH_POPULATION = 10012,
  WISH_DEATH = 10013,
  WISH_GODDEATH = 10014,
  WISH_PROVINCES = 10015,
  WISH_ARENA = 10016,
  WISH_FAME = 10017,
  WISH_HORROR = 10018,
  WISHLEN = 45,  // characters of a typed wish
};

// Set by the arena wish; the enchantments phase schedules an arena at its
// next chance and clears it.
extern uint16_t arenawish;

// The question: the answer read into buf (at most size - 1 characters, cut
// at WISHLEN); 0 when there is no answer. The window's start-up puts its
// input box here, tests a scripted one; unset, a text-only run reads a line
// of standard input.
extern int32_t (*wishprompt)(const char *question, char *buf, int32_t size);

// askwish: asks until a wish is understood; 1 stored, -1 the player gave up.
int32_t askwish(int32_t cnr);
// wish: the code and amount of the text stored in _a3 and _a4; 1 understood, -1 not.
int32_t wish(int32_t cnr, const char *text);
// 1 when the word occurs in the text, A-Z compared without case.
int32_t containstext(const char *text, const char *word);
// Grants the commander's stored wish; texts go to the message m (-1 none).
void fulfilwish(int32_t cnr, int32_t m);
