/*
 * Checks which spells and summonings autospells sets off for one side, at battle setup (second
 * argument 0) and on a turn (second argument 1). Each test builds a fresh small battle, puts
 * attributes or spell-casting items on a field commander, calls autospells and then reads the
 * result from the living units and the battle log. The log is the only witness of a cast, so the
 * message texts are part of what is tested. Where dice are involved, the expected result comes
 * from replaying the same draws from the same seed.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/autospells.h"
#include "battle/battlestate.h"
#include "battle/tempunits.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "magic/spells.h"
#include "tests/battle/battlefixture.h"

namespace {

int32_t occurrences(const std::string &log, const std::string &what) {
  int32_t n = 0;
  for (size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) n++;
  return n;
}

// An item row casting the named spell by itself, with its repeat count
// attribute unless repeat is 0.
int32_t autoitem(int32_t row, const char *spell, int32_t repeat) {
  // A repeat of 0 leaves the attribute out altogether instead of storing a zero; the repeat test
  // relies on that as its setup-cast case.
  makeitem(row, repeat != 0 ? fxlist{{133, repeat}} : fxlist{});
  itemdata[row].type = 8;
  mystrcpy(itemdata[row].autospell, spell, sizeof itemdata[row].autospell);
  return row;
}

}  // namespace

TEST(AutoSpells, BattleStartSummonsDrawTheirDiceInOrder) {
  battlegame();
  int32_t c = fieldcom(T_MAN, DEF, 50, 10);
  int32_t u = com[c].unr;
  giveownfx(u, {{436, T_IMP}, {437, T_GIANT}, {441, T_SPRITE}, {443, T_GHOST}});
  com[c].items[0] = (int16_t)autoitem(993, "Nethgul", 0);
  int32_t off = fieldcom(T_MAN, DEF);  // off the field
  giveownfx(com[off].unr, {{437, T_IMP}});
  seedrandom(5);
  autospells(DEF, 0);
  int32_t imps = livingunits(T_IMP), giants = livingunits(T_GIANT);
  int32_t sprites = livingunits(T_SPRITE), ghosts = livingunits(T_GHOST);
  std::string log = readlog();
  // The same draws by hand: the summons, one ndn per dice attribute, then the chain.
  battlegame();
  int32_t c2 = fieldcom(T_MAN, DEF, 50, 10);
  seedrandom(5);
  int32_t x = unit[com[c2].unr].x, y = unit[com[c2].unr].y;
  newtempunit(T_IMP, x, y, DEF, -1);
  for (int32_t k = 0; k < 2; k++) newtempunit(T_GIANT, x, y, DEF, -1);
  // The dice must be rolled in this order, one die for the sprites and then three for the ghosts,
  // because each roll moves the generator on for all that follows.
  int32_t n1 = ndn(6, 1);
  for (int32_t k = 0; k < n1; k++) newtempunit(T_SPRITE, x, y, DEF, -1);
  int32_t n3 = ndn(6, 3);
  for (int32_t k = 0; k < n3; k++) newtempunit(T_GHOST, x, y, DEF, -1);
  // A further number is drawn only when the test before it fails: Enslave Mind costs one draw,
  // Horror Mark two and Mind Burn six. Drawing all six up front would choose differently.
  const char *spell = random(100) < 10 ? "Enslave Mind"
                      : random(100) < 20 ? "Horror Mark"
                      : random(100) < 5  ? "Blink"
                      : random(100) < 15 ? "Body Ethereal"
                      : random(100) < 20 ? "Soul Slay"
                      : random(100) < 20 ? "Paralyze"
                                         : "Mind Burn";
  EXPECT_EQ(imps, 1);  // the commander off the field summons nothing
  EXPECT_EQ(giants, 2);
  EXPECT_EQ(sprites, n1);
  EXPECT_EQ(ghosts, n3);
  EXPECT_EQ(occurrences(log, std::string("Autospell is ") + spell + "\n"), 1) << spell;
}

TEST(AutoSpells, RepeatCountsSayWhenItemsCast) {
  struct {
    int32_t repeat;
    int32_t atsetup, perturn;  // casts tried
  } cases[] = {{0, 1, 0}, {2, 0, 2}, {-1, 0, 0}};
  for (auto &c : cases) {
    battlegame();
    int32_t cm = fieldcom(T_MAN, DEF, 50, 10);
    com[cm].items[0] = (int16_t)autoitem(994, "Mind Burn", c.repeat);
    autospells(DEF, 0);
    int32_t setup = occurrences(readlog(), "Autospell is Mind Burn");
    autospells(DEF, 1);
    autospells(ATT, 1);
    EXPECT_EQ(setup, c.atsetup) << c.repeat;
    // The log keeps growing, so the setup casts are subtracted. Repeat 2 must give two casts over
    // both sides' calls together.
    EXPECT_EQ(occurrences(readlog(), "Autospell is Mind Burn") - setup, c.perturn) << c.repeat;
  }
}

TEST(AutoSpells, MissingSpellsAndWaterSkipTheCast) {
  battlegame();
  int32_t c = fieldcom(T_MAN, DEF, 50, 10);
  com[c].items[0] = (int16_t)autoitem(995, "No Such Spell", 0);
  com[c].items[1] = (int16_t)autoitem(996, "Mind Burn", 0);
  giveownfx(com[c].unr, {{209, 5000}});  // a one-battle spell past the spell table
  // Mind Burn is in the table, so it alone gets as far as the water check.
  setterrain(BLAND, TER_SEA);
  autospells(DEF, 0);
  std::string log = readlog();
  EXPECT_EQ(occurrences(log, "no spell No Such Spell for autospell"), 1);
  EXPECT_EQ(occurrences(log, "no spell 5000 for autospell"), 1);
  EXPECT_EQ(occurrences(log, "too much water for autospell"), 1);
  // The one monster type raising a storm, with the spell gone from the table.
  battlegame();
  int32_t lord = fieldcom(446, DEF, 50, 10);
  int32_t storm = spellname2nbr("Storm");
  ASSERT_GE(storm, 0);
  spelldata[storm].name[0] = 'X';
  autospells(DEF, 0);
  // The table is shared by all tests, so the name is mended before the log is examined.
  spelldata[storm].name[0] = 'S';
  EXPECT_EQ(occurrences(readlog(), "no spell Storm for autospell"), 1);
  (void)lord;
}
