// The host phases: one fixed sequence of operations over the shared record
// tables, the same for every game and every turn. Their order is part of the
// rules (who moves first, which battles come when, which random numbers each
// step draws), so no step may move.
#pragma once
#include <cstdint>

enum { HOSTSTEPS = 83 };

// One operation of a step; a step of two operations has two rows, the label
// on the first and the consistency check after the last.
struct hostphase {
  int16_t step;       // 1..83
  const char *label;  // progress label; none keeps the previous one
  const char *name;
  void (*op)();
  void (*opturn)(int32_t turn);         // operations given the turn
  void (*opgame)(const char *gname);    // operations given the game name
  int16_t check;      // checkgame(dbglevel) after it
};
extern const hostphase hostphases[];
extern const int32_t nhostphases;

// With this set the consistency check runs after every operation, not only
// where the rules ask for it; tests set it to find a fault at its phase.
extern int32_t checkeveryphase;

// Tests watch the tables around each operation (index into hostphases):
// called before it runs and after its check.
extern void (*hostphasewatch)(int32_t i, bool after);

// Runs the phases in order for the turn being hosted; false when the game
// ended on the way (a server goes on with other work).
bool runhostphases(const char *gname, int32_t turn);

// Operations whose subsystems are not written yet: each is an empty step
// that only logs its name, so that the subsystem fills its named step and
// nothing else moves.
void host_winners();
void host_research();
void host_train();
void host_buildarmies();
void host_upditemsinplay();
void host_forgeitems();
void host_makepearls();
void host_preach();
void host_fhtagn();
void host_tartarian();
void host_claim();
void host_blessings();
void host_cast();
void host_lostintimeandspace();
void host_lostinhell();
void host_search();
void host_appoint();
void host_rebirth();
void host_awakening();
void host_blood();
void host_horrorattacks();
void host_horrorseed();
void host_specialhorrors2();
void host_specialhorrors1();
void host_assassin();
void host_raid();
void host_relinquish();
void host_move();
void host_enchar(int32_t turn);
void hostluck();
void hostglobalevents();
void host_drown();
void fightbattles();
void host_magicitems();
void host_unitfx();
void host_destealth();
void host_changesieger();
void host_build();
void host_conscription();
void comstuff();
void host_pillage();
void host_inc();
void host_updsupply();
void host_starve();
void host_upkeep();
void host_payup();
void host_spreadorv();
void host_scales();
void host_orvanefx();
void host_hybrids();
void host_featfx();
void host_deadeater();
void host_overpop();
void host_age();
void host_heal();
void host_insanity();
void host_tartarianunits();
void host_mercs(int32_t turn);
void host_heroes();
void host_offloners();
void host_reclaim();
void host_spy();
void host_losers();
void host_scorelist();
void host_becomehero();
void host_undefence();
void updknowby();
void finalscores(int32_t turn);
void host_aftermath(int32_t turn);
