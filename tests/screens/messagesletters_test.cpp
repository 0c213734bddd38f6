// Reading a turn's reports after a hosted battle and writing letters with
// gifts: the list opens on the first frame of the province view, its rows
// jump to provinces and commanders, battle reports show their summary, and a
// letter written with gold reaches the other player at the next host.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/guardwords.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "gui/guidata.h"
#include "battle/driver.h"
#include "battleview/screens/battleview.h"
#include "host/battlesupport.h"
#include "host/hostturn.h"
#include "game/files_replay.h"
#include "info/msgstore.h"
#include "info/screens/letters.h"
#include "info/screens/msglist.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/game/testgames.h"
#include "turn/screens/battlelist.h"
#include "turn/screens/playnation.h"
#include "turn/turnload.h"
#include "worldmap/bigmap.h"

namespace messagesletters_test_file {
namespace {

const char *const GAME = "mail";
// A row's action is one of these bases plus an index: READ, GOTO and VIEW take an index into msg,
// NATIONROW a nation number, and LETTER a letter's place among the writer's letters. NATIONROW and
// LETTER can both be 100 because they are clicked on different screens.
constexpr int32_t READ = 10000, GOTO = 20000, VIEW = 30000, NATIONROW = 100, LETTER = 100;

// Takes the step by value so that a check can be hung on a uikey or uiclick inside a step list.
// The check runs when the step's screen is up and before its own key or click goes out, so it
// reads what the earlier steps did.
uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

// The range is half open: hi itself is not counted. highestitem is the last index and not a count,
// hence the <= here and in the loops below.
int32_t itemswith(int32_t lo, int32_t hi) {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestitem; i++) n += boxitems[i].action >= lo && boxitems[i].action < hi;
  return n;
}

// The text of the item after the n-th one showing the text (the number of a Total row).
std::string after(const char *text, int32_t n) {
  // n drops only on items whose text matches, because || skips the decrement otherwise. With n = 1
  // the first "Total" lowers it to 0 and is passed over, and the second one is taken.
  for (int32_t i = 0; i < highestitem; i++) {
    if (strcmp(boxitems[i].text, text) != 0 || n-- > 0) continue;
    for (int32_t j = i + 1; j <= highestitem; j++)
      if (boxitems[j].text[0]) return boxitems[j].text;
  }
  return "";
}

// The whole text must match, so a headline that merely contains the words does not count.
bool shows(const std::string &text) {
  for (int32_t i = 0; i <= highestitem; i++)
    if (text == boxitems[i].text) return true;
  return false;
}

// The test passes trnflag 1 for the turn file the host wrote and 0 for the player's orders.
std::string path(int32_t k, int32_t trnflag) {
  char p[GAMEPATHLEN];
  gamefilename(p, sizeof p, GAME, trnflag, k, 0);
  return p;
}

// A file that cannot be opened gives an empty string and no error.
std::string slurp(const std::string &p) {
  std::string s;
  if (FILE *f = fopen(p.c_str(), "rb")) {
    // c is an int so that the byte 0xFF can be told from EOF.
    for (int c; (c = fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    fclose(f);
  }
  return s;
}

class MessagesLetters : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    initgeneral();
    setguardwords();
    freshgamedirs();
    warnendturn = 0;
    global_mappic[0] = bigmap.name[0] = 0;
  }
  // The first test puts a stub in the get-ready hook. It is cleared here and the battle view's
  // screens are registered again, so the stub does not reach a later test.
  void TearDown() override {
    turnload_hooks = {};
    battle_hooks.getready = nullptr;
    registerbattleviewscreens();
    ScreenTest::TearDown();
  }
  // A failed ASSERT_EQ returns from this helper alone: the test is marked as failed, but its body
  // goes on after the call.
  void host(const char *gname, int32_t turn) { ASSERT_EQ(hostfixed(gname, turn), 0); }
};

// ok is a plain function pointer, so the lambdas handed in cannot capture. The result indexes msg
// and is -1 when nothing fits, which the caller must rule out first.
int32_t firstof(int32_t pl, int32_t kind, bool (*ok)(const msgrec &)) {
  for (int32_t i = 0; i <= highestmsg; i++)
    if (msglisted(pl, i) && msg[i].kind == kind && ok(msg[i])) return i;
  return -1;
}

// The parts share one hosted game and build on each other: the message indices found early are
// used by later scripts, and the letters are written into the orders that the second host reads.
// Moving a part changes what the following ones start from.
TEST_F(MessagesLetters, ReportsJumpAndSummariesCountAndLettersCarryGold) {
  delvcrs();
  ASSERT_TRUE(maketestgame("battle"));
  writetestgame(GAME);
  host(GAME, FIXTURETURN);
  loadedturn lt;
  ASSERT_EQ(loadturn(FIXA, GAME, &lt), LOAD_PLAYED);
  ASSERT_GT(lt.replays, 0);
  // Counted before the test adds a report of its own, because the first script compares it with
  // the rows on the screen.
  const int32_t rows = nbrofmsg(FIXA);
  ASSERT_GT(rows, 0);

  // The province view opens the list by itself on its first frame.
  uiscript first;
  first.name = "msglist";
  first.steps = {
      with(uikey("Messages", SDLK_ESCAPE),
           [&] {
             if (itemswith(READ, READ + MAXMSGS) != rows) uifail("rows: " + std::to_string(itemswith(READ, READ + MAXMSGS)));
             const std::string why = matchpicture(lastframe, storedpictures() + "/messages.tga");
             if (!why.empty()) uifail(why);
           }),
      uikey("End turn", 'e'),
  };
  EXPECT_EQ(uirun(first, [&] { viewland(FIXCAPA, FIXA, lt.replays, GAME, lt.turn, lt.gamenbr, 1, lt.reserved, lt.turnkey); }), "");

  // Jumps, and a battle report's summary with the replay's counts.
  const int32_t prov = firstof(FIXA, MSG_PROVINCE, [](const msgrec &m) { return m.subject >= 1 && m.subject <= landcount; });
  const int32_t battle = firstof(FIXA, MSG_BATTLE, [](const msgrec &m) { return m.subject > 0; });
  ASSERT_GE(prov, 0);
  ASSERT_GE(battle, 0);
  // A commander report about one of A's own commanders.
  int32_t own = -1;
  // The test of unr has to come before it indexes unit. The condition on own ends the loop at the
  // first living commander of A.
  for (int32_t c = 0; c <= highestcom && own < 0; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].owner == FIXA && unit[com[c].unr].hp > 0) own = c;
  ASSERT_GE(own, 0);
  const int32_t comreport = newmsg(-1, FIXA, MSG_COMMANDER, own);
  t2msg(comreport, "Our commander did well.");
  int32_t def = -1, att = -1;
  // Fills def, att and battlecounts. It is an assert because att starts at -1 and indexes
  // nationdata in the script below.
  ASSERT_EQ(getbattlecount(FIXA, GAME, msg[battle].subject, &def, &att), 1);
  int32_t atttaken = 0, deftaken = 0;
  // Row 0 holds the attacker's numbers and row 2 the defender's. Units and commanders are added
  // together, since the Total rows on the screen are compared with both.
  for (int32_t m = 0; m <= MAXMNR; m++) {
    atttaken += battlecounts.units[0][m] + battlecounts.coms[0][m];
    deftaken += battlecounts.units[2][m] + battlecounts.coms[2][m];
  }
  // viewmsgs gives -1 when the list is simply closed, so -2 shows that a call never came back.
  int32_t jumped[2] = {-2, -2}, landto = -1, comto = -1;
  uiscript jumps;
  jumps.name = "msgjumps";
  // The steps are spread over three calls of viewmsgs: each of the two GOTO clicks ends one call,
  // and the rest is played inside the third, which Escape closes.
  jumps.steps = {
      uiclick("Messages", GOTO + prov),
      uiclick("Messages", GOTO + comreport),
      uiclick("Messages", READ + battle),
      with(uikey("Battle Summary", SDLK_ESCAPE),
           [&] {
             if (after("Total", 0) != std::to_string(atttaken)) uifail("attacker total " + after("Total", 0));
             if (after("Total", 1) != std::to_string(deftaken)) uifail("defender total " + after("Total", 1));
             if (!shows(std::string("Forces of ") + nationdata[att].name)) uifail("no attacker's forces");
           }),
      uiclick("Messages", VIEW + battle),  // the replay, left at its get-ready screen, and back: the list stays
      uikey("Messages", SDLK_ESCAPE),
  };
  // With 0 as the answer no get-ready screen waits for input, so the script needs no step between
  // the VIEW click and the list.
  battle_hooks.getready = [](int32_t, int32_t, int32_t) { return 0; };
  EXPECT_EQ(uirun(jumps,
                  [&] {
                    jumped[0] = viewmsgs(FIXA, GAME);
                    // The jump targets are globals, so each is copied right after the call that
                    // set it.
                    landto = gotoland;
                    jumped[1] = viewmsgs(FIXA, GAME);
                    comto = gotocom;
                    // Both targets are cleared before the list is opened again; gotoland is still
                    // expected to be -1 after the replay further down.
                    gotoland = gotocom = -1;
                    EXPECT_EQ(viewmsgs(FIXA, GAME), -1);
                  }),
            "");
  EXPECT_EQ(jumped[0], prov);
  EXPECT_EQ(landto, msg[prov].subject);
  EXPECT_EQ(jumped[1], comreport);
  EXPECT_EQ(comto, own);

  // The province's battles: one shows its summary at once; a turn file gone
  // meanwhile gives a message and the turn goes on.
  const int32_t where = msg[battle].subject2;
  uiscript sums;
  sums.name = "battlesums";
  sums.steps = {uikey("Battle Summary", SDLK_ESCAPE)};
  int32_t listed = 0;
  for (int32_t i = 0; i <= highestmsg; i++)
    listed += msglisted(FIXA, i) && msg[i].kind == MSG_BATTLE && msg[i].subject2 == where;
  // The script above has a single step, which fits only when the province has a single battle to
  // show.
  ASSERT_EQ(listed, 1);
  EXPECT_EQ(uirun(sums, [&] { viewvcrsums(FIXA, where, lt.replays, GAME); }), "");
  // Kept to show that the failed reads below leave the unit table at its size.
  const int32_t units = highestunit;
  // The turn file is moved aside and not deleted, because the replay part needs it back.
  const std::string trn = path(FIXA, 1), kept = trn + ".kept";
  ASSERT_EQ(rename(trn.c_str(), kept.c_str()), 0);
  uiscript gone;
  gone.name = "battlesgone";
  const char *const told = "The turn file could not be read, so the battles of this turn cannot be shown.";
  // The same message is expected twice, once from viewvcrsums and once from gotomsg.
  gone.steps = {uikey(told, SDLK_ESCAPE), uikey(told, SDLK_ESCAPE)};
  EXPECT_EQ(uirun(gone,
                  [&] {
                    viewvcrsums(FIXA, where, lt.replays, GAME);
                    gotomsg(FIXA, GAME, battle, 0);
                  }),
            "");
  EXPECT_EQ(highestunit, units);
  ASSERT_EQ(rename(kept.c_str(), trn.c_str()), 0);

  // The replay branch of a battle report leaves the orders as they were.
  save2h(FIXA, GAME, lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
  const std::string orders = slurp(path(FIXA, 0));
  gotomsg(FIXA, GAME, battle, 0);
  EXPECT_EQ(gotoland, -1);
  // Saving a second time with the same arguments makes the two order files comparable byte by
  // byte: a difference would mean that the replay changed the records in memory.
  save2h(FIXA, GAME, lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
  EXPECT_EQ(slurp(path(FIXA, 0)), orders);

  // Letters: 50 gold to B, taken back, written again; a text letter.
  std::filesystem::copy(std::string("saves/") + GAME, "saves/plain", std::filesystem::copy_options::recursive);
  // The prompt names the whole treasury as the maximum. It fits the second gold letter too only
  // because deleting the first one gives the 50 back.
  const int32_t gold = kingdom[FIXA].gold;
  const std::string prompt = "Enter amount of gold to send (max " + std::to_string(gold) + ").";
  // These are printf conversions, so a text used as a format anywhere on its way would not arrive
  // unchanged.
  const std::string text = "%s%n";
  uiscript letters;
  letters.name = "letters";
  // Action 2 starts a gift of gold and action 1 a text letter. Clicking a letter's row asks to
  // delete it, while button 3 on the row opens it, where its own text identifies the screen.
  letters.steps = {
      uiclick("Messages", 2),
      uiclick("Select Nation", NATIONROW + FIXB),
      uitype(prompt, "50"),
      uikey(prompt, SDLK_RETURN),
      with(uiclick("Messages", LETTER + 0),
           [&] {
             // The gold leaves the treasury when the letter is written, not at the next host.
             if (kingdom[FIXA].gold != gold - 50) uifail("the gold is not taken");
           }),
      uikey("Confirmation", 'y'),
      with(uiclick("Messages", 2),
           [&] {
             if (kingdom[FIXA].gold != gold || nbrofletters(FIXA) != 0) uifail("the gold is not back");
           }),
      uiclick("Select Nation", NATIONROW + FIXB),
      uitype(prompt, "50"),
      uikey(prompt, SDLK_RETURN),
      uiclick("Messages", 1),
      uiclick("Select Nation", NATIONROW + FIXB),
      uitype(std::string("A message from ") + nationdata[FIXA].name, text),
      uiclick(std::string("A message from ") + nationdata[FIXA].name, 1),
      uiclick("Messages", LETTER + 1, 3),
      uikey(text, SDLK_ESCAPE),
      with(uikey("Messages", SDLK_ESCAPE),
           [&] {
             if (nbrofletters(FIXA) != 2) uifail("two letters");
           }),
  };
  EXPECT_EQ(uirun(letters, [] { msgscreen(FIXA); }), "");
  // A nation's letters fill a block of LETTERSPERKDM slots. The gold letter took slot 0 of A's
  // block, so the text is in slot 1.
  EXPECT_STREQ(pmess[FIXA * LETTERSPERKDM + 1].text, text.c_str());
  // Writes the letters into the orders of GAME. The copy named plain was made before them and
  // holds the same orders without letters.
  save2h(FIXA, GAME, lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);

  // The next host delivers both: B hears the text verbatim and has 50 gold
  // more than where A wrote nothing.
  int32_t bgold[2];
  std::string heard;
  const char *games[2] = {GAME, "plain"};
  for (int32_t g = 0; g < 2; g++) {
    delvcrs();
    host(games[g], lt.turn);
    int32_t turn = -1;
    FILE *f = readfileheader(games[g], 0, -1, 1, FIXB, &turn, nullptr, nullptr, nullptr, 1);
    ASSERT_TRUE(f);
    // Drops the records left by the host, so that what is read next comes from B's turn file.
    cleargame(1);
    ASSERT_TRUE(getturndata(FIXB, f));
    fclose(f);
    bgold[g] = kingdom[FIXB].gold;
    if (g == 0)
      for (int32_t i = 0; i <= highestmsg; i++)
        if (msg[i].kind != MSG_FREE && strstr(msg[i].text, "A messenger has arrived")) heard = msg[i].text;
  }
  EXPECT_EQ(heard, std::string("A messenger has arrived from ") + nationdata[FIXA].name + ".\n\n\n\n" + text);
  // Comparing two hosts of the same turn cancels B's own income and expenses and leaves the gift.
  EXPECT_EQ(bgold[0], bgold[1] + 50);
}

// Rows past the 2000th message act on their own messages, and a long list
// of letters shows 21 of them.
TEST_F(MessagesLetters, RowsActOnTheirOwnMessagesAndLettersAreCounted) {
  makefixturegame();
  clearallmsgs();
  // The filler belongs to C and takes indices 0 to 2499, so A's first message gets 2500.
  for (int32_t i = 0; i < 2500; i++) newmsg(-1, FIXC, MSG_GENERAL, 0);
  const int32_t a = newmsg(-1, FIXA, MSG_PROVINCE, 3), b = newmsg(-1, FIXA, MSG_PROVINCE, 4);
  newmsg(-1, FIXA, MSG_SCOUT, 3);
  newmsg(-1, FIXA, MSG_ALLYSCOUT, 3);
  t2msg(a, "First");
  ASSERT_EQ(b, 2501);
  int32_t got = -2;
  uiscript s;
  s.name = "manymsgs";
  // b is 2501, so its action is 22501. The two scout notes must not be listed, and b, which was
  // given no text, has to show "..." as its headline.
  s.steps = {with(uiclick("Messages", GOTO + b), [] {
    if (itemswith(READ, READ + MAXMSGS) != 2) uifail("the notes are listed");
    if (!shows("...")) uifail("an empty text has no ... headline");
  })};
  EXPECT_EQ(uirun(s, [&] { got = viewmsgs(FIXA, "g"); }), "");
  EXPECT_EQ(got, b);
  // The two messages differ in subject, 3 for a and 4 for b, so a row acting on the wrong one
  // would be seen here.
  EXPECT_EQ(gotoland, 4);
  gotoland = -1;

  clearletters();
  // Of 25 letters 21 get a row, and the remaining 4 are what the closing line has to count.
  for (int32_t i = 0; i < 25; i++) writetextletter(FIXA, FIXB, "hello");
  uiscript l;
  l.name = "manyletters";
  l.steps = {with(uikey("Messages", SDLK_ESCAPE), [] {
    if (itemswith(LETTER, LETTER + LETTERSPERKDM) != 21) uifail("rows: " + std::to_string(itemswith(LETTER, LETTER + 32)));
    if (!shows("...and 4 more messages")) uifail("no count of the rest");
  })};
  EXPECT_EQ(uirun(l, [] { msgscreen(FIXA); }), "");
}

}  // namespace
}  // namespace messagesletters_test_file
