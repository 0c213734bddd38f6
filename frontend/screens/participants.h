// Choose Participants, and a network client's Select Your Nation(s).
#pragma once
#include <cstdint>

// Edits the participants table for a game of the era: 1 accepted, 0 cancelled.
int32_t chooseparticipants(int32_t era);
// Which of the kingdoms offered to this client it plays: 1 Ok, 0 Cancel.
int32_t selectmynations();
