// The weapon, armor, name, general, mercenary, site and population type
// sections, case by case over the tables they write.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "gamedata/general.h"
#include "gamedata/mercs.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"
#include "gamedata/population.h"
#include "gamedata/sites.h"
#include "gamedata/weapons.h"
#include "mods/modexec.h"
#include "mods/modparse.h"
#include "mods/modpasses.h"
#include "tests/mods/modfixture.h"

namespace {

using ModSections = ModTest;

// A title for the failure message, the mod text to execute, and a check that is called once the
// text has run.
struct sectioncase {
  const char *what;
  const char *text;
  std::function<bool()> holds;
};

// Runs each case on freshly restored tables, so cases do not depend on their order and may reuse
// the same row numbers.
void runcases(const std::vector<sectioncase> &cases) {
  for (const sectioncase &c : cases) {
    restoretables();
    // The counter is not reset between cases, so each one is measured from here.
    const int32_t refused = modrefusals;
    testing::internal::CaptureStderr();
    runmodtext(c.text);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(c.holds()) << c.what;
    // No case here may cause a refusal. Values that are clamped or ignored therefore have to pass
    // without being counted as refused; commands that are refused have their own table of cases.
    EXPECT_EQ(modrefusals, refused) << c.what << ": " << modlastrefusal;
  }
}

// Gives a reference into the live table. The checks call it after the text has run, and one kept
// across a restore would show the restored row.
const weaponrow &W(int32_t n) { return weapondata[n]; }
// The cases select this row both by name and by number, and both ways must reach the same weapon.
const int32_t SPEAR = 1;

TEST_F(ModSections, Weapons) {
  // The lowest bit of the upper half of the 64-bit flags. Masks above 32 bits are written as
  // multiples of it, so 0x10 * HI is bit 36.
  const uint64_t HI = 1ull << 32;
  // Order matters for #range: a range of 5 sets the length to 0 and the ammo to 12, so #ammo must
  // come after it to last, while range 0 leaves the length at 3. In the case about blocks,
  // #newweapon 900 inside an open block is skipped, so the #dmg 6 after it still goes to weapon 1,
  // and the #dmg lines before and after the block do nothing.
  runcases({
      {"a new weapon's defaults", "#newweapon 800\n#end",
       [] {
         // Only the block's opening and #end are given, so each value here comes from #newweapon
         // itself.
         const weaponrow &w = W(800);
         // Both default bits, 0x200000 and 0x1, are missing from the exact value expected in the
         // case about flags cleared and set, so its commands must take them away as well as set
         // new ones.
         return w.name[0] == 0 && w.dmg == 2 && w.dt == 2 && w.len == 1 && w.nratt == 1 && w.sound == 7 &&
                w.flags == 0x200001 && w.flyspr[0] == -1 && w.explspr[0] == -1;
       }},
      {"range makes a missile weapon", "#selectweapon \"Spear\"\n#range 5\n#end",
       [] { return W(SPEAR).range == 5 && W(SPEAR).len == 0 && W(SPEAR).ammo == 12; }},
      {"ammo after range", "#selectweapon \"Spear\"\n#range 5\n#ammo 3\n#end", [] { return W(SPEAR).ammo == 3; }},
      {"range 0 changes only the range", "#selectweapon 1\n#range 0\n#end",
       [] { return W(SPEAR).range == 0 && W(SPEAR).len == 3 && W(SPEAR).ammo == 0; }},
      {"values are clamped", "#newweapon 800\n#dmg 5000\n#att -90\n#def 90\n#nratt -9\n#len 12\n#ammo 99\n#aoe -4\n#end",
       [] {
         // Each number lies outside its range and ends on the nearer bound: damage 5000 becomes
         // 999, attack -90 becomes -25, and area -4 becomes 0.
         const weaponrow &w = W(800);
         return w.dmg == 999 && w.att == -25 && w.def == 25 && w.nratt == -3 && w.len == 7 && w.ammo == 30 && w.aoe == 0;
       }},
      {"secondary effect of itself is ignored", "#newweapon 800\n#secondaryeffect 800\n#end",
       [] { return W(800).secondary == 0; }},
      {"secondary effect always is negated", "#newweapon 800\n#secondaryeffectalways 4\n#end",
       [] { return W(800).secondary == -4; }},
      {"secondary effect past the table", "#newweapon 800\n#secondaryeffect 2000\n#end",
       [] { return W(800).secondary == 0; }},
      {"sounds kept or stored", "#newweapon 800\n#sound 90\n#end\n#newweapon 801\n#sound 60\n#end\n#newweapon 802\n#sound -4\n#end\n"
                                "#newweapon 803\n#sound 80\n#end",
       [] { return W(800).sound == 7 && W(801).sound == 7 && W(802).sound == 0 && W(803).sound == 80; }},
      {"flyspr bounds", "#newweapon 800\n#flyspr 430 1\n#end\n#newweapon 801\n#flyspr 420 10\n#end",
       [] { return W(800).flyspr[0] == -1 && W(801).flyspr[0] == 420 && W(801).flyspr[1] == 10; }},
      {"explspr", "#newweapon 800\n#explspr 5\n#end\n#newweapon 801\n#explspr -1\n#end",
       [] { return W(800).explspr[0] == 10000 && W(800).explspr[1] == 5 && W(801).explspr[0] == -1; }},
      {"longer keywords first",
       "#newweapon 800\n#dt_demononly\n#skip2\n#undeadonly\n#mrnegateseasily\n#range050\n#end\n"
       "#newweapon 801\n#dt_demon\n#skip\n#mrnegates\n#range0\n#end",
       [HI] {
         // Weapon 800 uses the longer keyword of each pair and 801 the shorter. If #dt_demon were
         // matched first, 800 would have damage type 107 and not 106; if #skip were, it would have
         // bit 0x8 * HI. Masks are used because the default flags are set too.
         return W(800).dt == 106 && (W(800).flags & (0x10 * HI)) && !(W(800).flags & (0x8 * HI)) &&
                (W(800).flags & 0x4000000) && (W(800).flags & 0x1000000) && (W(800).flags & (0x4 * HI)) &&
                W(801).dt == 107 && (W(801).flags & (0x8 * HI)) && (W(801).flags & 0x1000) && (W(801).flags & (0x2 * HI));
       }},
      {"flags cleared and set", "#newweapon 800\n#nostr\n#magic\n#charge\n#pierce\n#fire\n#end",
       [HI] { return W(800).flags == (0x80000000ull | 0x20 | 0x40 * HI); }},
      {"the end row can be overwritten", "#newweapon 1999\n#name \"Last\"\n#dmg 3\n#end",
       [] { return strcmp(W(1999).name, "Last") == 0 && W(1999).dmg == 3 && weaponnr("Last") == 1999; }},
      {"the first touch makes 1999 the end row", "#newweapon 800\n#end",
       [] { return W(1999).dmg == -999 && strcmp(W(1999).name, "end") == 0; }},
      {"commands outside a block are skipped", "#dmg 40\n#selectweapon 1\n#newweapon 900\n#dmg 6\n#end\n#dmg 7",
       [] { return W(SPEAR).dmg == 6 && W(900).dmg != 6; }},
  });
}

// Read from the live table on each call, as W does for weapons.
const armorrow &A(int32_t n) { return armordata[n]; }

TEST_F(ModSections, Armors) {
  // #prot chooses the body parts from the type in force when it runs, so type 6 set first gives
  // one head entry. A new armor starts as type 5, which the refused type 9 leaves in place. The
  // shield's protection of 60 is held to 50.
  runcases({
      {"helmet after type", "#newarmor 300\n#type 6\n#prot 3\n#end",
       [] { return A(300).type == 6 && A(300).protpart[0] == AP_HEAD && A(300).protval[0] == 3 && A(300).protpart[1] == 0; }},
      {"prot before type keeps body parts", "#newarmor 300\n#prot 3\n#type 6\n#end",
       [] {
         // Here #prot runs while the type is still the default 5, so it writes body, arm and leg.
         // The later #type 6 changes the type alone, and a zero part ends the list.
         return A(300).type == 6 && A(300).protpart[0] == AP_BODY && A(300).protpart[1] == AP_ARM &&
                A(300).protpart[2] == AP_LEG && A(300).protpart[3] == 0;
       }},
      {"shield", "#newarmor 300\n#type 4\n#prot 60\n#end",
       [] { return A(300).protpart[0] == AP_SHIELD && A(300).protval[0] == 50; }},
      {"a bad type changes nothing", "#newarmor 300\n#type 9\n#def 30\n#enc -60\n#rcost 2000\n#end",
       [] { return A(300).type == 5 && A(300).def == 20 && A(300).enc == -50 && A(300).rcost == 1000; }},
      {"by name", "#selectarmor \"Buckler\"\n#name \"Small Buckler\"\n#end",
       [] { return strcmp(A(1).name, "Small Buckler") == 0; }},
  });
}

TEST_F(ModSections, NamesGeneralAndMercenaries) {
  // The general constants need no block, and one inside a weapon block still takes effect. They
  // are clamped like the others: #poppergold 0 gives 1 and #tempscalecap 9 gives 6.
  runcases({
      {"name type 100 is list 0", "#selectnametype 100\n#clear\n#addname \"Ada\"\n#addname \"Bo\"\n#end",
       [] {
         // The list index is the name type less 100, so type 100 is list 0 and type 299 is list
         // 199. The word "end" after the last name closes a list, which shows that #clear left
         // none of the old names in between.
         return strcmp(namelist[0][0], "Ada") == 0 && strcmp(namelist[0][1], "Bo") == 0 &&
                strcmp(namelist[0][2], "end") == 0;
       }},
      {"names are cut to 35", "#selectnametype 299\n#clear\n#addname \"0123456789012345678901234567890123456789\"\n#end",
       [] { return strlen(namelist[199][0]) == 35; }},
      {"general constants clamp", "#poppergold 0\n#tempscalecap 9\n#deathdeath -20000\n#luckevents 7",
       [] { return poppergold == 1 && tempscalecap == 6 && deathdeath == -10000 && luckevents == 7; }},
      {"general inside another block", "#newweapon 800\n#resourcemult 300\n#end", [] { return resourcemult == 300; }},
      {"three bands after clearing",
       "#clearmercs\n#newmerc\n#name \"One\"\n#end\n#newmerc\n#name \"Two\"\n#end\n#newmerc\n#name \"Three\"\n#end",
       [] { return mercend() == 3 && strcmp(mercdata[2].name, "Three") == 0 && strcmp(mercdata[3].name, "end") == 0; }},
      {"a band's defaults and troops",
       "#newmerc\n#unit \"Militia\"\n#com \"Commander\"\n#item \"a\"\n#item \"b\"\n#item \"c\"\n#item \"d\"\n#item \"e\"\n#end",
       [] {
         // mercend gives the index of the end row, so the band just added is the row before it,
         // wherever the built-in bands stop.
         const mercrow &m = mercdata[mercend() - 1];
         // The troops and the commander come from the text, the rest are defaults. Five items are
         // given without a refusal, and the fourth is found in its place.
         return m.nrunits == 10 && m.unit == monnr("Militia") && m.com == monnr("Commander") && m.eramask == 7 &&
                m.minpay == 100 && strcmp(m.bossname, "Big Boss") == 0 && strcmp(m.items[3], "d") == 0;
       }},
      {"nrunits 0 after unit", "#clearmercs\n#newmerc\n#unit \"Militia\"\n#nrunits 0\n#minpay 0\n#level 5\n#end",
       [] { return mercdata[0].nrunits == 0 && mercdata[0].minpay == 1 && mercdata[0].level == 2; }},
  });
}

// Live like W and A, so it is called inside the checks.
const siterow &S(int32_t n) { return sitedata[n]; }

TEST_F(ModSections, SitesAndPopulationTypes) {
  // #newsite without a number takes the first free row from 1500 on, so the second one gets 1501.
  // Rows written with the same #gems kind twice keep one feature holding the later amount, 7.
  runcases({
      {"a built-in site kept", "#selectsite 1\n#end",
       [] { return S(1).featid[0] == 6 && S(1).featval[0] == 2 && S(1).featid[1] == 3; }},
      {"free slots from 1500", "#newsite\n#name \"P\"\n#end\n#newsite\n#name \"Q\"\n#end",
       [] { return strcmp(S(1500).name, "P") == 0 && strcmp(S(1501).name, "Q") == 0; }},
      {"gems replace their feature", "#newsite 1600\n#gems 2 5\n#gems 2 7\n#end",
       [] { return S(1600).featid[0] == 3 && S(1600).featval[0] == 7 && S(1600).featid[1] == 0; }},
      {"clamped numbers", "#newsite 1600\n#rarity 20\n#path -3\n#level 12\n#end",
       [] { return S(1600).rarity == 13 && S(1600).path == 0 && S(1600).level == 9; }},
      {"table keywords", "#newsite 1600\n#mon \"Militia\"\n#mon 18\n#gold 20000\n#gold 5\n#lab 7\n#fortpart 2\n#end",
       [] {
         // The features are searched through and counted, so the check does not depend on the
         // order in which the commands stored them.
         const siterow &s = S(1600);
         int32_t mons = 0, golds = 0, gold = 0, lab = 0;
         // A zero id ends the features, and the bound covers a row that is full.
         for (int32_t i = 0; i < SITEFEATS && s.featid[i]; i++) {
           // #mon adds a feature each time, so two commands must leave two entries.
           mons += s.featid[i] == 11;
           // #gold replaces its feature, so 20000 and then 5 must leave one entry with 5. The
           // count is needed because a second entry would go unnoticed if only the value were
           // kept.
           if (s.featid[i] == 13) golds++, gold = s.featval[i];
           // The script gives 7, and the stored value must be 1.
           if (s.featid[i] == 15) lab = s.featval[i];
         }
         return mons == 2 && golds == 1 && gold == 5 && lab == 1;
       }},
      {"the end row can be overwritten", "#newsite 1999\n#end\n#newsite 1999\n#name \"Last\"\n#path 2\n#end",
       [] { return strcmp(S(1999).name, "Last") == 0 && S(1999).rarity == -1 && sitename2nr("Last") == 1999; }},
      {"recruitment lists", "#selectpoptype 3\n#clearrec\n#addreccom \"Commander\"\n#addrecunit 18\n#cleardef\n#end",
       [] {
         // The commander is added first and still stands after the unit: units go before the
         // marker -2 and commanders between it and the end marker -1. #cleardef must leave the
         // defence row empty from its first entry.
         const int32_t *l = poptypedata[3].mon;
         return l[0] == 18 && l[1] == -2 && l[2] == monnr("Commander") && l[3] == -1 && popdefdata[3].featid[0] == 0;
       }},
  });
  // Called directly, because no mod text gets this far: #selectpoptype refuses -1 and 100, the
  // numbers just outside the table, before any list is touched. The function has to turn them away
  // itself and return -1.
  EXPECT_EQ(addpoprec(-1, 18, -2), -1);
  EXPECT_EQ(addpoprec(100, 18, -2), -1);
}

}  // namespace
