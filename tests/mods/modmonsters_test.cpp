// The monster type section, case by case over the type's record.
#include <gtest/gtest.h>

#include <cstring>

#include "game/rules_costs.h"
#include "gamedata/descriptions.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "mods/modparse.h"
#include "tests/mods/modfixture.h"

namespace {

using ModMonsters = ModTest;

// The scripts below spell this number out as "#newmonster 3100", so a change here must be made in
// their texts too, or the checks read a row that no case wrote.
const int32_t NEWMON = 3100;

// The type's value of the ability, and whether it has it at all.
int32_t monfxof(int32_t m, int32_t code, bool *has = nullptr) {
  // The reference is into the live table, so a check sees what the mod text has just written.
  const monrow &r = mondata[m];
  // The list of abilities ends at the first zero id. The MONFX bound is needed as well, because a
  // full row has no zero to stop at.
  for (int32_t i = 0; i < MONFX && r.fxid[i]; i++)
    if (r.fxid[i] == code) {
      if (has) *has = true;
      return r.fxval[i];
    }
  // A stored value of 0 and a missing ability both return 0, so a caller that must tell them apart
  // has to pass has.
  if (has) *has = false;
  return 0;
}
// Asks for absence through the flag and not the value, so an ability left behind with the value 0
// still counts as present.
bool monfxnone(int32_t m, int32_t code) {
  bool has;
  monfxof(m, code, &has);
  return !has;
}
bool monbit(int32_t m, int32_t bit) { return (mondata[m].flags >> bit) & 1; }
// Counts up to the first entry that is not positive. A gap in the list would hide the weapons
// behind it, so the count also shows that the list is packed from the front.
int32_t monweapons(int32_t m) {
  int32_t n = 0;
  while (n < MONWEAPONS && mondata[m].weapons[n] > 0) n++;
  return n;
}
// The rows of all types share one table, ended by a negative mnr, so the whole table is walked. In
// the magic case below, #magicskill 6 1 and then 6 3 leave one row, and two equal #custommagic
// commands leave two more, which makes three.
int32_t monskillrows(int32_t m) {
  int32_t n = 0;
  for (int32_t r = 0; r < SPELLABROWS && spellab[r].mnr >= 0; r++) n += spellab[r].mnr == m;
  return n;
}

TEST_F(ModMonsters, Cases) {
  // The number is looked up before any case runs and captured by value in the weapon case, whose
  // script names the weapon while its check compares numbers.
  const int32_t militia = monnr("Militia"), spear = weaponnr("Spear");
  ASSERT_GT(militia, 0);
  // Each case gives a title, the mod text, the number of refusals expected and the check. The last
  // case expects 6: two type numbers, an unknown name, an empty name, #hp without a value and
  // #copyspr 7000.
  runmodcases({
      {"longer keywords reach their own rows",
       "#newmonster 3100\n#healer 50\n#coldpower 2\n#hpoverflow\n#animalawe 5\n#nametype 150\n#end", 0,
       [] {
         // Each of these keywords starts with a shorter one: #healer with #heal, #hpoverflow with
         // #hp. The second half of the check shows that the short ones did not fire: bits 0 and 2
         // are clear, ability 220 is absent, hp is still 10 and the name is empty.
         return monfxof(NEWMON, 212) == 50 && monfxof(NEWMON, 176) == 2 && monfxof(NEWMON, 353) == 1 &&
                monfxof(NEWMON, 162) == 5 && monfxof(NEWMON, 251) == 150 && !monbit(NEWMON, 0) &&
                !monbit(NEWMON, 2) && monfxnone(NEWMON, 220) && mondata[NEWMON].hp == 10 && !mondata[NEWMON].name[0];
       }},
      {"the short keywords still work", "#newmonster 3100\n#heal\n#animal\n#cold\n#hp 40\n#name \"Bramble\"\n#end", 0,
       [] {
         return monbit(NEWMON, 0) && monbit(NEWMON, 2) && monfxof(NEWMON, 220) == 3 && mondata[NEWMON].hp == 40 &&
                strcmp(mondata[NEWMON].name, "Bramble") == 0;
       }},
      {"a numbered new type on a built-in one empties it", "#newmonster 2000\n#end", 0,
       [] { return !mondata[2000].name[0] && mondata[2000].spr > 0 && mondata[2000].hp == 10; }},
      {"copystats renames, a later name wins",
       "#selectmonster 100\n#copystats 5\n#end\n#selectmonster 101\n#copystats 5\n#name \"Later\"\n#end", 0,
       [] { return strcmp(mondata[100].name, mondata[5].name) == 0 && strcmp(mondata[101].name, "Later") == 0; }},
      {"weapons are appended, cleared, and refused past ten",
       "#newmonster 3100\n#weapon \"Spear\"\n#weapon \"Spear\"\n#end\n#newmonster 3101\n#weapon 1\n#clearweapons\n"
       "#weapon 2\n#end\n#newmonster 3102\n#weapon 1\n#weapon 1\n#weapon 1\n#weapon 1\n#weapon 1\n#weapon 1\n#weapon 1\n"
       "#weapon 1\n#weapon 1\n#weapon 1\n#weapon 1\n#end",
       0,
       [spear] {
         // Type 3102 is given eleven weapons and keeps ten. The case expects 0 refusals, so the
         // eleventh is dropped without being counted as one.
         return monweapons(NEWMON) == 2 && mondata[NEWMON].weapons[1] == spear && monweapons(3101) == 1 &&
                mondata[3101].weapons[0] == 2 && monweapons(3102) == 10;
       }},
      {"resistances: 100 the bit, other values the ability",
       "#newmonster 3100\n#fireres 100\n#end\n#newmonster 3101\n#fireres 100\n#fireres 50\n#end\n"
       "#newmonster 3102\n#fireres 50\n#fireres 0\n#end",
       0,
       [] {
         // The bit and the ability exclude each other. After 100 and then 50, bit 9 is cleared
         // again and ability 198 holds 50; after 50 and then 0, neither remains.
         return monbit(NEWMON, 9) && monfxnone(NEWMON, 198) && !monbit(3101, 9) && monfxof(3101, 198) == 50 &&
                !monbit(3102, 9) && monfxnone(3102, 198);
       }},
      {"heat, eyes and item slots", "#newmonster 3100\n#heat\n#eyes 1\n#itemslots 16\n#end\n#newmonster 3101\n#heat 500\n#eyes 2\n#end",
       0,
       [] {
         // #heat without a number stores 3, and 500 is held to 100. Eyes are stored as the
         // difference from two, so 1 gives -1 and 2 leaves no ability at all. Item slots 16 come
         // out as 0x18, with 0x8 added to the 0x10 given.
         return monfxof(NEWMON, 316) == 3 && monfxof(NEWMON, 178) == -1 && monfxof(NEWMON, 182) == 0x18 &&
                monfxof(3101, 316) == 100 && monfxnone(3101, 178);
       }},
      {"statistics the check refuses are held to its bounds",
       "#newmonster 3100\n#str 70\n#prot 99\n#enc 60\n#prec 51\n#att 99\n#def 80\n#mr 90\n#mor 0\n#rcost 5000\n#end", 0,
       [] {
         // These values are accepted and then held to a bound: strength 70 becomes 50. The next
         // case gives strength 100, which is ignored altogether and leaves the default 10.
         const monrow &m = mondata[NEWMON];
         return m.str == 50 && m.prot == 50 && m.enc == 50 && m.prec == 50 && m.att == 50 && m.def == 50 && m.mr == 50 &&
                m.mor == 1 && m.rcost == 1000;
       }},
      {"values outside the accepted range are ignored", "#newmonster 3100\n#str 100\n#size 7\n#ap 1\n#end", 0,
       [] { return mondata[NEWMON].str == 10 && mondata[NEWMON].size == 2 && mondata[NEWMON].ap == 12; }},
      {"a block-opening command inside a block is skipped", "#selectmonster 5\n#selectmonster 10\n#hp 77\n#end", 0,
       [] { return mondata[5].hp == 77; }},
      {"magic rows: a path replaces, masks add",
       "#newmonster 3100\n#magicskill 6 1\n#magicskill 6 3\n#custommagic 256 50\n#custommagic 256 50\n#end\n"
       "#newmonster 3101\n#magicskill 2 1\n#clearmagic\n#end",
       0, [] { return monskillrows(NEWMON) == 3 && getsa(NEWMON, 6) == 3 && monskillrows(3101) == 0; }},
      {"one leadership of each kind", "#newmonster 3100\n#goodleader\n#expertleader\n#poormagicleader\n#okmagicleader\n#end", 0,
       [] { return mondata[NEWMON].flags3 == (0x8000000u | 0x10u); }},
      {"description and fixed name", "#newmonster 3100\n#descr \"Thorny.\"\n#fixedname \"Old Bramble\"\n#end", 0,
       [] {
         // The description is filed under a key made from the type's number, here "mon3100", while
         // the fixed name sits in a table indexed by that number.
         const int32_t d = finddescr("mon%d", NEWMON);
         return d > 0 && strcmp(descrdata[d], "Thorny.") == 0 && strcmp(fixednames[NEWMON], "Old Bramble") == 0;
       }},
      {"bad commands are refused and change nothing",
       "#selectmonster 7001\n#newmonster 1999\n#selectmonster \"No Such Beast\"\n#newmonster 3100\n#name \"\"\n#hp\n"
       "#copyspr 7000\n#end",
       6, [] { return !mondata[NEWMON].name[0] && mondata[NEWMON].hp == 10 && mondata[NEWMON].spr > 0; }},
  });
  (void)militia;
}

// What the check refuses at the end of the pass is mended there, with a
// message naming the file and the type.
TEST_F(ModMonsters, ShapesOfOtherAgesAndDearTypesAreMended) {
  // Each case expects one refusal. Type 3101 has age 80 against 50 and loses its shape change;
  // 3102 has 50 as well and keeps it. In the second case two weapons of cost 1000 push the type
  // past the limit.
  runmodcases({
      {"a shape change between different maximum ages is dropped",
       "#newmonster 3100\n#maxage 50\n#end\n#newmonster 3101\n#maxage 80\n#shapechange 3100\n#end\n"
       "#newmonster 3102\n#maxage 50\n#shapechange 3100\n#end",
       1, [] { return monfxnone(3101, 193) && monfxof(3102, 193) == 3100; }},
      {"a resource cost above 1000 is held to it",
       "#newweapon 800\n#rcost 1000\n#end\n#newmonster 3100\n#size 6\n#weapon 800\n#weapon 800\n#end", 1,
       [] { return getrescost(NEWMON) == 1000; }},
  });
  // Only the last refusal is kept, so this reads the message of the final case above. A case added
  // after it would have to be matched here.
  EXPECT_NE(std::string(modlastrefusal).find("t.om: monster 3100"), std::string::npos) << modlastrefusal;
}

}  // namespace
