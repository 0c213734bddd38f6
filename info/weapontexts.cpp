/*
 * Turns the weapon and armor tables into what the player reads: damage icons, the rows of a unit's
 * equipment table and the lines of the weapon and armor panels. The panel writers append to an
 * infolines list, with help text on most lines, while the row and icon functions fill arrays of
 * the caller. weaponpanellines passes a weapon's flag words to weaponflaglines, which also serves
 * spell casters and so takes bare flags instead of a weapon number. weaponchain follows a weapon's
 * secondary effects and lists the weapons to show.
 */
#include "info/weapontexts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/records_numbers.h"
#include "game/rules_armor.h"
#include "game/rules_combat.h"
#include "game/rules_unitstats.h"
#include "game/rules_weapons.h"
#include "gamedata/weapons.h"

namespace weapontexts_file {
namespace {

// Flag bits of the low word, by their mod keywords where they have one.
constexpr uint32_t LO_STRENGTH = 0x1, LO_FLAIL = 0x4, LO_DEMONUNDEAD = 0x8, LO_MAGICONLY = 0x10, LO_FIRE = 0x20,
                   LO_ARMORPIERCING = 0x40, LO_ARMORNEGATING = 0x80, LO_COLD = 0x200, LO_SHOCK = 0x800,
                   LO_MRNEGATES = 0x1000, LO_POISON = 0x2000, LO_SACREDONLY = 0x8000, LO_NOTWATERBREATHERS = 0x10000,
                   LO_MIND = 0x20000, LO_NOTMAGIC = 0x200000, LO_MRNEGATESEASILY = 0x1000000,
                   LO_UNDEADONLY = 0x4000000, LO_CHARGE = 0x80000000;
// And of the high word.
constexpr uint32_t HI_BEAM = 0x1, HI_NOREPEL = 0x20, HI_PIERCE = 0x40, HI_BLUNT = 0x80, HI_SLASH = 0x100,
                   HI_ACID = 0x200, HI_SIZERESIST = 0x400, HI_HARDMRNEG = 0x1000, HI_UNREPEL = 0x2000,
                   HI_FLYINGIMMUNE = 0x4000;

// An opening that weaponflaglines puts before the armor negating or piercing sentence; the
// trailing space separates the two.
const char *const ARMORHELP =
    "The damage value plus the strength of the attacker determines the amount of damage an enemy will suffer "
    "from a hit. ";
// The end of a sentence whose beginning is the help of types 103 and 104 in DTLINES, hence the
// leading space.
const char *const DRAINHELP = " will yield a life drain benefit to the attacker. The life drain will yield a half HP "
                              "and two FP per HP drained.";

struct dtline {
  int32_t dt;
  const char *text, *help;
};
// Matched by dt alone. A null help means the line goes out without one, except for 103 and 104,
// whose help is printed into a buffer and must not be null.
const dtline DTLINES[] = {
    {66, "(paralyze damage)", nullptr},
    {3, "(stun damage)", nullptr},
    {46, "(stun damage, reduced for large targets)", nullptr},
    {103, "(life drain)", "All damage from this attack"},
    {104, "(partial life drain)", "Up to 5 HP of damage"},
    {24, "(x3 vs undead/demons)", nullptr},
    {107, "(x2 vs demons)", nullptr},
    {32, "(x3 vs larger beings)", "This attack is extra effective versus targets larger than the attacker himself"},
    {73, "(x2 vs magic beings)", nullptr},
    {33, "(x2 vs smaller beings)", "This attack is extra effective versus targets smaller than the attacker himself"},
    {96, "(only damages inanimate beings)", nullptr},
    {109, "(max 1 HP damage)", nullptr},
    {74, "(those killed will rise as soulless beings)", nullptr},
};

// high picks which half of the 64-bit flags the bit is tested in; the same bit value means
// different things in each word.
struct flagline {
  bool high;
  uint32_t bit;
  const char *text;
};
// Every matching row gives a line, in this order, so the order of the table is the order on
// screen.
const flagline TARGETLINES[] = {
    {true, HI_SIZERESIST, "(can be negated by large beings)"},
    {false, LO_SACREDONLY, "(only affects sacred units)"},
    {true, HI_FLYINGIMMUNE, "(doesn't affect flying/floating units)"},
    {false, LO_NOTWATERBREATHERS, "(doesn't affect water breathers)"},
    {false, LO_MIND, "(doesn't affect mindless beings)"},
    {false, LO_DEMONUNDEAD, "(only affects demons and undead)"},
    {false, LO_MAGICONLY, "(only affects magic beings)"},
    {false, LO_UNDEADONLY, "(only affects undead beings)"},
    {false, LO_FLAIL, "(+2 Att vs shield)"},
};

const char *const AOEHELP =
    "This attack will affect everyone inside the area of effect. An area of effect of one will hit one square, "
    "usually three human sized opponents will be affected by this. Everyone inside the area of effect will be hit "
    "automatically, no attack and defence rolls will be made.";
const char *const ARMORPROTHELP =
    "Protection is used to reduce the amount of damage from enemy blows. Protection from armor will have lesser "
    "effect if a unit already has a great deal of natural protection.";

// The table keeps both flag words in one 64-bit value; lo and hi split it, and the LO_ and HI_
// constants only make sense on their own half.
uint32_t lo(const weaponrow &w) { return static_cast<uint32_t>(w.flags); }
uint32_t hi(const weaponrow &w) { return static_cast<uint32_t>(w.flags >> 32); }
// Entry 0 stands for an empty slot, so it fails the test although it lies within the table.
bool goodweapon(int32_t w) { return w > 0 && w < WEAPONROWS; }
bool goodarmor(int32_t a) { return a > 0 && a < ARMORROWS; }

// The format must hold exactly one %d, as v is the only argument it gets.
void helped(infolines &l, const char *help, const char *fmt, int32_t v) {
  sethelp(addline(l, fmt, v), help);
}

}  // namespace
}  // namespace weapontexts_file


// Writes one icon for each damage kind found and returns their number; entries past that are left
// as they were. At most nine can be written, the eight kinds of the table and magic, so out must
// have room for them.
int32_t dmgicons(uint32_t low, uint32_t high, dmgicon out[DMGICONS]) {
  using namespace weapontexts_file;
  const struct {
    bool high;
    uint32_t bit;
    int32_t sprite;
    const char *help;
  } kinds[] = {{true, HI_SLASH, 131, "Slash damage"},  {true, HI_BLUNT, 132, "Blunt damage"},
               {true, HI_PIERCE, 133, "Pierce damage"}, {false, LO_FIRE, 134, "Fire damage"},
               {false, LO_COLD, 135, "Cold damage"},    {false, LO_SHOCK, 136, "Shock damage"},
               {false, LO_POISON, 139, "Poison damage"}, {true, HI_ACID, 140, "Acid damage"}};
  int32_t n = 0;
  for (const auto &k : kinds)
    if ((k.high ? high : low) & k.bit) out[n++] = {k.sprite, k.help};
  // Magic is marked by the absence of a bit: a weapon with no flags at all still gets this icon.
  if (!(low & LO_NOTMAGIC)) out[n++] = {137, "Magic damage"};
  return n;
}

void dmgvalue(int32_t dt, int32_t damage, infoline *out) {
  using namespace weapontexts_file;
  // Clears the whole line, help included, so it works on a fresh or reused infoline. -1 then marks
  // "no icon" and "no colour of its own", since 0 would be a valid value for both.
  memset(out, 0, sizeof *out);
  out->sprite = -1;
  out->r = out->g = out->b = -1;
  // For these types the damage field is not shown as a number; the word replaces it and there is
  // no help text.
  const bool special = dt == 11 || (dt >= 500 && dt <= 699) || dt == 28 || dt == 29 || dt == 66 || dt == 67 ||
                       dt == 99 || dt == 116;
  if (special) {
    mystrcpy(out->text, "special", INFOTEXTLEN);
  } else if (dt == 4) {
    mystrcpy(out->text, "fear", INFOTEXTLEN);
  } else if (dt == dt_stun || dt == dt_sizestun) {
    snprintf(out->text, INFOTEXTLEN, "%d", damage);
    mystrcpy(out->help, "Stun damage (gives fatigue)", INFOHELPLEN);
    out->r = 0, out->g = 0, out->b = 0.6f;
  } else {
    snprintf(out->text, INFOTEXTLEN, "%d", damage);
    mystrcpy(out->help, "The damage value", INFOHELPLEN);
  }
}

// caster is nonzero when the effect comes from a spell. That only changes the strength lines: a
// weapon mentions strength when it is not added, a spell when it is, so the usual case stays
// silent in both.
void weaponflaglines(infolines &l, int32_t dt, uint32_t low, uint32_t high, int32_t caster) {
  using namespace weapontexts_file;
  char help[INFOHELPLEN];
  // Negating covers piercing, so a weapon with both flags shows only the first.
  if (low & LO_ARMORNEGATING) {
    snprintf(help, sizeof help, "%sArmor negating damage will ignore the effect of the opponent's armor.", ARMORHELP);
    sethelp(addline(l, "(armor negating)"), help);
  } else if (low & LO_ARMORPIERCING) {
    snprintf(help, sizeof help, "%sArmor piercing damage will halve the effect of the opponent's armor.", ARMORHELP);
    sethelp(addline(l, "(armor piercing)"), help);
  }
  for (const dtline &d : DTLINES) {
    if (d.dt != dt) continue;
    infoline *p = addline(l, "%s", d.text);
    if (d.dt == 103 || d.dt == 104) {
      snprintf(help, sizeof help, "%s%s", d.help, DRAINHELP);
      sethelp(p, help);
    } else {
      sethelp(p, d.help);
    }
  }
  if (!caster && !(low & LO_STRENGTH)) addline(l, "(strength of wielder not added)");
  if (caster && (low & LO_STRENGTH)) addline(l, "(strength of caster added)");
  if (low & LO_CHARGE) addline(l, "(charge bonus for first strike)");
  // One line at most, tested in the order easily, normal, difficult; a weapon with several of the
  // flags shows the first that matches.
  if (low & LO_MRNEGATESEASILY)
    addline(l, "(magic resistance negates easily)");
  else if (low & LO_MRNEGATES)
    addline(l, "(magic resistance negates)");
  else if (high & HI_HARDMRNEG)
    addline(l, "(difficult to negate with magic resistance)");
  for (const flagline &f : TARGETLINES)
    if ((f.high ? high : low) & f.bit) addline(l, "%s", f.text);
}

// Fills all TABLEROWS rows for a unit, weapons on the left and armor on the right. The two halves
// of a row have nothing to do with each other beyond sharing a slot number.
void weaponarmorrows(int32_t unr, weaponarmorrow rows[TABLEROWS]) {
  using namespace weapontexts_file;
  quitif(unr < 0 || unr >= MAXUNITS, "weaponarmortable: bad unr");
  // Counts the missile slots on its own. A row without a melee weapon takes the next missile
  // weapon: with melee weapons in slots 0 and 1, row 2 shows missile slot 0 and row 3 slot 1.
  int32_t k = 0;
  for (int32_t i = 0; i < TABLEROWS; i++) {
    weaponarmorrow &r = rows[i];
    memset(&r, 0, sizeof r);
    // After the clearing these pointers would be null; empty strings let a blank row be printed
    // like any other.
    r.marker = r.markerhelp = r.reachhelp = r.atthelp = "";
    int32_t w = gmw(unr, i), range = 0;
    if (goodweapon(w)) {
      r.att = gwa(unr, i);
      r.atthelp = "Attack value for this attack";
      snprintf(r.reach, sizeof r.reach, "%d", weapondata[w].len);
      r.reachhelp = "Weapon length";
    } else {
      w = getmissile(unr, k++);
      if (goodweapon(w)) {
        range = weapondata[w].range;
        // For missiles the column holds the unit's precision plus that of the weapon, at most 100.
        r.att = std::min(getprec(unr) + weapondata[w].att, 100);
        r.atthelp = "Precision value for this attack";
        // A negative range divides the unit's strength: -2 with strength 15 gives "r7". The
        // weapon's table value is used as it is when positive.
        snprintf(r.reach, sizeof r.reach, "r%d", range < 0 ? getstr(unr) / -range : range);
        r.reachhelp = "Maximum range in squares";
      }
    }
    if (goodweapon(w)) {
      const weaponrow &wr = weapondata[w];
      r.wpn = w;
      // Strength is added only where the weapon's flag asks for it, so the number already fits
      // this unit.
      r.dmg = static_cast<int32_t>(wr.dmg) + ((lo(wr) & LO_STRENGTH) ? getstr(unr) : 0);
      // The sign says when the secondary effect strikes: below zero on every hit, above zero only
      // when the target is wounded. The number without its sign is the weapon that describes the
      // effect.
      const int32_t e = wr.secondary;
      if (e < 0) {
        const bool area = -e < WEAPONROWS && weapondata[-e].aoe > 0;
        r.marker = area ? "**" : "*";
        r.markerhelp = area ? "There will be a special effect where this weapon strikes"
                            : "Anyone hit by this weapon will be struck by a special effect";
      } else if (e > 0) {
        r.marker = "*";
        r.markerhelp = "Anyone wounded by this weapon will be struck by a special effect";
      }
    }
    const int32_t a = getarmor(unr, i);
    if (goodarmor(a)) {
      const armorrow &ar = armordata[a];
      r.arm = a;
      // One column has to stand for the whole piece, so it shows the best of the three parts.
      r.prot = std::max({armorheadprot(a), armorbodyprot(a), armorshieldprot(a)});
      r.enc = ar.enc;
      r.shield = ar.protpart[0] == AP_SHIELD;
      // For a shield the defence field holds the net effect, and the encumbrance is split off: a
      // def of 3 with enc 2 reads defence -2 and parry 5, which still add up to 3. Other armor
      // shows its defence directly and no parry.
      r.def = r.shield ? -ar.enc : ar.def;
      r.parry = r.shield ? ar.def + ar.enc : 0;
    }
  }
}

// Lists the weapon and its secondary effects in order and returns how many. It ends at an empty or
// invalid number, at MAXWEAPONPANELS entries or at a repeat; a bad wpn gives 0.
int32_t weaponchain(int32_t wpn, int32_t out[MAXWEAPONPANELS]) {
  using namespace weapontexts_file;
  int32_t n = 0;
  while (goodweapon(wpn) && n < MAXWEAPONPANELS) {
    for (int32_t i = 0; i < n; i++)
      if (out[i] == wpn) return n;  // a mod's chain that comes back to itself
    out[n++] = wpn;
    wpn = weapondata[wpn].secondary;
    // A negative number marks an effect on hit; the sign has to go before the number can be tested
    // and used as an index again.
    if (wpn < 0) wpn = -wpn;
  }
  return n;
}

void weaponpanellines(infolines &l, int32_t wpn, int32_t pos) {
  using namespace weapontexts_file;
  quitif(wpn < 0 || wpn >= WEAPONROWS, "swb");
  const weaponrow &w = weapondata[wpn];
  infoline *d = addline(l, "Damage:");
  // The line holds the weapon number and not the damage, so the value and icons have to be worked
  // out from it by whoever draws an IL_DAMAGE line.
  d->kind = IL_DAMAGE;
  d->value = wpn;
  sethelp(d, "The damage value plus the unit's strength determines the amount of damage done with an attack.");
  weaponflaglines(l, w.dt, lo(w), hi(w), 0);
  // A count of 0 or 1 gets no line. Negative counts mean less than one attack a round: -2 reads "1
  // every 2 rounds".
  if (w.nratt >= 2)
    helped(l, "This weapon will be able to hit a target multiple times in a single combat round.",
           "Nbr of attacks: %d", w.nratt);
  else if (w.nratt < 0)
    addline(l, "Nbr of attacks: 1 every %d rounds", -w.nratt);
  if (w.aoe > 0) {
    if (hi(w) & HI_BEAM)
      helped(l, AOEHELP, "Area of effect: beam, %d squares at range 1", w.aoe);
    else
      helped(l, AOEHELP, "Area of effect: %d", w.aoe);
  }
  // Any range but 0 makes this a missile weapon. Its att field then means precision, and length
  // and defence are not shown.
  if (w.range != 0) {
    const char *rhelp = "The maximum distance in squares that this weapon can fire";
    if (w.range >= 1)
      helped(l, rhelp, "Range: %d", w.range);
    else if (w.range == -1)
      sethelp(addline(l, "Range: strength"), rhelp);
    else
      helped(l, rhelp, "Range: strength / %d", -w.range);
    helped(l,
           "A high precision value means that the missiles will usually land where they are supposed to. The further "
           "away the target is the more precision will be required for the missiles to hit.",
           "Precision: %d", w.att);
    helped(l, "The number of times this weapon can be fired before it runs out of ammunition", "Ammunition: %d",
           w.ammo);
  } else {
    // pos is the panel's place in the chain. Only the weapon itself is swung, so secondary
    // effects, at pos 1 and up, leave out attack, defence and length.
    if (pos == 0) {
      // An area weapon hits without an attack roll, so a value of 0 would only mislead; a nonzero
      // one is still shown.
      if (!(w.aoe > 0 && w.att == 0))
        helped(l, "The attack value is added to the unit's attack skill when determining if the enemy is hit or not",
               "Attack: %d", w.att);
      if (!(w.aoe > 0 && w.def == 0))
        helped(l,
               "The defence value is added to the unit's defence skill when determining if the unit manages to evade "
               "the enemy attack or not.",
               "Defence: %d", w.def);
      helped(l,
             "It's good to have a longer weapon than your opponent. The unit with the longer weapon will be able to "
             "repel the enemy when he tries to attack. Attack skill is used against the enemy's defence skill to "
             "determine whether the repel is successful or not. A successful repel will not cause any damage, but the "
             "enemy loses his attack.",
             "Length: %d", w.len);
      if (hi(w) & HI_NOREPEL) addline(l, "(this weapon cannot be used for repelling)");
      if (hi(w) & HI_UNREPEL) addline(l, "(attacks with this weapon cannot be repelled)");
    }
    if (w.ammo == 1) addline(l, "This weapon can only be used once in each battle");
  }
  // The sign has the same meaning as in weaponarmorrows. The bounds are checked before the name is
  // read, and 0 matches neither branch.
  const int32_t e = w.secondary;
  if (e > 0 && e < WEAPONROWS) {
    sethelp(addline(l, "Extra effect on damage: %s", weapondata[e].name),
            "Anyone wounded by the weapon will also be struck by this.");
  } else if (e < 0 && -e < WEAPONROWS) {
    if (weapondata[-e].aoe > 0)
      sethelp(addline(l, "Extra effect: %s", weapondata[-e].name), "This effect will be unleashed where the weapon strikes.");
    else
      sethelp(addline(l, "Extra effect on hit: %s", weapondata[-e].name), "This effect will strike anyone hit by the weapon.");
  }
}

void armorpanellines(infolines &l, int32_t arm) {
  using namespace weapontexts_file;
  quitif(arm < 0 || arm >= ARMORROWS, "armorpanel: bad armor");
  const armorrow &a = armordata[arm];
  bool shield = false;
  // The parts end at AP_END or at the full length of the array, whichever comes first. Only shield
  // parts are printed here; head and body values come from the functions below.
  for (int32_t i = 0; i < ARMORPROT && a.protpart[i] != AP_END; i++) {
    if (a.protpart[i] != AP_SHIELD) continue;
    shield = true;
    helped(l,
           "Protection is used to reduce the amount of damage from enemy blows. A shield only reduces damage if the "
           "enemy gets a shield hit.",
           "Protection, Shield: %d", a.protval[i]);
  }
  if (armorheadprot(arm) > 0) helped(l, ARMORPROTHELP, "Protection, Head: %d", armorheadprot(arm));
  if (armorbodyprot(arm) > 0) helped(l, ARMORPROTHELP, "Protection, Body: %d", armorbodyprot(arm));
  // Splits a shield's defence the same way as weaponarmorrows, so the panel and the table agree;
  // change both together.
  if (shield) {
    helped(l,
           "A negative defence value means that the unit will be easier to hit in combat. This is usually the case "
           "for heavy armor and shields.",
           "Defence: %d", -a.enc);
    helped(l,
           "The parry value is used to deflect incoming attacks with the shield. An attack that would hit the "
           "target's normal defence value, but miss if the target added the parry value to its defence will hit the "
           "shield.",
           "Parry: %d", a.def + a.enc);
  } else {
    helped(l,
           "A negative defence value means that the unit will be easier to hit in combat. This is usually the case "
           "for heavy armor.",
           "Defence: %d", a.def);
  }
  helped(l,
         "It is very burdensome to fight with heavy armor. The encumbrance value will be added to the unit's fatigue "
         "for each attack in melee combat",
         "Encumbrance: %d", a.enc);
}
