// The phases of the computer player's turn, in the order the driver runs them.
#pragma once
#include <cstdint>

// The phases return nothing and pass results on through shared game state, chiefly commander
// orders and the kingdom's gold. An earlier phase therefore limits what a later one can still do.
void ai_remres(int32_t knr);
void ai_distr(int32_t knr);
void ai_depos(int32_t knr);
void ai_arena(int32_t knr);
void ai_prophet(int32_t knr);
void ai_form(int32_t knr);
void ai_breaksiege(int32_t knr);
void ai_stormcastle(int32_t knr);
void ai_buildlab(int32_t knr);
void ai_buildfort(int32_t knr);
void ai_dedtemple(int32_t knr);
void ai_buildtemple(int32_t knr);
void ai_dedsearch(int32_t knr);
void ai_search(int32_t knr);
void ai_callgod(int32_t knr);
void ai_forge(int32_t knr);
void aic(int32_t knr);
void ai_makemonster(int32_t knr);
void ai_captureslaves(int32_t knr);
void ai_researchschool(int32_t knr);
void ai_research(int32_t knr);
void ai_bloodhunt(int32_t knr);
void ai_sacrifice(int32_t knr);
void ai_empowerment(int32_t knr);
void ai_claimthrones(int32_t knr);
void ai_magnet(int32_t knr, int32_t lnr, int32_t divisor);
void ai_move2thrones(int32_t knr);
void ai_reanimate(int32_t knr);
void ai_sneak(int32_t knr);
void ai_attack(int32_t knr);
// The first number is 1 for provinces with a fort and another value for those without; the second
// is the fewest leaderless units that must stand in a province.
void ai_recruitcom(int32_t knr, int32_t a, int32_t b);
void ai_buydef(int32_t knr, int32_t limit);
// Here a is the fort choice, b widens the random gold threshold and c is the unit queue length at
// which a province is passed over.
void ai_recruit(int32_t knr, int32_t a, int32_t b, int32_t c);
void ai_mercs(int32_t knr);
void ai_assassinate(int32_t knr);
void ai_movetoarmies(int32_t knr);
void ai_movetofront(int32_t knr);
void ai_randmove(int32_t knr);
void ai_preach(int32_t knr);
void ai_patrol(int32_t knr);
void ai_entersite(int32_t knr);
void aialchemy(int32_t knr);
