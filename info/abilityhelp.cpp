/*
 * Builds the help text for one ability icon of one unit. abilityhelptexts finds the table row
 * through abilityhelpentry, then takes one of two paths: rows marked AH_SPECIAL go to special,
 * which writes its texts by icon number and leaves injuries to wounds, while the other kinds use
 * the row's own headline, filled with values read from the unit where the kind asks for them.
 * Formats and plain texts are kept apart: fmt expands values, plain only undoes the doubled
 * percent signs.
 */
#include "info/abilityhelp.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/strings.h"
#include "frontend/pretender.h"
#include "game/fxcodes.h"
#include "game/names.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_ages.h"
#include "game/rules_kingdom.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_slots.h"
#include "game/rules_squads.h"
#include "game/rules_weapons.h"
#include "gamedata/abilityhelp.h"

namespace {

std::string fmt(const char *f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char *f, ...) {
  // vsnprintf cuts at this size and still ends the text with a zero. It has to stay larger than
  // the 5000 bytes of blessing text that special passes through here.
  char b[6000];
  va_list ap;
  va_start(ap, f);
  vsnprintf(b, sizeof b, f, ap);
  va_end(ap);
  return b;
}

// A description of the table is a format without values: "%%" is a percent
// sign. It is never handed to printf.
std::string plain(const char *d) {
  std::string s;
  // A null description is read as an empty one.
  for (const char *p = d ? d : ""; *p; p++) {
    s += *p;
    // The first sign was copied above and this skips the second, so "50%% chance" becomes "50%
    // chance". A single sign is copied unchanged.
    if (p[0] == '%' && p[1] == '%') p++;
  }
  return s;
}

std::string tidied(std::string s) {
  // Working space for tidytext, far smaller than the buffer in fmt, so this is for headlines and
  // short lines, not for descriptions.
  char b[600];
  mystrcpy(b, s.c_str(), sizeof b);
  tidytext(b, 0);
  return b;
}

const struct {
  int16_t kind;
  const char *head, *text;
} heroes[] = {
    {1, "Heroic Strength", "A hero with this ability receives increased physical strength."},
    {2, "Heroic Battle Prowess", "A hero with this ability receives increased attack skill."},
    {3, "Lightning Reflexes", "A hero with this ability receives increased defence skill."},
    {4, "Iron Will", "A hero with this ability receives increased magic resistance."},
    {5, "Valor",
     "A hero with this ability receives increased morale and leadership. All troops close to this hero will also "
     "be less likely to break in combat."},
    {6, "Tough Skin", "A hero with this ability receives increased protection."},
    {7, "Heroic Toughness", "A hero with this ability receives an increased number of hit points."},
    {8, "Heroic Quickness",
     "A hero with this ability receives an increased number of action points and actions in battle."},
    {9, "Heroic Precision", "A hero with this ability gets a higher precision stat."},
    {10, "Heroic Endurance", "A hero with this ability recovers from fatigue at an unbelievable rate."},
    {11, "Unequaled Obesity",
     "This hero is of an extraordinary size and will have more hit points and strength at the cost of some "
     "encumbrance."},
    {12, "Heroic Agility", "A hero with this ability is ambidextrous and has increased attack and defence skills."},
    {100, "Awesome Presence",
     "A hero with this ability can lead a tremendous number of troops and enemies dare not strike him."},
    {101, "Battle Bellow", nullptr},
    {102, "Undead General", "This hero has an extraordinary ability to command undead beings."},
    {103, "Adept Researcher",
     "This mage has an extraordinary understanding of magic and will research at an increased speed."},
    {104, "Third Eye", "The third eye grants the hero increased precision and magic resistance."},
    {105, "Heroic Stupidity",
     "The heroic stupidity grants the hero increased morale, magic resistance and attack skill at the cost of "
     "reduced leadership and magic skills."},
    {106, "Legendary Cruelty",
     "This commander is renowned for his cruelty and everyone fears him. He has an increased chance of dealing "
     "permanent afflictions on his targets."},
};

constexpr const char *INEPTFORGE = "The mage is very inefficient when forging magic items.";

// Adds a line for each injury, in the order they are tested, and leaves the headline to the
// caller. Some injuries are bits of aff, while lost eyes and arms are counts read as abilities.
void wounds(int32_t unr, abilityhelptext &o) {
  const unitrec &u = unit[unr];
  // The shift is done on aff and the 1 is only a mask, because bit numbers go up to 37, further
  // than an int 1 could be shifted.
  const auto bit = [&u](int32_t b) { return ((u.aff >> b) & 1) != 0; };
  auto &l = o.lines;
  if (bit(0))
    l.push_back("Diseased (never heals, loses about one tenth of its HP each month and gets additional afflictions)");
  const int32_t eyes = getownfx(unr, AB_LOSTEYES);
  if (eyes > 0) {
    // Ability 178 is counted from two eyes: -1 means a single eye and 2 means four. With 2, three
    // lost eyes read "Lost 3 eyes" and a fourth changes it to the "Lost all" line. The one-eyed
    // case must come before that general test, which it would also pass.
    const int32_t extra = getunitfx(unr, 178, 1);
    if (extra <= -2)
      l.push_back("Lost some unimportant body part (No effect)");
    else if (extra == -1)
      l.push_back(fmt("Lost %s only eye (Att 0, Def 0, Prec 0)", hishers(unr)));
    else if (eyes >= extra + 2)
      l.push_back(fmt("Lost all %s %d eyes (Att 0, Def 0, Prec 0)", hishers(unr), eyes));
    else if (eyes == 1)
      l.push_back("Lost an eye (Att -2, Def -2, Prec -3)");
    else
      l.push_back(tidied(fmt("Lost %d eyes (Att -2, Def -2, Prec -3)", eyes)));
  }
  const struct {
    int32_t b;
    const char *text;
  } plainwounds[] = {{12, "Blind (Att -9, Def -9, Prec -9)"},
                     {20, "Weakened (Str -4)"},
                     {23, "Chest Wound (Enc +5, Str -1)"},
                     {18, "Limp (AP -4, Att -1, Def -1)"},
                     {24, "Crippled (AP 2, Att -4, Def -4)"},
                     {26, "Never Healing Wound (20 percent HP reduction)"},
                     {22, "Mute (Ldr divided by four, halved magic skills)"},
                     {21, "Battle Fright (Morale -5)"}};
  for (const auto &w : plainwounds)
    if (bit(w.b)) l.push_back(w.text);
  if (bit(25))
    l.push_back("Feeble Minded (Att -1, Def -1, Prec -1, MR -5, Ldr divided by four, magic skill 0)");
  else if (bit(37))
    l.push_back("Dementia (MR -2, halved Ldr, halved magic skills, reduced research capability)");
  const int32_t arms = getownfx(unr, AB_LOSTARMS);
  // Hands come from the monster type and are compared with the arms lost: with 2 lost, a type with
  // 4 reads "Lost two arms" and one with 2 reads "Lost both arms".
  const int32_t hands = countslots(-1, u.mnr, 1);
  if (arms == 1)
    l.push_back(hands > 1 ? "Lost an arm (Str -1, cannot use as many items as before)"
                          : "Lost the arm (Str -1, unable to wield weapons)");
  else if (arms == 2)
    l.push_back(hands > 2 ? "Lost two arms (Str -2, cannot use as many items as before)"
                          : "Lost both arms (Str -2, unable to wield weapons)");
  else if (arms > 2)
    l.push_back(hands > arms ? fmt("Lost %d arms (Str -%d, cannot use as many items as before)", arms, arms)
                             : fmt("Lost all %d arms (Str -%d, unable to wield weapons)", arms, arms));
  if (bit(4)) {
    char text[UASTEXTLEN] = "";
    if (uas(unr, nullptr, nullptr, nullptr, nullptr, text) && text[0])
      l.push_back(text);
    else
      l.push_back("It feels like something is missing (No effect)");
  }
  if (bit(31))
    l.push_back(countslots(-1, u.mnr, 2) > 1 ? "Lost a head (pity, you cannot use as many helmets)"
                                              : "Lost the head (pity, you cannot use helmets any longer)");
}

// Handles icons whose texts need several values or a choice between wordings. It writes head,
// descr, lines or note directly, so the row's descr and tidy setting are not applied here.
void special(int32_t unr, int32_t icon, const abilityhelprow &r, abilityhelptext &o) {
  const auto A = [unr](int32_t n) { return getunitfx(unr, n, 1); };
  // Below 0 for a unit that is no commander, hence the tests before com[c], comarmycount or
  // cansail are used.
  const int32_t c = u2c(unr);
  switch (icon) {
    case 0:
      o.head = r.head;
      wounds(unr, o);
      return;
    case 12: {
      o.head = r.head;
      char fx[5000] = "";
      const int32_t owner = unit[unr].owner;
      if (owner >= 0 && owner < MAXKINGDOMS) blesseffects(owner, fx, sizeof fx);
      o.descr = fmt(
          "Blessed troops get increased morale and other abilities depending on the magic skills of the Pretender "
          "God. Only sacred troops can be blessed. Bless effects: %s",
          fx);
      return;
    }
    case 22: {
      o.note =
          "Any commander entering the Hall of Fame gets a heroic ability that will become increasingly better while it "
          "remains in the Hall of Fame.";
      // Kind 0 matches no row, so a unit that is no commander, or a commander without such an
      // ability, gets the note alone with empty head and descr.
      const int32_t kind = c >= 0 ? com[c].heroab : 0;
      for (const auto &h : heroes) {
        if (h.kind != kind) continue;
        o.head = h.head;
        o.descr = h.text ? h.text
                         : fmt("Enemies fighting with this hero will soon flee when they hear %s fearsome shout.",
                               hishers(unr));
      }
      return;
    }
    case 67: {
      o.head = r.head;
      const int32_t n = nbrench(unr);
      o.descr = n == 1 ? "This unit has created a global enchantment. The enchantment will fall if this unit dies."
                       : fmt("This unit has created %d global enchantments. The enchantments will fall if this unit "
                             "dies.",
                             n);
      return;
    }
    case 85: {
      const int32_t maxsize = getunitfx(unr, 410, 0);
      o.head = fmt("Sailing (size points %d, max size %d)", A(112), maxsize ? maxsize : 6);
      o.descr =
          "This commander can bring his men with him across the sea. The total size of the men (including the "
          "commander) must not be greater than the size point value. A single unit cannot be larger than the max "
          "size value.";
      if (c >= 0) {
        o.lines.push_back(fmt("Used size points: %d", comarmycount(c)));
        if (!cansail(c)) o.lines.push_back("Currently the commander is not able to sail with his units.");
      }
      return;
    }
    case 87:
    case 111:
      // One ability serves both wordings and its sign picks between them: 5 reads "Supply Bonus
      // (5)" and -3 reads "Gluttony (3)".
      if (A(122) > 0) {
        o.head = fmt("Supply Bonus (%d)", A(122));
        o.descr = "The unit produces supplies. One point will keep one human sized soldier fed.";
      } else {
        o.head = fmt("Gluttony (%d)", -A(122));
        o.descr = "The unit consumes more supplies than an ordinary monster of this size.";
      }
      return;
    case 89:
    case 203: {
      // Icon 89 reads a percentage from ability 118, icon 203 a number of gems from 453. Anything
      // below 1 gets the inept text under the same headline.
      const int32_t v = A(icon == 89 ? 118 : 453);
      o.head = fmt(icon == 89 ? "Forge Bonus (%d%%)" : "Forge Bonus (%d)", v);
      o.descr = v < 1 ? INEPTFORGE
                      : icon == 89 ? "The mage is very efficient when forging magic items. The bonus is the gem cost "
                                     "reduction."
                                   : "The mage is very efficient when forging magic items. The bonus is the cost "
                                     "reduction in gems.";
      return;
    }
    case 99: {
      o.head = r.head;
      // With oldage at 3 the penalties are 3 to Str, Att, Def and Prec, 3 / 2 = 1 to Enc, and 15
      // percent to HP and AP.
      const int32_t L = oldage(unr);
      o.lines.push_back(fmt("Current Age: %d", unit[unr].age));
      o.lines.push_back(fmt("Start of old age: %d", unitlifespan(unr)));
      o.lines.push_back(fmt("Penalties: Str -%d, Att  -%d, Def -%d, Prec -%d, Enc +%d, HP -%d%%, AP -%d%%", L, L,
                            L, L, L / 2, 5 * L, 5 * L));
      return;
    }
    case 170:
      o.head = tidied(r.head);
      o.descr = "A confused unit has a 30% chance of doing nothing and a 20% chance of striking at anyone including "
                "friends.";
      return;
    default:
      o.head = r.head;
  }
}

}  // namespace

// Icon 111 shares the row of 87. A row counts only if it has a headline and its key equals its
// index, so gaps in the table come back as null.
const abilityhelprow *abilityhelpentry(int32_t icon) {
  if (icon == 111) icon = 87;
  if (icon < 0 || icon >= ABILITYKEYS) return nullptr;
  const abilityhelprow &r = abilityhelpdata[icon];
  return r.head && r.key == icon ? &r : nullptr;
}

// Writes at most max icon numbers in rising order and returns how many. A result equal to max may
// mean that the list was cut short.
int32_t abilityhelpkeys(int32_t *keys, int32_t max) {
  int32_t n = 0;
  for (int32_t i = 0; i < ABILITYKEYS && n < max; i++)
    if (abilityhelpentry(i)) keys[n++] = i;
  return n;
}

void abilityhelptexts(int32_t unr, int32_t icon, abilityhelptext &o) {
  o = abilityhelptext{};
  const abilityhelprow *r = abilityhelpentry(icon);
  if (!r || unr < 0 || unr >= MAXUNITS) return;
  // Set only past the checks, so a caller can tell a bad icon or unit from an entry with empty
  // texts.
  o.found = true;
  if (r->how == AH_SPECIAL) {
    special(unr, icon, *r, o);
    return;
  }
  const auto A = [unr](int32_t n) { return getunitfx(unr, n, 1); };
  const auto Amax = [unr](int32_t n) { return getunitfx(unr, n, 0); };
  std::string h;
  // The headlines are the table's own formats, each with the one value its kind gives.
  switch (r->how) {
    case AH_NONE: h = plain(r->head); break;
    case AH_SUM: h = fmt(r->head, A(r->val)); break;
    case AH_MAX: h = fmt(r->head, Amax(r->val)); break;
    case AH_NEG: h = fmt(r->head, -A(r->val)); break;
    case AH_HALF: h = fmt(r->head, A(r->val) / 2); break;
    case AH_TIMES10: h = fmt(r->head, A(r->val) * 10); break;
    case AH_TENTH: h = fmt(r->head, A(r->val) * 0.1); break;
    case AH_NEGTENTH: h = fmt(r->head, -A(r->val) * 0.1); break;
    case AH_MAXLESS1: h = fmt(r->head, Amax(r->val) - 1); break;
    case AH_SUMLESS1: h = fmt(r->head, A(r->val) - 1); break;
    case AH_STEALTH: h = fmt(r->head, getstealth(unr)); break;
    case AH_MONTYPE: {
      const int32_t m = Amax(r->val);
      h = fmt(r->head, m >= 0 && m <= MAXMNR ? montypename(m, 1) : "no monster");
      break;
    }
    case AH_TWO: h = fmt(r->head, A(r->val), A(r->val2)); break;
    // An unknown kind has no value to pass, so its headline is copied and not used as a format.
    default: h = plain(r->head);
  }
  o.head = r->tidy ? tidied(h) : h;
  o.descr = plain(r->descr);
}
