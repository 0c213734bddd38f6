/*
 * Sets up who plays a new game, and lets a player claim kingdoms in an existing set of records.
 * The first screen edits the shared participants table, whose rows run from 0 to lastparticipant;
 * a row taken out of the middle stays as a PK_REMOVED hole, so readers must skip it. Each pass of
 * its loop redraws the table, takes one action, changes the rows and then checks the teams again
 * for the next pass's Ok. The second screen keeps its choices directly in the kingdoms' controller
 * fields. Both return 1 for Ok and 0 for Cancel.
 */
#include "frontend/screens/participants.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "frontend/participants.h"
#include "frontend/screens/nationscreens.h"
#include "game/records_kingdom.h"
#include "game/rules_kingdom.h"
#include "game/settings.h"
#include "gamedata/descriptions.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/keyhelp.h"

namespace {

// Codes below 1000 are single commands, and from PA_NATION up a code is a column's base plus the
// row: 2003 is the player cell of row 3. The names from KEYHELPPAGE down are not actions but
// settings of this screen.
enum {
  PA_ADD = 1,
  PA_HUMANS = 2,
  PA_COMPUTERS = 3,
  PA_REMOVEALL = 4,
  PA_KEYHELP = 5,
  PA_REMOVELAST = 6,
  PA_DISCIPLES = 7,
  PA_TEAMS = 8,
  PA_LAND = 9,
  PA_WATER = 10,
  // A thousand apart: 197 rows would run one column's codes into the next.
  PA_NATION = 1000,
  PA_PLAYER = 2000,
  PA_AITYPE = 3000,
  PA_TEAM = 4000,
  PA_ROLE = 5000,
  PA_CANCEL = 998,
  PA_OK = 999,
  KEYHELPPAGE = 8,
  NORMALAI = 2,
  TOPAI = 6,
  KEY_BACKSPACE = 8,
  PARTSCROLL = 2,
};
constexpr int32_t ROWS = MAXPARTICIPANTS, KINGDOMS = MAXKINGDOMS;

// Indexed by ai[0]. Levels up to TOPAI can be reached by clicking; the last entry catches any
// larger value.
const char *const ainames[] = {"None",       "Easy AI",   "Normal AI",     "Difficult AI",
                               "Mighty AI",  "Master AI", "Impossible AI", "not used AI"};
const char *const aitypes[] = {"Random", "Standard", "Defensive", "Aggressive"};

// ai[0] holds the level and ai[4] the type. The type goes back to 0, "Random", whenever a row is
// made a computer this way.
void makecomputer(participantrow &p, int32_t level) {
  p.kind = PK_AI;
  p.ai[0] = static_cast<uint16_t>(level);
  p.ai[4] = 0;
}

// More than one pretender god on a team, or disciples without one.
bool teamsbroken() {
  // Rows without a team (-1) match no t and are not counted, and a team nobody is on passes. One
  // god with three disciples is fine; two gods, or a lone disciple, are not.
  for (int32_t t = 1; t <= MAXTEAMS; t++) {
    int32_t gods = 0, disciples = 0;
    for (int32_t r = 0; r <= lastparticipant; r++) {
      const participantrow &p = participants[r];
      if (p.kind == PK_REMOVED || p.team != t) continue;
      if (p.disciple)
        disciples++;
      else
        gods++;
    }
    if (gods > 1 || (disciples > 0 && gods == 0)) return true;
  }
  return false;
}

// Counts without the holes, so it can be less than lastparticipant + 1.
int32_t shownrows() {
  int32_t n = 0;
  for (int32_t r = 0; r <= lastparticipant; r++) n += participants[r].kind != PK_REMOVED;
  return n;
}

void nationcell(int32_t r) {
  const participantrow &p = participants[r];
  // The two special random codes are tested ahead of the range check, so that they are not shown
  // as plain "Random". The range check then keeps any other odd value from indexing nationdata.
  if (p.nation == PN_RANDOMWATER) {
    boxtext(PA_NATION + r, "Random water nation");
  } else if (p.nation == PN_RANDOMLAND) {
    boxtext(PA_NATION + r, "Random land nation");
  } else if (p.nation < 0 || p.nation >= NATIONROWS) {
    boxtext(PA_NATION + r, "Random");
  } else {
    const nationrow &n = nationdata[p.nation];
    if (n.epithet[0])
      boxtext(PA_NATION + r, "%s, %s", n.name, n.epithet);
    else
      boxtext(PA_NATION + r, "%s", n.name);
    boxhelp("%s", descrdata[finddescr("brief%d %s", n.era, n.name)]);
  }
}

void playercell(int32_t r) {
  const participantrow &p = participants[r];
  // The tabs at 200 and 275, and those at 350 in teamcell, repeat the ones of the heading row in
  // chooseparticipants and have to change together with them.
  boxtab(200);
  if (p.kind == PK_AI) {
    boxtext(PA_PLAYER + r, "%s", ainames[p.ai[0] < 8 ? p.ai[0] : 7]);
    boxtab(275);
    boxtext(PA_AITYPE + r, "%s", aitypes[p.ai[4] < 4 ? p.ai[4] : 0]);
  } else {
    boxtext(PA_PLAYER + r, "%s", p.kind == PK_HUMAN ? "Human" : "Closed");
  }
}

void teamcell(int32_t r) {
  const participantrow &p = participants[r];
  boxtab(350);
  if (p.team >= 1)
    boxtext(PA_TEAM + r, "%d", p.team);
  else
    boxtext(PA_TEAM + r, "--");
  // A role means something only inside a team, so a row without one gets no role cell to click.
  if (p.team >= 1) {
    boxtab(380);
    boxtext(PA_ROLE + r, "%s", p.disciple ? "disciple" : "pretender god");
  }
}

void addrow() {
  // The last usable index is MAXPARTICIPANTS - 1; at that point the call does nothing.
  if (lastparticipant >= MAXPARTICIPANTS - 1) return;
  const int32_t r = ++lastparticipant;
  participantrow &p = participants[r];
  // The slot may still hold a row removed earlier, so it is cleared first. Only kind, AI level and
  // AI type come from the row before; nation and team start afresh.
  p = participantrow{};
  p.nation = PN_RANDOM;
  p.team = -1;
  if (r == 0) {
    makecomputer(p, NORMALAI);
  } else {
    const participantrow &before = participants[r - 1];
    p.kind = before.kind;
    p.ai[0] = before.ai[0];
    p.ai[4] = before.ai[4];
  }
}

// Team r / q + 1 for row r, four teams in all; the early, middle and late
// ages each give their first nations in a row.
void maketeams(int32_t era) {
  ngteamgame = 1;
  const int32_t q = (lastparticipant + 3) / 4;
  for (int32_t r = 0; r <= lastparticipant; r++) {
    participantrow &p = participants[r];
    // With a single row q is (0 + 3) / 4 = 0, so the divisor is raised to 1. With eight rows q is
    // 2, and rows 0 and 1 form team 1, rows 6 and 7 team 4.
    p.team = static_cast<int16_t>(r / (q > 1 ? q : 1) + 1);
    p.disciple = 0;
    // Row 2 tries nations 7, 35 and 62 and takes the first that belongs to the era. If none does,
    // the row keeps the nation it had.
    for (int32_t base : {5, 33, 60})
      if (nationinera(base + r, era)) {
        p.nation = static_cast<int16_t>(base + r);
        break;
      }
    // The first row of a team stays its god and the following ones become disciples. This relies
    // on the rows being walked upwards, with the previous row's team already set.
    if (r > 0 && participants[r - 1].team == p.team) p.disciple = 1;
  }
}

void pickednation(int32_t r, int32_t era) {
  // The chooser offers <None> and the random entries but neither everyone nor allies, and excludes
  // no nation. CN_CANCEL matches no test below and leaves the row alone.
  const int32_t n = choosenation(era, 1, 0, -1, 0, 1);
  participantrow &p = participants[r];
  if (n >= 0 && n < NATIONROWS) p.nation = static_cast<int16_t>(n);
  if (n == CN_RANDOM) p.nation = PN_RANDOM;
  if (n == CN_RANDOMLAND) p.nation = PN_RANDOMLAND;
  if (n == CN_RANDOMWATER) p.nation = PN_RANDOMWATER;
  if (n == CN_NONE) {
    // <None> removes the row. The others keep their indices, and only removed rows at the end are
    // cut off: of rows 0 to 3, removing 2 leaves a hole, and removing 3 afterwards brings
    // lastparticipant down to 1.
    p.kind = PK_REMOVED;
    while (lastparticipant >= 0 && participants[lastparticipant].kind == PK_REMOVED) lastparticipant--;
  }
}

// A click goes from human through levels 1 to 6 and back to human. A row of any other kind, shown
// as "Closed", becomes human.
void nextplayer(participantrow &p) {
  if (p.kind == PK_AI) {
    if (++p.ai[0] > TOPAI) p.kind = PK_HUMAN;
  } else if (p.kind == PK_HUMAN) {
    makecomputer(p, 1);
  } else {
    p.kind = PK_HUMAN;
  }
}

void stepteam(participantrow &p, int32_t up) {
  if (up) {
    // Upwards the order is none (-1), 1, and so on to MAXTEAMS, then none again. Downwards is the
    // reverse, where 1 would give 0 and is turned into -1, so that 0 is never stored.
    p.team = static_cast<int16_t>(p.team >= MAXTEAMS ? -1 : p.team < 1 ? 1 : p.team + 1);
  } else {
    p.team = static_cast<int16_t>(p.team == -1 ? MAXTEAMS : p.team - 1);
    if (p.team < 1) p.team = -1;
  }
  // The role belonged to the team just left, so the row joins the next one as a god.
  p.disciple = 0;
}

// Why Ok is faded, or none when it is not.
const char *okrefused(int32_t check, bool broken, bool fit) {
  // The first reason that applies wins. An empty string still refuses, only without a help text,
  // while nullptr alone means that Ok may be pressed; the caller must tell the two apart.
  if (check == -1) return "Two players cannot be control the same nation";
  if (check == -5) return "Everyone cannot be on the same team";
  if (check < 1) return "";
  if (broken) return "There must be exactly one Pretender God per team";
  // More random rows than nations left would stop the random draw.
  if (!fit) return "There are not enough nations for the random players";
  return nullptr;
}

}  // namespace

// Starts from a fresh table on each call, with one human and one Normal AI on random nations.
// Edits go straight into participants and ngteamgame, so they are still there after a Cancel.
int32_t chooseparticipants(int32_t era) {
  resetboxscroll(PARTSCROLL);
  clearparticipants();
  lastparticipant = 1;
  participants[0] = participantrow{};
  participants[0].kind = PK_HUMAN;
  participants[0].nation = PN_RANDOM;
  participants[0].team = -1;
  participants[1] = participants[0];
  makecomputer(participants[1], NORMALAI);
  int32_t disciples = ngteamgame ? 1 : 0;
  bool broken = teamsbroken();
  // Kept outside the loop so that showboxsteady gets the same variable back on every pass.
  float top = -1;
  for (;;) {
    cleargui();
    boxtitle("Choose Participants");
    // Of one width and top whatever the rows say, so that the row under the
    // pointer stays there from one click to the next.
    setboxw(475);
    boxmarker(IT_LEFT);
    boxnewline = 0;
    boxtext(0, "Nation");
    boxtab(200);
    boxtext(0, "Player");
    boxtab(275);
    // Newline must go on just before the last heading of the row, and which heading is last
    // depends on whether the team column is shown.
    if (disciples) {
      boxtext(0, "AI type");
      boxtab(350);
      boxnewline = 1;
      boxtext(0, "Team");
    } else {
      boxnewline = 1;
      boxtext(0, "AI type");
    }
    int32_t line = 0;
    for (int32_t r = 0; r <= lastparticipant; r++) {
      if (participants[r].kind == PK_REMOVED) continue;
      // Stripes follow the lines shown rather than r, so a hole does not put two equal rows next
      // to each other.
      if (line++ % 2) boxstripe(2, 0);
      boxnewline = 0;
      nationcell(r);
      playercell(r);
      if (disciples) teamcell(r);
      boxnewline = 1;
      // The cells are written with newline off and their number varies, so a blank text closes the
      // row.
      boxtext(0, " ");
    }
    // No more rows than the era has nations. The key is added only in the other branch, so it goes
    // away together with the item.
    if (shownrows() >= countnations(era)) {
      boxtextfade(ACTION_INERT, "<Add new player>");
    } else {
      boxtext(PA_ADD, "<Add new player>");
      boxhelp("(n) Add another player by copying settings from the last player");
      addshortcut(PA_ADD, 'n');
    }
    boxvspace(1);
    boxtoggle(PA_DISCIPLES, &disciples, "Disciple Game (advanced)");
    boxhelp("With this option you can create teams with one pretender player and one or more disciple players per "
            "team. Games with disciples are only recommended for advanced players as some combinations will be "
            "very difficult to play.");
    boxvspace(1);
    boxmarker(IT_CENTRE);
    const int32_t check = checkparticipants();
    const char *refused = okrefused(check, broken, randomrowsfit(era));
    if (!refused) {
      boxtext(PA_OK, "Ok");
      addshortcut(PA_OK, 13);
    } else {
      boxtextfade(ACTION_INERT, "Ok");
      if (refused[0]) boxhelp("%s", refused);
    }
    boxtext(PA_CANCEL, "Cancel");
    addshortcut(PA_CANCEL, 27);
    // These commands have no item in the box and can be reached only by key.
    const struct {
      int32_t action, key;
    } keys[] = {{PA_HUMANS, 'H'}, {PA_COMPUTERS, 'A'}, {PA_REMOVEALL, 'R'},   {PA_KEYHELP, '?'},
                {PA_REMOVELAST, KEY_BACKSPACE}, {PA_TEAMS, 'T'}, {PA_LAND, 'L'}, {PA_WATER, 'W'}};
    for (const auto &k : keys) addshortcut(k.action, k.key);
    setscrollbox(PARTSCROLL);
    showboxsteady(&top);
    const int32_t a = drawframe(1, BG_KEEP);
    // A negative code is the other kind of click on the same item. Only the team cells use it,
    // through r: 4002 moves row 2 to the next team, -4002 to the one before.
    const int32_t r = a < 0 ? -a : a;
    if (a == PA_CANCEL) return 0;
    if (a == PA_OK && !refused) return 1;
    if (a == PA_ADD) addrow();
    if (a == PA_HUMANS)
      for (int32_t i = 0; i <= lastparticipant; i++) participants[i].kind = PK_HUMAN;
    if (a == PA_COMPUTERS)
      for (int32_t i = 0; i <= lastparticipant; i++) makecomputer(participants[i], NORMALAI);
    // -1 stands for an empty table; the next addrow then makes row 0 a Normal AI.
    if (a == PA_REMOVEALL) lastparticipant = -1;
    if (a == PA_REMOVELAST && lastparticipant >= 0) lastparticipant--;
    if (a == PA_KEYHELP) keyhelp(KEYHELPPAGE);
    // disciples already holds the new value here. Turning it off clears the teams of the whole
    // table, because the column is hidden then and a broken team left behind would block Ok with
    // no way to mend it.
    if (a == PA_DISCIPLES && !disciples)
      for (participantrow &p : participants) p.team = -1, p.disciple = 0;
    if (a == PA_DISCIPLES) ngteamgame = disciples;
    if (a == PA_TEAMS) {
      maketeams(era);
      // maketeams sets ngteamgame itself; the local copy must follow, or the team column would
      // stay hidden.
      disciples = 1;
    }
    // Only rows on plain random are narrowed to land or water; a chosen nation is left as it is.
    if (a == PA_LAND || a == PA_WATER)
      for (int32_t i = 0; i <= lastparticipant; i++)
        if (participants[i].nation == PN_RANDOM)
          participants[i].nation = static_cast<int16_t>(a == PA_LAND ? PN_RANDOMLAND : PN_RANDOMWATER);
    if (a >= PA_NATION && a < PA_NATION + ROWS) pickednation(a - PA_NATION, era);
    if (a >= PA_PLAYER && a < PA_PLAYER + ROWS) nextplayer(participants[a - PA_PLAYER]);
    if (a >= PA_AITYPE && a < PA_AITYPE + ROWS) {
      participantrow &p = participants[a - PA_AITYPE];
      p.ai[4] = static_cast<uint16_t>(p.ai[4] >= 3 ? 0 : p.ai[4] + 1);
    }
    if (r >= PA_TEAM && r < PA_ROLE) {
      // The range test lets through any code up to PA_ROLE, so the row is checked against the
      // table before it is used as an index.
      quitif(r - PA_TEAM >= MAXPARTICIPANTS, "chpa-400");
      stepteam(participants[r - PA_TEAM], a > 0);
    }
    if (a >= PA_ROLE && a < PA_ROLE + 1000) {
      quitif(a - PA_ROLE >= MAXPARTICIPANTS, "chpa500");
      participants[a - PA_ROLE].disciple ^= 1;
    }
    // Has to come after every edit above, since the next pass judges Ok by it.
    broken = teamsbroken();
  }
}

int32_t selectmynations() {
  enum { MY_NATION = 100, MY_CANCEL = 998, MY_OK = 999, UNCHOSEN = 65533 };
  for (;;) {
    cleargui();
    boxtitle("Select Your Nation(s)");
    for (int32_t k = 0; k < MAXKINGDOMS; k++) {
      const uint16_t c = kingdom[k].controller;
      // Only kingdoms that are human or UNCHOSEN are offered. The rest are neither shown nor
      // changed on Ok.
      if (c != CTRL_HUMAN && c != UNCHOSEN) continue;
      char number[12];
      // Twelve characters hold any 32-bit number with its sign and end mark. The number stands in
      // for a kingdom without a nation row or with an empty name.
      snprintf(number, sizeof number, "%d", k);
      const char *name = k < NATIONROWS && nationdata[k].name[0] ? nationdata[k].name : number;
      if (c == CTRL_HUMAN)
        boxtext(MY_NATION + k, "%s (played by me)", name);
      else
        boxtext(MY_NATION + k, "%s", name);
    }
    boxvspace(1);
    boxtext(MY_OK, "Ok");
    addshortcut(MY_OK, 13);
    boxtext(MY_CANCEL, "Cancel");
    addshortcut(MY_CANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == MY_CANCEL) return 0;
    if (a == MY_OK) {
      // Kingdoms still unclaimed become CTRL_NONE, so UNCHOSEN does not outlast an Ok. Cancel
      // skips this and leaves the controllers as they stand.
      for (kingdomrec &k : kingdom)
        if (k.controller == UNCHOSEN) k.controller = CTRL_NONE;
      return 1;
    }
    if (a >= MY_NATION && a < MY_NATION + KINGDOMS) {
      uint16_t &c = kingdom[a - MY_NATION].controller;
      c = static_cast<uint16_t>(c == CTRL_HUMAN ? int32_t{UNCHOSEN} : int32_t{CTRL_HUMAN});
    }
    // The other kind of click opens the summary, so -105 shows nation 5. The last test matters
    // because nationsummary quits on a number outside the nation rows.
    if (a <= -MY_NATION && a > -MY_NATION - KINGDOMS && -a - MY_NATION < NATIONROWS)
      nationsummary(-a - MY_NATION, 0, 0);
  }
}
