// A new game made from the title menu as a player makes it: the whole
// program under a script from "Create a New Game" through the map, the era,
// the participants, the god and the settings to the saved game, and what
// its files then hold. A suite of its own process, since the program opens
// the window.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/passwords.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/msgs.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_hp.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "tests/support/display/vdisplay.h"
#include "host/progress.h"
#include "mapgen/rmglog.h"
#include "tests/screens/mapscreens.h"
#include "tests/support/display/progmainrun.h"
#include "tests/support/display/uiscript.h"
#include "turn/infolevel.h"
#include "turn/playturn.h"
#include "turn/screens/provview.h"

namespace {

const char *const ROADCLOCK = "1700000000";
constexpr int32_t NATIONA = 5;  // the first nation of the early ages, allowed on the small map
const std::vector<std::string> WINDOW = {"--window", "--noanimback"};

bool isdir(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The turn screens after creation: the game handed over is noted, since with
// one human the nation list goes straight into that nation's turn.
void noteplayed(const char *gname) {
  if (FILE *f = fopen("played", "w")) {
    fputs(gname, f);
    fclose(f);
  }
}

// The progress box as drawn, noting each title it shows.
void (*keptdraw)(const char *, const char *, float, const char *);
void notedraw(const char *title, const char *step, float alpha, const char *tip) {
  if (FILE *f = fopen("progress", "a")) {
    fprintf(f, "%s\n", title);
    fclose(f);
  }
  keptdraw(title, step, alpha, tip);
}

void (*keptrmg)(const char *, int32_t, const char *);
void notermg(const char *title, int32_t value, const char *text) {
  if (FILE *f = fopen("rmgprogress", "a")) {
    fprintf(f, "%s %d %s\n", title, value, text);
    fclose(f);
  }
  keptrmg(title, value, text);
}

void notefire(int32_t fire) {
  if (FILE *f = fopen("basefire", "w")) {
    fprintf(f, "%d", fire);
    fclose(f);
  }
}

// Map rows read "%d land + %d sea".
int32_t landseacount() {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestarea; i++) {
    int32_t land = -1, sea = -1;
    char rest[8] = {};
    if (sscanf(guiareas[i].text, "%d land + %d se%7s", &land, &sea, rest) == 3 && strcmp(rest, "a") == 0 &&
        land >= 0 && sea >= 0)
      n++;
  }
  return n;
}

uistep creditsup() {
  uistep s = uicheck("", [] {
    if (highestbox >= 0) uifail("a box is up instead of the credits: " + uiboxesseen());
  });
  s.key = SDLK_ESCAPE;
  return s;
}

std::vector<uistep> godsteps(const char *name) {
  std::vector<uistep> st;
  for (int32_t i = 0; i < 36; i++) st.push_back(uikey("Enter the name of your God", SDLK_BACKSPACE));
  st.push_back(uitype("Enter the name of your God", name));
  st.push_back(uikey("Enter the name of your God", SDLK_RETURN));
  st.push_back(uikey(std::string("All praise ") + name, SDLK_RETURN));
  return st;
}

// Title 'c' to the saved game named gname on the small map, nation A for the
// human, a Difficult AI beside it, fire +2 for the god "Zed", money 150 %
// and Conquer all; then the title menu is left through the credits.
std::vector<uistep> roadsteps(const char *gname) {
  const std::string design = "The God of Aurelon";
  std::vector<uistep> st = {
      uikey("Orvanes 4", 'c'),
      uicheck("Choose Map",
              [] {
                if (!uihastext("Four Shores") || !uihastext("The Broken Crown")) uifail("a shipped map is not listed");
                if (landseacount() != 2) uifail("the maps' rows do not read \"%d land + %d sea\"");
              }),
      uiclicktext("Choose Map", "Four Shores"),
      uicheck("Four Shores",
              [] {
                if (uihastext("Delete map")) uifail("a shipped map offers \"Delete map\"");
              }),
      uikey("Four Shores", SDLK_RETURN),
      uitype("Enter game name", gname),
      uikey("Enter game name", SDLK_RETURN),
      uikey("Select Era", 'e'),
      uiclick("Choose Participants", 1000),
      uiclick("Select Nation", 100 + NATIONA),
      uicheck("Choose Participants",
              [] {
                if (!uihastext("Normal AI")) uifail("row 1 is not a Normal AI");
              }),
      uiclick("Choose Participants", 2001),
      uicheck("Choose Participants",
              [] {
                if (!uihastext("Difficult AI")) uifail("one click did not make a Difficult AI");
              }),
      uiclick("Choose Participants", 999),
      uikey("Aurelon, Circle of the Four", SDLK_RETURN),
      uicheck(design, [] { notefire(com[kingdom[NATIONA].god].paths[0]); }),
      uiclick(design, 200),
      uiclick(design, 200),
      uiclick(design, 5),
  };
  for (const uistep &s : godsteps("Zed")) st.push_back(s);
  const std::vector<uistep> settings = {
      uiclick("Game Settings", 23),
      uiclick("Game Settings", 23),
      uicheck("Game Settings",
              [] {
                if (!uihastext("Money multiple: 150%")) uifail("two clicks did not make 150 %");
              }),
      uiclick("Game Settings", 40),
      uiclick("Set Victory Condition", 1),
      uiclick("Set Victory Condition", 9),
      uicheck("Game Settings",
              [] {
                if (!uihastext("Conquer All")) uifail("the victory line does not read Conquer All");
              }),
      uicheck("Game Settings",
              [] {
                keptdraw = progress_hooks.draw;
                progress_hooks.draw = notedraw;
              }),
      uiclick("Game Settings", 999),
      uikey("Orvanes 4", 'q'),
      creditsup(),
  };
  st.insert(st.end(), settings.begin(), settings.end());
  return st;
}

mainrun road(const runtree &t, const char *gname, int32_t idle) {
  uiscript s;
  s.name = std::string("newgameroad_") + gname;
  s.shots = getenv("ROADSHOTS") != nullptr;
  s.steps = roadsteps(gname);
  for (uistep &st : s.steps) st.frames = idle;
  return runmain(t, WINDOW, ROADCLOCK, &s, [] { playturn_screen = noteplayed; });
}

int32_t loadmaster(const runtree &t, const char *gname) {
  cleargame(1);
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  int32_t turn = -1;
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return -1;
  const bool ok = getfatherland(f);
  fclose(f);
  return ok ? turn : -1;
}

std::vector<int32_t> inplay() {
  std::vector<int32_t> ks;
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_AI) ks.push_back(k);
  return ks;
}

TEST(NewGameRoad, FromTheTitleMenuToASavedGameOfAHumanAndAComputer) {
  runtree t = freshtree("road");
  const mainrun r = road(t, "road1", 0);
  ASSERT_EQ(r.failure, "") << r.log;
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(slurpfile(t.root + "/run/played"), "road1");
  EXPECT_NE(slurpfile(t.root + "/run/progress").find("Creating World\n"), std::string::npos);
  const std::string dir = t.save() + "/road1";
  ASSERT_TRUE(isdir(dir));
  EXPECT_EQ(checkcrc((dir + "/vuzizuzu").c_str()), 0) << "the master file has no checksum trailer";
  const std::string trn = dir + "/" + nationdata[NATIONA].stem + ".trn";
  EXPECT_EQ(checkcrc(trn.c_str()), 1);
  {
    mystrcpy(savepath, t.save().c_str(), PATHSIZE);
    int32_t turn = -1;
    FILE *f = readfileheader("road1", 0, -1, 1, NATIONA, &turn, nullptr, nullptr, nullptr, 1);
    ASSERT_NE(f, nullptr) << "A's turn file does not name A";
    fclose(f);
  }

  ASSERT_EQ(loadmaster(t, "road1"), 1);
  EXPECT_EQ(gameinfo.era, 1);
  const std::vector<int32_t> ks = inplay();
  ASSERT_EQ(ks.size(), 2u);
  const int32_t b = ks[0] == NATIONA ? ks[1] : ks[0];
  EXPECT_FALSE(exists(dir + "/" + nationdata[b].stem + ".trn")) << "a computer player gets no turn file";
  const kingdomrec &a = kingdom[NATIONA];
  EXPECT_EQ(a.controller, CTRL_HUMAN);
  EXPECT_EQ(kingdom[b].controller, CTRL_AI);
  EXPECT_EQ(kingdom[b].ailevel, 3);
  ASSERT_GE(a.god, 0);
  const comrec &god = com[a.god];
  EXPECT_STREQ(god.name, "Zed");
  EXPECT_EQ(std::to_string(god.paths[0] - 2), slurpfile(t.root + "/run/basefire")) << "fire 2 above the chassis";
  const unitrec &u = unit[god.unr];
  EXPECT_EQ(u.lnr, a.capital);
  EXPECT_EQ(u.hp, getmaxhp(god.unr));
  EXPECT_EQ(gameinfo.richness, 150);
  EXPECT_EQ(a.gold, 500);
  EXPECT_EQ(gameinfo.victory, VIC_CONQUER);

  const programrun h = runorv4(t, {"--textonly", "--host", "road1"}, ROADCLOCK);
  EXPECT_EQ(h.code, 0) << h.err;
}

TEST(NewGameRoad, TheSameScriptMakesTheSameGameWhateverIsDrawn) {
  runtree a = freshtree("sameA"), b = freshtree("sameB"), c = freshtree("idle");
  for (auto [tree, idle] : {std::pair{&a, 0}, {&b, 0}, {&c, 3}}) {
    const mainrun r = road(*tree, "road1", idle);
    ASSERT_EQ(r.failure, "") << r.log;
    ASSERT_EQ(r.code, 0) << r.err;
  }
  const auto ta = filetree(a.save() + "/road1");
  ASSERT_FALSE(ta.empty());
  for (const runtree *o : {&b, &c}) {
    const auto to = filetree(o->save() + "/road1");
    ASSERT_EQ(ta.size(), to.size()) << o->root;
    for (auto &[path, bytes] : ta) {
      ASSERT_TRUE(to.count(path)) << path;
      EXPECT_TRUE(bytes == to.at(path)) << path << " differs in " << o->root;
    }
  }
}

// The plate behind a box's title as the window shows it: its mean
// luminance, 0 when the box has no plate.
double platelight(const std::string &title) {
  for (int32_t i = 0; i <= highestarea; i++) {
    const guiarea &g = guiareas[i];
    if (g.h <= 0 || g.part != GP_TITLEPLATE || g.boxnr < 0 || g.boxnr > highestbox) continue;
    if (title != boxes[g.boxnr].title) continue;
    double sum = 0;
    int32_t n = 0;
    for (float vy = g.y + g.h * 0.2f; vy < g.y + g.h * 0.8f; vy += 1)
      for (float vx = g.x + g.w * 0.1f; vx < g.x + g.w * 0.9f; vx += 1) {
        const int32_t x = static_cast<int32_t>(vx * lastframe.w / vscrw), y = static_cast<int32_t>(vy * lastframe.h / 600);
        if (x < 0 || y < 0 || x >= lastframe.w || y >= lastframe.h) continue;
        sum += 0.2126 * lastframe.at(x, y, 0) + 0.7152 * lastframe.at(x, y, 1) + 0.0722 * lastframe.at(x, y, 2);
        n++;
      }
    return n ? sum / n : 0;
  }
  return 0;
}

// The new game's first turn, in the real turn screens: the turn's messages
// open on its first frame and are seen over the game's map (once they stayed
// unseen behind the title menu's last picture), then the province view comes.
TEST(NewGameRoad, TheFirstTurnsMessagesAreSeen) {
  runtree t = freshtree("firstturn");
  std::vector<uistep> st = roadsteps("road3");
  // Up to the click that creates the world; then the turn.
  while (!st.empty() && !(st.back().box == "Game Settings" && st.back().action == 999)) st.pop_back();
  ASSERT_FALSE(st.empty());
  uistep seen = uicheck("Messages", [] {
    const double light = platelight("Messages");
    if (light < 120) uifail("the message list's title plate is not seen: luminance " + std::to_string(light));
  });
  seen.frames = 6;
  st.push_back(seen);
  st.push_back(uikey("Messages", SDLK_ESCAPE));
  // A neighbour of the capital viewed, as a right click on it views it: the
  // panel shows what the nation knows of it, all of it.
  static int32_t nb;
  st.push_back(uicheck("End turn", [] {
    nb = -1;
    const int32_t cap = kingdom[NATIONA].capital;
    for (int32_t i = 0; i < MAXNBR && landgeo[cap].nbr[i] > 0 && nb < 0; i++)
      if (land[landgeo[cap].nbr[i]].owner != NATIONA) nb = landgeo[cap].nbr[i];
    if (nb < 0) uifail("the capital has no foreign neighbour");
    gotoland = nb;
  }));
  uistep panel = uicheck("End turn", [] {
    const int32_t info = land[nb].viewinfo;
    if (!(info & IL_NAME) || !(info & IL_HOLDINGS)) uifail("a neighbour's name and holdings are not known");
    const auto shows = [](const std::string &t) {
      for (int32_t i = 0; i <= highestarea; i++)
        if (guiareas[i].h > 0 && std::string(guiareas[i].text).rfind(t, 0) == 0) return true;
      return false;
    };
    if (!shows(std::string(land[nb].name) + " (" + std::to_string(nb) + ")")) uifail("the panel does not name it");
    if (shows("Population") != ((info & IL_ECONOMY) != 0)) uifail("the population against the knowledge");
    if (shows("Unrest") != ((info & 0x10) != 0)) uifail("the unrest against the knowledge");
    const int32_t candles = static_cast<int32_t>(areasof(27, 192).size() + areasof(27, 193).size());
    if ((info & IL_ORVANE) && land[nb].orvane != 0 && candles == 0) uifail("the known orvane is not shown");
    const int32_t note = sctmsg(NATIONA, nb);
    if (note >= 0 && !shows(std::string(msg[note].text).substr(0, 20))) uifail("the scouting note is not shown");
  });
  panel.frames = 2;
  st.push_back(panel);
  st.push_back(uikey("End turn", SDLK_ESCAPE));
  st.push_back(uiclick("Settings", 4));  // quit without saving
  st.push_back(uikey("Orvanes 4", 'q'));
  st.push_back(creditsup());
  uiscript s;
  s.name = "newgameroad_firstturn";
  s.shots = getenv("ROADSHOTS") != nullptr;
  s.steps = st;
  s.waitframes = 2000;
  const mainrun r = runmain(t, WINDOW, ROADCLOCK, &s);
  ASSERT_EQ(r.failure, "") << r.log;
  EXPECT_EQ(r.code, 0) << r.err;
}

// A small random map for one human and one computer, with the master
// password "secret" typed in the settings.
TEST(NewGameRoad, ASmallRandomMapWithAMasterPassword) {
  runtree t = freshtree("random");
  std::vector<uistep> st = {
      uiclick("Choose Map", 5),
      uitype("Enter game name", "road2"),
      uikey("Enter game name", SDLK_RETURN),
      uikey("Select Era", 'e'),
      uiclick("Choose Participants", 1000),
      uiclick("Select Nation", 100 + NATIONA),
      uiclick("Choose Participants", 999),
      uikey("Aurelon, Circle of the Four", SDLK_RETURN),
      uiclick("The God of Aurelon", 5),
  };
  st.insert(st.begin(), uikey("Orvanes 4", 'c'));
  for (const uistep &s : godsteps("Zed")) st.push_back(s);
  const std::vector<uistep> settings = {
      uiclick("Game Settings", 50),
      uitype("Enter master password", "secret"),
      uikey("Enter master password", SDLK_RETURN),
      uicheck("Game Settings",
              [] {
                if (!uihastext("Master Password: ******")) uifail("six stars are not shown in the settings");
                keptrmg = rmgprogress_hook;
                rmgprogress_hook = notermg;
              }),
      uiclick("Game Settings", 999),
      uikey("Orvanes 4", 'q'),
      creditsup(),
  };
  st.insert(st.end(), settings.begin(), settings.end());
  uiscript s;
  s.name = "newgameroad_random";
  s.shots = false;
  s.steps = st;
  s.waitframes = 2000;  // the map is made between two steps
  // A small picture keeps the generator's run short; the province count
  // does not follow the size.
  std::vector<std::string> words = WINDOW;
  words.insert(words.end(), {"--mapsize", "640", "480"});
  const mainrun r = runmain(t, words, ROADCLOCK, &s, [] { playturn_screen = noteplayed; });
  ASSERT_EQ(r.failure, "");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string dir = t.save() + "/road2";
  EXPECT_TRUE(exists(dir + "/__randommap_road2.map"));
  EXPECT_TRUE(exists(dir + "/__randommap_road2.rgb"));
  EXPECT_NE(slurpfile(t.root + "/run/rmgprogress").find("Random Map Generation"), std::string::npos)
      << "no progress box while the map was made";

  ASSERT_EQ(loadmaster(t, "road2"), 1);
  EXPECT_GE(landcount, 21);
  EXPECT_LE(landcount, 28);
  EXPECT_TRUE(checkpassword("secret", hdrmasterpw));
  for (auto &[path, bytes] : filetree(dir)) EXPECT_EQ(bytes.find("secret"), std::string::npos) << path;
}

}  // namespace
