// The two shipped example mods executed together: what they write is what
// the files say, executing them again gives the same tables, and the
// restore gives back the built-in ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/checkgame.h"
#include "gamedata/descriptions.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gamedata/weapons.h"
#include "magic/spells.h"
#include "mods/modexec.h"
#include "mods/modparse.h"
#include "tests/mods/modfixture.h"

namespace {

using ModRealm = ModTest;

std::string modrealmslurp(const char *path) {
  std::string s;
  // Binary mode keeps the bytes as they are in the shipped file on every platform.
  FILE *f = fopen(path, "rb");
  // A file that cannot be opened gives an empty string and no failure here. The caller does not
  // test for it, so a wrong path shows up later, as names the mods should have made.
  if (!f) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

// Returns the first value stored for the code, or -1 if the nation lacks it, so that a missing
// attribute is not read as a stored 0.
int32_t modrealmattr(int32_t n, int32_t code) {
  for (int32_t i = 0; i < NATIONATTRS && nationdata[n].featid[i] > 0; i++)
    if (nationdata[n].featid[i] == code) return nationdata[n].featval[i];
  return -1;
}

TEST_F(ModRealm, BothExamplesWriteWhatTheySay) {
  writemodfile("example_arms.om", modrealmslurp(ORV4_SOURCE_DIR "/data/mods/example_arms.om"));
  writemodfile("example_realm.om", modrealmslurp(ORV4_SOURCE_DIR "/data/mods/example_realm.om"));
  // The counter runs on across executions, so the test compares it with its value beforehand and
  // not with zero.
  const int32_t refused = modrefusals;
  testing::internal::CaptureStderr();
  runmods({"example_arms.om", "example_realm.om"});
  // Taken straight after the first execution. It is the reference for both later executions.
  const std::string first = modtablebytes();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(modrefusals, refused) << modlastrefusal;

  // The names exist only once the mods have run, so the lookups must follow runmods.
  const int32_t warden = monnr("Thorn Warden"), reeve = monnr("Thorn Reeve");
  const int32_t blade = weaponnr("Thornblade"), coat = armornr("Lacquered Coat");
  // The two numbers index tables below, so a failed lookup has to stop the test here.
  ASSERT_EQ(warden, 3050);
  ASSERT_EQ(reeve, 3051);
  EXPECT_EQ(mondata[warden].weapons[0], blade);
  // A zero ends the weapon list, so the type has this one weapon and nothing left over.
  EXPECT_EQ(mondata[warden].weapons[1], 0);
  EXPECT_EQ(mondata[warden].armors[0], coat);
  EXPECT_EQ(mondata[warden].armors[1], armornr("Buckler"));
  EXPECT_EQ(mondata[reeve].weapons[0], blade) << "copied with the stats";
  EXPECT_EQ(getsa(reeve, 6), 1);

  const int32_t nat = 100;
  EXPECT_STREQ(nationdata[nat].name, "Briarholt");
  EXPECT_EQ(nationdata[nat].era, 2);
  EXPECT_EQ(nationdata[nat].state, 0);
  const int32_t militia = monnr("Militia"), scout = monnr("Scout");
  // Eight words reach exactly to the end marker: two units, -2, two commanders, and then -3, -4
  // and -1 with no foreign entries between them.
  const std::vector<int32_t> recruit(nationdata[nat].recruit, nationdata[nat].recruit + 8);
  EXPECT_EQ(recruit, (std::vector<int32_t>{warden, militia, -2, reeve, scout, -3, -4, -1}));
  // Pairs of attribute code and expected value. Several values are numbers looked up by name, so
  // the table does not depend on where the mods' types were placed.
  struct attr {
    int32_t code, value;
  } attrs[] = {{90, reeve},   {91, warden},  {92, 10},  {93, militia}, {94, 8},
               {95, scout},   {74, reeve},   {76, warden}, {80, 12},   {73, 1},
               {52, sitename2nr("Well of Whispers")}, {138, 4},  {294, warden}};
  for (const attr &a : attrs) EXPECT_EQ(modrealmattr(nat, a.code), a.value) << "attribute " << a.code;
  EXPECT_EQ(nationdata[nat].pretenders[0], monnr("Titan of the Forge"));
  // A zero in the third word ends the list, so it names at most two pretenders.
  EXPECT_EQ(nationdata[nat].pretenders[2], 0);
  EXPECT_GT(finddescr("era2 Briarholt"), 0);

  const int32_t spell = spellname2nbr("Briar Wall");
  // Fatal, because the spell's number is passed on to the lookups that follow.
  ASSERT_GE(spell, FIRSTMODSPELL);
  // The attribute holds the nation's number plus 100, so nation 100 is stored as 200. The next
  // line asks about nation 5, for which the spell must be restricted.
  EXPECT_EQ(getspellattr(spell, 278), nat + 100);
  EXPECT_TRUE(restrictedspell(spell, 5));
  EXPECT_EQ(getspldscr(spell) > 0, true);

  const int32_t item = mitemnr("Thorn Crown");
  ASSERT_GT(item, 0);
  const int32_t d = finddescr("item%d", item);
  ASSERT_GT(d, 0);
  EXPECT_STREQ(descrdata[d], "A circlet of living briar. Its wearer's wounds close as the thorns grow.");
  // Run while the mods' rows are still in the tables, before they are executed again or restored.
  checkgame(1);

  // Executing the same list again, and again after a restore, gives the
  // same tables; the restore gives the built-in ones back byte for byte.
  testing::internal::CaptureStderr();
  // There is no restore before this call. If it added to the rows of the first execution, entries
  // such as the recruits would appear twice and the bytes would differ.
  executeallmods();
  EXPECT_TRUE(modtablebytes() == first) << "executed twice";
  restoretables();
  EXPECT_TRUE(modtablebytes() == restored) << "restored";
  executeallmods();
  testing::internal::GetCapturedStderr();
  // Compared with == inside EXPECT_TRUE, so a failure prints the short label and not two whole
  // sets of tables.
  EXPECT_TRUE(modtablebytes() == first) << "executed after a restore";
}

}  // namespace
