/*
 * Drives the hosting of a turn from a table: runhostphases walks the rows from first to last and
 * calls the operation each row holds. The operations get at most the turn number or the game name
 * as argument, so what one step hands to the next travels through shared state. hostgameover is
 * looked at after each operation and ends the walk early. Around the operations the runner reports
 * progress, calls the watch hook when one is set, and runs the consistency check where the row or
 * checkeveryphase asks for it.
 */
#include "host/phases.h"
#include "host/provbattle.h"

#include "battle/battlemap.h"
#include "foundation/fatal.h"
#include "game/checkgame.h"
#include "host/aiphase.h"
#include "host/gameover.h"
#include "host/hostinit.h"
#include "host/letters.h"
#include "host/progress.h"
#include "host/statfiles.h"
#include "info/stats.h"

int32_t checkeveryphase;

namespace {

// The last step: the full check whatever the log level, so a broken state
// never reaches the new files.
void checking() { checkgame(100); }

}  // namespace

// Each row fills one of the three function slots: plain, given the turn, or given the game name.
// An operation may stand in several rows, as fightbattles does at steps 38, 41 and 62 and
// host_drown at 37 and 40, so a change to it is felt at each of those places. Steps 17 and 81 have
// two rows, so index and step number drift: Claim is index 16 and step 17, host_cast index 18 and
// step 18, Statistics index 83 and step 82.
const hostphase hostphases[] = {
    {1, "Init", "host_init", host_init, nullptr, nullptr, 0},
    {2, nullptr, "host_cheatdet", host_cheatdet, nullptr, nullptr, 0},
    {3, nullptr, "host_winners", host_winners, nullptr, nullptr, 0},
    {4, "AI thinking", "host_ai", host_ai, nullptr, nullptr, 1},
    {5, "Commander Items", "host_itembenaffs", host_itembenaffs, nullptr, nullptr, 1},
    {6, "Validation", "host_validatecomorders", host_validatecomorders, nullptr, nullptr, 1},
    {7, "Messages", "host_messages", host_messages, nullptr, nullptr, 1},
    {8, "Research", "host_research", host_research, nullptr, nullptr, 0},
    {9, "Empowerment", "host_train", host_train, nullptr, nullptr, 1},
    {10, "Recruit units", "host_buildarmies", host_buildarmies, nullptr, nullptr, 1},
    {11, "Update Items", "host_upditemsinplay", host_upditemsinplay, nullptr, nullptr, 0},
    {12, "Forge items", "host_forgeitems", host_forgeitems, nullptr, nullptr, 0},
    {13, "Cultivate Pearls", "host_makepearls", host_makepearls, nullptr, nullptr, 0},
    {14, "Preach", "host_preach", host_preach, nullptr, nullptr, 0},
    {15, "Heresy", "host_fhtagn", host_fhtagn, nullptr, nullptr, 0},
    {16, "Tartarian Heresy", "host_tartarian", host_tartarian, nullptr, nullptr, 0},
    {17, "Claim", "host_claim", host_claim, nullptr, nullptr, 0},
    {17, nullptr, "host_blessings", host_blessings, nullptr, nullptr, 0},
    {18, "Magic rituals", "host_cast", host_cast, nullptr, nullptr, 0},
    {19, "Lost in time and space", "host_lostintimeandspace", host_lostintimeandspace, nullptr, nullptr, 0},
    {20, "Lost", "host_lostinhell", host_lostinhell, nullptr, nullptr, 0},
    {21, "Search for magic sites", "host_search", host_search, nullptr, nullptr, 0},
    {22, "Appoint Prophets", "host_appoint", host_appoint, nullptr, nullptr, 0},
    {23, "Call God", "host_rebirth", host_rebirth, nullptr, nullptr, 0},
    {24, "Awakening", "host_awakening", host_awakening, nullptr, nullptr, 0},
    {25, "Blood hunt", "host_blood", host_blood, nullptr, nullptr, 0},
    {26, "Horrors", "host_horrorattacks", host_horrorattacks, nullptr, nullptr, 1},
    {27, nullptr, "host_horrorseed", host_horrorseed, nullptr, nullptr, 1},
    {28, nullptr, "host_specialhorrors2", host_specialhorrors2, nullptr, nullptr, 1},
    {29, nullptr, "host_specialhorrors1", host_specialhorrors1, nullptr, nullptr, 1},
    {30, "Assassinations", "host_assassin", host_assassin, nullptr, nullptr, 1},
    {31, "Raid", "host_raid", host_raid, nullptr, nullptr, 1},
    {32, "Relinquish", "host_relinquish", host_relinquish, nullptr, nullptr, 1},
    {33, "Move", "host_move", host_move, nullptr, nullptr, 1},
    {34, "Enchantments", "host_enchar", nullptr, host_enchar, nullptr, 1},
    {35, "Random events", "hostluck", hostluck, nullptr, nullptr, 1},
    {36, "Global events", "hostglobalevents", hostglobalevents, nullptr, nullptr, 1},
    {37, nullptr, "host_drown", host_drown, nullptr, nullptr, 0},
    {38, nullptr, "fightbattles", fightbattles, nullptr, nullptr, 1},
    {39, "Magic item effects", "host_magicitems", host_magicitems, nullptr, nullptr, 1},
    {40, nullptr, "host_drown", host_drown, nullptr, nullptr, 0},
    {41, nullptr, "fightbattles", fightbattles, nullptr, nullptr, 1},
    {42, "Unit effects", "host_unitfx", host_unitfx, nullptr, nullptr, 1},
    {43, "Patrol", "host_destealth", host_destealth, nullptr, nullptr, 1},
    {44, "Siege", "host_changesieger", host_changesieger, nullptr, nullptr, 1},
    {45, "Construction", "host_build", host_build, nullptr, nullptr, 1},
    {46, nullptr, "host_conscription", host_conscription, nullptr, nullptr, 1},
    {47, nullptr, "comstuff", comstuff, nullptr, nullptr, 1},
    {48, "Pillage", "host_pillage", host_pillage, nullptr, nullptr, 1},
    {49, "Income", "host_inc", host_inc, nullptr, nullptr, 1},
    {50, "Starvation", "host_updsupply", host_updsupply, nullptr, nullptr, 0},
    {51, "Starvation", "host_starve", host_starve, nullptr, nullptr, 1},
    {52, "Upkeep", "host_upkeep", host_upkeep, nullptr, nullptr, 1},
    {53, nullptr, "host_payup", host_payup, nullptr, nullptr, 1},
    {54, "Spread Orvane", "host_spreadorv", host_spreadorv, nullptr, nullptr, 1},
    {55, "Orvane effects", "host_scales", host_scales, nullptr, nullptr, 1},
    {56, nullptr, "host_orvanefx", host_orvanefx, nullptr, nullptr, 1},
    {57, nullptr, "host_hybrids", host_hybrids, nullptr, nullptr, 1},
    {58, "Magic site effects", "host_featfx", host_featfx, nullptr, nullptr, 1},
    {59, nullptr, "host_deadeater", host_deadeater, nullptr, nullptr, 1},
    {60, "Overpopulation", "host_overpop", host_overpop, nullptr, nullptr, 1},
    {61, "Aging", "host_age", host_age, nullptr, nullptr, 1},
    {62, nullptr, "fightbattles", fightbattles, nullptr, nullptr, 1},
    {63, "Heal", "host_heal", host_heal, nullptr, nullptr, 1},
    {64, "Insanity", "host_insanity", host_insanity, nullptr, nullptr, 1},
    {65, "Tartarian", "host_tartarianunits", host_tartarianunits, nullptr, nullptr, 1},
    {66, "Recruit mercenaries", "host_mercs", nullptr, host_mercs, nullptr, 1},
    {67, "Random heroes", "host_heroes", host_heroes, nullptr, nullptr, 1},
    {68, "Kill loners", "host_offloners", host_offloners, nullptr, nullptr, 1},
    {69, "Reclaim provinces", "host_reclaim", host_reclaim, nullptr, nullptr, 1},
    {70, "Spying", "host_spy", host_spy, nullptr, nullptr, 1},
    {71, "Losers", "host_losers", host_losers, nullptr, nullptr, 1},
    {72, "Update scorelist", "host_scorelist", host_scorelist, nullptr, nullptr, 1},
    {73, nullptr, "host_updateendstats", nullptr, host_updateendstats, nullptr, 1},
    {74, "Heroes", "host_becomehero", host_becomehero, nullptr, nullptr, 1},
    {75, "Update Supply Usage", "host_updsupply", host_updsupply, nullptr, nullptr, 1},
    {76, "Reduce defence levels", "host_undefence", host_undefence, nullptr, nullptr, 1},
    {77, "Update throne bless effects", "host_blessings", host_blessings, nullptr, nullptr, 1},
    {78, "Update knownby", "updknowby", updknowby, nullptr, nullptr, 1},
    {79, "Final?", "finalscores", nullptr, finalscores, nullptr, 1},
    {80, "Update Items", "host_upditemsinplay", host_upditemsinplay, nullptr, nullptr, 1},
    {81, "Aftermath", "host_validatecomorders", host_validatecomorders, nullptr, nullptr, 0},
    {81, nullptr, "host_aftermath", nullptr, host_aftermath, nullptr, 1},
    {82, "Statistics", "host_addstats", nullptr, nullptr, host_addstats, 1},
    {83, "Checking", "checkgame", checking, nullptr, nullptr, 0},
};
// Counted from the table, so a new row needs no second edit here. The 83 steps make 85 rows,
// because two steps have a second row.
const int32_t nhostphases = static_cast<int32_t>(sizeof hostphases / sizeof hostphases[0]);

// Null means no watcher. The call with after set to false comes for each row that is reached; the
// call with true is missing for the row that ends the game, so a watcher must not rely on pairs.
void (*hostphasewatch)(int32_t i, bool after);

// beginhostbattles runs before the first row and forgetbattlefields after the loop, also when the
// game ends early, because the loop is left by break and not by return. A new early exit has to
// keep to that.
bool runhostphases(const char *gname, int32_t turn) {
  beginhostbattles();
  for (int32_t i = 0; i < nhostphases; i++) {
    const hostphase &p = hostphases[i];
    // A row without a label holds a null pointer there, which must not reach a %s, hence the
    // substitute text here and in the next call.
    dbgprintf("host step %d %s: %s\n", p.step, p.name, p.label ? p.label : "(label kept)");
    waitscreen(p.label ? p.label : "");
    if (hostphasewatch) hostphasewatch(i, false);
    if (p.op) p.op();
    if (p.opturn) p.opturn(turn);
    if (p.opgame) p.opgame(gname);
    // Tested before the check and the second watch call, so a row that ends the game gets neither.
    // The remaining rows, the final check among them, are skipped too. Nothing in this function
    // clears the flag: if it is still set after the Init row, the run stops there.
    if (hostgameover) break;
    // The last row carries 0 because its operation is itself a check, at level 100; with
    // checkeveryphase set, a second one at dbglevel follows it.
    if (p.check || checkeveryphase) checkgame(dbglevel);
    if (hostphasewatch) hostphasewatch(i, true);
  }
  // The fields kept for the turn's battles go before the turn's files are written.
  forgetbattlefields();
  return !hostgameover;
}
