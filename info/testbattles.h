// The test battles of the debug console: two configurable armies fought in
// the scratch province 0 under chosen terrain, plane, temperature, scales,
// darkness and fortifications, through the host's battle routine.
#pragma once
#include <cstdint>

enum { TBMAPLEN = 100 };

// The settings keep their values for the whole run; the battle map and the
// scenario start empty again whenever the console opens.
struct testbattlerec {
  int32_t eviltype, evilcount, evilleader;
  int32_t goodtype, goodcount, goodleader;
  int32_t spellleader;  // leader of the spell test's own army
  int32_t castle;
  uint32_t terrain;     // province terrain bits
  int32_t plane;        // 0 none, 1 arena, 2 void, 3 inferno, 4 cocytos
  int32_t temperature;  // the province's cold scale
  int32_t death, drain;
  int32_t night;
  char batmap[TBMAPLEN];
  int32_t scenario;
};
extern testbattlerec testbattle;

void resettestbattle();  // the settings of a new run
void opentestbattles();  // what opening the console resets
// The rows of the console table: the army settings (before "password") and
// the arena words and tests (after "gold"). 1 when a row took the line, 0
// when it is left to the later rows.
int32_t testbattlesettings(const char *line);
int32_t testbattlerows(const char *line);
// 1 when a word of the settings rows (part 0) or of the later rows (part 1) matches the line.
int32_t testbattleword(const char *line, int32_t part);
// Province 0 as the arena of the settings: units killed, fort, extra
// buildings, terrain, scales, plane and name.
void setuptestland();
