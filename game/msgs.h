// The message store: the reports of one turn to the players, and the letters
// players send each other.
#pragma once
#include <cstdint>
#include "game/records_numbers.h"

enum { MSGTEXTLEN = 1500 };  // texts hold at most 1499 characters

// kind
enum : uint8_t {
  MSG_GENERAL = 0,
  MSG_PROVINCE = 1,   // subject the province
  MSG_COMMANDER = 2,  // subject the commander, subject2 his province
  MSG_BATTLE = 4,     // subject the battle seed, subject2 the province
  MSG_SCOUT = 5,      // scouting note of the receiver, read only through sctmsg
  MSG_EMPTY = 6,      // made by nothing; readers treat it as a note
  MSG_RESEARCH = 7,
  MSG_ALLYSCOUT = 8,  // scouting note shared by allies
  MSG_FREE = 255,
};

// receiver, beside a kingdom 5..199
enum { RCV_ALL = -2, RCV_ALLIES = 1000 };  // RCV_ALLIES + k: k and everybody allied with k

struct msgrec {
  int32_t subject;
  int32_t subject2;
  int32_t data[6];
  int16_t sender;    // kingdom that caused it, -1 the game; not saved
  int16_t receiver;
  uint8_t kind;
  char text[MSGTEXTLEN];
};

extern msgrec msg[MAXMSGS];
extern int32_t highestmsg;  // highest used index, -1 when the store is empty

// Gift kinds of a letter beside 0 none: gems of path gift - 10 for 10..16, 17 blood slaves.
enum : uint8_t { GIFT_NONE = 0, GIFT_GOLD = 1, GIFT_ITEM = 2, GIFT_GEMS = 10, GIFT_SLAVES = 17 };

struct pmessrec {
  int16_t receiver;  // -1 free, 0..199 a kingdom, -2 every human, -3 the sender's human allies
  uint8_t gift;
  char text[MSGTEXTLEN];
  int32_t amount;    // gold, gems, slaves, or the item number
};

// Slot s of sender k is pmess[k * LETTERSPERKDM + s].
extern pmessrec pmess[MAXKINGDOMS * LETTERSPERKDM];

// A new empty message, or -1 when the receiver cannot receive messages or
// the store is full.
int32_t newmsg(int16_t sender, int32_t receiver, int32_t kind, int32_t subject);
// Appends to the text, cut at 1499 characters; nothing for a negative index,
// so a failed newmsg can be passed on.
void t2msg(int32_t index, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void clearmsgs();  // empties the store; the records stay as they are

// The first message of exactly this receiver, kind and subject, -1 none.
int32_t sctmsg(int32_t pl, int32_t subject);   // kind 5
int32_t sctmsg8(int32_t pl, int32_t subject);  // kind 8
int32_t findmsg4(int32_t pl, int32_t subject);  // kind 4, by battle seed
// After commanders may have died: a report about a dead commander becomes one
// about his province, one about no province a general one.
void fixmsgref(int32_t index);

void clearallmsgs();  // every slot with no receiver, and the store empty
void clearletters();  // every letter slot free
