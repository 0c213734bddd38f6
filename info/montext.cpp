/*
 * Prints a monster type's statistics as debug text, and reports extreme resistance values in the
 * monster and item tables. montext creates a temporary unit of the type so that the unit rules
 * compute the main figures, while flags, effects, weapons and armour are read from the type's row
 * and magic levels come from getsa. The flag and effect helpers use tables whose texts carry their
 * own trailing comma, so the pieces are simply strung together. checkres is independent of this
 * and scans both tables.
 */
#include <cstdio>

#include "foundation/fatal.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_actionpoints.h"
#include "game/rules_combat.h"
#include "game/rules_hp.h"
#include "game/rules_mapmove.h"
#include "game/rules_protection.h"
#include "game/rules_unitstats.h"
#include "game/units.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "info/datadumps.h"

namespace montext_file {
namespace {

constexpr int32_t TEXTOWNER = 25;  // owner of the temporary unit

// Several entries can match one set of flags; they are printed in table order, not in bit order.
struct flagtext {
  uint64_t bit;
  const char *text;
};
const flagtext flagtexts[] = {
    {0x20000, "FS, "},      {0x10, "WS, "},        {0x400000, "MS, "},       {0x80000, "SS, "},
    {0x8000, "Immortal, "}, {0x2000000, "Ethereal, "}, {0x10000, "Chill 3, "}, {0x80, "Hot 3, "},
    {0x8000000, "Stealthy, "}, {0x100000, "Demon, "}, {0x40000000, "Inanimate, "}, {0x20, "Und, "},
    {0x2000, "Trample, "},  {0x1, "Recup, "},      {0x1000, "Fly, "},        {0x800, "Aqua, "},
    {0x8, "Amph, "},        {0x4000000, "PAmph, "}, {0x200000, "Sacred, "},  {0x100, "NNEat, "},
    {0x200, "FR 100%, "},   {0x40, "CR 100%, "},   {0x40000, "SR 100%, "},   {0x400, "PR 100%, "},
};

// kind 0: the format with the value; 1: "+" form above 0, plain below, none at 0; 2: the text alone.
struct fxtext {
  int32_t code;
  int32_t kind;
  const char *text;
  const char *minus;
};
// Searched by code from the top, and the first match ends the search, so a second entry for the
// same code would not be printed.
const fxtext fxtexts[] = {
    {201, 0, "CR %d%%, ", nullptr},
    {198, 0, "FR %d%%, ", nullptr},
    {200, 0, "PR %d%%, ", nullptr},
    {199, 0, "SR %d%%, ", nullptr},
    {160, 1, "MR +%d, ", "MR %d, "},
    {151, 1, "Str +%d, ", "Str %d, "},
    {122, 1, "Supply +%d, ", "Supply %d, "},
    {117, 1, "Reinvig +%d, ", "Reinvig %d, "},
    {118, 0, "Forge Bonus %d%%, ", nullptr},
    {157, 0, "LDR +%d, ", nullptr},
    {158, 0, "Magic LDR +%d, ", nullptr},
    {159, 0, "Undead LDR +%d, ", nullptr},
    {183, 0, "Fear +%d, ", nullptr},
    {150, 0, "Att +%d, ", nullptr},
    {181, 0, "Prec +%d, ", nullptr},
    {114, 0, "XP +%d/turn, ", nullptr},
    {121, 0, "RP +%d, ", nullptr},
    {161, 0, "Penetration +%d, ", nullptr},
    {111, 0, "Water breathing %d, ", nullptr},
    {110, 2, "Water breathing 1, ", nullptr},
    {21, 0, "Sorcery +%d, ", nullptr},
    {22, 0, "Magic +%d, ", nullptr},
    {20, 0, "Elements +%d, ", nullptr},
    {10, 0, "Fire +%d, ", nullptr},
    {11, 0, "Air +%d, ", nullptr},
    {12, 0, "Water +%d, ", nullptr},
    {13, 0, "Earth +%d, ", nullptr},
    {14, 0, "Astral +%d, ", nullptr},
    {15, 0, "Death +%d, ", nullptr},
    {16, 0, "Nature +%d, ", nullptr},
    {17, 0, "Blood +%d, ", nullptr},
    {18, 0, "Holy +%d, ", nullptr},
    {174, 2, "Increased prowess during storm, ", nullptr},
    {154, 0, "Corpse Man Construction bonus +%d, ", nullptr},
    {112, 2, "Sailing, ", nullptr},
    {184, 0, "Orvane drain %d, ", nullptr},
    {189, 0, "Regeneration +%d, ", nullptr},
    {221, 0, "UW Regeneration +%d, ", nullptr},
    {281, 0, "DV %d%%, ", nullptr},
    {103, 0, "Standard %d, ", nullptr},
    {113, 0, "Map movement fly %d people, ", nullptr},
    {125, 0, "Siege +%d, ", nullptr},
    {213, 2, "Assassin, ", nullptr},
    {214, 2, "Spy, ", nullptr},
    {215, 0, "Fort def bonus +%d, ", nullptr},
    {217, 0, "Ambidextrous %d, ", nullptr},
    {220, 0, "Chill %d, ", nullptr},
    {316, 0, "Hot %d, ", nullptr},
    {306, 0, "Sleep cloud %d, ", nullptr},
    {106, 0, "Poison cloud %d, ", nullptr},
    {172, 0, "Disease cloud %d, ", nullptr},
    {202, 0, "Blood Vengeance +%d, ", nullptr},
    {212, 0, "Healer %d, ", nullptr},
    {211, 2, "Inquisitor, ", nullptr},
    {210, 2, "Seducer, ", nullptr},
    {247, 2, "Seducer, ", nullptr},
};

// The value of the type's first slot of the code, 0 none.
int32_t typefx(int32_t mnr, int32_t code) {
  // An effect list ends at its first zero code, so entries after a gap are not seen.
  const monrow &m = mondata[mnr];
  for (int32_t i = 0; i < MONFX && m.fxid[i] != 0; i++)
    if (m.fxid[i] == code) return m.fxval[i];
  return 0;
}

// Reports values outside -20 to 20. The limits themselves pass: 20 is silent and 21 is printed.
void resline(const char *name, int32_t nr, int32_t value, const char *what) {
  if (value < -20 || value > 20) dbgprintf0("%s (%d) has %s %d\n", name, nr, what, value);
}

}  // namespace
}  // namespace montext_file
using namespace montext_file;

void printmonflags(uint64_t flags) {
  for (const flagtext &f : flagtexts)
    if (flags & f.bit) fputs(f.text, stdout);
}

void printmonfx(int32_t code, int32_t value) {
  // Code 160 prints "MR +2" for 2, "MR -2" for -2 and nothing for 0, while a kind 0 code such as
  // 183 prints its value even at 0. A code missing from the table prints nothing.
  for (const fxtext &t : fxtexts) {
    if (t.code != code) continue;
    if (t.kind == 2)
      fputs(t.text, stdout);
    else if (t.kind == 0)
      printf(t.text, value);
    else if (value != 0)
      printf(value > 0 ? t.text : t.minus, value);
    return;
  }
}

void printpathlevel(int32_t path, int32_t level) {
  // The position is the path number: path 4 at level 3 prints S3, and path 8 uses H.
  static const char letters[] = "FAWESDNBH";
  if (path >= 0 && path < 9) printf("%c%d", letters[path], level);
}

// Returns without output for a number outside the table or when no unit can be made. Once newunit
// has succeeded, an added exit must also pass through the last two statements, or the sample unit
// stays behind in the unit table.
void montext(int32_t mnr, int32_t withmagic) {
  if (mnr < 0 || mnr >= MONROWS) return;
  const int32_t u = newunit(mnr, TEXTOWNER, NU_SAMPLE);
  if (u < 0) return;
  const monrow &m = mondata[mnr];
  dbgprintf("Hit Points %d, Strength %d\n", getmaxhp(u), getstr(u));
  dbgprintf("Protection %d, Attack Skill %d\n", getprot(u, 0, 0), getatt(u));
  dbgprintf("Morale %d, Defence Skill %d\n", getmaxmorale(u), getdef(u, 0));
  dbgprintf("Magic Resistance %d, Precision %d\n", getmr(u), getprec(u));
  dbgprintf("Encumbrance %d, Move %d / %d\n", getenc(u, 0), getmapmove(u), getmaxap(u, 1));
  dbgprintf("Spec: ");
  printmonflags(m.flags);
  for (int32_t i = 0; i < MONFX && m.fxid[i] != 0; i++) printmonfx(m.fxid[i], m.fxval[i]);
  if (m.flags3 & MF3_MAGICBEING) dbgprintf("MagB, ");
  dbgprintf("\n");
  // The magic line is left out when the type's total is not above 0. getsa takes the type's number
  // here, not the sample unit's.
  if (withmagic && getsa(mnr, SA_SUM) > 0) {
    dbgprintf("Magic: ");
    int32_t sum = 0;
    for (int32_t p = 0; p < 9; p++) {
      const int32_t lvl = getsa(mnr, p);
      if (lvl <= 0) continue;
      printpathlevel(p, lvl);
      sum += lvl;
    }
    // Whatever the total holds beyond the listed paths counts as random, plus the whole hundreds
    // of SA_RANDOMSUM. With a total of 5, listed paths of 4 and a random sum of 150 this is 5 - 4
    // + 1, printed as ?2.
    const int32_t random = getsa(mnr, SA_SUM) - sum + getsa(mnr, SA_RANDOMSUM) / 100;
    if (random > 0) dbgprintf("?%d", random);
    dbgprintf("\n");
  }
  dbgprintf("Weapon: ");
  // A zero entry ends the weapon list, so a zero in first place means there is no weapon at all.
  if (m.weapons[0] == 0) dbgprintf("none");
  for (int32_t i = 0; i < MONWEAPONS && m.weapons[i] != 0; i++)
    dbgprintf("%s%s", i > 0 ? ", " : "", weapondata[m.weapons[i]].name);
  dbgprintf("\n");
  // Without armour the whole line is dropped, whereas the weapon line says "none".
  if (m.armors[0] != 0) {
    dbgprintf("Armor: ");
    for (int32_t i = 0; i < MONARMORS && m.armors[i] != 0; i++)
      dbgprintf("%s%s", i > 0 ? ", " : "", armordata[m.armors[i]].name);
    dbgprintf("\n");
  }
  // Gives up the sample unit, so this has to follow the last use of u.
  unit[u].hp = 0;
  unit[u].lnr = -1;
}

void checkres() {
  // Paired by index with the names below: 201 is cold, 200 poison and 199 shock. Both lists must
  // keep the same order.
  static const int32_t codes[4] = {198, 201, 200, 199};
  static const char *const what[4] = {"fireres", "coldres", "poisonres", "shockres"};
  // The scan stops at the row whose spr is -1 or at the table's size, whichever comes first; the
  // item scan uses CL_END in the same way.
  for (int32_t m = 0; m < MONROWS && mondata[m].spr != -1; m++)
    for (int32_t i = 0; i < 4; i++) resline(mondata[m].name, m, typefx(m, codes[i]), what[i]);
  for (int32_t it = 0; it < ITEMROWS && itemdata[it].constlevel != CL_END; it++)
    for (int32_t i = 0; i < 4; i++) resline(itemdata[it].name, it, itemfx(it, codes[i]), what[i]);
}
