// The computer players' spending: commanders and troops queued for
// recruitment, province defence, and bids for mercenary companies.
#pragma once
#include <cstdint>

// knr's living units in the province (-1 any) outside squads that are no
// commanders; undead types only with withundead.
int32_t nbrfreeunits(int32_t knr, int32_t lnr, int32_t withundead);
// Room left under the ordinary leadership of knr's mobile commanders
// without magic in the province; with landers only of those who can leave
// the sea.
int32_t freeleadership(int32_t knr, int32_t lnr, bool landers = false);
void ai_recruitcom(int32_t knr, int32_t fort, int32_t minunits);
void ai_recruit(int32_t knr, int32_t fort, int32_t margin, int32_t qmax);
// Raises the defence of wholly held provinces; never past the population
// field, never past 100, and only a step that raises a level costs gold.
void ai_buydef(int32_t knr, int32_t max);
void ai_mercs(int32_t knr);
