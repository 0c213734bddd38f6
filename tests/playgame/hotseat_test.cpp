// A whole hot-seat game as two players play it: the program under a script,
// from the title menu through the new game and both gods to five hosted
// turns. Each turn both nations read their messages, give moves, a
// recruitment and research shares in the province view, set their god to
// research construction, write each other a letter and end the turn; the
// god of Morvath, whose nation takes an astral site in the first month,
// forges an astral item once he can. The Host button hosts, writing what a
// text-only host writes from the same files. A battle is watched again in
// the battle view. After each turn the game's files are read for what the
// orders asked; the same script from an empty tree makes the same game.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gfx/frame.h"
#include "gamedata/nations.h"
#include "info/msgstore.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/progmainrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "turn/forging.h"
#include "turn/orders.h"
#include "turn/screens/provview.h"
#include "worldmap/bigmap.h"

namespace {

const char *const CLOCK = "1700000000";
const char *const GAME = "duel";
constexpr int32_t A = 5, B = 6, C = 7;  // Aurelon and Morvath play, Ulgrath is the computer
constexpr int32_t TURNS = 5;
constexpr int32_t READ = 10000, VIEW = 30000, ROW = 100;
// The province view's order text of a commander, the order menu's Research
// and Forge entries, the forge's class of miscellaneous items and its item
// areas, the research screen's construction slider.
constexpr int32_t ORDERTEXT = 10000, RESEARCHES = 104, FORGES = 111, MISC = 7, ITEMAREA = 1000;
constexpr int32_t CONSTRUCTION = 30 + SCHOOL_CONSTRUCTION;
// An astral trinket of construction level 1: construction research 2, one
// astral level and five astral gems, what the gods buy.
constexpr int32_t PENDANT = 24, ASTRAL = 4, PENDANTGEMS = 5;
// Game Settings: the research difficulty cycles from standard through the
// harder ones to easy.
const std::vector<int32_t> EASYRESEARCH = {31, 32, 33};
// The frame pace: a tick of the fake clock a frame, so that the replay and
// the get-ready screen take few frames.
const std::vector<std::string> WINDOW = {"--window", "--noanimback", "--nocredits", "--maxfps", "5", "-r", "640", "480"};

uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

void append(std::vector<uistep> &to, const std::vector<uistep> &more) { to.insert(to.end(), more.begin(), more.end()); }

std::string letter(int32_t from, int32_t turn) {
  return std::string("Greetings from ") + nationdata[from].name + " in month " + std::to_string(turn);
}

// A god with fire one above its form's and the astral levels given above
// his own, named and saved. No password: its hash is salted at
// random, and the two plays of the game must match.
std::vector<uistep> god(const std::string &nation, const std::string &design, const char *name, int32_t astral) {
  std::vector<uistep> st = {uikey(nation, SDLK_RETURN), uiclick(design, 200)};
  for (int32_t i = 0; i < astral; i++) st.push_back(uiclick(design, 200 + ASTRAL));
  st.push_back(uiclick(design, 5));
  for (int32_t i = 0; i < 36; i++) st.push_back(uikey("Enter the name of your God", SDLK_BACKSPACE));
  append(st, {uitype("Enter the name of your God", name), uikey("Enter the name of your God", SDLK_RETURN),
              uikey(std::string("All praise ") + name, SDLK_RETURN)});
  return st;
}

// Title 'c' to the saved game on the shipped small map: A and B human, C a
// Normal AI; both gods designed and saved with the game.
std::vector<uistep> creation() {
  std::vector<uistep> st = {
      uikey("Orvanes 4", 'c'),           uiclicktext("Choose Map", "Four Shores"),
      uikey("Four Shores", SDLK_RETURN), uitype("Enter game name", GAME),
      uikey("Enter game name", SDLK_RETURN), uikey("Select Era", 'e'),
      uiclick("Choose Participants", 1000), uiclick("Select Nation", ROW + A),
  };
  // Row 1 from a Normal AI through the other levels to Human; row 2 from
  // Human to Easy and Normal AI.
  for (int32_t i = 0; i < 5; i++) st.push_back(uiclick("Choose Participants", 2001));
  append(st, {uiclick("Choose Participants", 1001), uiclick("Select Nation", ROW + B), uikey("Choose Participants", 'n'),
              uiclick("Choose Participants", 2002), uiclick("Choose Participants", 2002),
              uiclick("Choose Participants", 1002), uiclick("Select Nation", ROW + C),
              uiclick("Choose Participants", 999)});
  // Aurelon gains no gems in these months. The Lich-King of Morvath with
  // astral 5 researches 27 points a month: construction 2 after three
  // months on easy research, when the site Morvath takes in the first month
  // has brought six astral gems.
  append(st, god("Aurelon, Circle of the Four", "The God of Aurelon", "Zed", 0));
  append(st, god("Morvath, Dusk Empire", "The God of Morvath", "Yor", 4));
  for (int32_t a : EASYRESEARCH) st.push_back(uiclick("Game Settings", a));
  st.push_back(uiclick("Game Settings", 999));
  return st;
}

// The turn file (trn) or the orders file of a nation read into the tables:
// its turn, -1 when it could not be read.
int32_t readnation(int32_t k, bool orders) {
  int32_t turn = -1;
  FILE *f = readfileheader(GAME, 0, -1, orders ? 0 : 1, k, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return -1;
  cleargame(1);
  const bool ok = orders ? get2hdata(k, f, 0) : getturndata(k, f);
  fclose(f);
  return ok ? turn : -1;
}

bool owns(int32_t k, int32_t c) { return c >= 0 && c <= highestcom && com[c].unr >= 0 && unit[com[c].unr].owner == k && unit[com[c].unr].hp > 0; }

int32_t leads(int32_t c) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].lnr == unit[com[c].unr].lnr && unit[u].owner == unit[com[c].unr].owner &&
        unit[u].snr >= 0)
      for (int32_t s = 0; s < 5; s++) n += com[c].snr[s] == unit[u].snr;
  return n;
}

int32_t recruitsin(int32_t k, int32_t lnr, int32_t mnr) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    n += unit[u].hp > 0 && unit[u].owner == k && unit[u].lnr == lnr && unit[u].mnr == mnr && unit[u].cnr < 0 &&
         unit[u].snr < 0;
  return n;
}

// What a nation's turn asks for, read from its turn file.
struct plan {
  int32_t nation = 0, turn = 0, capital = 0;
  int32_t mover = -1, from = 0, target = 0;  // the commander leading the most troops, into an independent neighbour
  int32_t recruit = -1;                      // the first unit type of the nation's list
  int32_t readmsg = -1;                      // the message read
  int32_t battlemsg = -1;                    // a battle report of the turn
  int32_t recruits = 0;                      // of that type in the capital, outside any squad
  int32_t god = -1;                          // the god in the capital, who researches or forges
  bool forge = false;                        // the god forges the pendant this turn
  int32_t gems = 0;                          // astral gems before the turn
};

plan planturn(int32_t k) {
  plan p;
  p.nation = k;
  p.turn = readnation(k, false);
  p.capital = kingdom[k].capital;
  for (int32_t c = 0; c <= highestcom; c++)
    if (owns(k, c) && c != kingdom[k].god && leads(c) > 0 && (p.mover < 0 || leads(c) > leads(p.mover))) p.mover = c;
  if (p.mover >= 0) {
    p.from = unit[com[p.mover].unr].lnr;
    for (int32_t i = 0; i < MAXNBR && landgeo[p.from].nbr[i] && !p.target; i++) {
      const int32_t n = landgeo[p.from].nbr[i];
      if (land[n].owner == 0 && !(landgeo[n].terrain & 0x4) && landgeo[p.from].nbrspec[i] == 0) p.target = n;
    }
    if (!p.target) p.mover = -1;
  }
  p.recruit = nationdata[k].recruit[0];
  p.recruits = recruitsin(k, p.capital, p.recruit);
  const int32_t g = kingdom[k].god;
  if (owns(k, g) && unit[com[g].unr].lnr == p.capital) p.god = g;
  p.gems = kingdom[k].gems[ASTRAL];
  p.forge = p.god >= 0 && research[k].level[SCHOOL_CONSTRUCTION] >= 2 && p.gems >= PENDANTGEMS;
  for (int32_t i = 0; i <= highestmsg; i++) {
    if (!msglisted(k, i)) continue;
    if (msg[i].kind == MSG_BATTLE && p.battlemsg < 0) p.battlemsg = i;
    if (msg[i].kind != MSG_BATTLE && p.readmsg < 0) {
      p.readmsg = i;
    }
  }
  return p;
}

// The replay watched: what the battle view compared with the stored checksums.
struct replayseen {
  int32_t equal = -1, differ = -1, turns = -1, speed = -1;  // speed: the last battle turn shown
};
// The battle view shown a frame a battle turn: each turn's first frame
// skips the rest of it, as 'n' does, so the replay fights the whole battle
// in few frames.
int32_t skipped = -1;
void skipturns() {
  if (curbgkind != BG_BATTLE || !bgvisible || battleturn == skipped) return;
  skipped = battleturn;
  pushkey('n', 'n', 0, true);
  pushkey('n', 'n', 0, false);
}

void notewatched() {
  uieveryframe = nullptr;
  if (FILE *f = fopen("watched", "w")) {
    fprintf(f, "%d %d %d %d\n", roundsequal, roundsdiffer, battleturn, skipped);
    fclose(f);
  }
}

// One nation's turn from the nation list back to it.
std::vector<uistep> playsteps(const plan &p, bool watch) {
  const int32_t k = p.nation, other = k == A ? B : A;
  const std::string write = std::string("A message from ") + nationdata[k].name;
  std::vector<uistep> st = {uiclick("Play a Nation", ROW + k)};
  // The messages open on the turn's first frame.
  if (p.readmsg >= 0) {
    // The message's own box has no title: a few frames after the click it is up instead of the list.
    uistep read = with(uikey("", SDLK_ESCAPE), [] {
      if (uiboxup("Messages")) uifail("the message did not open");
    });
    read.frames = 3;
    append(st, {uiclick("Messages", READ + p.readmsg), read});
  }
  if (p.battlemsg >= 0) append(st, {uiclick("Messages", READ + p.battlemsg), uikey("Battle Summary", SDLK_ESCAPE)});
  if (watch) {
    append(st, {with(uiclick("Messages", VIEW + p.battlemsg), [] { skipped = -1, uieveryframe = skipturns; }),
                uicheck("Messages", notewatched)});
  }
  st.push_back(uikey("Messages", SDLK_ESCAPE));
  if (p.mover >= 0) {
    const int32_t from = p.from, target = p.target;
    append(st, {uicheck("End turn", [from] { gotoland = from; }), uiclick("End turn", 1000 + p.mover),
                with(uiclick("End turn", 15), [target] { mapcamx = landgeo[target].x, mapcamy = landgeo[target].y; })});
  }
  const int32_t cap = p.capital;
  append(st, {uicheck("End turn", [cap] { gotoland = cap; }), uikey("End turn", 'r'),
              uiclick("Recruitment", 10000 + p.recruit), uikey("Recruitment", SDLK_ESCAPE)});
  if (p.god >= 0) {
    const std::string name = com[p.god].name;
    append(st, {uiclick("End turn", ORDERTEXT + p.god), uiclick(name, p.forge ? FORGES : RESEARCHES)});
    if (p.forge) {
      const std::string title = "Forge Magic Item (" + name + ")";
      append(st, {uiclick(title, MISC), uiclick(title, ITEMAREA + PENDANT)});
    }
  }
  // The construction slider at half, then each '+' a research point more, to all of it.
  append(st, {uikey("End turn", SDLK_F5), uiclick("Magic Research", CONSTRUCTION)});
  for (int32_t i = 0; i < 20; i++) st.push_back(uikey("Magic Research", '+'));
  append(st, {uikey("Magic Research", SDLK_ESCAPE), uikey("End turn", 's'), uiclick("Messages", 1),
              uiclick("Select Nation", ROW + other), uitype(write, letter(k, p.turn)), uiclick(write, 1),
              uikey("Messages", SDLK_ESCAPE), uikey("End turn", 'e')});
  return st;
}

// The stored checksums of the hosted battle reported by the message.
std::vector<int32_t> storedsums(int32_t k, int32_t seed) {
  std::vector<int32_t> sums;
  int32_t turn = -1, n = 0, found = -1, s = 0, def = -1, att = -1;
  FILE *f = readfileheader(GAME, 0, -1, 1, k, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return sums;
  while (found < 0 && findvcr(f, 0) && rvcri(nullptr, nullptr, &def, &att, &s, f)) found = s == seed ? n : -1, n++;
  fclose(f);
  if (found < 0) return sums;
  f = readfileheader(GAME, 0, -1, 1, k, &turn, nullptr, nullptr, nullptr, 1);
  cleargame(0);
  int32_t lnr, castle, lsatt, lsdef, provarg;
  if (f && findvcr(f, found) && readvcr(&lnr, &def, &att, &castle, &s, &lsatt, &lsdef, &provarg, 1, f) &&
      readchecksums(f) > 0)
    for (int32_t t = 0; t < BATTLECHECKSUMS && checksums[t]; t++) sums.push_back(checksums[t]);
  if (f) fclose(f);
  return sums;
}

using gamefiles = std::map<std::string, std::string>;

// The game's directory after each run, against the first play's.
void expectsame(const gamefiles &x, const gamefiles &y, int32_t turn) {
  ASSERT_FALSE(x.empty());
  ASSERT_EQ(x.size(), y.size()) << "after turn " << turn;
  for (auto &[path, bytes] : x) {
    ASSERT_TRUE(y.count(path)) << path;
    EXPECT_TRUE(bytes == y.at(path)) << path << " differs after turn " << turn;
  }
}

// Plays the game in the tree: the creation run, then a run a turn from the
// title menu's Choose Game. With checks, each turn's files are read.
void creategame(const runtree &t) {
  uiscript s;
  s.name = "hotseat";
  s.shots = false;
  s.steps = creation();
  append(s.steps, {uikey("Play a Nation", SDLK_ESCAPE), uikey("Orvanes 4", 'q')});
  const mainrun made = runmain(t, WINDOW, CLOCK, &s);
  ASSERT_EQ(made.failure, "") << made.log;
  ASSERT_EQ(made.code, 0) << made.err;
}

// Without checks the game's files after each turn are compared with the first play's.
void playgame(const runtree &t, std::vector<gamefiles> &turns, bool checks) {
  const std::string dir = t.save() + "/" + GAME;
  uiscript s;
  s.name = "hotseat";
  s.shots = false;
  s.waitframes = 1500;
  creategame(t);
  if (::testing::Test::HasFatalFailure()) return;
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  if (checks) turns.push_back(filetree(dir));
  else expectsame(turns[0], filetree(dir), 0);
  bool watched = false;
  std::map<int32_t, int32_t> forged;
  for (int32_t turn = 1; turn <= TURNS; turn++) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const plan pa = planturn(A), pb = planturn(B);
    ASSERT_EQ(pa.turn, turn);
    ASSERT_EQ(pb.turn, turn);
    const bool watch = !watched && pa.battlemsg >= 0;
    std::vector<int32_t> stored;
    if (watch) {
      ASSERT_EQ(readnation(A, false), turn);
      stored = storedsums(A, msg[pa.battlemsg].subject);
      ASSERT_FALSE(stored.empty());
    }
    s.steps = {uikey("Orvanes 4", 'p'), uiclicktext("Choose Game", GAME), uikey("Choose Game", SDLK_RETURN)};
    append(s.steps, playsteps(pa, watch));
    append(s.steps, playsteps(pb, false));
    append(s.steps, {uikey("Play a Nation", 'h'), uikey("Play a Nation", SDLK_ESCAPE),
                     uikey("Orvanes 4", 'q')});
    remove((t.root + "/run/watched").c_str());

    const gamefiles before = filetree(dir);
    const mainrun r = runmain(t, WINDOW, CLOCK, &s);
    ASSERT_EQ(r.failure, "") << r.log;
    ASSERT_EQ(r.code, 0) << r.err;
    if (watch) {
      watched = true;
      if (checks) {
        replayseen w;
        FILE *f = fopen((t.root + "/run/watched").c_str(), "r");
        ASSERT_TRUE(f) << "the replay was not watched";
        ASSERT_EQ(fscanf(f, "%d %d %d %d", &w.equal, &w.differ, &w.turns, &w.speed), 4);
        fclose(f);
        EXPECT_EQ(w.differ, 0);
        EXPECT_EQ(w.equal, static_cast<int32_t>(stored.size())) << "every stored slot is compared";
        EXPECT_EQ(w.turns + 1, static_cast<int32_t>(stored.size())) << "the replay ran to the end";
        EXPECT_GE(w.speed, 1) << "the battle view showed its turns";
      }
    }
    if (!checks) {
      expectsame(turns[turn], filetree(dir), turn);
      continue;
    }
    turns.push_back(filetree(dir));
    // The Host button wrote what the text-only host writes from the same
    // turn with the same orders files.
    {
      const runtree text = freshtree("hotseattext");
      gamefiles copy = before;
      for (auto &[path, bytes] : turns.back())
        if (path.size() > 3 && path.compare(path.size() - 3, 3, ".2h") == 0) copy[path] = bytes;
      mkdirs((text.save() + "/" + GAME).c_str());
      for (auto &[path, bytes] : copy) writefile(text.save() + "/" + GAME + path, bytes);
      const programrun h = runorv4(text, {"--textonly", "--host", GAME}, CLOCK);
      ASSERT_EQ(h.code, 0) << h.err;
      // The command line's host leaves its lock file; the game's files are the same.
      gamefiles hosted = filetree(text.save() + "/" + GAME);
      hosted.erase("/.hostlock");
      expectsame(turns.back(), hosted, turn);
    }
    for (const plan *p : {&pa, &pb}) {
      const int32_t k = p->nation, other = k == A ? B : A;
      SCOPED_TRACE(nationdata[k].name);
      // The orders file holds what the turn asked.
      ASSERT_EQ(readnation(k, true), turn);
      if (p->mover >= 0) {
        EXPECT_EQ(com[p->mover]._a1, p->target) << "the move's target, order " << int(com[p->mover].host_order) << " from " << p->from;
      }
      EXPECT_EQ(land[p->capital].uqlen, 1);
      EXPECT_EQ(land[p->capital].uqueue[0], p->recruit);
      uint16_t shares[NSCHOOLS];
      int32_t sum = 0;
      for (int32_t i = 0; i < NSCHOOLS; i++) sum += shares[i] = research[k].alloc[i];
      EXPECT_EQ(sum, 100);
      EXPECT_EQ(shares[SCHOOL_CONSTRUCTION], 100);
      if (p->god >= 0 && p->forge) {
        EXPECT_EQ(com[p->god].host_order, ORD_FORGE);
        EXPECT_EQ(com[p->god]._a1, PENDANT);
        EXPECT_EQ(kingdom[k].gems[ASTRAL], p->gems - PENDANTGEMS) << "the gems paid with the order";
      } else if (p->god >= 0) {
        EXPECT_EQ(com[p->god].host_order, ORD_RESEARCH);
      }
      // The new turn: the move made, the recruit there, the shares kept, the letter heard.
      ASSERT_EQ(readnation(k, false), turn + 1);
      if (p->mover >= 0 && owns(k, p->mover)) {
        bool fought = false;
        for (int32_t i = 0; i <= highestmsg; i++)
          fought = fought || (msglisted(k, i) && msg[i].kind == MSG_BATTLE && msg[i].subject2 == p->target);
        EXPECT_TRUE(unit[com[p->mover].unr].lnr == p->target || fought) << "moved or fought for " << p->target;
      }
      EXPECT_GT(recruitsin(k, p->capital, p->recruit), p->recruits) << "recruited";
      if (p->forge) {
        int32_t pendants = 0;
        for (int32_t i = 0; i < LABITEMS; i++) pendants += kingdom[k].labitems[i] == PENDANT;
        EXPECT_EQ(pendants, 1) << "the pendant in the laboratory";
        EXPECT_LT(kingdom[k].gems[ASTRAL], p->gems) << "the gems spent";
        forged[k]++;
      }
      for (int32_t i = 0; i < NSCHOOLS; i++) EXPECT_EQ(research[k].alloc[i], shares[i]) << "school " << i;
      bool heard = false;
      const std::string text = letter(other, turn);
      for (int32_t i = 0; i <= highestmsg; i++)
        heard = heard || (msg[i].kind != MSG_FREE && strstr(msg[i].text, text.c_str()));
      EXPECT_TRUE(heard) << "the letter of " << nationdata[other].name;
    }
  }
  EXPECT_TRUE(watched) << "no battle was watched";
  if (checks) {
    // Morvath forges once its gems suffice (each such turn is checked above);
    // whether a gem site falls to it in five months is the world's draw.
    EXPECT_LE(forged[B], 1) << "Morvath forged the pendant once at most";
  }
}

TEST(HotSeat, FiveTurnsFromTheTitleMenuWithTheirOrdersCarriedOutAndTheSameGameAgain) {
  runtree t = freshtree("hotseat"), again = freshtree("hotseatagain");
  // The second game is made after the first was played and read: the
  // program runs in forked children of this process, so a new game must
  // not take up anything of the game read before.
  std::vector<gamefiles> turns;
  playgame(t, turns, true);
  if (HasFatalFailure()) return;
  playgame(again, turns, false);
}

}  // namespace
