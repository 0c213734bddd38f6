// The spell and magic item sections, their descriptions and the pictures
// that mods name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/settings.h"
#include "gamedata/descriptions.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "magic/spells.h"
#include "mods/modexec.h"
#include "mods/modparse.h"
#include "tests/mods/modfixture.h"

namespace {

using ModSpellsItems = ModTest;

// The first #newspell of a case lands in FIRSTMODSPELL and the first #newitem in row 500; later
// #newitem blocks of the same case take 501 and 502. The checks read these rows directly, so they
// hold only when a case starts from tables without an earlier case's additions.
const int32_t NEWSPELL = FIRSTMODSPELL, NEWITEM = 500;

// Counts entries instead of reporting presence, so a check can tell two #restricted entries from
// one, and a removed attribute from one stored with value 0. The list ends at the first id 0, or
// at SPELLFX when it is full.
int32_t spellattrs(int32_t s, uint32_t code) {
  int32_t n = 0;
  for (int32_t i = 0; i < SPELLFX && spelldata[s].fxid[i]; i++) n += spelldata[s].fxid[i] == code;
  return n;
}
// Gives 0 both for a missing code and for a stored value of 0; a caller that must tell them apart,
// or that expects duplicates, passes count.
int32_t itemfxof(int32_t t, int32_t code, int32_t *count = nullptr) {
  int32_t v = 0, k = 0;
  for (int32_t i = 0; i < ITEMFX && itemdata[t].fxid[i]; i++)
    if (itemdata[t].fxid[i] == code) {
      // k is still 0 only at the first match, so duplicates raise the count without replacing the
      // value.
      if (!k) v = itemdata[t].fxval[i];
      k++;
    }
  if (count) *count = k;
  return v;
}
// The table is a flat list in which a row ":name" is followed by its text. An unknown name gives
// an empty string, which the rename and restore checks use as the sign that no description exists.
std::string spelltext(const char *name) {
  // Stopping one row early keeps the text row i + 1 inside the table. A null row or ":end" ends
  // the search before that.
  for (int32_t i = 0; i + 1 < SPLDSCRROWS && spldscrdata[i] && strcmp(spldscrdata[i], ":end") != 0; i++)
    if (spldscrdata[i][0] == ':' && strcmp(spldscrdata[i] + 1, name) == 0) return spldscrdata[i + 1];
  return "";
}

// The number in a case matches the lines it expects to be refused: nine in the last one, all but
// #newspell, the name "Keep" and #end. Values that are merely out of range are not counted. A
// nation is stored under attribute 278 as its number plus 100, so #restricted 10 gives 110, and
// 200 stands for a new nation in slot 100.
TEST_F(ModSpellsItems, SpellCases) {
  // Taken as a copy before any mod text runs, and captured by value, so the check does not depend
  // on what the cases do to row 95.
  const std::string spell95 = spelldata[95].name;
  runmodcases({
      {"selectspell 0 opens no block", "#selectspell 0\n#name \"Zero\"\n#end", 0,
       [] { return strcmp(spelldata[0].name, "Zero") != 0; }},
      {"copyspell copies the name", "#newspell\n#copyspell 95\n#end", 0,
       [spell95] { return spell95 == spelldata[NEWSPELL].name; }},
      {"two restricted lines add two entries; -1 without a nation none",
       "#newspell\n#name \"Twice\"\n#restricted 10\n#restricted 10\n#restricted -1\n#end", 0,
       [] { return spellattrs(NEWSPELL, 278) == 2 && getspellattr(NEWSPELL, 278) == 110; }},
      {"restricted -1 names the mod's nation", "#newnation\n#name \"Briarholt\"\n#end\n#newspell\n#restricted -1\n#end", 0,
       [] { return getspellattr(NEWSPELL, 278) == 200; }},
      {"values out of range", "#newspell\n#school 9\n#path 2 3\n#nreff 0\n#pathlevel 1 4\n#range -5\n#end", 0,
       [] {
         // School 9 ends as -1, the same as in a spell without a #school line; nreff 0 becomes 1
         // and range -5 becomes 0. Path slot 2 leaves slots 0 and 1 at 0 and -1, while #pathlevel
         // 1 4 is stored as given.
         const spellrow &s = spelldata[NEWSPELL];
         return s.school == -1 && s.path[0] == 0 && s.path[1] == -1 && s.nreff == 1 && s.pathlevel[1] == 4 &&
                s.range == 0;
       }},
      {"table attributes, a value of 0 removes", "#newspell\n#provrange 5\n#walkable 1\n#walkable 0\n#end", 0,
       [] { return getspellattr(NEWSPELL, 700) == 5 && spellattrs(NEWSPELL, 707) == 0; }},
      {"a renamed spell keeps its description under the old name",
       "#newspell\n#name \"Old\"\n#descr \"Old words.\"\n#name \"New\"\n#end", 0,
       [] { return spelltext("Old") == "Old words." && spelltext("New").empty(); }},
      {"a description holding #end closes the block there",
       "#newspell\n#name \"Cut\"\n#descr \"Words #end\"\n#school 3\n#end", 0,
       [] { return spelldata[NEWSPELL].school == -1; }},
      {"end rows, free slots and end names are refused",
       "#newspell\n#name \"Keep\"\n#copyspell 2999\n#copyspell 2000\n#researchlevel 254\n#researchlevel 255\n"
       "#name \"end\"\n#effect -1\n#selectspell 3\n#copyspell \"No Such Spell\"\n#end\n#selectspell 3000",
       9,
       [] {
         // The name "Keep" shows that neither copy went through and that "end" was not taken as a
         // name. The end row must still be the last row, so nothing in this slot was taken for the
         // end of the table.
         const spellrow &s = spelldata[NEWSPELL];
         return strcmp(s.name, "Keep") == 0 && s.researchlevel == 0 && s.effect == 2 && spellendrow() == SPELLROWS - 1;
       }},
  });
}

// The construction levels 4 and 5 are both stored as 2 and 11 as 6, while 13 leaves the 2 set just
// before it. In the last case six lines are refused: the two copies and the four empty texts.
TEST_F(ModSpellsItems, ItemCases) {
  runmodcases({
      {"a name no item has opens nothing", "#selectitem \"No Such Thing\"\n#name \"Changed\"\n#end", 0,
       [] { return mitemnr("Changed") == 0; }},
      {"construction levels",
       "#newitem\n#constlevel 5\n#end\n#newitem\n#constlevel 11\n#end\n#newitem\n#constlevel 4\n#constlevel 13\n#end", 0,
       [] { return itemdata[500].constlevel == 2 && itemdata[501].constlevel == 6 && itemdata[502].constlevel == 2; }},
      {"restricted 3 changes nothing, 10 twice gives two entries",
       "#newitem\n#restricted 3\n#restricted 10\n#restricted 10\n#end", 0, [] {
         // itemfxof writes n, and && makes sure that happens before n is read; with the operands
         // swapped, n would be read uninitialised. Nation 10 gives 110, and #restricted 3 adds no
         // entry, hence 2.
         int32_t n;
         return itemfxof(NEWITEM, 278, &n) == 110 && n == 2;
       }},
      {"magicboost 53 12", "#newitem\n#magicboost 53 12\n#magicboost 2 0\n#end", 0,
       [] { return itemfxof(NEWITEM, 22) == 10 && itemfxof(NEWITEM, 12) == 0; }},
      {"diseasecloud before disease",
       "#newitem\n#diseasecloud 10\n#end\n#newitem\n#disease\n#springpower 5\n#spreadorv 2\n#cursed\n#end", 0,
       [] {
         // "#disease" is a prefix of "#diseasecloud". If the shorter command matched first, item
         // 500 would get an affliction bit instead of effect 172 with value 10. In item 501
         // #disease and #cursed together set the two bits 0x1 and 0x8000.
         return itemfxof(500, 172) == 10 && itemdata[500].aff == 0 && itemdata[501].aff == (0x1 | 0x8000) &&
                itemfxof(501, 231) == 5 && itemfxof(501, 156) == 2;
       }},
      {"text-only spr takes a new number", "#newitem\n#spr \"crown.tga\"\n#end\n#newitem\n#spr \"ring.tga\"\n#end", 0,
       [] { return itemdata[501].spr == itemdata[500].spr + 1 && itemdata[500].spr > 0; }},
      {"the first touch names slot 999 the end", "#newitem\n#end", 0,
       [] { return strcmp(itemdata[ITEMROWS - 1].name, "end") == 0 && itemdata[ITEMROWS - 1].constlevel == CL_END; }},
      {"copying an unknown name copies item 0", "#newitem\n#copyitem \"No Such Thing\"\n#end", 0,
       [] { return strcmp(itemdata[NEWITEM].name, itemdata[0].name) == 0; }},
      {"an item that an event names keeps its name", "#selectitem \"Fire Brand\"\n#name \"Ember Brand\"\n#end", 1,
       [] { return mitemnr("Fire Brand") > 0 && mitemnr("Ember Brand") == 0; }},
      {"the end row and free slots are not copied, empty texts refused",
       "#newitem\n#name \"Kept\"\n#copyitem 999\n#copyitem 998\n#name \"\"\n#descr \"\"\n#spr \"\"\n#spell \"\"\n#end", 6,
       [] { return strcmp(itemdata[NEWITEM].name, "Kept") == 0 && itemdata[NEWITEM].constlevel == 0; }},
  });
}

// Descriptions are added in front of the end, replaced in place, and the
// restore gives the table back without them.
TEST_F(ModSpellsItems, DescriptionsAddedReplacedAndFreed) {
  // Item 5 gets its second text after item 6 was added, so the replacement has to find the older
  // key in the middle of the table. The spell does the same within one block.
  runmodtext("#selectitem 5\n#descr \"First.\"\n#end\n#selectitem 6\n#descr \"Other.\"\n#end\n"
             "#selectitem 5\n#descr \"Second.\"\n#end\n#newspell\n#name \"Said\"\n#descr \"Spoken.\"\n#descr \"Again.\"\n#end");
  // finddescr gives the row of the text, not of its key, and 0 when there is none.
  const int32_t d5 = finddescr("item5"), d6 = finddescr("item6");
  ASSERT_GT(d5, 0);
  EXPECT_STREQ(descrdata[d5], "Second.");
  EXPECT_STREQ(descrdata[d6], "Other.");
  // An entry takes two rows, key and text, so the text of item 6 stands two rows behind that of
  // item 5. Had "Second." been appended as a new entry, this distance would not hold.
  EXPECT_EQ(d6, d5 + 2) << "a replaced key keeps its place";
  EXPECT_EQ(spelltext("Said"), "Again.");
  restoretables();
  EXPECT_EQ(finddescr("item5"), 0);
  EXPECT_EQ(spelltext("Said"), "");
  // Compares the tables as a whole with the bytes in restored, which catches leftovers the two
  // lookups above would miss.
  EXPECT_TRUE(modtablebytes() == restored);
}

// One call of the picture hook. The path is copied into a string, so the record does not depend on
// how long the caller's pointer stays valid.
struct modpicturerec {
  int32_t sheet, nr;
  std::string path;
};
// At namespace level because the hooks below capture nothing and still have to reach it.
std::vector<modpicturerec> modpicturesseen;

// With a window's hook registered every picture is recorded, names that
// leave the mod directory are refused, and the restore removes them all.
TEST_F(ModSpellsItems, PicturesGoThroughTheHookAndTheRestoreRemovesThem) {
  // The hooks and textonly are put back by the last lines of the test, not by a destructor. An
  // ASSERT in between would return early and leave them changed for later tests, so only EXPECTs
  // are used.
  const modwindowhooks saved = modhooks;
  modhooks.replacesprite = [](int32_t sheet, int32_t nr, int32_t, const char *path) {
    modpicturesseen.push_back({sheet, nr, path});
    return 0;
  };
  modhooks.clearreplsprites = [] { modpicturesseen.clear(); };
  // With textonly set, a picture just takes a number, as in the "text-only spr" item case; 0 sends
  // pictures to the hook.
  textonly = 0;
  // The passes run monsters, nations, items: their pictures come in that order.
  runmodcases({{"pictures of types, items and flags",
                "#newmonster 3100\n#spr1 \"pics/bramble.tga\"\n#spr2 \"pics/bramble2.tga\"\n#end\n"
                "#newitem\n#spr \"crown.tga\"\n#end\n#selectnation 5\n#flag \"flag.tga\"\n#end\n#indepflag \"indep.tga\"\n"
                "#newmonster 3101\n#spr1 \"../outside.tga\"\n#spr2 \"/etc/outside.tga\"\n#end\n"
                "#newitem\n#spr \"a/../../b.tga\"\n#end",
                3, [] {
                  // Eleven pictures are expected: three for the monster at spr + 1, spr and spr +
                  // 1, then seven on the flag sheet 8, the first with number 6 for nation 5, and
                  // last the item's on sheet 2.
                  const int32_t spr = mondata[3100].spr;
                  int32_t flags = 0, outside = 0;
                  for (const modpicturerec &p : modpicturesseen) {
                    flags += p.sheet == 8;
                    // Catches the two monster names outside the directory. The item's
                    // "a/../../b.tga" does not contain the word; it is covered by the total of 11
                    // and by item 501 keeping spr 0.
                    outside += p.path.find("outside") != std::string::npos;
                  }
                  // The size comes first so that the fixed indexes up to 10 are not read from a
                  // shorter list.
                  return modpicturesseen.size() == 11 && modpicturesseen[0].sheet == 33 && modpicturesseen[0].nr == spr + 1 &&
                         modpicturesseen[1].nr == spr && modpicturesseen[2].nr == spr + 1 &&
                         modpicturesseen[0].path == std::string(modpath) + "/pics/bramble.tga" &&
                         modpicturesseen[3].nr == 6 && modpicturesseen[10].sheet == 2 &&
                         modpicturesseen[10].nr == itemdata[500].spr && flags == 7 &&
                         outside == 0 && itemdata[501].spr == 0;
                }}});
  // Shows that the pictures are still recorded at this point; otherwise the check for an empty
  // list after the restore would prove nothing.
  EXPECT_FALSE(modpicturesseen.empty());
  // The list is emptied by the clearreplsprites hook, so the restore has to run while the test's
  // hooks are still registered.
  restoretables();
  EXPECT_TRUE(modpicturesseen.empty());
  textonly = 1;
  modhooks = saved;
}

}  // namespace
