/*
 * Turns one row of the item table into the lines of its information box and looks up its
 * description. mitemlines sets the order: slot type, spells, attributes, ability bits, forging
 * paths, then padding. Attributes go slot by slot through attributelines, which matches the code
 * against tables of formats and a few special cases. A running count of content lines passes
 * through these steps, and its final value decides how many empty lines are appended.
 */
#include "info/itemtexts.h"

#include <algorithm>
#include <cstdio>

#include "foundation/fatal.h"
#include "gamedata/descriptions.h"
#include "gamedata/items.h"
#include "gamedata/vocabulary.h"
#include "magic/aging.h"
#include "magic/spells.h"

namespace itemtexts_file {
namespace {

enum { AUTOCAST = 133, RESTRICTION = 455, FIRSTTEMPGEM = 344, LASTTEMPGEM = 351, FIXEDBONUS = 119, COLDRES = 201 };
enum { TAINT = 262, DARKVISION = 281 };
constexpr uint64_t COLDBEARER = 0x2000;  // a status bit that brings its own cold resistance

// One attribute code with its format. tidy sends the text through addlinex, so a value of -2 under
// "+%d" comes out as -2 and not as +-2.
struct attrline {
  uint16_t code;
  const char *fmt;
  bool tidy;
};
// In the order of the box; from 308 on the lines are tidied.
const attrline ATTRLINES[] = {
    {121, "Research bonus: %d", false},        {10, "Fire magic bonus: %d", false},
    {11, "Air magic bonus: %d", false},        {12, "Water magic bonus: %d", false},
    {13, "Earth magic bonus: %d", false},      {14, "Astral magic bonus: %d", false},
    {15, "Death magic bonus: %d", false},      {16, "Nature magic bonus: %d", false},
    {17, "Blood magic bonus: %d", false},      {18, "Priest bonus: %d", false},
    {20, "Elemental bonus: %d", false},        {21, "Sorcery bonus: %d", false},
    {22, "Magic bonus: %d", false},            {40, "Fire ritual range bonus: %d", false},
    {41, "Air ritual range bonus: %d", false}, {42, "Water ritual range bonus: %d", false},
    {43, "Earth ritual range bonus: %d", false}, {44, "Astral ritual range bonus: %d", false},
    {45, "Death ritual range bonus: %d", false}, {46, "Nature ritual range bonus: %d", false},
    {47, "Blood ritual range bonus: %d", false}, {23, "Elemental ritual range bonus: %d", false},
    {24, "Sorcery ritual range bonus: %d", false}, {25, "Ritual range bonus: %d", false},
    {118, "Forge bonus: %d", false},           {117, "Reinvigoration: %d", false},
    {189, "Regeneration: %d%%", false},        {462, "Limited Regeneration: %d%%", false},
    {122, "Supply bonus: %d", false},          {406, "Protection from afflictions: %d", false},
    {161, "Penetration bonus: %d", false},     {308, "Morale: +%d", true},
    {150, "Attack skill: +%d", true},          {377, "Defence skill: +%d", true},
    {181, "Precision: +%d", true},             {151, "Strength: +%d", true},
    {160, "Magic resistance: +%d", true},      {198, "Fire resistance: +%d", true},
    {199, "Shock resistance: +%d", true},      {COLDRES, "Cold resistance: +%d", true},
    {200, "Poison resistance: +%d", true},     {105, "Awe: +%d", true},
    {162, "Animal Awe: +%d", true},            {327, "Halt Heretic: +%d", true},
    {183, "Fear: +%d", true},                  {368, "Inspirational: +%d", true},
    {157, "Command: %d", true},                {379, "Task master: +%d", true},
    {158, "Magic command: %d", true},          {159, "Undead command: %d", true},
    {132, "Alchemy bonus: %d", true},          {452, "Gold production: %d/month", true},
};

struct helpedline {
  uint16_t code;
  const char *fmt, *help;
};
// Each format here is given the value; those without a %d ignore it, as printf does with surplus
// arguments.
const helpedline MOVELINES[] = {
    {390, "Stealth boost: +%d",
     "Stealth boost will make an already stealthy unit more difficult to discover. It has no effect on non-stealthy "
     "units. The value is an estimate of the number of extra patrollers required to find the stealthy unit."},
    {108, "Stealth: %d", "Grants the stealth ability to any unit."},
    {421, "Mountain Survival",
     "Mountain survival allows a unit to pass through mountain provinces without stopping and to utilize mountain "
     "passes when it is not winter."},
    {422, "Forest Survival", "Forest survival allows a unit to pass through forest provinces without stopping."},
    {424, "Swamp Survival", "Swamp survival allows a unit to pass through swamp provinces without stopping."},
    {423, "Waste Survival", "Waste survival allows a unit to pass through waste provinces without stopping."},
    {425, "Map Move: +%d", "Increases map movement speed."},
};

const helpedline REQLINES[] = {
    {384, "Size required: %d", nullptr},
    {385, "Maximum size: %d", nullptr},
    {386, "Strength required: %d", nullptr},
    {387, "Number of hands required: %d", nullptr},
};

// Bits of the RESTRICTION attribute's value, which is a mask and not an amount.
const struct {
  uint32_t bit;
  const char *text;
} RESTRICTIONS[] = {{0x2, "Cannot be used by mounted units"},
                    {0x40000000, "Cannot be used by inanimate beings"},
                    {0x20, "Cannot be used by undead beings"},
                    {0x100000, "Cannot be used by demons"}};

// Selects which of the item's three masks a bit is looked up in. The same bit differs by mask:
// 0x8000 is "Fire shield" in ben2 but "Item is cursed" in aff.
enum { M_BEN, M_BEN2, M_AFF };
const struct {
  int32_t mask;
  uint64_t bit;
  const char *text;
} ABILITYLINES[] = {
    {M_BEN, 0x2, "Luck"},
    {M_BEN2, 0x100000000, "Fool's luck"},
    {M_BEN, 0x8, "Protection from arrows"},
    {M_BEN, 0x40000, "Quickness"},
    {M_BEN, 0x10, "Barkskin"},
    {M_BEN, 0x10000, "Stoneskin"},
    {M_BEN, 0x10000000, "Ironskin"},
    {M_BEN2, 0x8000, "Fire shield"},
    {M_BEN, 0x80000000, "Enlargement"},
    {M_BEN, 0x10000000000, "Enlargement (max size 4)"},
    {M_AFF, 0x100000000, "Shrink"},
    {M_BEN2, 0x40, "Trample"},
    {M_AFF, 0x2, "Curse"},
    {M_AFF, 0x1, "Disease"},
    {M_AFF, 0x8000, "Item is cursed"},
};

// Indexed by path level 0 to 10; a longer table needs the clamp in pathline changed too.
const int32_t LEVELCOST[11] = {0, 5, 10, 15, 20, 30, 40, 55, 70, 90, 110};

// Adds the lines for one attribute slot; a code that matches nothing adds nothing. Matches in
// ATTRLINES, REQLINES and RESTRICTIONS raise the count. The temporary gem, darkvision, taint and
// movement lines do not, so they leave the padding added by mitemlines as it is.
void attributelines(infolines &l, const itemrow &it, uint16_t code, int32_t v, int32_t *count) {
  // This code ignores v and counts once, although it adds two lines.
  if (code == FIXEDBONUS) {
    addline(l, "Fire magic bonus: 2");
    addline(l, "Astral magic bonus: 2");
    (*count)++;
  }
  for (const attrline &a : ATTRLINES) {
    if (a.code != code) continue;
    // With the COLDBEARER bit the attribute and the bit's 10 are shown as one sum: a value of 5
    // reads +15. The bit alone, without a COLDRES slot, brings no line here.
    const int32_t shown = code == COLDRES && (it.ben & COLDBEARER) ? v + 10 : v;
    if (a.tidy)
      addlinex(l, a.fmt, shown);
    else
      addline(l, a.fmt, shown);
    (*count)++;
  }
  // The eight codes 344 to 351 map to gemnouns 0 to 7, so the range check also keeps the index in
  // bounds.
  if (code >= FIRSTTEMPGEM && code <= LASTTEMPGEM) {
    char word[40];
    snprintf(word, sizeof word, "%s", gemnouns[code - FIRSTTEMPGEM]);
    sethelp(addlinex(l, "Temporary %ss: %d", word, v),
            "Temporary gems can be used in battles but not for rituals. The temporary gems are replenished for each "
            "new battle.");
  }
  if (code == DARKVISION)
    sethelp(addlinex(l, "Darkvision: %d", v), "Units with darkvision are less affected by darkness when fighting.");
  if (code == TAINT) sethelp(addlinex(l, "Tainted"), "Unit might get horror marked.");
  for (const helpedline &m : MOVELINES)
    if (m.code == code) sethelp(addlinex(l, m.fmt, v), m.help);
  for (const helpedline &r : REQLINES)
    if (r.code == code) addlinex(l, r.fmt, v), (*count)++;
  // One value can yield several lines: 0x22 holds bits 0x2 and 0x20, so it adds the mounted and
  // the undead line and raises the count by two.
  if (code == RESTRICTION)
    for (const auto &r : RESTRICTIONS)
      if (static_cast<uint32_t>(v) & r.bit) addlinex(l, "%s", r.text), (*count)++;
}

// Shows the level as given but clamps it for the cost lookup: level 3 costs 15, and level 12 would
// read "level 12, cost 110".
void pathline(infolines &l, int32_t path, int32_t level) {
  infoline *p = addline(l, "%s magic level %d, cost %d", pathname(static_cast<uint32_t>(path)), level,
                        LEVELCOST[std::clamp(level, 0, 10)]);
  // Paths 0 to 7 take sprites 85 to 92; others keep the -1 set by addline, which means no picture.
  if (path >= 0 && path < 8) p->sprite = 85 + path;
}

// A slot whose value is 0 counts as absent here, though mitemlines still passes such a slot to
// attributelines.
bool hasattr(const itemrow &it, uint16_t code) {
  for (int32_t i = 0; i < ITEMFX; i++)
    if (it.fxid[i] == code && it.fxval[i] != 0) return true;
  return false;
}

}  // namespace
}  // namespace itemtexts_file


const char *itemtypeword(int32_t type) {
  using namespace itemtexts_file;
  // Type 3 has no word of its own and falls to the default.
  switch (type) {
    case 1: return "Single handed weapon";
    case 2: return "Two handed weapon";
    case 4: return "Shield";
    case 5: return "Armor";
    case 6: return "Helmet";
    case 7: return "Boots";
    case 8: return "Miscellaneous";
    default: return "???";
  }
}

void mitemlines(infolines &l, int32_t mi) {
  using namespace itemtexts_file;
  // Has to come before the table access; row 0 is refused as well.
  quitif(mi < 1 || mi >= ITEMROWS, "mibox: bad mi");
  const itemrow &it = itemdata[mi];
  int32_t count = 0;
  addline(l, "Item type: %s", itemtypeword(it.type));
  if (it.spell[0]) {
    const int32_t s = spellname2nbr(it.spell);
    // A name that yields no positive spell number gives no line. The comma keeps the count under
    // the same condition. The action is the spell number shifted by SPELLACTION, so spell 12
    // becomes 1012.
    if (s > 0) addline(l, "Spell: %s", it.spell)->action = SPELLACTION + s, count++;
  }
  if (it.autospell[0]) {
    const int32_t s = spellname2nbr(it.autospell);
    if (s > 0) {
      // The AUTOCAST attribute just picks the wording; the attribute tables hold no line for it.
      infoline *p = hasattr(it, AUTOCAST) ? addline(l, "Auto spell: %s", it.autospell)
                                          : addline(l, "Start of battle spell: %s", it.autospell);
      p->action = SPELLACTION + s;
      count++;
    }
  }
  // Empty slots are skipped and do not end the scan, so gaps are allowed. Lines come out in the
  // item's slot order, whatever the order of the tables, and a code held in two slots is shown
  // twice.
  for (int32_t i = 0; i < ITEMFX; i++)
    if (it.fxid[i] != 0) attributelines(l, it, it.fxid[i], it.fxval[i], &count);
  for (const auto &a : ABILITYLINES) {
    const uint64_t mask = a.mask == M_BEN ? it.ben : a.mask == M_BEN2 ? it.ben2 : it.aff;
    if (mask & a.bit) addline(l, "%s", a.text), count++;
  }
  // A negative main path means no forging lines; the secondary path is then not looked at either.
  if (it.mainpath >= 0) {
    pathline(l, it.mainpath, it.mainlevel);
    count++;
    if (it.secondarylevel > 0) pathline(l, it.secondarypath, it.secondarylevel), count++;
  }
  // Fills up to three counted lines, the type line not among them. An item with one known spell
  // and nothing else gets two empty lines.
  for (; count < 3; count++) addline(l, " ")->kind = IL_EMPTY;
}

int32_t mitemdescr(int32_t mi) {
  using namespace itemtexts_file;
  // Unlike mitemlines, this answers a bad number with 0, meaning no description.
  if (mi < 1 || mi >= ITEMROWS) return 0;
  // A description keyed by the item's number wins; its name is tried when that lookup finds none.
  const int32_t d = finddescr("item%d", mi);
  return d > 0 ? d : finddescr("%s", itemdata[mi].name);
}
