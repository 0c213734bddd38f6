// What the magic screens show, decided without a window: the lines of a
// spell's information box, the path and kind filters of the spell lists,
// which spells a school or a mage's list holds, and the bounds of the gem
// dialog. The screens in magic/screens draw these and act on the player's
// choice.
#pragma once
#include <cstdint>

enum { SPELLLINELEN = 120, SPELLHELPLEN = 200, MAXSPELLLINES = 64 };

// Kinds of the information box's lines.
enum {
  SL_TEXT = 0,    // a plain line
  SL_HEADING,     // a section heading
  SL_DAMAGE,      // "Damage:" and the damage icons and value of the effect
  SL_FLAGS,       // the flag lines of the effect's damage
};

struct spellline {
  int32_t kind;
  char text[SPELLLINELEN];
  char help[SPELLHELPLEN];  // "" none
  // SL_DAMAGE and SL_FLAGS: the effect as damage type, the shown damage,
  // the flag words; perlevel above 0 adds the "+" of the damage's growth.
  int32_t dmgtype, damage, perlevel;
  uint32_t low, high;
};

struct spelltext {
  int32_t spell;  // the spell shown, -1 none
  char title[SPELLLINELEN];
  int32_t n;
  spellline line[MAXSPELLLINES];
  int32_t descr;  // index into the spell descriptions
};

// The lines of spellinfo(spell, ench); 0 when no spell is known. With spell
// below 0 the enchantment's spell is taken.
int32_t spellinfotext(int32_t spell, int32_t ench, spelltext *out);
// A per-level value as the box shows it: the spell's first path level in
// place of each 1000, and the mark '+' for a grown value (' ' otherwise).
int32_t shownlevelvalue(int32_t spell, int64_t value, char *mark);

// The kept filter of the school screen and the filter of a spell choice:
// ten path flags (fire .. blood, holy, unholy) and the two kind flags.
struct spellfilter {
  int32_t path[10];
  int32_t rituals, battle;
};
enum {
  SF_FIRSTPATH = 10,  // 10..17: fire .. blood
  SF_ALL = 18,
  SF_BATTLE = 21,     // toggles battle spells
  SF_RITUALS = 22,    // toggles rituals
};
void resetspellfilter(spellfilter &f);  // everything shown
// One filter action of the keys; other actions change nothing.
void spellfilteraction(spellfilter &f, int32_t action);
// The key of an action, as the screens bind them.
extern const char spellfilterkeys[8];

// Whether the school screen lists the spell under its level for kingdom k
// (-1 every nation).
int32_t schoollisted(int32_t spell, int32_t k, const spellfilter &f);

// A mage's choice: which of his nation's spells are listed, and which are
// dimmed because he cannot cast them where he stands.
enum { CHOICESECTIONS = 9 };  // schools 0..7 and "Other"
int32_t choicesection(int32_t spell);  // the section a spell goes under
int32_t choicelisted(int32_t cnr, int32_t spell, int32_t ritual, const spellfilter &f);
int32_t choicedimmed(int32_t cnr, int32_t spell);
// The levels a ritual's caster adds (master ritualist).
int32_t ritualbonus(int32_t cnr);
// A ritual of the book the mage may choose: his levels with the bonus reach both paths'.
int32_t ritualwithinreach(int32_t cnr, int32_t spell);

// The gem dialog's bounds for the commander's spell.
enum {
  VIS_SHORT = -1,  // fewer gems than the cost
  VIS_HOLY = 0,    // nothing is put in
  VIS_EXACT = 1,   // exactly the cost, no dialog
  VIS_BOOST = 2,   // the "Boost Spell" dialog
};
struct visbounds {
  int32_t path, cost, most, available;
  const char *explain;  // "" none
};
int32_t visdialog(int32_t cnr, int32_t spell, int32_t fromcom, visbounds *out);
// The amount after one press of minus or plus (step -1 or 1, 10 times that
// with Shift): never below the cost nor above the most or the gems there are.
int32_t visstep(const visbounds &v, int32_t amount, int32_t step);
// The gem word of a path for a count: "death gem", "death gems".
const char *gemword(int32_t path, int32_t count);
