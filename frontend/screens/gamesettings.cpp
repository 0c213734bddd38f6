/*
 * Shows and edits the settings of a game: world, rules, victory condition, master password and, in
 * mode 3, the map. selectgametype draws the screen each frame from gameinfo, passes the resulting
 * action to act and draws again, so a change shows at once. A few choices are held in locals until
 * Ok, because they clear or replace other settings. setvictorycond is a second screen of the same
 * kind, opened from the first, and stores its number when it closes.
 */
#include "frontend/screens/gamesettings.h"

#include <cstring>

#include "foundation/strings.h"
#include "frontend/gamesettings.h"
#include "frontend/netteams.h"
#include "game/passwords.h"
#include "game/records_gameinfo.h"
#include "game/records_tables.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/font.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "worldmap/mapfile.h"
#include "worldmap/maplist.h"
#include "worldmap/mapread.h"
#include "foundation/files.h"

namespace {

// What drawframe returns for each line. On the lines with steps, the negated number steps down.
// Where two numbers belong to one setting, such as GS_COMMON and GS_RARE, the number names the
// state on show and act switches to the other.
enum {
  GS_INDEP = 10,
  GS_SITES = 11,
  GS_COMMON = 13,
  GS_RARE = 14,
  GS_NOINFO = 16,
  GS_GRAPHS = 17,
  GS_NOGRAPHS = 18,
  GS_HOF = 19,
  GS_SPECOFF = 20,
  GS_SPECON = 21,
  GS_STARTPROV = 22,
  GS_MONEY = 23,
  GS_RESOURCES = 24,
  GS_SUPPLY = 25,
  GS_ARTLIMIT = 26,
  GS_ARTFREE = 27,
  GS_RESEARCH = 30,  // 30..33 by the difficulty
  GS_VICTORY = 40,
  GS_MASTER = 50,
  GS_RENAME = 51,
  GS_CHEAT = 52,
  GS_DISCIPLES = 53,
  GS_SMALL = 54,
  GS_MEDIUM = 55,
  GS_LARGE = 56,
  GS_LOADED = 57,
  GS_CLUSTER = 58,
  GS_CANCEL = 998,
  GS_OK = 999,
  TYPEDMASTER = INPUTFIELD - 1,  // the masked box's widest field
};

// A typed master password is kept only as its hash; the screen remembers how
// many stars to show for it.
int32_t masterstars = -1;

// The multiples move by 25 within 50..300.
void multiple(uint16_t &m, int32_t up) {
  if (up && m < 300) m = static_cast<uint16_t>(m + 25);
  // Starting from a multiple of 25, this stops at 50: 75 becomes 50, and 50 stays. Unlike
  // wrapstep, neither end jumps to the other.
  if (!up && m >= 51) m = static_cast<uint16_t>(m - 25);
}

// A step past one end lands on the other end and the excess is dropped: with 0 to 75, 75 + 5 gives
// 0 and 0 - 5 gives 75. Callers store the result in a byte, so the wrap also keeps negative values
// out of it.
int32_t wrapstep(int32_t v, int32_t step, int32_t lo, int32_t hi) {
  v += step;
  if (v > hi) return lo;
  if (v < lo) return hi;
  return v;
}

// A kind without a case of its own is shown as research.
const char *victoryname(int32_t kind) {
  switch (kind) {
    case VIC_CONQUER: return "Conquer All";
    case VIC_THRONES: return "Thrones of Quellaris";
    case VIC_POINTS: return "Victory Points";
    case VIC_CUMPOINTS: return "Victory Points (cumulative)";
    case VIC_ORVANE: return "Victory by Orvane";
    case VIC_PROVINCES: return "Victory by Provinces";
    default: return "Victory by Research";
  }
}

// True when the loaded map sets start positions. clearstarts produces exactly the state for which
// this is false, so the two must change together.
bool mapstarts() {
  if (highstart >= 0) return true;
  for (int32_t s : specstart)
    if (s) return true;
  return false;
}

// Needed before a new map is chosen and when the player turns the special starts off; otherwise
// the old positions would still count.
void clearstarts() {
  highstart = -1;
  memset(specstart, 0, sizeof specstart);
}

// fmt is used as a format, so it must take exactly one integer and write a percent sign as %%. The
// help text goes through "%s" and may hold anything.
void helped(int32_t action, const char *help, const char *fmt, int32_t value) {
  boxtext(action, fmt, value);
  boxhelp("%s", help);
}

// Only draws. Each line shows a field of gameinfo, and its action comes back to act, which steps
// that same field.
void worldcontents() {
  gameinforec &g = gameinfo;
  beginsubbox(0);
  boxtext(0, "World Contents");
  helped(GS_STARTPROV, "The number of provinces that each player starts with.", "Number of starting provinces %d",
         g.startprov);
  helped(GS_INDEP, "A higher value means that independent provinces will be better defended.",
         "Strength of independents %d", g.indepstr);
  helped(GS_SITES, "Increase this value to get more magic sites in the world.", "Special site frequency %d",
         g.magicsites);
  helped(GS_MONEY, "Change the income for all provinces in the world.", "Money multiple: %d%%", g.richness);
  helped(GS_RESOURCES, "Change the resources for all provinces in the world.", "Resource multiple: %d%%",
         g.resources);
  helped(GS_SUPPLY, "Change the supply values for all provinces in the world.", "Supply multiple: %d%%", g.supplies);
  endsubbox();
}

// Lines that a scenario map settles itself are left out while mapscenario is set: events, special
// starts, research and victory. specials is the caller's local choice, not yet applied to the
// start positions.
void divinerules(int32_t specials) {
  gameinforec &g = gameinfo;
  beginsubbox(0);
  boxtext(0, "The Divine Rules");
  if (!mapscenario) {
    // The value 1 means common; others are shown as rare.
    if (g.eventrarity == 1) {
      boxtext(GS_COMMON, "Random events are common");
      boxhelp("Use common events for slow games where you want much to happen every turn, e.g. PbEM.");
    } else {
      boxtext(GS_RARE, "Random events are rare");
      boxhelp("Use rare events for fast games where you don't want to get random events every turn.");
    }
  }
  // Tested first, so disabled nation info wins whatever the score graph flag says.
  if (g.gflags & GF_NONATIONINFO) {
    boxtext(GS_NOINFO, "Info on other nations is disabled");
    boxhelp("You'll get no info on other players, not even which nations are in the game. Spells and spies that "
            "reveal the score graphs of other players will be useless.");
  } else if (g.gflags & GF_SCOREGRAPHS) {
    boxtext(GS_GRAPHS, "Score graphs are enabled");
    boxhelp("You'll be able to see the score graphs of all nations.");
  } else {
    boxtext(GS_NOGRAPHS, "Score graphs are disabled");
    boxhelp("You'll only be able to see the score graphs of allied nations, unless your spies or spells gain "
            "knowledge of more than that.");
  }
  boxtext(GS_HOF, "Hall of Fame entries: %d", g.hofsize);
  if (g.gflags & GF_ARTRESTRICT)
    boxtext(GS_ARTLIMIT, "Limited unique artifact forging rate");
  else
    boxtext(GS_ARTFREE, "No rate limit on artifact forging");
  boxhelp("With this limit enabled each player can only forge one unique artifact per month. This enables slower "
          "researchers to compete for some of the valuable artifacts as well.");
  if (!mapscenario) {
    // Offered only when the map has start positions. Turning the option off doesn't clear them
    // yet, so the line stays and can be turned on again.
    if (mapstarts()) {
      if (specials)
        boxtext(GS_SPECON, "Special start locations are enabled");
      else
        boxtext(GS_SPECOFF, "Special start locations are disabled");
      boxhelp("Keep this option enabled to honor the hand made start positions of the map file");
    }
    static const char *const research[4] = {"Magic research is easy", "Standard research",
                                            "Magic research is difficult", "Magic research is very difficult"};
    // A speed above 3 would run past the table, so it is shown as standard research.
    const int32_t r = g.researchspeed < 4 ? g.researchspeed : 1;
    // The action carries the speed: very difficult, speed 3, gives 33.
    boxtext(GS_RESEARCH + r, "%s", research[r]);
    boxtext(GS_VICTORY, "%s", victoryname(g.victory));
    boxhelp("Click here to change the victory condition");
  }
  endsubbox();
}

// mode 3 adds the switch for a disciple game. The switch works on the caller's variable through
// the pointer, so the clustering line below appears as soon as it is on.
void advanced(int32_t mode, int32_t *disciples) {
  gameinforec &g = gameinfo;
  beginsubbox(0);
  boxtext(0, "Advanced");
  if (masterpassword[0]) {
    // masterpassword holds a hash, which tells nothing about the length. Until a password is typed
    // here, the stars follow the length of ngmasterpass.
    if (masterstars < 0) masterstars = static_cast<int32_t>(strlen(ngmasterpass));
    char stars[TYPEDMASTER + 1] = {};
    // Capped at the width of the field, with the extra zero byte left to end the text.
    memset(stars, '*', static_cast<size_t>(masterstars < TYPEDMASTER ? masterstars : TYPEDMASTER));
    boxtext(GS_MASTER, "Master Password: %s", stars);
  } else {
    boxtext(GS_MASTER, "Master Password is disabled");
  }
  boxhelp("A master password will enable the host to enter anyone's turns and change their moves or turn them into "
          "computer players");
  boxtext(GS_RENAME, "%s", g.gflags & GF_RENAMING ? "Renaming allowed" : "Renaming is not allowed");
  boxhelp("This option enables all players to rename their commanders. Gods, prophets and heroes cannot be renamed "
          "even if you choose to allow renaming. Rename by pressing 'r' when inspecting a commander.");
  boxtext(GS_CHEAT, "%s", g.gflags & GF_NOCHEATDET ? "Cheat prevention is disabled" : "Cheat prevention is active");
  boxhelp("When cheat prevention is active Orvanes will detect if someone is trying to cheat and prevent it as well "
          "as informing all players about the attempt. This option should usually be active.");
  // The flag GF_TEAMGAME is not touched here; selectgametype sets it from the switch when the
  // player presses Ok.
  if (mode == 3) {
    boxtoggle(GS_DISCIPLES, disciples, "Disciple game");
    boxhelp("With this option you can create teams with one pretender player and one or more disciple players per "
            "team. Games with disciples are only recommended for advanced players as some combinations will be "
            "very difficult to play.");
  }
  if (*disciples) {
    boxtext(GS_CLUSTER, "%s",
            g.gflags & GF_CLUSTERED ? "Clustered start positions" : "Unclustered start positions");
    boxhelp("Clustered start positions means that players on the same team will get start positions close to each "
            "other.");
  }
  endsubbox();
}

// The map choice uses the GS_ action numbers themselves as its value, so the button clicked is
// also the state stored.
void mapchoice(int32_t choice, const char *loaded) {
  beginsubbox(0);
  boxtext(0, "Map");
  boxradio(GS_SMALL, choice == GS_SMALL, 0, "Small random map");
  boxradio(GS_MEDIUM, choice == GS_MEDIUM, 0, "Medium random map");
  boxradio(GS_LARGE, choice == GS_LARGE, 0, "Large random map");
  boxradio(GS_LOADED, choice == GS_LOADED, 0, "Loaded map");
  // The picture's name must be a plain file name, since it is joined to a directory to form a
  // path. It is shown only when a map is loaded.
  if (loaded[0] && mapimagename[0] && isplainfilename(mapimagename)) {
    // A picture among the local maps is preferred to one of the same name in the general map
    // directory.
    const char *dir = fileexistsf("%s/%s", localmappath, mapimagename) ? localmappath : mappath;
    boximage(0, 8, 0, "%s/%s", dir, mapimagename);
  }
  endsubbox();
}

void typemaster() {
  // The typed text lives only here: what is kept is its salted hash.
  char typed[TYPEDMASTER + 1] = {};
  // Cancelling leaves both the hash and the number of stars alone.
  if (maskedinputbox("Enter master password", typed, sizeof typed, 1)) {
    masterstars = static_cast<int32_t>(strlen(typed));
    hashpassword(typed, masterpassword, PASSWORDLEN);
  }
  memset(typed, 0, sizeof typed);
}

// Applies one action to gameinfo. The sign gives the direction for the stepped settings. Actions
// that selectgametype deals with itself, such as the map buttons 54 to 57, match nothing here and
// pass through without effect.
void act(int32_t a, int32_t *specials) {
  gameinforec &g = gameinfo;
  switch (a) {
    case GS_INDEP: case -GS_INDEP: g.indepstr = static_cast<uint8_t>(wrapstep(g.indepstr, a > 0 ? 1 : -1, 0, 9)); break;
    case GS_SITES: case -GS_SITES:
      // Steps of 5 from 0 to 75, then round again.
      g.magicsites = static_cast<uint8_t>(wrapstep(g.magicsites, a > 0 ? 5 : -5, 0, 75));
      break;
    // The line showed common events, so the click makes them rare; GS_RARE does the reverse.
    case GS_COMMON: g.eventrarity = 2; break;
    case GS_RARE: g.eventrarity = 1; break;
    // Three clicks go round: disabled info clears both flags, which shows as graphs disabled; the
    // next click sets GF_SCOREGRAPHS; the third swaps it for GF_NONATIONINFO.
    case GS_NOINFO: g.gflags &= ~static_cast<uint32_t>(GF_NONATIONINFO | GF_SCOREGRAPHS); break;
    case GS_GRAPHS: g.gflags = (g.gflags | GF_NONATIONINFO) & ~static_cast<uint32_t>(GF_SCOREGRAPHS); break;
    case GS_NOGRAPHS: g.gflags |= GF_SCOREGRAPHS; break;
    // Goes through 5, 10 and 15.
    case GS_HOF: case -GS_HOF: g.hofsize = static_cast<uint8_t>(wrapstep(g.hofsize, a > 0 ? 5 : -5, 5, 15)); break;
    case GS_SPECOFF: *specials = 1; break;
    case GS_SPECON: *specials = 0; break;
    case GS_STARTPROV: case -GS_STARTPROV:
      g.startprov = static_cast<uint8_t>(wrapstep(g.startprov, a > 0 ? 1 : -1, 1, 9));
      break;
    case GS_MONEY: case -GS_MONEY: multiple(g.richness, a > 0); break;
    case GS_RESOURCES: case -GS_RESOURCES: multiple(g.resources, a > 0); break;
    case GS_SUPPLY: case -GS_SUPPLY: multiple(g.supplies, a > 0); break;
    // Two action numbers share one flag, and flipping it is right for both.
    case GS_ARTLIMIT: case GS_ARTFREE: g.gflags ^= GF_ARTRESTRICT; break;
    case GS_VICTORY: setvictorycond(); break;
    case GS_MASTER: typemaster(); break;
    case GS_RENAME: g.gflags ^= GF_RENAMING; break;
    case GS_CHEAT: g.gflags ^= GF_NOCHEATDET; break;
    case GS_CLUSTER: g.gflags ^= GF_CLUSTERED; break;
    default: {
      const int32_t r = g.researchspeed;
      // The range check only recognises the line; the new speed comes from the one stored. Speed 3
      // goes on to 0, and downwards 0 goes to 3.
      if (a >= GS_RESEARCH && a < GS_RESEARCH + 4) g.researchspeed = static_cast<uint8_t>(r >= 3 ? 0 : r + 1);
      if (a <= -GS_RESEARCH && a > -GS_RESEARCH - 4) g.researchspeed = static_cast<uint8_t>(r == 0 ? 3 : r - 1);
    }
  }
}

}  // namespace

// mode 3 is the server's setup, with map choice and disciple switch; mode 2 adds Cancel, the only
// way to a result of 0. On Ok the local choices (special starts, disciples, map) are turned into
// the global settings that follow from them.
int32_t selectgametype(int32_t mode) {
  // The server's map is still to be chosen here, so start positions from an earlier map must not
  // count.
  if (mode == 3) clearstarts();
  int32_t specials = 1, disciples = ngteamgame ? 1 : 0;
  // The server's map as the options have it: 5 x choice + 5 provinces per player.
  int32_t choice = ngmapfile[0]                          ? GS_LOADED
                   : ngrandmap >= 20                     ? GS_LARGE
                   : ngrandmap > 0 && ngrandmap < 15     ? GS_SMALL
                                                         : GS_MEDIUM;
  // A working copy of the map's name, which Ok writes back to ngmapfile.
  char loaded[MAPNAMELEN];
  mystrcpy(loaded, ngmapfile, sizeof loaded);
  // Forgets the length typed on an earlier visit, so advanced works it out again.
  masterstars = -1;
  for (;;) {
    cleargui();
    boxtitle("Game Settings");
    boxtextwidth = 275;
    if (mode == 3) mapchoice(choice, loaded);
    if (!mapscenario) worldcontents();
    divinerules(specials);
    advanced(mode, &disciples);
    boxmarker(IT_CENTRE);
    boxvspace(1);
    boxtext(GS_OK, "Ok");
    addshortcut(GS_OK, 13);
    if (mode == 2) {
      boxtext(GS_CANCEL, "Cancel");
      addshortcut(GS_CANCEL, 27);
    }
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == GS_CANCEL && mode == 2) return 0;
    if (a == GS_OK) break;
    // The switch has already changed disciples by now. The teams were set up for the other kind of
    // game, so they are cleared.
    if (a == GS_DISCIPLES && mode == 3) {
      ngteamgame = disciples;
      clearnetteams();
    }
    // A random map replaces the loaded one, whose name is dropped along with its picture.
    if (mode == 3 && a >= GS_SMALL && a <= GS_LARGE) choice = a, loaded[0] = 0;
    if (mode == 3 && a == GS_LOADED) {
      // Medium is set before the map list opens, so leaving the list without a map ends in a valid
      // choice and no file name.
      choice = GS_MEDIUM;
      loaded[0] = ngmapfile[0] = 0;
      char name[MAPNAMELEN], pic[MAPTEXTLEN];
      if (choosemap(0, name, pic) == 1) {
        mystrcpy(loaded, name, sizeof loaded);
        choice = GS_LOADED;
      }
    }
    act(a, &specials);
  }
  // Set or cleared outright from the switch, so a flag left from before can't survive.
  gameinfo.gflags = disciples ? gameinfo.gflags | GF_TEAMGAME : gameinfo.gflags & ~static_cast<uint32_t>(GF_TEAMGAME);
  // Done only now, so that the player could switch the option back and forth without losing the
  // map's positions.
  if (!specials) clearstarts();
  // The counts have sliders only under these three conditions; under another one, numbers left
  // from an earlier choice would be carried along unseen.
  if (gameinfo.victory != VIC_POINTS && gameinfo.victory != VIC_CUMPOINTS && gameinfo.victory != VIC_THRONES)
    thronecount[0] = thronecount[1] = thronecount[2] = 0;
  if (mode == 3) {
    // Exactly one of the two settings is filled in: a file name with ngrandmap 0, or a size with
    // an empty name. Large gives 5 * (56 - 54 + 1) + 5 = 20.
    if (choice == GS_LOADED && loaded[0]) {
      mystrcpy(ngmapfile, loaded, sizeof ngmapfile);
      ngrandmap = 0;
    } else {
      ngrandmap = 5 * (choice - GS_SMALL + 1) + 5;
      ngmapfile[0] = 0;
    }
  }
  return 1;
}

// One field, victoryvalue, serves points, orvane, provinces and research alike. Each has its own
// local number while the screen is open, so switching between the types doesn't lose or mix them,
// and only the number of the final type is stored.
void setvictorycond() {
  enum { V_CONQUER = 1, V_POINTS = 2, V_ORVANE = 3, V_PROVINCES = 4, V_RESEARCH = 5, V_CAPITAL = 6, V_CUMULATIVE = 7,
         V_THRONES = 8, V_OK = 9 };
  gameinforec &g = gameinfo;
  // Starting values for the types that are not in force; the type in force takes over its stored
  // value in the lines below.
  int32_t points = 4, orvane = 450, provinces = 30, research = 27800;
  const int32_t v = g.victoryvalue;
  if (g.victory == VIC_POINTS || g.victory == VIC_CUMPOINTS || g.victory == VIC_THRONES) points = v;
  if (g.victory == VIC_ORVANE) orvane = v;
  if (g.victory == VIC_PROVINCES) provinces = v;
  if (g.victory == VIC_RESEARCH) research = v;
  // The stepped sliders hold the value divided by the step.
  int32_t orvsteps = orvane / 10, researchsteps = research / 100;
  int32_t capitalvp = (g.gflags & GF_CAPITALVP) ? 1 : 0;
  // value points at the variable the slider moves, so it must outlive the frame: the locals above
  // the loop and thronecount do. lo and hi are counted in steps.
  struct slider {
    const char *label, *help;
    int32_t *value, lo, hi, step;
  };
  auto show = [](const slider &s) {
    boxtext(0, "%s", s.label);
    if (s.help) boxhelp("%s", s.help);
    // The last argument is the top value in real units: 500 * 10 = 5000 for orvane, 568 * 100 =
    // 56800 for research.
    boxslider(325, s.lo, s.hi, 0, s.value, 1, 1, 1, 1, 1, s.hi * s.step);
  };
  for (;;) {
    cleargui();
    boxtitle("Set Victory Condition");
    boxtextwidth = 400;
    beginsubbox(0);
    boxtext(0, "Type of Victory");
    // Read once per frame, so the type buttons and the settings below them agree even though a
    // click changes g.victory afterwards.
    const int32_t k = g.victory;
    boxradio(V_CONQUER, k == VIC_CONQUER, 0, "Conquer all");
    boxhelp("Win by eliminating all other pretender gods");
    boxradio(V_THRONES, k == VIC_THRONES, 0, "Victory by thrones of quellaris");
    boxradio(V_POINTS, k == VIC_POINTS, 0, "Victory by victory points");
    boxhelp("Victory by owning a certain amount of victory points at one time.");
    boxradio(V_CUMULATIVE, k == VIC_CUMPOINTS, 0, "Victory by victory points (cumulative)");
    boxhelp("Victory points are accumulated each summer. This usually results in games with a more predictable "
            "length.");
    boxradio(V_ORVANE, k == VIC_ORVANE, 0, "Victory by orvane");
    boxradio(V_PROVINCES, k == VIC_PROVINCES, 0, "Victory by provinces");
    boxradio(V_RESEARCH, k == VIC_RESEARCH, 0, "Victory by research");
    endsubbox();
    beginsubbox(0);
    boxtext(0, "Settings");
    if (k == VIC_POINTS || k == VIC_CUMPOINTS) {
      show({"Victory Points Required",
            k == VIC_POINTS ? "The one God that controls this many victory points wins the game"
                            : "The God who accumulates this many victory points wins the game. Victory points are "
                              "accumulated once each Summer.",
            &points, 1, 50, 1});
      // These three sliders use the same thronecount entries as the throne levels further down, so
      // numbers set for one type carry over to the other.
      show({"1 VP Provinces",
            "These provinces are guarded by a small independent force and yield one victory point to their owners",
            &thronecount[0], 0, 20, 1});
      show({"2 VP Provinces",
            "These provinces are guarded by a large independent force and yield two victory points to their owners",
            &thronecount[1], 0, 10, 1});
      show({"3 VP Provinces",
            "These provinces are guarded by a very powerful independent force and yield three victory points to "
            "their owners",
            &thronecount[2], 0, 5, 1});
      // Not a type of victory but a switch of its own, which is why its action is kept apart from
      // the others below.
      boxradio(V_CAPITAL, capitalvp, 0, "One VP per capital");
      boxhelp("There will be one extra victory point in each capital if this option is selected");
    } else if (k == VIC_ORVANE) {
      show({"Orvanes Score Required",
            "Orvane score required to win the game. One converted province equals 11 to 20 points.", &orvsteps, 10,
            500, 10});
    } else if (k == VIC_PROVINCES) {
      show({"Number of Provinces Required", "The one god that controls this many provinces wins the game.",
            &provinces, 10, 500, 1});
    } else if (k == VIC_RESEARCH) {
      show({"Research Points Required",
            "The one god that has researched this many points wins the game. 7100 points are required to research "
            "one school to level 9.",
            &researchsteps, 10, 568, 100});
    } else if (k == VIC_THRONES) {
      show({"Quellaris Points Required", "The one God that controls this many quellaris points wins the game",
            &points, 1, 50, 1});
      show({"Level 1 Thrones",
            "A province with a level 1 throne is guarded by a slightly larger than usual independent force and will "
            "yield one quellaris point and a minor bonus effect to the pretender who claims it. Claiming a throne "
            "requires a pretender, disciple or a level 3 priest.",
            &thronecount[0], 0, 20, 1});
      show({"Level 2 Thrones",
            "A province with a level 2 throne is guarded by a large independent force and will yield two quellaris "
            "points and a good bonus effect to the pretender who claims it. Claiming a throne requires a pretender, "
            "disciple or a level 3 priest.",
            &thronecount[1], 0, 10, 1});
      show({"Level 3 Thrones",
            "A province with a level 3 throne is guarded by a huge independent force and will yield three quellaris "
            "points and a powerful bonus effect to the pretender who claims it. Claiming a throne requires a "
            "pretender, disciple or a level 3 priest.",
            &thronecount[2], 0, 5, 1});
    } else {
      // Conquering all needs no number, so the part gets only some space.
      boxvspace(4);
    }
    endsubbox();
    boxtext(V_OK, "Ok");
    addshortcut(V_OK, 13);
    // Esc does the same as Ok: this screen can't be left without keeping the changes.
    addshortcut(V_OK, 27);
    // A slider's value stands after its bar, which is centred: the box has
    // room for five digits on either side.
    const float valuew = 7.5f + static_cast<float>(textwidth("00000")) * 12 + 4;
    setboxminw(325 + 2 * valuew);
    // The text width follows when the box had to become wider than 400.
    if (boxtextwidth < boxminw) boxtextwidth = boxminw;
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // Indexed by action number. The zeros at 0 and at V_CAPITAL only fill the table, and the test
    // below keeps V_CAPITAL from being stored as a type.
    static const uint16_t kinds[] = {0, VIC_CONQUER, VIC_POINTS, VIC_ORVANE, VIC_PROVINCES, VIC_RESEARCH, 0,
                                     VIC_CUMPOINTS, VIC_THRONES};
    if (a >= V_CONQUER && a <= V_THRONES && a != V_CAPITAL) g.victory = kinds[a];
    if (a == V_CAPITAL) {
      // The local copy feeds the button and the flag is what the game keeps; both flip together.
      capitalvp ^= 1;
      g.gflags ^= GF_CAPITALVP;
    }
    if (a == V_OK) break;
  }
  // Conquer all matches none of these lines and leaves victoryvalue as it was.
  const int32_t k = g.victory;
  if (k == VIC_POINTS || k == VIC_CUMPOINTS || k == VIC_THRONES) g.victoryvalue = static_cast<uint16_t>(points);
  if (k == VIC_ORVANE) g.victoryvalue = static_cast<uint16_t>(orvsteps * 10);
  if (k == VIC_PROVINCES) g.victoryvalue = static_cast<uint16_t>(provinces);
  // Back from steps to points: 278 gives 27800. The top of the slider, 56800, still fits the 16
  // bits of the field; a higher limit than 655 steps would not.
  if (k == VIC_RESEARCH) g.victoryvalue = static_cast<uint16_t>(researchsteps * 100);
}
