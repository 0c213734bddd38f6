// What the Battle Summary of a battle report shows, without a window: the
// counts of a battle's replay by monster type, like-named types merged, as
// the rows of one side.
#pragma once
#include <cstdint>

#include "game/records_numbers.h"

// Count slots of the battle's tables: the attacker at the start and at the
// end of the battle, then the defender.
enum { BS_ATTSTART = 0, BS_ATTEND = 1, BS_DEFSTART = 2, BS_DEFEND = 3 };

// Types sharing a name become one row under the lowest type number: for the
// commander table and then the unit table of battlecounts, slots a and b.
void mergebattletypes(int32_t a, int32_t b);

struct battlerow {
  int32_t mnr;
  int32_t commander;    // 1 a commander row
  int32_t taken, lost;  // lost below 0: gained
};

struct battleside {
  int32_t rows;
  battlerow row[2 * (MAXMNR + 1)];
  int32_t taken, lost;  // the Total row
};

// The help texts of a row: of the number taken, and of its casualties (empty
// when lost is 0); with row null those of the side's Total row.
void battlerowhelp(const battleside *s, const battlerow *row, char *dest, int32_t size);
void battlelosthelp(const battleside *s, const battlerow *row, char *dest, int32_t size);

// The rows of one side from the slots a (start) and b (end): commanders,
// then units, each in type order.
void battlesiderows(int32_t a, int32_t b, battleside *side);

// Fills battlecounts from the replay of the battle report's seed in pl's
// turn file and merges like-named types; the report's two sides, both -1
// when the replay is not there.
void loadbattlesummary(int32_t pl, const char *gname, int32_t index, int32_t *attacker, int32_t *defender);
