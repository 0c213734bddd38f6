// The developers' console without its window: a typed line reaches the first
// row of the command table that matches it; numbers that cannot be read or
// lie outside a row's range do nothing; the test battles are fought in the
// scratch province under the settings typed before.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/random.h"
#include "game/files_replay.h"
#include "foundation/strings.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "game/names.h"
#include "game/runpaths.h"
#include "gamedata/events.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "foundation/html.h"
#include "info/datadumps.h"
#include "info/console.h"
#include "info/testbattles.h"
#include "tests/fuzz/consolelinefuzz.h"
#include "tests/support/fuzzcorpus.h"
#include "tests/support/game/fixturegame.h"

namespace console_test_file {
namespace {

// What the hooks were asked to show.
struct shown {
  std::vector<std::string> boxes;
  // A unit box is stored as unit number times 10 plus mode, so unit 123 in mode 1 is 1231. The
  // tests take it apart again with / 10 and % 10.
  std::vector<int32_t> units, montypes;
  std::string answer;  // what every input box is answered
} seen;

// Empties what was seen and installs fresh hooks. The hooks capture nothing, which is why they
// report through the global seen.
void record() {
  seen = shown{};
  console_hooks = consolehooks{};
  console_hooks.msgbox = [](const char *t) { seen.boxes.push_back(t); };
  // The n passed in counts characters without the closing zero, hence the size n + 1. A longer
  // answer is cut.
  console_hooks.input = [](const char *, char *buf, int32_t n) { snprintf(buf, static_cast<size_t>(n) + 1, "%s", seen.answer.c_str()); };
  console_hooks.unitbox = [](int32_t unr, int32_t mode) { seen.units.push_back(unr * 10 + mode); };
  console_hooks.montypebox = [](int32_t mnr, int32_t) { seen.montypes.push_back(mnr); };
}

// A file that cannot be opened reads as an empty string, the same as an empty file. The
// stored-page test relies on this to notice a missing page.
std::string slurp(const std::string &path) {
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return "";
  std::string s;
  char b[4096];
  size_t n;
  while ((n = fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
  fclose(f);
  return s;
}

std::string logtext() { return slurp("log.txt"); }

class DebugConsole : public testing::Test {
 protected:
  // Several tests call this again inside their loops, so that each table row or run starts from a
  // fresh fixture game, fresh test battle settings and empty hook records.
  void SetUp() override {
    makefixturegame();
    resettestbattle();
    record();
    dbgreset();
    keeplevel = dbglevel;
    dbglevel = 1;
    snprintf(confpath, sizeof confpath, ".");
    // The history file must be gone before openconsole, which reads it from confpath. Otherwise
    // "!!" could repeat a command from an earlier test.
    remove("./.orv4history");
    openconsole();
  }
  void TearDown() override {
    console_hooks = consolehooks{};
    dbglevel = keeplevel;
  }
  // Return values are ignored here; tests that care about them call consoleline themselves. The
  // player is passed by address because a command may change it, as "spellbook" does.
  void lines(const std::vector<const char *> &ls) {
    for (const char *l : ls) consoleline(l, &player);
  }
  // -1 stands for no player; "ai" and "kingdomvalue" then only log that there is none.
  int32_t player = -1;
  int32_t keeplevel = 0;
};

TEST_F(DebugConsole, CommandTable) {
  struct row {
    std::vector<const char *> lines;
    std::function<bool()> effect;
  };
  // Each row types its lines in order and then checks the state they leave. The "gold 200" row
  // checks kingdom 199 to show that a number past the range is not clamped to a neighbour.
  const std::vector<row> rows = {
      {{"gold 7"}, [] { return kingdom[7].gold == 5000; }},
      {{"gold 200"}, [] { return kingdom[199].gold != 5000; }},
      {{"gold 0"}, [] { return kingdom[0].gold == 5000; }},
      {{"gold 7", "d2"}, [] { return kingdom[7].gold == 5000 && dbglevel == 2; }},
      {{"evilcom 5"}, [] { return testbattle.evilleader == 5 && testbattle.evilcount == 25 && testbattle.eviltype == 79; }},
      {{"evil 10 -1", "good 3 686"},
       [] { return testbattle.evilcount == 10 && testbattle.eviltype == -1 && testbattle.goodcount == 3; }},
      {{"swapteams", "swapteams"},
       [] {
         // Swapping twice must undo itself, so these are the settings resettestbattle gives: 25 of
         // type 79 under leader 70 against 25 of type 686 under leader 998.
         const testbattlerec &t = testbattle;
         return t.eviltype == 79 && t.evilcount == 25 && t.goodtype == 686 && t.goodcount == 25 && t.goodleader == 998 &&
                t.spellleader == 998 && t.evilleader == 70;
       }},
      {{"batmap arena7"}, [] { return strcmp(testbattle.batmap, "arena7") == 0; }},
      {{"batmap arena7", "batmap "}, [] { return testbattle.batmap[0] == 0; }},
      {{"sea", "castle 5", "cold1", "death", "unmagic"},
       [] {
         const testbattlerec &t = testbattle;
         return t.terrain == TER_SEA && t.castle == 5 && t.temperature == 1 && t.death == 2 && t.drain == 2;
       }},
      {{"inferno", "castle 4", "normal"},
       [] { return testbattle.plane == 0 && testbattle.castle == 0 && testbattle.goodtype == 686; }},
      {{"wrap 3"}, [] { return gameinfo.wrapmap == 3; }},
  };
  for (size_t i = 0; i < rows.size(); i++) {
    SetUp();
    // Starting from 1 means that a gold of 5000 can only come from the command under test.
    kingdom[7].gold = kingdom[0].gold = kingdom[199].gold = 1;
    gameinfo.wrapmap = 0;
    lines(rows[i].lines);
    EXPECT_TRUE(rows[i].effect()) << "row " << i << ": " << rows[i].lines[0];
  }
}

TEST_F(DebugConsole, FuzzCorpusReplays) {
  // The lower bound makes the test fail when the corpus is missing or not found, instead of
  // passing with nothing replayed.
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/consoleline", consolelinefuzz, "no row matches"), 8);
}

TEST_F(DebugConsole, UnreadableNumberIsNoNumber) {
  // The readable command comes first to show that it works. Gold then goes back to 1, so a misread
  // "gold x" would show up as 5000.
  lines({"gold 7"});
  kingdom[7].gold = 1;
  lines({"gold x", "evilcom x", "castle -3"});
  EXPECT_EQ(kingdom[7].gold, 1);
  EXPECT_EQ(testbattle.evilleader, 70);
  EXPECT_EQ(testbattle.castle, 0);
}

TEST_F(DebugConsole, BoxesAndLogLines) {
  lines({"landinfo 99999"});
  ASSERT_EQ(seen.boxes.size(), 1u);
  EXPECT_NE(seen.boxes[0].find("(1504)"), std::string::npos) << seen.boxes[0];
  // With a number the command only writes to the log, so no unit box may open; without one it
  // takes the other path, tested below.
  lines({"com 12"});
  EXPECT_NE(logtext().find("com 12, unr "), std::string::npos);
  EXPECT_TRUE(seen.units.empty());
  // "com" alone asks for a type, shows its new commander in mode 1 and kills him.
  seen.answer = "686";
  lines({"com"});
  ASSERT_EQ(seen.units.size(), 1u);
  EXPECT_EQ(seen.units[0] % 10, 1);
  // Dividing by 10 drops the mode and leaves the unit number, which indexes the unit table.
  EXPECT_LE(unit[seen.units[0] / 10].hp, 0);
  // "spellbook" is matched before the "spell" rows: no test battle asks for a spell.
  seen.answer = "";
  lines({"spellbook"});
  EXPECT_EQ(player, 0);
  EXPECT_NE(logtext().find("--- spellbook for player 0 ---"), std::string::npos);
}

TEST_F(DebugConsole, UnknownSpellNameDoesNothing) {
  const std::vector<uint16_t> before(spellbook[5], spellbook[5] + SPELLBOOKLEN);
  // Preparing a test battle renames land 0 to "the test arena", so a name that survives proves
  // that no battle was set up.
  mystrcpy(land[0].name, "untouched", sizeof land[0].name);
  seen.answer = "No Such Spell Anywhere";
  // Both commands ask for the spell name through the input box and get the same unknown name.
  lines({"addspell 5", "spell"});
  EXPECT_EQ(std::vector<uint16_t>(spellbook[5], spellbook[5] + SPELLBOOKLEN), before);
  EXPECT_STREQ(land[0].name, "untouched");  // no battle was prepared
  EXPECT_NE(logtext().find("No Such Spell Anywhere"), std::string::npos);
}

TEST_F(DebugConsole, WithoutPlayerAiAndKingdomValueOnlyLog) {
  const int32_t gold = kingdom[FIXA].gold;
  lines({"ai", "kingdomvalue"});
  EXPECT_EQ(kingdom[FIXA].gold, gold);
  const std::string log = logtext();
  EXPECT_NE(log.find("ai: the console has no player"), std::string::npos);
  EXPECT_NE(log.find("kingdomvalue: the console has no player"), std::string::npos);
}

TEST_F(DebugConsole, ArenaPreparation) {
  struct row {
    std::vector<const char *> lines;
    uint32_t terrain;
    int32_t fort, fortopt0;
  };
  // The same castle 5 gets fort option 6 on a mountain but none in the sea. "night" adds the bit
  // 0x800000 to the terrain, and a later "day" takes it away again.
  const std::vector<row> rows = {
      {{"sea", "castle 5"}, TER_SEA, 5, 0},
      {{"mountain", "castle 5"}, TER_MOUNTAIN, 5, 6},
      {{"forest", "night"}, TER_FOREST | 0x800000, 0, 0},
      {{"forest", "night", "day"}, TER_FOREST, 0, 0},
  };
  for (const row &r : rows) {
    SetUp();
    lines(r.lines);
    // Called directly, so the prepared land can be checked without a battle changing it.
    setuptestland();
    EXPECT_EQ(landgeo[0].terrain, r.terrain) << r.lines[0];
    EXPECT_EQ(land[0].fort, r.fort) << r.lines[0];
    EXPECT_EQ(land[0].fortopts[0], r.fortopt0) << r.lines[0];
  }
}

TEST_F(DebugConsole, FightInTheTestArena) {
  // "normal" comes after "cave", "cold2" and "castle 1" and undoes all three, so the arena has
  // plain terrain, no cold and no fort. The troops set before it stay.
  lines({"good 3 686", "evil 3 79", "cave", "cold2", "castle 1", "normal", "fight"});
  EXPECT_STREQ(land[0].name, "the test arena");
  EXPECT_EQ(land[0].scales[SC_COLD], 0);
  EXPECT_EQ(land[0].fort, 0);
  EXPECT_EQ(landgeo[0].terrain, 0u);
  EXPECT_NE(checksums[0], 0);
}

// The same state fights the same battle again, whatever battles came before.
TEST_F(DebugConsole, FightTwiceFromTheSameStateIsTheSameBattle) {
  std::vector<int32_t> first;
  int32_t firstowner = -1;
  for (int32_t run = 0; run < 2; run++) {
    SetUp();
    // Both generators are seeded, and only after SetUp, so whatever the setup draws cannot make
    // the two runs differ.
    seedrandom(4242);
    csrand(77);
    lines({"good 3 686", "evil 3 79", "normal", "fight"});
    // A copy is needed because the next fight writes its sums into the same array.
    const std::vector<int32_t> sums(checksums, checksums + BATTLECHECKSUMS);
    // Without this check, two runs in which no battle was fought would also compare equal.
    EXPECT_NE(sums[0], 0);
    if (run == 0) {
      first = sums;
      firstowner = land[0].owner;
    } else {
      EXPECT_EQ(sums, first);
      EXPECT_EQ(land[0].owner, firstowner);
    }
  }
}

TEST_F(DebugConsole, FightHorrorWithoutGoodTroopsDoesNothing) {
  mystrcpy(land[0].name, "untouched", sizeof land[0].name);
  // Type -1 leaves the good side without troops, so the fight must stop before the land is
  // prepared.
  lines({"good 25 -1", "fight horror"});
  EXPECT_STREQ(land[0].name, "untouched");
}

TEST_F(DebugConsole, HistoryRepeatsTheLastCommand) {
  lines({"gold 7"});
  kingdom[7].gold = 1;
  // Opening the console again takes the history from its file, so the command must have been saved
  // there and not merely kept in memory.
  openconsole();
  EXPECT_STREQ(conhistory[0], "gold 7");
  EXPECT_EQ(consoleline("!!", &player), 0);
  EXPECT_EQ(kingdom[7].gold, 5000);
  remove("./.orv4history");
  openconsole();
  // With no history there is nothing to repeat and the call returns 1, against 0 for the repeat
  // above.
  EXPECT_EQ(consoleline("!!", &player), 1);
}

// The game generator as the program starts: the pages draw from it (a new
// unit's age), so they are made from that state whatever ran before.
const randstate atstart = nowrand();

// A missing stored page is written from the run, to be looked at and committed.
TEST_F(DebugConsole, PagesOfTheFixtureDataAsStored) {
  // The state must be set before SetUp, because making the fixture's units already draws from the
  // generator.
  setrand(atstart);
  SetUp();
  htmltablewidth = 700;
  // The events page of the rows there were when it was stored: rows added
  // after them are content of their own, not the page's making.
  constexpr int32_t PAGEEVENTS = 238;
  // Row 238 becomes the end mark for a moment, so the dump stops after row 237. The real row is
  // put back before the pages are compared.
  const evtrow after = evtdata[PAGEEVENTS];
  evtdata[PAGEEVENTS].rarity = EVT_END;
  testing::internal::CaptureStdout();
  printgods();
  eventsdump();
  testing::internal::GetCapturedStdout();
  evtdata[PAGEEVENTS] = after;
  for (const char *page : {"gods.html", "events.html"}) {
    const std::string stored = std::string(ORV4_SOURCE_DIR "/tests/info/golden/") + page, made = slurp(page);
    // The page is written first and then read again by the comparison, so a run without a stored
    // page passes and leaves the new one in the source tree.
    if (slurp(stored).empty())
      if (FILE *f = fopen(stored.c_str(), "wb")) fwrite(made.data(), 1, made.size(), f), fclose(f);
    EXPECT_EQ(made, slurp(stored)) << page;
  }
}

TEST_F(DebugConsole, NationWithoutFormsHasAnEmptyBraceList) {
  int32_t n = 5;
  while (nationdata[n].state != NS_FREE && nationdata[n].state != NS_END) n++;
  // The scratch nation may take the place of the end row, so one more row is needed behind it.
  ASSERT_LT(n + 1, NATIONROWS);
  const nationrow keep = nationdata[n], keepnext = nationdata[n + 1];
  // The end mark moves one row on before its old place is overwritten; without it the loop over
  // the nations would run past the scratch row.
  if (nationdata[n].state == NS_END) nationdata[n + 1] = nationdata[n];
  nationdata[n] = nationrow{};
  snprintf(nationdata[n].name, sizeof nationdata[n].name, "Formless");
  snprintf(nationdata[n].tag, sizeof nationdata[n].tag, "FML");
  testing::internal::CaptureStdout();
  printgods();
  const std::string out = testing::internal::GetCapturedStdout();
  // Both rows are restored before the check, so a failure does not leave the scratch nation to
  // later tests.
  nationdata[n] = keep, nationdata[n + 1] = keepnext;
  EXPECT_NE(out.find(std::to_string(n) + ": Formless\n{0}\n"), std::string::npos);
}

TEST_F(DebugConsole, EventTextsAndSuperCommonEvents) {
  int32_t e = 0;
  while (evtdata[e].rarity != EVT_END) e++;
  ASSERT_LT(e + 1, EVENTROWS);
  const evtrow keep = evtdata[e], keepnext = evtdata[e + 1];
  // The scratch event takes the end row's place, so the end mark has to be copied one row on
  // first.
  evtdata[e + 1] = evtdata[e];
  evtdata[e] = evtrow{};
  evtdata[e].text = "Scratch event";
  evtdata[e].effkind[0] = 21;
  evtdata[e].effval[0] = 150;
  EXPECT_STREQ(evtreqtext(e), "");
  EXPECT_EQ(std::string(evtefftext(e)), std::string("2com ") + montypename(150, 1));
  // This requirement kind has no text of its own, so the result stays as empty as with no
  // requirement at all.
  evtdata[e].reqkind[0] = 47;
  evtdata[e].reqval[0] = 5;
  EXPECT_STREQ(evtreqtext(e), "");
  testing::internal::CaptureStdout();
  // The same row is counted under two rarities. The shipped events add equally to both counts, so
  // the difference of 1 comes from the scratch row alone.
  evtdata[e].rarity = EVT_SCRIPTED;
  const int32_t scripted = countsupercommon();
  evtdata[e].rarity = EVT_WORLD;
  const int32_t world = countsupercommon();
  testing::internal::GetCapturedStdout();
  evtdata[e] = keep, evtdata[e + 1] = keepnext;
  EXPECT_EQ(scripted, world + 1);
}

TEST_F(DebugConsole, ResistancesWithinTwentyGiveNoLine) {
  constexpr int32_t TYPE = 79;
  const monrow keep = mondata[TYPE];
  const std::string name = std::string(mondata[TYPE].name) + " (" + std::to_string(TYPE) + ") has ";
  // The limits themselves, 20 and -20, are still within the range and give no line; -21 is the
  // first value past it.
  mondata[TYPE].fxid[0] = 198, mondata[TYPE].fxval[0] = 20;
  mondata[TYPE].fxid[1] = 201, mondata[TYPE].fxval[1] = -20;
  mondata[TYPE].fxid[2] = 0;
  checkres();
  // The log has to be read before the second checkres, which adds the very line this looks for.
  const bool within = logtext().find(name) == std::string::npos;
  mondata[TYPE].fxval[1] = -21;
  checkres();
  const bool outside = logtext().find(name + "coldres -21") != std::string::npos;
  mondata[TYPE] = keep;
  EXPECT_TRUE(within);
  EXPECT_TRUE(outside);
}

}  // namespace
}  // namespace console_test_file
