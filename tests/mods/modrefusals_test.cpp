// Every command these sections refuse: the message with file and line, and
// the tables as if the line were not there.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "mods/modexec.h"
#include "mods/modparse.h"
#include "tests/mods/modfixture.h"

namespace {

using ModRefusals = ModTest;

// One refused command and its surroundings. The opening must leave its block open, because the
// test itself adds the #end after the refused line, and each of its lines must end in a newline or
// the line count goes wrong.
struct refusalcase {
  const char *open;  // lines before the refused one (may be empty)
  const char *line;  // the refused line
  // The text after the file and line prefix. It is compared whole, so a change of wording in the
  // parser must be repeated here.
  const char *message;
};

// Numbers just past a limit stand beside bad names: 599 and 2000 for a new weapon, 199 and 1000
// for a new armor. "#com 18" is refused with an empty name in its message, since its argument is
// not a quoted name. Rarity and loc are tested in both orders, as either command can complete a
// bad pair.
const refusalcase REFUSALS[] = {
    {"", "#selectweapon \"No Such Blade\"", "Bad #selectweapon command"},
    {"", "#selectweapon 2000", "Bad #selectweapon command"},
    {"", "#selectweapon -1", "Bad #selectweapon command"},
    {"", "#newweapon 599", "Bad #newweapon command"},
    {"", "#newweapon 2000", "Bad #newweapon command"},
    {"", "#newweapon", "Bad #newweapon command"},
    {"#newweapon 800\n", "#name \"\"", "#name, empty name"},
    {"#newweapon 800\n", "#dmg", "bad dmg for new weapon"},
    {"#newweapon 800\n", "#att", "bad att for new weapon"},
    {"#newweapon 800\n", "#def", "bad def for new weapon"},
    {"#newweapon 800\n", "#nratt", "bad nratt for new weapon"},
    {"#newweapon 800\n", "#len", "bad len for new weapon"},
    {"#newweapon 800\n", "#range ", "bad range for new weapon"},
    {"#newweapon 800\n", "#ammo", "bad ammo for new weapon"},
    {"#newweapon 800\n", "#aoe", "bad aoe for new weapon"},
    {"#newweapon 800\n", "#explspr", "bad explspr for weapon"},
    {"#newweapon 800\n", "#sound", "bad sound for weapon"},
    {"#newweapon 800\n", "#flyspr", "bad flyspr"},
    {"#newweapon 800\n", "#rcost", "bad rcost for new weapon"},
    {"#newweapon 800\n", "#secondaryeffectalways", "bad secondaryeffectalways for new weapon"},
    {"#newweapon 800\n", "#secondaryeffect", "bad secondaryeffect for new weapon"},
    {"", "#selectarmor \"No Such Coat\"", "Bad #selectarmor command"},
    {"", "#selectarmor 1000", "Bad #selectarmor command"},
    {"", "#newarmor 199", "Bad #newarmor command"},
    {"", "#newarmor 1000", "Bad #newarmor command"},
    {"#newarmor 300\n", "#name \"\"", "#name, empty name"},
    {"#newarmor 300\n", "#type", "bad type for new armor"},
    {"#newarmor 300\n", "#prot", "bad prot for new armor"},
    {"#newarmor 300\n", "#def", "bad def for new armor"},
    {"#newarmor 300\n", "#enc", "bad enc for new armor"},
    {"#newarmor 300\n", "#rcost", "bad rcost for new armor"},
    {"", "#selectnametype 99", "Bad #selectnametype command"},
    {"", "#selectnametype 300", "Bad #selectnametype command"},
    {"#selectnametype 100\n", "#addname \"\"", "#addname (name), empty name"},
    {"#newmerc\n", "#com \"Nobody Here\"", "bad #com, no monster called 'Nobody Here'"},
    {"#newmerc\n", "#com 18", "bad #com, no monster called ''"},
    {"#newmerc\n", "#unit \"Nobody Here\"", "bad #unit, no monster called 'Nobody Here'"},
    {"", "#selectsite \"No Such Place\"", "Bad #selectsite command"},
    {"", "#selectsite 2000", "Bad #selectsite command"},
    {"#selectsite \"Blood Pit\"\n", "#name \"Red Hollow\"", "site 50: an event names 'Blood Pit'"},
    {"", "#newsite 2000", "bad #newsite command"},
    {"", "#newsite -4", "bad #newsite command"},
    {"#newsite 1600\n", "#name \"\"", "#name, empty name"},
    {"#newsite 1600\n", "#path", "bad path for site"},
    {"#newsite 1600\n", "#level", "bad level for site"},
    {"#newsite 1600\n", "#rarity", "bad rarity for site"},
    {"#newsite 1600\n", "#loc", "bad loc for site"},
    {"#newsite 1600\n", "#gems", "bad gems for site"},
    {"#newsite 1600\n#rarity 2\n", "#loc 1024", "site 1600 would have rarity 2 with loc 1024"},
    {"#newsite 1600\n#loc 0\n", "#rarity 3", "site 1600 would have rarity 3 with loc 0"},
    {"#selectsite 1999\n", "#path 3", "site 1999 would have rarity 99 with loc 1023"},
    {"#newsite 1600\n", "#mon \"Nobody Here\"", "Bad #mon command, no monster called 'Nobody Here'"},
    {"", "#selectpoptype 100", "Bad #selectpoptype command"},
    {"", "#selectpoptype -1", "Bad #selectpoptype command"},
    {"#selectpoptype 2\n", "#addrecunit \"Nobody Here\"", "addrecunit: no monster called 'Nobody Here'"},
    {"#selectpoptype 2\n", "#addreccom \"Nobody Here\"", "addreccom: no monster called 'Nobody Here'"},
    {"#selectpoptype 2\n", "#addreccom 7001", "addreccom: monster 7001 is outside 0..7000"},
    {"#selectpoptype 2\n", "#addrecunit -3", "addrecunit: monster -3 is outside 0..7000"},
};

TEST_F(ModRefusals, EachRefusalIsToldAndChangesNothing) {
  // The tables without the refused line, once per opening.
  std::map<std::string, std::string> withouts;
  // The first pass builds the references. Each is the state after the opening alone, so what the
  // opening changes is not blamed on the refused line.
  for (const refusalcase &c : REFUSALS) {
    const std::string before = std::string("#modname \"r\"\n") + c.open;
    // Many cases share an opening, such as "#newweapon 800", and one execution serves them all.
    if (withouts.count(before)) continue;
    // Without this the rows of the previous opening would stay in the tables and end up in this
    // reference.
    restoretables();
    // The same text as in the second pass except for the refused line, including the closing #end.
    runmodtext(before + "#end\n");
    withouts[before] = modsectionbytes();
  }
  for (const refusalcase &c : REFUSALS) {
    const std::string before = std::string("#modname \"r\"\n") + c.open;
    // The first pass stored an entry for every opening, so this finds one and never adds an empty
    // string.
    const std::string &without = withouts[before];
    int32_t line = 1;
    for (char ch : before) line += ch == '\n';
    restoretables();
    const int32_t refused = modrefusals;
    testing::internal::CaptureStderr();
    runmodtext(before + c.line + "\n#end\n");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string want = "t.om:" + std::to_string(line) + ": " + c.message;
    // Exactly one more, so neither the opening nor the #end may be refused as well.
    EXPECT_EQ(modrefusals, refused + 1) << c.line;
    // A copy is compared, so the test is on the text and on the full message with its file and
    // line.
    EXPECT_EQ(std::string(modlastrefusal), want) << c.line;
    // Standard error may hold other lines too, so the message is searched for. The newline in the
    // search makes sure that nothing follows it on its line.
    EXPECT_NE(err.find(want + "\n"), std::string::npos) << err;
    // Compares contents only, without printing them, as they are whole tables.
    EXPECT_TRUE(modsectionbytes() == without) << c.line << ": the refused command changed a table";
  }
}

TEST_F(ModRefusals, FullListsRefuseTheirInsert) {
  // A hundred bands cannot be: the last row is the end row.
  std::string bands = "#modname \"r\"\n#clearmercs\n";
  for (int32_t i = 0; i < 100; i++) bands += "#newmerc\n#end\n";
  testing::internal::CaptureStderr();
  int32_t refused = modrefusals;
  runmodtext(bands);
  EXPECT_EQ(modrefusals, refused + 1);
  EXPECT_STREQ(modlastrefusal, "t.om:201: too many #newmerc");

  // 42 entries hold 40 types and the two markers.
  std::string pops = "#modname \"r\"\n#selectpoptype 5\n#clearrec\n";
  for (int32_t i = 0; i < 41; i++) pops += "#addrecunit 18\n";
  pops += "#end\n";
  // Read again because the bands above have already raised the counter.
  refused = modrefusals;
  runmodtext(pops);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(modrefusals, refused + 1);
  EXPECT_STREQ(modlastrefusal, "t.om:44: addrecunit: the recruitment list of poptype 5 is full");
}

}  // namespace
