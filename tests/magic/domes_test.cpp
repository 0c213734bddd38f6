// Domes and the giant rainbow against rituals from afar, with scripted
// draws; and the announcements of a new global enchantment.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/names.h"
#include "game/records_orvanes.h"
#include "game/rules_predicates.h"
#include "game/landunits.h"
#include "game/units.h"
#include "magic/domes.h"
#include "tests/magic/magicfixture.h"
#include "tests/magic/ritualharness.h"
#include "tests/support/randdraws.h"

namespace {

// The province the rituals are aimed at; SetUp hands it to FIXC.
enum { DTARGET = 3 };

bool hastext(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The first seed whose first draws of random(100) satisfy the test.
uint32_t domeseed(const std::function<bool(int32_t, int32_t)> &ok) {
  // Tries seeds from 1 upward and seeds again before returning, so the code under test draws the
  // very a and b that ok accepted. A condition no pair can meet would keep it looping.
  for (uint32_t s = 1;; s++) {
    seedrandom(s);
    const int32_t a = random(100), b = random(100);
    if (ok(a, b)) {
      seedrandom(s);
      return s;
    }
  }
}

// A mage of FIXA casts Melancholia at a province of FIXC. The caster's side of the story is read
// with mine(), the owner's with ritualmsgs(FIXC).
class DomePass : public MagicTest {
 public:
  // Also called in the middle of tests to start over with a new game, so mage, spell and report
  // must be set afresh here.
  void SetUp() override {
    MagicTest::SetUp();
    ritualgame();
    mage = ritualmage(FIXA, FIXCAPA, P_FIRE, 4);
    spell = name2spell("Melancholia");
    report = newmsg(-1, FIXA, MSG_COMMANDER, mage);
    land[DTARGET].owner = land[DTARGET].fortowner = FIXC;
  }
  // The caster is FIXC's god, which makes the dome a hostile one for the mage.
  int32_t dome(int32_t kind) { return newench(kind, DTARGET, com[kingdom[FIXC].god].unr, 900); }
  // passdome gives 1 when the ritual gets through and 0 when it is stopped.
  int32_t pass() { return passdome(mage, DTARGET, report, spell); }
  std::string mine() const { return msg[report].text; }
  int32_t mage = -1, spell = -1, report = -1;
};

// Neither the caster's own province, even under a foreign dome, nor target -1, which is no
// province, is shielded. Both must return before drawing, or later random results would shift.
TEST_F(DomePass, NoneForTheCastersOwnProvinceAndNoDraw) {
  newench(ENCH_FROSTDOME, FIXCAPA, com[kingdom[FIXC].god].unr, 900);
  const randstate before = nowrand();
  EXPECT_EQ(passdome(mage, FIXCAPA, report, spell), 1);
  EXPECT_EQ(drawssince(before), 0);
  EXPECT_EQ(passdome(mage, -1, report, spell), 1);
  EXPECT_EQ(drawssince(before), 0);
  EXPECT_EQ(mine(), "");
}

// A first draw of 0 to 29 stops the ritual at the frost dome, while 30 and above lets it go on to
// the next dome. The blast hits the caster in both cases.
TEST_F(DomePass, FrostStopsThirtyPercentAndStillBlasts) {
  dome(ENCH_FROSTDOME);
  dome(ENCH_ASTRALDOME);
  domeseed([](int32_t a, int32_t) { return a < 30; });
  const std::string name = comnamestr(mage);
  EXPECT_EQ(pass(), 0) << mine();
  EXPECT_TRUE(hastext(mine(), name + " was hit by a powerful frost blast shortly after casting the spell ")) << mine();
  EXPECT_TRUE(hastext(mine(), std::string("The spell was destroyed by something that protects the province of ") + land[DTARGET].name + "."));
  const std::string c = ritualmsgs(FIXC);
  EXPECT_TRUE(hastext(c, std::string("A report from ") + land[DTARGET].name + "\n\nA spell has been cast at the Frost Dome"));
  EXPECT_FALSE(hastext(c, "astral dome")) << "a stopped ritual does not reach the astral dome";
  // Past the frost, the astral dome draws.
  SetUp();
  dome(ENCH_FROSTDOME);
  dome(ENCH_ASTRALDOME);
  domeseed([](int32_t a, int32_t) { return a >= 30; });
  const int32_t r = pass();
  EXPECT_TRUE(hastext(mine(), "frost blast"));
  // The seed search fixes only the first draw, so the astral dome may decide either way. The test
  // asks that the result and FIXC's message agree.
  EXPECT_EQ(r == 0, hastext(ritualmsgs(FIXC), "A hostile spell has been stopped by the astral dome."));
}

// A first draw of 79 stops the ritual and keeps the dome; 80 lets it pass and breaks the dome.
TEST_F(DomePass, SolidAirShattersOrStops) {
  const int32_t d = dome(ENCH_SOLIDAIRDOME);
  domeseed([](int32_t a, int32_t) { return a >= 80; });
  EXPECT_EQ(pass(), 1);
  // Kind 0 marks a freed enchantment record.
  EXPECT_EQ(ench[d].kind, 0);
  EXPECT_TRUE(hastext(ritualmsgs(FIXC), "A spell has passed through the Dome of Solid Air which in turn shattered into pieces."));
  EXPECT_EQ(mine(), "");
  const randstate before = nowrand();
  EXPECT_EQ(pass(), 1) << "the next ritual meets no dome";
  EXPECT_EQ(drawssince(before), 0);
  SetUp();
  const int32_t held = dome(ENCH_SOLIDAIRDOME);
  domeseed([](int32_t a, int32_t) { return a < 80; });
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(ench[held].kind, ENCH_SOLIDAIRDOME);
  EXPECT_TRUE(hastext(ritualmsgs(FIXC), "A hostile spell has been stopped by the dome of solid air."));
}

// The first draw decides at 30 whether the ritual is stopped, the second at 50 whether the dome
// burns. So 29 and 49 destroy the dome, 29 and 50 leave it whole, and 30 lets the ritual pass
// whatever b is.
TEST_F(DomePass, AFireRitualMayBurnTheForestDome) {
  spelldata[spell].path[0] = P_FIRE;
  struct forestcase {
    std::function<bool(int32_t, int32_t)> draws;
    int32_t pass, kept;
    const char *text;
  } cases[] = {
      {[](int32_t a, int32_t) { return a >= 30; }, 1, 1, ""},
      {[](int32_t a, int32_t b) { return a < 30 && b < 50; }, 0, 0, "caught fire and was destroyed."},
      {[](int32_t a, int32_t b) { return a < 30 && b >= 50; }, 0, 1, "The dome was not damaged in the process."},
  };
  for (const forestcase &c : cases) {
    SetUp();
    spelldata[spell].path[0] = P_FIRE;
    const int32_t d = dome(ENCH_FORESTDOME);
    domeseed(c.draws);
    EXPECT_EQ(pass(), c.pass) << c.text;
    EXPECT_EQ(ench[d].kind == ENCH_FORESTDOME, c.kept == 1) << c.text;
    // The empty text of the passing case is found in every string, so that row checks only the
    // result and the dome.
    EXPECT_TRUE(hastext(ritualmsgs(FIXC), c.text)) << c.text;
  }
}

// This dome does not stop the ritual. No seed is chosen, so the mage may die or live, and the test
// checks the messages that belong to whichever happened.
TEST_F(DomePass, FlamingDeathBurnsTheCasterAndLetsTheRitualPass) {
  dome(ENCH_FLAMEDOME);
  setunithp(com[mage].unr, 1);
  EXPECT_EQ(pass(), 1);
  EXPECT_TRUE(hastext(mine(), "was hit by a powerful fire blast shortly after casting the spell ")) << mine();
  const int32_t u = com[mage].unr;
  // A killed commander may have no unit any more or one without hit points; both count as dead.
  if (u < 0 || unit[u].hp <= 0) {
    EXPECT_TRUE(hastext(mine(), " was killed.\n\n"));
    // The report was opened as one about the commander. With him dead it has to point at the
    // target province instead.
    EXPECT_EQ(msg[report].kind, MSG_PROVINCE);
    EXPECT_EQ(msg[report].subject, DTARGET);
    EXPECT_TRUE(hastext(ritualmsgs(FIXC), "fire and killed him."));
  } else {
    EXPECT_TRUE(hastext(ritualmsgs(FIXC), "However the enemy spell caster survived the fire blast."));
  }
}

// Misfortune -3 gives the owner a 30 percent chance: a draw of 29 averts the ritual, 30 would not.
// A rainbow of the caster's own kingdom is passed over without a draw.
TEST_F(DomePass, TheRainbowAvertsByLuckOnlyForItsOwner) {
  // Target -1 makes the rainbow a global enchantment, yet it works through the scales of the
  // province under attack.
  newench(ENCH_RAINBOW, -1, com[kingdom[FIXC].god].unr, 1000);
  land[DTARGET].scales[SC_MISFORTUNE] = -3;  // lucky: 30 %
  domeseed([](int32_t a, int32_t) { return a < 30; });
  EXPECT_EQ(pass(), 0);
  EXPECT_TRUE(hastext(ritualmsgs(FIXC), "A hostile spell attack has been averted thanks to the giant rainbow."));
  SetUp();
  newench(ENCH_RAINBOW, -1, com[kingdom[FIXA].god].unr, 1000);
  land[DTARGET].scales[SC_MISFORTUNE] = -3;
  const randstate before = nowrand();
  EXPECT_EQ(pass(), 1) << "the caster's own rainbow";
  EXPECT_EQ(drawssince(before), 0);
}

// A first draw below 75 stops the ritual. Whether the caster also goes mad is not fixed by the
// seed search, so his unit's flag is read and both kingdoms' messages must match it.
TEST_F(DomePass, CorruptionMaddensOrLeavesTheCasterUnharmed) {
  dome(ENCH_CORRUPTDOME);
  domeseed([](int32_t a, int32_t) { return a < 75; });
  EXPECT_EQ(pass(), 0);
  EXPECT_TRUE(hastext(mine(), "was struck by horrifying patterns that was very disturbing to his mind and sanity."));
  const bool mad = unit[com[mage].unr].aff & AFF_FEEBLEMINDED;
  EXPECT_TRUE(hastext(mine(), mad ? " was struck insane by the event.\n\n" : " was unharmed by the event.\n\n"));
  EXPECT_TRUE(hastext(ritualmsgs(FIXC), mad ? "struck the enemy spell caster with insanity."
                                            : "A spell has been stopped by the Dome of Corruption."));
  // Only a caster driven mad turns the report into a province message; otherwise it stays the
  // commander's.
  EXPECT_EQ(msg[report].kind, mad ? MSG_PROVINCE : MSG_COMMANDER);
}

class DomeAnnounce : public MagicTest {
 public:
  void SetUp() override {
    MagicTest::SetUp();
    ritualgame();
  }
  // Opens a message for the receiver and lets GEM fill it with the news of FIXA's enchantment. The
  // wording depends on the receiver, so one kind can be read as ally and as rival.
  std::string gem(int32_t receiver, int32_t kind) {
    const int32_t m = newmsg(-1, receiver, MSG_GENERAL, 0);
    GEM(m, receiver, FIXA, kind);
    return msg[m].text;
  }
};

TEST_F(DomeAnnounce, AlliesAreToldRivalsWarnedInTheirSeatsWords) {
  const std::string name = kingdom[FIXA].name;
  const std::string ally = gem(FIXB, 14), rival = gem(FIXC, 14);
  // rfind with position 0 can match only at the start, so this tests how the text begins, not
  // merely that it contains the words.
  EXPECT_EQ(ally.rfind("A global enchantment for " + name + ".\n\nThere is no fury like that of a divinity scorned.", 0), 0u);
  EXPECT_FALSE(hastext(ally, "\n\nThis insult is unacceptable"));
  EXPECT_EQ(rival.rfind("A dire portent.\n\nThere is no fury", 0), 0u);
  EXPECT_TRUE(hastext(rival, "\n\nThis insult is unacceptable"));
  // Kind 99 has no text of its own and falls back to the general sentence with the caster's name
  // and title.
  EXPECT_EQ(gem(FIXC, 99), "A dire portent.\n\n" + name + ", " + orvanes[FIXA].title + " has cast a global enchantment.");
  EXPECT_FALSE(hastext(gem(FIXC, 56), "\n\n\n")) << "the utter darkness has no advice";
  // Every kind fills all its values.
  for (int32_t kind : {33, 75, 24, 56, 46, 53, 16, 57, 17, 30, 27, 49, 55, 41, 14, 47, 42, 44, 20, 51, 15, 35, 48, 43,
                       80, 54, 29}) {
    const std::string t = gem(FIXC, kind);
    // A percent sign left in the text would be a placeholder that got no value.
    EXPECT_FALSE(hastext(t, "%")) << kind;
    EXPECT_TRUE(hastext(t, name)) << kind;
  }
  // The seat words.
  struct seatcase {
    int32_t nation;
    const char *word;
  } cases[] = {{87, "coral throne"}, {45, "burning throne"}, {70, "seal"}, {61, "serpent throne"},
               {66, "blood soaked pyramid"}, {92, "twisted pillar"}, {5, "throne"}, {-1, "throne"}};
  // Nation 5 has no seat word of its own and -1 is no nation; both get the plain "throne".
  for (const seatcase &c : cases) EXPECT_STREQ(seatname(c.nation), c.word) << c.nation;
}

}  // namespace
