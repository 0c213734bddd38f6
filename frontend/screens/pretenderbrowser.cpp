// The saved pretender gods: listed by era and nation, viewed after their
// password, deleted, and in select mode chosen for a game.
#include <cstdio>
#include <cstring>
#include <vector>

#include "ai/pretender.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "frontend/godpaths.h"
#include "frontend/screens/frontmenus.h"
#include "game/dialogs.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_pretender.h"
#include "game/passwords.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gfx/gfxstart.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/unitbox.h"

namespace {

// Row n of the list answers with BA_NAME + n for its name and BA_DELETE + n for its delete item.
// BROWSEROWS keeps the name ids at 1000 to 1499, well below the delete ids.
enum { BROWSEROWS = 500, BROWSEMISSES = 50, BA_EXIT = 1, BA_NAME = 1000, BA_DELETE = 5000 };
enum { BROWSEFLAGSHEET = 8, BROWSELOCKSHEET = 27, LOCKSPRITE = 250 };

// Nation and file number, which together name the god's file.
struct godrow {
  int32_t nation, index;
};

// A saved god loaded into the slots just above the tables' tops, so that
// the game state is as before once it is dropped.
struct loadedgod {
  int32_t c = -1, u = -1, type = 0;
  int32_t oldhc = 0, oldhu = 0;
  char password[PASSWORDLEN] = {};
  bool ok = false;
};

// The old tops are noted before loading, as unloadgod needs them. Both tables must have a free
// slot above their top, which browsepretenders checks on entry. Each result must go to unloadgod,
// even when ok is false.
loadedgod loadsavedgod(int32_t nation, int32_t index) {
  loadedgod g;
  g.oldhc = highestcom, g.oldhu = highestunit;
  g.c = highestcom + 1, g.u = highestunit + 1;
  orvanesrec sway{};
  g.ok = lnl("newlords", nation, g.c, g.u, g.password, index, &g.type, &sway) == 1;
  return g;
}

void unloadgod(loadedgod &g) {
  if (g.ok) {
    clearunit(g.u);
    clearcom(g.c);
  }
  // The tops are restored after a failed load too, in case loading moved them. The records are
  // cleared only if they were filled.
  highestcom = g.oldhc, highestunit = g.oldhu;
  memset(g.password, 0, sizeof g.password);
}

char *godpath(char *out, int32_t size, const godrow &r) {
  snprintf(out, static_cast<size_t>(size), "%s/newlords/%s_%d.2h", savepath, nationdata[r.nation].stem, r.index);
  return out;
}

// Asks a protected god's password: 1 when it opens the god, 0 when the
// question was cancelled or left empty, -1 for a wrong entry (reported).
int32_t askpassword(const loadedgod &g) {
  if (!g.password[0]) return 1;
  char typed[PASSWORDLEN] = {};
  const int32_t ok = maskedinputbox("Enter Password", typed, sizeof typed, 1);
  int32_t r = 0;
  if (ok && typed[0]) {
    r = checkpassword(typed, g.password) ? 1 : -1;
    if (r < 0) msgbox("Wrong password");
  }
  memset(typed, 0, sizeof typed);
  return r;
}

// The god must stay loaded while its box is open, because the box reads the unit from the table;
// it is unloaded on every path.
void viewgod(const godrow &r) {
  loadedgod g = loadsavedgod(r.nation, r.index);
  if (g.ok && askpassword(g) == 1) ustatbox(g.u, 0, 0, 3);
  unloadgod(g);
}

// Lists the gods as box rows; the table gets one entry per row.
void listgods(int32_t nation, int32_t kind, std::vector<godrow> &rows) {
  static const char *const eras[4] = {"No Era", "Early Ages", "Middle Ages", "Late Ages"};
  char path[PATHSIZE * 2];
  int32_t lastera = -1, count = 0;
  for (int32_t n = 5; n < NATIONROWS; n++) {
    const nationrow &nr = nationdata[n];
    if (nr.state == NS_END) break;
    if (nr.state == NS_FREE || nr.era < 1 || nr.era > 3 || (nation >= 0 && n != nation)) continue;
    int32_t misses = 0;
    // File numbers may have gaps, so the scan gives up only after 51 misses in a row. If the last
    // god is number 3, numbers 4 to 54 are tried before it stops. A file with a bad checksum
    // counts as a miss.
    for (int32_t i = 0; i < MAXNEWLORDS && misses <= BROWSEMISSES; i++) {
      godrow row{n, i};
      godpath(path, sizeof path, row);
      if (!fileexists(path) || !checkcrc(path)) {
        misses++;
        continue;
      }
      // Reset before loading, so a god that fails to load or is of another kind does not count
      // towards the gap.
      misses = 0;
      loadedgod g = loadsavedgod(n, i);
      if (!g.ok) {
        dbgprintf("  Failed to load god\n");
        unloadgod(g);
        continue;
      }
      if (kind >= 0 && g.type != kind) {
        unloadgod(g);
        continue;
      }
      // The era heading waits for the first god that is really listed, so an era without gods gets
      // none.
      if (nation < 0 && nr.era != lastera) {
        boxvspace(1);
        boxstripe(0, 0);
        boxtext(0, "%s", eras[nr.era]);
        lastera = nr.era;
      }
      // The rules check needs the nation to be led by this god, so its kingdom record points at
      // the loaded commander for the moment. The whole record is copied back right after.
      const kingdomrec kept = kingdom[n];
      kingdom[n].god = static_cast<int16_t>(g.c);
      storegodpaths(n);
      const bool cheat = fg(n, -1, g.type) != 0;
      kingdom[n] = kept;
      const int32_t row_ = static_cast<int32_t>(rows.size());
      boxstripe(count++ % 2 ? 2 : 1, 0);
      boxspritesize(0, BROWSEFLAGSHEET, n + 1, 0, 50);
      boxhelp("This pretender leads %s, %s", nr.name, nr.epithet);
      boxspritesize(0, UNITSHEET, mondata[unit[g.u].mnr].spr, 0, 60);
      if (g.password[0]) {
        boxspritesize(0, BROWSELOCKSHEET, LOCKSPRITE, 0, 30);
        boxhelp("This pretender uses a password");
      }
      // Beyond 500 gods the rows are still drawn but do nothing, and they are not stored. Action
      // numbers and table entries thus stay in step.
      const int32_t act = row_ < BROWSEROWS ? BA_NAME + row_ : ACTION_INERT;
      if (cheat) {
        boxtextc(act, 1, 0.4f, 0.3f, 1, "%s", com[g.c].name);
        boxhelp("This pretender is in violation of the current game rules, maybe it was created with a different "
                "mod.");
      } else {
        boxtext(act, "%s", com[g.c].name);
      }
      if (kind < 0 && g.type == 1) {
        boxtext(0, "*");
        boxhelp("This is a pretender created for a disciple game");
      } else if (kind < 0 && g.type == 2) {
        boxtext(0, "**");
        boxhelp("This is a disciple");
      }
      boxtext(row_ < BROWSEROWS ? BA_DELETE + row_ : ACTION_INERT, "<del>");
      if (row_ < BROWSEROWS) rows.push_back(row);
      unloadgod(g);
    }
  }
}

}  // namespace

int32_t browsepretenders(const char *title, int32_t nation, int32_t kind, char *godname, int32_t selectmode) {
  dbgprintf("browsepretenders %d %d\n", kind, selectmode);
  // Loading uses one slot above the top of each table, so both need room before anything is
  // listed.
  quitif(highestcom + 1 >= MAXCOMS, "bp1");
  quitif(highestunit + 1 >= MAXUNITS, "bp2");
  char path[PATHSIZE * 2];
  for (;;) {
    // The table is rebuilt with the box on every pass, so a returned id always refers to the list
    // just drawn and a deleted god is gone from the next one.
    std::vector<godrow> rows;
    cleargui();
    boxtitle("%s", title);
    boxmarker(IT_LEFT);
    listgods(nation, kind, rows);
    boxvspace(1);
    boxmarker(IT_CENTRE);
    boxtext(BA_EXIT, "Exit");
    addshortcut(BA_EXIT, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    const int32_t n = static_cast<int32_t>(rows.size());
    if (a == BA_EXIT) return -1;
    // The same id may come back negated; 5003 and -5003 both mean deleting row 3.
    const int32_t del = a >= BA_DELETE ? a - BA_DELETE : -a - BA_DELETE;
    if ((a >= BA_DELETE || a <= -BA_DELETE) && del >= 0 && del < n) {
      remove(godpath(path, sizeof path, rows[static_cast<size_t>(del)]));
      continue;
    }
    if (a >= BA_NAME && a < BA_NAME + n) {
      const godrow &r = rows[static_cast<size_t>(a - BA_NAME)];
      if (!selectmode) {
        viewgod(r);
        continue;
      }
      loadedgod g = loadsavedgod(r.nation, r.index);
      if (!g.ok) {
        dbgprintf("  Failed to load god\n");
        unloadgod(g);
        return r.index;
      }
      // A protected god is only handed over for its password.
      const int32_t opened = askpassword(g);
      // The name is copied before unloadgod, which clears the commander record. The caller's
      // buffer must hold 50 characters.
      if (opened == 1 && godname) mystrcpy(godname, com[g.c].name, 50);
      unloadgod(g);
      if (opened == 1) return r.index;
      continue;
    }
    // A negated name id opens the god for viewing even in select mode, without choosing it.
    if (a <= -BA_NAME && a > -BA_NAME - n) viewgod(rows[static_cast<size_t>(-a - BA_NAME)]);
  }
}
