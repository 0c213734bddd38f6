// Phases of the computer player's turn still to be written: each only logs its name.
#include "ai/phases_pending.h"

#include "foundation/fatal.h"

// None of these bodies reads the kingdom number, so the parameter stays unnamed, and none changes
// game state: the driver can call them at any point of the turn and orders, gold and queues stay
// as they were. The text starts with two spaces, the same form in which the phases with a real
// body log their start, so a log reads alike for both kinds.
void ai_remres(int32_t) { dbgprintf2("  ai_remres\n"); }
void ai_distr(int32_t) { dbgprintf2("  ai_distr\n"); }
void ai_depos(int32_t) { dbgprintf2("  ai_depos\n"); }
void ai_prophet(int32_t) { dbgprintf2("  ai_prophet\n"); }
void ai_buildlab(int32_t) { dbgprintf2("  ai_buildlab\n"); }
void ai_buildfort(int32_t) { dbgprintf2("  ai_buildfort\n"); }
void ai_dedtemple(int32_t) { dbgprintf2("  ai_dedtemple\n"); }
void ai_buildtemple(int32_t) { dbgprintf2("  ai_buildtemple\n"); }
void ai_dedsearch(int32_t) { dbgprintf2("  ai_dedsearch\n"); }
void ai_search(int32_t) { dbgprintf2("  ai_search\n"); }
void ai_callgod(int32_t) { dbgprintf2("  ai_callgod\n"); }
void ai_forge(int32_t) { dbgprintf2("  ai_forge\n"); }
// Here and in aialchemy the name lacks the ai_ prefix, and the logged text follows the function
// name exactly, so a search of the log for either must leave the prefix out.
void aic(int32_t) { dbgprintf2("  aic\n"); }
void ai_makemonster(int32_t) { dbgprintf2("  ai_makemonster\n"); }
void ai_captureslaves(int32_t) { dbgprintf2("  ai_captureslaves\n"); }
void ai_researchschool(int32_t) { dbgprintf2("  ai_researchschool\n"); }
void ai_research(int32_t) { dbgprintf2("  ai_research\n"); }
void ai_bloodhunt(int32_t) { dbgprintf2("  ai_bloodhunt\n"); }
void ai_sacrifice(int32_t) { dbgprintf2("  ai_sacrifice\n"); }
void ai_empowerment(int32_t) { dbgprintf2("  ai_empowerment\n"); }
void ai_claimthrones(int32_t) { dbgprintf2("  ai_claimthrones\n"); }
void ai_reanimate(int32_t) { dbgprintf2("  ai_reanimate\n"); }
void ai_preach(int32_t) { dbgprintf2("  ai_preach\n"); }
void ai_entersite(int32_t) { dbgprintf2("  ai_entersite\n"); }
void aialchemy(int32_t) { dbgprintf2("  aialchemy\n"); }
