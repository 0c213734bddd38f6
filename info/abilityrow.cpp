/*
 * Builds the icon row of one unit and works out where each drawn copy sits. abilityiconlist fills
 * an iconrow through rowbuilder, the commander entries first and then the abilities in the order
 * the tests are written. iconcount and iconspacing turn the filled row into one spacing, and
 * iconpositions walks the same entries with it, so both passes rely on row.coms marking where the
 * commander part ends. The random magic functions at the end stand apart: they read the spellab
 * table by monster type and share nothing with the row.
 */
#include "info/abilityrow.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/strings.h"
#include "game/monflags.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_ages.h"
#include "game/rules_kingdom.h"
#include "game/rules_links.h"
#include "game/rules_mapmove.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"

namespace {

// Indexed by path number, so the order here must stay that of getpath: entry 7 is blood and entry
// 8 the priest.
const char *const magenames[NPATHS] = {"fire mage",  "air mage",   "water mage",  "earth mage", "astral mage",
                                       "death mage", "nature mage", "blood mage", "priest"};

// Appends entries in call order, so the order of calls in abilityiconlist is the order of the row.
// It holds a reference to the caller's row, not a copy.
struct rowbuilder {
  iconrow &row;
  int32_t unr;
  // A and Amax differ only in the last argument of getunitfx, 1 against 0. They are not
  // interchangeable: some icons test the one and print the other, such as the Fire Shield, which
  // tests A and prints Amax.
  int32_t A(int32_t n) const { return getunitfx(unr, n, 1); }
  int32_t Amax(int32_t n) const { return getunitfx(unr, n, 0); }

  void add(int16_t sheet, int16_t sprite, int32_t action, int32_t copies, int32_t small, const char *fmt,
           va_list ap) {
    // A full row drops further entries without a sign, and a count of 0 or less adds nothing. The
    // second rule lets abilityiconlist pass the affliction and experience counts straight in
    // without a test of its own.
    if (row.n >= ROWICONS || copies <= 0) return;
    rowicon &r = row.icon[row.n++];
    r.sheet = sheet, r.sprite = sprite, r.action = action;
    r.copies = static_cast<int16_t>(copies);
    r.small = static_cast<int16_t>(small);
    // A text too long for the field is cut and still ends in a zero; tidytext then works in place
    // on the finished text, numbers included.
    vsnprintf(r.help, sizeof r.help, fmt, ap);
    tidytext(r.help, 0);
  }
  void icon(int32_t nr, const char *fmt, ...) __attribute__((format(printf, 3, 4))) {
    va_list ap;
    va_start(ap, fmt);
    // The action is the icon number plus 200, so icon 42 gets action 242. The small value -1 means
    // no number stands beside the icon.
    add(RESSHEET, static_cast<int16_t>(nr), 200 + nr, 1, -1, fmt, ap);
    va_end(ap);
  }
  void icons(int32_t nr, int32_t copies, const char *fmt, ...) __attribute__((format(printf, 4, 5))) {
    va_list ap;
    va_start(ap, fmt);
    add(RESSHEET, static_cast<int16_t>(nr), 200 + nr, copies, -1, fmt, ap);
    va_end(ap);
  }
  void compart(int32_t sprite, int32_t action, int32_t small, const char *fmt, ...)
      __attribute__((format(printf, 5, 6))) {
    va_list ap;
    va_start(ap, fmt);
    add(MISCSHEET, static_cast<int16_t>(sprite), action, 1, small, fmt, ap);
    va_end(ap);
    // Moves the end of the commander part to the current end of the row. All compart calls must
    // therefore come before the first icon call; a later one would pull the ability icons already
    // added into the commander part and change the layout.
    row.coms = row.n;
  }
};

// Counts the thresholds reached: 120 experience passes 15, 50 and 100 and gives 3. Below 15 the
// result is 0, and it can't exceed 5.
int32_t stars(int32_t xp) {
  int32_t n = 0;
  for (int32_t at : {15, 50, 100, 200, 400})
    if (xp >= at) n++;
  return n;
}

}  // namespace

void abilityiconlist(int32_t unr, int32_t mnr, int32_t randmagic, iconrow &row) {
  row.n = row.coms = 0;
  // The row is already emptied at this point, so each early return leaves a valid empty row. The
  // range test must come before unit is indexed.
  if (unr < 0 || unr >= MAXUNITS) return;
  const unitrec &u = unit[unr];
  // A given type replaces only what is read from mondata and getmonfx below. The effects, the
  // affliction bits and the owner still come from the unit itself.
  if (mnr < 0) mnr = u.mnr;
  if (mnr < 0 || mnr > MAXMNR || u.owner < 0) return;
  rowbuilder b{row, unr};
  const int32_t c = u2c(unr);
  // Type flags and unit bits are separate sources: has reads the monster type, while aff, ben and
  // ben2 read the unit. Bits above 31 are asked for, such as ben 41, so the unit fields must stay
  // wider than 32 bits.
  const uint64_t tf = mondata[mnr].flags;
  const uint32_t tf3 = mondata[mnr].flags3;
  const auto has = [tf](uint64_t f) { return (tf & f) != 0; };
  const auto aff = [&u](int32_t bit) { return ((u.aff >> bit) & 1) != 0; };
  const auto ben = [&u](int32_t bit) { return ((u.ben >> bit) & 1) != 0; };
  const auto ben2 = [&u](int32_t bit) { return ((u.ben2 >> bit) & 1) != 0; };

  // Only a unit that is a commander has this part, and it has to run before the first b.icon call
  // so that row.coms covers these entries alone.
  if (c >= 0) {
    for (int32_t p = 0; p < NPATHS; p++) {
      const int32_t lvl = getpath(c, p);
      // The path sprites follow each other from 98, so path 0 uses sprite 98 and path 8 uses 106.
      if (lvl > 0) b.compart(98 + p, 0, lvl, "%s level %d", magenames[p], lvl);
    }
    // randmagic counts in hundredths of a level and is rounded down: 250 shows 2, and 50 still
    // adds the icon with a 0 beside it. The research value below is asked with the same rounded
    // number.
    if (randmagic > 0) b.compart(108, RANDMAGICACTION, randmagic / 100, "random magic skill");
    const int32_t res = comresearch(c, randmagic / 100);
    if (res > 0) b.compart(82, 0, res, "Research ability: %d", res);
  }

  if (aff(1)) b.icon(42, "Cursed");
  // One of the two icons at most: a unit for which issacred holds shows Blessed, and the type's
  // holy flag counts only when it does not.
  if (issacred(unr))
    b.icon(12, "Blessed");
  else if (has(MF_HOLY))
    b.icon(17, "Sacred");
  if (b.A(189) > 0) b.icon(8, "Regeneration (%d%%)", b.A(189));
  if (b.A(221) > 0) b.icon(208, "UW Regeneration (%d%%)", b.A(221));
  if (b.A(462) > 0) b.icon(209, "Limited Regeneration (%d%%)", b.A(462));
  if (has(MF_AMPHIBIAN)) b.icon(15, "Amphibian");
  if (has(MF_POORAMPHIBIAN)) b.icon(16, "Poor Amphibian");
  if (has(MF_AQUATIC)) b.icon(14, "Aquatic");
  // Fear has a threshold of 5, unlike its neighbours; a value of 1 to 4 shows no icon.
  if (b.A(183) >= 5) b.icon(6, "Fear (%d)", b.A(183));
  if (b.A(105) > 0) b.icon(40, "Awe (%d)", b.A(105));
  if (b.A(162) > 0) b.icon(126, "Animal Awe (%d)", b.A(162));
  if (b.A(327) > 0) b.icon(127, "Halt Heretic (%d)", b.A(327));
  if (b.A(103) > 0) b.icon(41, "Standard (%d)", b.A(103));
  // The type flag and the unit's own bit lead to the same icon, so a unit with both still shows it
  // once. The same holds for the next two.
  if (has(MF_SLASHRES) || ben(36)) b.icon(131, "Slash Resistant");
  if (has(MF_BLUNTRES) || ben(37)) b.icon(132, "Blunt Resistant");
  if (has(MF_PIERCERES) || ben(38)) b.icon(133, "Pierce Resistant");
  if (b.Amax(382) > 0) b.icon(164, "Invulnerable (%d)", b.Amax(382));
  const struct {
    int32_t fx, res, sus;
    const char *restext, *sustext;
  } resists[] = {{199, 4, 110, "Shock Resistant (%d)", "Susceptible to Shock (%d)"},
                 {198, 1, 75, "Fire Resistant (%d)", "Susceptible to Fire (%d)"},
                 {201, 2, 76, "Cold Resistant (%d)", "Susceptible to Cold (%d)"},
                 {200, 3, 109, "Poison Resistant (%d)", "Susceptible to Poison (%d)"}};
  // One signed effect drives two icons. A value of -5 in effect 198 adds icon 75 as "Susceptible
  // to Fire (5)", a value of 5 adds icon 1 as resistant, and 0 adds neither.
  for (const auto &r : resists) {
    const int32_t v = b.A(r.fx);
    if (v > 0) b.icon(r.res, r.restext, v);
    if (v < 0) b.icon(r.sus, r.sustext, -v);
  }
  if (has(MF_UNDEAD)) b.icon(5, "Undead");
  if (tf3 & MF3_MAGICBEING) b.icon(36, "Magic Being");
  if (has(MF_INANIMATE)) b.icon(38, "Lifeless");
  if (has(MF_NEEDNOTEAT)) b.icon(43, "Need not Eat");
  if (has(MF_IMMORTAL)) b.icon(9, "Immortal");
  {
    // The larger of the unit's value and the type's is shown: with 0 on the unit and 3 on the type
    // the text reads "Chill (3)". Heat below works alike.
    const int32_t a = b.A(220), t = getmonfx(mnr, 220);
    if (a > 0 || t > 0) b.icon(10, "Chill (%d)", a > t ? a : t);
  }
  {
    const int32_t a = b.A(316), t = getmonfx(mnr, 316);
    if (a > 0 || t > 0) b.icon(11, "Heat (%d)", a > t ? a : t);
  }
  if (has(MF_COLDBLOOD)) b.icon(19, "Cold Blooded");
  // Effect 260 only chooses between the two icons; without the bit or the type flag it shows
  // nothing.
  if (ben(27) || has(MF_ETHEREAL)) {
    if (b.A(260) > 0)
      b.icon(92, "Truly Ethereal");
    else
      b.icon(21, "Ethereal");
  }
  if (ben2(10)) {
    // An owner number from MAXKINGDOMS up has no kingdom record, so it counts as its own leader.
    // Only a valid leader other than the owner makes the unit a Disciple.
    const int32_t lead = u.owner < MAXKINGDOMS ? kingdom[u.owner].teamleader : u.owner;
    if (lead >= 0 && lead != u.owner)
      b.icon(165, "Disciple");
    else
      b.icon(23, "Pretender God");
  }
  if (ben(25)) b.icon(24, "Prophet");
  if (has(MF_TRAMPLE) || ben2(6)) b.icon(25, "Trample");
  // The effect's value is itself a monster type, which montypename turns into the name for the
  // text.
  if (b.Amax(193) != 0) b.icon(26, "Shape Changer (%s)", montypename(b.Amax(193), 1));
  if (ismor50(unr)) b.icon(27, "Mindless");
  if (has(MF_FLYING) || ben(17)) b.icon(28, "Flying");
  if (getstealth(unr) > 0) b.icon(30, "Stealthy (%d)", getstealth(unr));
  if (b.A(261) > 0) b.icon(29, "Horror Marked");
  if (ben(19)) b.icon(46, "Weapon of Sharpness");
  if (ben(20)) b.icon(47, "Astral Weapon");
  if (aff(11)) b.icon(48, "Rusty Armor");
  if (aff(10)) b.icon(49, "Broken Armor");
  if (ben(23)) b.icon(50, "Fire Missiles");
  if (has(MF_ILLUSION)) b.icon(51, "Glamour");
  if (ben(1)) b.icon(52, "Lucky");
  if (ben2(16)) b.icon(53, "Mistform");
  if (b.A(186) > 0) b.icon(54, "Paralyzed (%d)", b.A(186));
  if (has(MF_DEMON)) b.icon(57, "Demon");
  if (ben2(14)) b.icon(58, "Charge Body");
  // The icon depends on A, but the damage in the text is taken from Amax.
  if (b.A(163) > 0) b.icon(59, "Fire Shield (%d AP damage)", b.Amax(163));
  if (b.A(321) > 0) b.icon(60, "Astral Shield");
  if (has(MF_NOHEAL)) b.icon(61, "Never Heals");
  if (b.A(190) > 0) b.icon(62, "Berserker (+%d)", b.A(190));
  // This icon hangs on the unit's bit while its number is effect 190 again, so it can read +0 when
  // the bit is set without the effect.
  if (ben(8)) b.icon(63, "Gone Berserk (+%d)", b.A(190));
  // The stored value is one above the shown one: 1 prints +0 and 4 prints +3.
  if (b.A(202) > 0) b.icon(68, "Damage Reversal (+%d)", b.A(202) - 1);
  // Shown as half the stored value, rounded down: 5 prints 2.
  if (b.A(206) > 0) b.icon(69, "Summoning Skill (%d)", b.A(206) / 2);
  if (b.A(208) > 0) b.icon(70, "Air Shield");
  if (has(MF_WASTESURVIVAL) || b.A(423) > 0) b.icon(71, "Wasteland Survival");
  if (has(MF_MOUNTAINSURVIVAL) || b.A(421) > 0) b.icon(72, "Mountain Survival");
  if (has(MF_FORESTSURVIVAL) || b.A(422) > 0) b.icon(73, "Forest Survival");
  if (has(MF_SWAMPSURVIVAL) || b.A(424) > 0) b.icon(74, "Swamp Survival");
  if (b.A(418) > 0) b.icon(191, "Cannot Pass Rivers");
  if (ben2(0)) b.icon(77, "Twist Fate");
  if (aff(5)) b.icon(78, "Curse of Stones");
  if (b.A(222) > 0) b.icon(79, "Banefire Shield (%d AP damage)", b.Amax(222));
  // Both values serve icon 80 here and icon 108 further down. owned is tested before godpath so
  // that it is asked only about owners with a kingdom number.
  const bool sacred = issacred(unr) != 0;
  const bool owned = u.owner < MAXKINGDOMS;
  if (sacred && owned && godpath(u.owner, 0) >= 9) b.icon(80, "Fire Weapons");
  if (b.A(125) > 0) b.icon(81, "Siege Bonus (%d)", b.A(125));
  if (b.A(131) > 0) b.icon(82, "Pillage Bonus (%d)", b.A(131));
  if (has(MF_HEAL)) b.icon(83, "Recuperation");
  if (b.A(211) > 0) b.icon(84, "Inquisitor");
  if (b.A(112) > 0) b.icon(85, "Sailing");
  if (has(MF_ANIMAL)) b.icon(86, "Animal");
  // The sign picks the icon: 10 gives icon 87 with 10, and -10 gives icon 111 with 10, the minus
  // removed.
  if (b.A(122) > 0) b.icon(87, "Supply Bonus (%d)", b.A(122));
  if (b.A(122) < 0) b.icon(111, "Gluttony (%d)", -b.A(122));
  if (b.A(215) != 0) b.icon(88, "Castle Defence Bonus (%d)", b.A(215));
  if (b.A(118) != 0) b.icon(89, "Forge Bonus (%d%%)", b.A(118));
  if (b.A(170) > 0) b.icon(90, "Patrol Bonus (%d)", b.A(170));
  if (b.A(255) > 0) b.icon(91, "Cursed Luck");
  if (b.A(309) > 0) b.icon(94, "Insane (%d)", b.A(309));
  if (b.A(298) > 0) b.icon(95, "Seduction");
  if (b.A(210) > 0) b.icon(95, "Seduction");
  if (b.A(281) > 0) b.icon(96, "Darkvision (%d)", b.A(281));
  if (b.A(171) > 0) b.icon(97, "Blind");
  if (aff(8)) b.icon(98, "Decaying");
  if (aff(13)) b.icon(7, "Profuse Bleeding");
  if (oldage(unr) > 0) b.icon(99, "Old Age, %d (%d)", u.age, unitlifespan(unr));
  if (invoid(unr)) b.icon(100, "Lost in Time and Space");
  if (b.A(106) > 0) b.icon(101, "Poison Cloud (%d)", b.A(106));
  if (b.A(104) > 0) b.icon(102, "Petrification");
  if (b.A(231) > 0) b.icon(103, "Strength of the Spring");
  if (b.A(232) > 0) b.icon(104, "Strength of the Summer");
  if (b.A(233) > 0) b.icon(105, "Strength of the Autumn");
  if (b.A(234) > 0) b.icon(106, "Strength of the Winter");
  if (ben2(3)) b.icon(107, "Mossbody");
  if (sacred && owned && godpath(u.owner, 5) >= 9) b.icon(108, "Death Weapons");
  if (b.A(184) > 0) b.icon(112, "Heretic (%d)", b.A(184));
  if (b.A(177) > 0) b.icon(113, "Fire Power (%d)", b.A(177));
  if (b.A(176) > 0) b.icon(114, "Cold Power (%d)", b.A(176));
  if (b.A(293) > 0) b.icon(115, "Dark Power (%d)", b.A(293));
  if (b.A(188) > 0) b.icon(116, "Poison Barbs");
  if (b.A(212) > 0) b.icon(117, "Army Healer");
  if (b.A(235) > 0) b.icon(118, "Fortune Teller (%d)", b.A(235));
  if (b.A(174) > 0) b.icon(119, "Storm Power");
  if (b.A(101) != 0) b.icon(120, "Ivy Lord (%d)", b.A(101));
  if (b.A(117) > 0) b.icon(121, "Reinvigoration (%d)", b.A(117));
  if (b.A(117) < 0) b.icon(122, "Exhaustion (%d)", -b.A(117));
  if (b.A(124) > 0) b.icon(123, "Reaper (%d)", b.A(124));
  if (b.A(172) > 0) b.icon(124, "Plague Carrier (%d)", b.A(172));
  // Effect 213 decides whether the icon appears, while the number in brackets is effect 461.
  if (b.A(213) > 0) b.icon(128, "Assassin (%d)", b.A(461));
  if (b.A(214) > 0) b.icon(129, "Spy");
  if (b.A(328) > 0) b.icon(130, "Shattered Soul (%d)", b.A(328));
  if (b.A(342) > 0) b.icon(142, "Tax Collector");
  if (b.A(343) > 0) b.icon(143, "Gem Collector");
  if (b.A(352) > 0) b.icon(144, "Defence Organizer (%d)", b.A(352));
  if (b.A(191) > 0) b.icon(145, "Ice Protection (%d)", b.A(191));
  if (b.A(273) > 0) b.icon(146, "Mundane Researcher");
  if (b.A(354) > 0) b.icon(147, "Healer (%d)", b.A(354));
  if (b.A(355) > 0) b.icon(148, "Disease Healer (%d)", b.A(355));
  if (b.A(356) > 0) b.icon(149, "Disease Grinder (%d)", b.A(356));
  if (b.A(304) > 0) b.icon(150, "Reincarnation");
  if (b.A(363) > 0) b.icon(151, "Master Smith (%d)", b.A(363));
  if (b.A(366) != 0) b.icon(152, "Formation Fighter");
  if (b.A(367) != 0) b.icon(153, "Undisciplined");
  if (b.A(368) != 0) b.icon(154, "Inspirational (+%d)", b.A(368));
  if (b.A(369) != 0) b.icon(155, "Beast Master (+%d)", b.A(369));
  if (b.A(111) != 0) b.icon(156, "Gift of Water Breathing (%d)", b.A(111));
  if (b.A(341) > 0) b.icon(141, "Inspiring Researcher (+%d)", b.A(341));
  if (b.A(121) > 0) b.icon(157, "Adept Researcher (+%d)", b.A(121));
  if (b.A(334) != 0) b.icon(158, "Innate Spellcaster (%d)", b.A(334));
  if (b.A(277) != 0) b.icon(159, "Void Sanity (%d)", b.A(277));
  if (b.A(373) != 0) b.icon(160, "Swallow on Trample");
  if (aff(32)) b.icon(161, "Shrunken");
  if (ben(31)) b.icon(162, "Enlarged");
  if (b.A(379) > 0) b.icon(163, "Taskmaster (+%d)", b.A(379));
  if (b.Amax(383) > 0) b.icon(166, "Protective Force (%d)", b.Amax(383));
  // The stored value is printed times ten: 3 reads 30.
  if (b.A(288) > 0) b.icon(167, "Population Killer (%d)", b.A(288) * 10);
  if (aff(33)) b.icon(168, "Flesh Eater");
  if (aff(7)) b.icon(169, "Enraged");
  if (aff(34)) b.icon(170, "Confused");
  if (b.A(110) != 0) b.icon(171, "Water Breathing");
  if (b.A(402) > 0) b.icon(172, "Mind Slime (%d)", b.A(402));
  if (b.Amax(394) > 0) b.icon(173, "Reform (%d)", b.Amax(394));
  if (has(MF_FLOAT) || ben(35)) b.icon(174, "Floating");
  if (ben2(32) || ben2(33)) b.icon(175, "Fool's Luck");
  if (b.A(121) < 0) b.icon(176, "Inept Researcher (%d)", -b.A(121));
  if (b.A(151) < 0) b.icon(177, "Stolen Strength (%d)", -b.A(151));
  if (b.Amax(405) > 0) b.icon(178, "Reanimator (%d)", b.Amax(405));
  if (b.A(380) > 0) b.icon(179, "Slave");
  if (b.A(228) > 0) b.icon(180, "Bringer of Fortune (%d)", b.A(228));
  if (b.A(228) < 0) b.icon(181, "Bringer of Misfortune (%d)", -b.A(228));
  if (b.A(407) != 0) b.icon(182, "Resource Bonus (%d)", b.A(407));
  // Stored in tenths: 15 prints 1.5. Negative values are left to icon 202 below, where -5 prints
  // 0.5.
  if (b.A(223) > 0) b.icon(183, "Causes Unrest (%.1f)", b.A(223) * 0.1);
  if (b.A(408) != 0) b.icon(184, "Bodyguard (%d)", b.A(408));
  if (b.A(412) != 0) b.icon(185, "Slimer (%d)", b.A(412) - 1);
  if (b.A(411) != 0) b.icon(186, "Elegist (%d)", b.A(411));
  if (b.Amax(414) != 0) b.icon(187, "Blood Vengeance (%d)", b.Amax(414));
  if (b.A(413) != 0) b.icon(188, "Death Curse");
  if (has(MF_TELEPORT) || getmapmove(unr) == 10) b.icon(189, "Teleporting");
  if (b.Amax(416) > 0) b.icon(190, "Chaos Power (%d)", b.A(416));
  // The commander test comes before getpath, which is thus not asked with a negative commander
  // number. Path 7 is the blood path of magenames.
  if (b.Amax(116) > 0 && c >= 0 && getpath(c, 7) > 0) b.icon(192, "Blood Searcher (%d)", b.A(116));
  if (b.A(253) > 0) b.icon(193, "Homesickness (%d)", b.A(253));
  if (b.A(430) > 0) b.icon(194, "Pearl Cultivator (%d)", b.A(430));
  if (b.A(431) > 0) b.icon(195, "Adept Cross Breeder (%d)", b.A(431));
  if (b.A(324) > 0) b.icon(196, "Magic Power (%d)", b.A(324));
  if (b.A(216) > 0) b.icon(197, "Adept Sacrificer (%d)", b.A(216));
  if (b.A(132) > 0) b.icon(198, "Alchemist (%d)", b.A(132));
  if (b.A(450) > 0) b.icon(199, "Divine Insights");
  if (b.A(295) > 0) b.icon(201, "Disbelieve (%d)", b.A(295));
  if (b.A(223) < 0) b.icon(202, "Reduces Unrest (%.1f)", -b.A(223) * 0.1);
  if (b.A(453) != 0) b.icon(203, "Forge Bonus (%d)", b.A(453));
  if (b.A(458) != 0) b.icon(204, "Chaos Recruitment (%d)", b.A(458));
  if (b.A(364) != 0 || b.A(365) != 0) b.icon(205, "Reanimation Bonus (%d/%d)", b.A(364), b.A(365));
  if (b.A(170) < 0) b.icon(206, "Patrol Bonus (%d)", b.A(170));
  if (ben(41)) b.icon(207, "Liquid Body");
  {
    // Effects 30 to 37 are added up first, so a unit with several of them still gets a single
    // icon.
    int32_t gems = 0;
    for (int32_t n = 30; n <= 37; n++) gems += b.A(n);
    if (gems > 0) b.icon(210, "Gem Generator");
  }
  if (b.A(463) != 0) b.icon(211, "Master Ritualist (%d)", b.A(463));
  if (ben2(23)) b.icon(34, "Ritual of Returning");
  if (ben2(26)) b.icon(35, "Inner Sun");
  if (ben2(22)) b.icon(33, "Twiceborn");
  if (b.A(270) > 0) b.icon(93, "Dragon Master");
  if (nbrench(unr) > 0) b.icon(67, "Global Enchantment");
  if (aff(2)) b.icon(20, "Starving");
  // Here the number of copies carries the value instead of the text: each is drawn, and a count of
  // 0 leaves the entry out altogether. Experience below works the same, so 120 points draw three
  // stars.
  b.icons(0, shapekind(unr), "Affliction");
  b.icons(18, stars(u.xp), "Experience");
  if (c >= 0 && com[c].heroab > 0) b.icon(22, "Heroic Ability");
}

// Two commander entries and one ability with 3 copies count 2 * 2 + 3 = 7.
int32_t iconcount(const iconrow &row) {
  int32_t n = 0;
  for (int32_t i = 0; i < row.n; i++) n += i < row.coms ? 2 : row.icon[i].copies;
  return n;
}

// 25 icons need exactly 500 and keep the spacing of 20, while 30 are squeezed to 16. A count of 0
// fails the comparison and returns 20, so there is no division by zero.
int32_t iconspacing(int32_t count) { return count * ROWSPACING > ROWWIDTH ? ROWWIDTH / count : ROWSPACING; }

// Walks the row once with a running x. The spacing is taken from the whole row before the first
// position is set, so a change of any entry can move all of them.
int32_t iconpositions(const iconrow &row, float *x, int32_t max) {
  const int32_t spacing = iconspacing(iconcount(row));
  float at = 0;
  int32_t n = 0;
  for (int32_t i = 0; i < row.n; i++) {
    const rowicon &r = row.icon[i];
    if (i < row.coms) {
      if (n < max) x[n++] = at;
      // A commander entry is 10 wider than the spacing, for the small number beside it, and the
      // last one leaves 8 more before the abilities. At spacing 20, two of them sit at 0 and 30
      // and the first ability at 68.
      at += static_cast<float>(spacing + 10);
      if (i == row.coms - 1) at += 8;
      continue;
    }
    for (int32_t k = 0; k < r.copies; k++) {
      if (n < max) x[n++] = at;
      // Copies of one icon overlap at 10 apart, and only the last takes the full spacing. Three
      // copies starting at 68 sit at 68, 78 and 88, and the next entry at 108.
      at += k + 1 < r.copies ? 10.0f : static_cast<float>(spacing);
    }
  }
  return n;
}

namespace {
// Sets of path bits in the order of magenames: bits 0 to 3 are fire to earth, bits 4 to 7 astral
// to blood. Bit 8, the priest, is in none of them.
constexpr uint32_t ALLPATHS = 0xff, ELEMENTS = 0x0f, SORCERY = 0xf0;
}

int32_t randommagicrows(int32_t mnr, randmagicrow *rows, int32_t max) {
  int32_t n = 0;
  // A negative type number ends the table early, and the index is tested first so that a full
  // table is not read past its end. A full output array ends the search too.
  for (int32_t i = 0; i < SPELLABROWS && spellab[i].mnr >= 0 && n < max; i++) {
    const spellabrow &s = spellab[i];
    if (s.mnr != mnr) continue;
    // Only the low 16 bits of the value count, read as a signed number.
    const int32_t v = static_cast<int16_t>(s.value);
    // Keys from SA_MASK up hold the path set themselves: bits 7 to 15 move down to bits 0 to 8, so
    // bit 7 of the key is path 0 and bit 15 is path 8. Their value is already the chance.
    if (s.key >= SA_MASK)
      rows[n++] = {static_cast<uint32_t>(s.key >> 7) & 0x1ff, v};
    else if (s.key == 50)
      rows[n++] = {ALLPATHS, v * 100};
    else if (s.key == 51)
      rows[n++] = {ELEMENTS, v * 100};
    else if (s.key == 52)
      rows[n++] = {SORCERY, v * 100};
  }
  return n;
}

// The level is rounded up while the percentage is capped, so a chance of 250 reads as level 3 at
// 100 percent, and 50 as level 1 at 50 percent.
int32_t randmagiclevel(int32_t chance) { return (chance + 99) / 100; }
int32_t randmagicpercent(int32_t chance) { return chance < 100 ? chance : 100; }
