// Who plays a new game: the participants table, its check, and the
// assignment of its rows to kingdoms.
#pragma once
#include <cstdint>

enum { MAXPARTICIPANTS = 197, PARTAIWORDS = 8, MAXTEAMS = 15 };

// kind
enum : uint16_t { PK_REMOVED = 0, PK_HUMAN = 1, PK_AI = 2, PK_CLOSED = 3 };
// nation codes besides 0..199
enum { PN_RANDOM = -1, PN_RANDOMLAND = -2, PN_RANDOMWATER = -3 };

struct participantrow {
  uint16_t kind;
  // Into the kingdom's computer fields in this order: level, two target
  // provinces, a spare word, type, three spare words.
  uint16_t ai[PARTAIWORDS];
  int16_t nation;    // 0..199 or a PN_ code
  int16_t team;      // 1..15, -1 none
  uint16_t disciple; // 0 the team's pretender god, 1 a disciple
};

extern participantrow participants[MAXPARTICIPANTS];
extern int32_t lastparticipant;  // -1 when empty

void clearparticipants();
// 1 valid, -1 two rows share a nation, -4 no row or no human, -5 every row on one team.
int32_t checkparticipants();
// "seats to kingdoms": writes the rows into the kingdoms (controller,
// computer fields, team leader), drawing the random nations of the era.
void s2k(int32_t era);
// 1 when nation n may still be given to a participant.
int32_t nationfree(int32_t n);
// 1 when the nation slot is in use and belongs to the era.
int32_t nationinera(int32_t n, int32_t era);
// 1 when the random rows can all be given a nation: as many nations of the
// era are left, that the map allows and no chosen row names.
int32_t randomrowsfit(int32_t era);
// The Choose Participants screen, which the screens layer sets: 1 accepted,
// 0 cancelled.
extern int32_t (*participantsscreen)(int32_t era);
