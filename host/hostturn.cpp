/*
 * Turns the master file and the orders files of one turn into the files of the next. The master
 * file is read first and gives the game state, the turn number and turnkey; each kingdom's orders
 * are then tested against these and merged into the state, the host phases run on it, and the new
 * files are written as one staged set. Reading and writing share turnkey, so a new value may be
 * drawn only after the orders were compared with the old one. A fault in the master file ends the
 * program, while a refused orders file leaves its kingdom's playedturn at 0.
 */
#include "host/hostturn.h"

#include <cstdio>
#include <cstring>

#include "ai/pretender.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/checkgame.h"
#include "game/dialogs.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_records.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "host/gameover.h"
#include "host/hostinit.h"
#include "host/newturnfiles.h"
#include "host/orderchecks.h"
#include "host/phases.h"
#include "host/progress.h"
#include "host/statfiles.h"
#include "info/scores.h"
#include "mods/modexec.h"
#include "platform/signals.h"

int32_t turnkey;
int16_t playedturn[MAXKINGDOMS];

namespace {

// MINORDERSFILE is compared with filesize: a file of 9 is refused as too short, one of 10 goes on
// to the next test.
enum { MINORDERSFILE = 10, BOXTIMEOUT = 20 };

// The master file belongs to no nation and nothing reads its password
// field. Left empty: any text there would be stored as a freshly salted
// hash, and two hostings of the same files would differ.
const char *const MASTERFILLER = "";

// turn is the turn being hosted, as the master file's header gave it; the files written carry turn
// + 1.
struct hosting {
  const char *gname;
  int32_t turn;
  int32_t gamenbr;
};

// The text goes through "%s", so a percent sign in it is not taken as a format. Messages made here
// must come after hostturn's clearmsgs call.
void tell(int32_t k, const char *text) { t2msg(newmsg(-1, k, MSG_GENERAL, 0), "%s", text); }

void box(const char *fmt, const char *name) {
  setmsgtimeout(BOXTIMEOUT);
  msgbox(fmt, name);
}

// Why an orders file that could not be opened is refused; the player of a
// computer kingdom is not told.
void refuseunopened(const hosting &h, int32_t k) {
  const char *name = nationdata[k].name;
  bool human = kingdom[k].controller != CTRL_AI;
  dbgprintf("failed reading 2h file from %d, error %d\n", k, rfherror);
  // rfherror is judged before readfileheader is called again below, since that call may set it
  // anew.
  if (rfherror == RFH_WRONGGAME) {
    dbgprintf("%s's 2h file was from another saved game\n", name);
    if (human)
      tell(k, "Stale Turn\n\nYour 2h file was from another saved game. You have not given any new orders this last "
              "turn.");
    return;
  }
  if (rfherror == RFH_VERSION || rfherror == RFH_DAMAGED) {
    // Of this program's making it is not: refused like a corrupted file.
    box("2h file for %s is corrupted!", name);
    tell(k, "Corrupted 2h file\n\nYour 2h file containing all your orders was corrupted. Your orders have not been "
            "executed.");
    return;
  }
  int32_t fileturn = -1;
  // With -1 in place of the turn the header opens whatever turn it names, and fileturn tells
  // which. When turn 12 is hosted, a file of turn 11 is reported as too old; one that still does
  // not open counts as not found.
  FILE *f = readfileheader(h.gname, h.gamenbr, -1, 0, k, &fileturn, nullptr, nullptr, nullptr, 1);
  if (f) fclose(f);
  if (f && fileturn != h.turn) {
    dbgprintf("%s's 2h file is too old\n", name);
    if (human)
      tell(k, "Stale Turn\n\nYour 2h file was too old. You have not given any new orders this last turn.");
    return;
  }
  dbgprintf("%s's 2h file was not found\n", name);
  if (human) tell(k, "Stale Turn\n\nYou had no 2h file. You have not given any new orders this last turn.");
}

void corrupted(int32_t k) {
  box("2h file for %s is corrupted!", nationdata[k].name);
  tell(k, "Corrupted 2h file\n\nYour 2h file containing all your orders was corrupted. Your orders have not been "
          "executed.");
}

// Reads the body: first checked whole, taking nothing, then taken.
bool takeorders(const hosting &h, int32_t k) {
  // Each pass opens the file anew, so get2hdata starts right behind the header both times. A
  // failure in the first pass has changed nothing and the file can be refused; one in the second
  // could leave half the orders in the game state, so it ends the program.
  for (int32_t pass = 0; pass < 2; pass++) {
    int32_t fileturn = -1;
    FILE *f = readfileheader(h.gname, h.gamenbr, h.turn, 0, k, &fileturn, nullptr, nullptr, nullptr, 1);
    if (!f) return false;
    filecheckonly = pass == 0;
    bool ok = get2hdata(k, f, 1);
    // The flag is global and is cleared before any return, or later readers would go on checking
    // without taking anything.
    filecheckonly = 0;
    fclose(f);
    if (!ok && pass == 0) return false;
    // The same bytes passed the check a moment ago.
    quitif(!ok, "host: filfel!!!");
  }
  return true;
}

void readorders(const hosting &h, int32_t k) {
  // Cleared before any test, so that every early return and every refusal below leaves the kingdom
  // marked as not played.
  playedturn[k] = 0;
  uint16_t ctrl = kingdom[k].controller;
  if (ctrl != CTRL_HUMAN && !(ctrl == CTRL_AI && comptrn)) return;
  const char *name = nationdata[k].name;
  char pw[100] = "";
  int32_t fileturn = -1, filekey = 0;
  FILE *f = readfileheader(h.gname, h.gamenbr, h.turn, 0, k, &fileturn, pw, nullptr, nullptr, 1, nullptr, &filekey);
  if (!f) {
    refuseunopened(h, k);
    return;
  }
  // Only the header's password and key were needed here; takeorders opens the file again for the
  // body.
  fclose(f);
  char path[GAMEPATHLEN];
  gamefilename(path, sizeof path, h.gname, 0, k, 0);
  char text[MSGTEXTLEN];
  // The tests form one chain: the first that fails picks the message, and the body is read only
  // when all of them passed. A kingdom with an empty natpassword skips the password test.
  if (filesize(path) < MINORDERSFILE) {
    box("%s's 2h file is too short and will not be used", name);
    tell(k, "Stale Turn\n\nYour 2h file was too short and could not be used. You have not given any new orders this "
            "last turn.");
  } else if (filekey != turnkey) {
    box("%s's 2h file was from an alternate universe and will not be used for fear of corrupting the game.", name);
    snprintf(text, sizeof text,
             "Stale Turn\n\nYour 2h file was from an alternate universe. You have not given any new orders this last "
             "turn. (%d, %d)",
             turnkey, filekey);
    tell(k, text);
  } else if (natpassword[k][0] && strcmp(natpassword[k], pw)) {
    box("%s's 2h file has an incorrect password and will not be used", name);
    tell(k, "Stale Turn\n\nYour 2h file had an incorrect password. You have not given any new orders this last "
            "turn.");
  } else if (!(gameinfo.gflags & GF_NOCHEATDET) && fg(k, h.turn, -1)) {
    box("%s has an illegal pretender God", name);
    tell(k, "You have an illegal pretender God!\n\nYour orders have not been executed.");
  } else if (!checkcrc(path) || !takeorders(h, k)) {
    // checkcrc stands first in the condition, so the body of a file with a wrong checksum is not
    // even tried.
    corrupted(k);
  } else {
    // Set only once the orders are in the game state, and before checkorders goes over them.
    playedturn[k] = 1;
    checkorders(k);
  }
}

void writemasterfile(const hosting &h) {
  // The -1 stands where a turn file has its kingdom number; hostturn opens the master file with
  // the same -1.
  FILE *f = createfileheader(h.gname, h.gamenbr, h.turn + 1, 1, -1, MASTERFILLER, 0, turnkey);
  putfatherland(f);
  failif(!closegamefile(f), "Failed to write %s", lastcreatedpath);
}

void writeturnfiles(const hosting &h) {
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    uint16_t ctrl = kingdom[k].controller;
    dbgprintf2("kingdom %d controller %d\n", k, ctrl);
    // Eliminated kingdoms get a turn file too, although readorders takes no orders from them.
    // Computer kingdoms get one only under comptrn, the same condition under which their orders
    // are read.
    if (ctrl == CTRL_HUMAN || ctrl == CTRL_ELIMINATED || (ctrl == CTRL_AI && comptrn)) {
      FILE *f = createfileheader(h.gname, h.gamenbr, h.turn + 1, 1, k, natpassword[k], 0, turnkey);
      putturndata(k, f);
      failif(!closegamefilecrc(f), "Failed to write %s", lastcreatedpath);
    } else if (ctrl == CTRL_OUT || ctrl == CTRL_AI) {
      char name[200];
      snprintf(name, sizeof name, "%s.trn", nationdata[k].stem);
      // The removal joins the staged set, so an old turn file goes only together with the arrival
      // of the new turn.
      stagedelete(name);
    }
    waitscreen("Create trn files");
  }
}

}  // namespace

int32_t hostturn(const char *gname, int32_t callerturn) {
  hostgameover = 0;
  setendgamename(gname);
  if (!textonly) startwaitscreen("Generating new turn", 1);
  waitscreen("Please Wait");
  // Must precede the opening of the master file, so that a turn left staged by an earlier run is
  // settled before its files are read.
  recoverstagedturn(gname);
  cleargame(1);

  hosting h = {gname, -1, 0};
  // Neither game number nor turn is known yet, hence 0 and -1. The header fills h.turn and
  // turnkey, and lastgamenbr supplies the number that the orders files must match.
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &h.turn, nullptr, nullptr, nullptr, 0, nullptr, &turnkey);
  if (!f) {
    if (rfherror == RFH_BADMAGIC) quit("no Orvanes file");
    if (rfherror == RFH_WRONGGAME) quit("wrong gnumber");
    quit("no fatherland file found");
    return 0;
  }
  h.gamenbr = lastgamenbr;
  dbgprintf2("hosting from turn nbr %d to turn nbr %d (turnnbr %d)\n", h.turn, h.turn + 1, callerturn);
  if (superhost && textonly) {
    printf("Turn nbr %d\n", h.turn);
    fflush(stdout);
  }
  gameturn = h.turn;
  bool ok = getfatherland(f);
  fclose(f);
  failif(!ok, "%s", gamefileerror);
  checkgame(dbglevel);
  dbgprintf("fatherland ok\n");
  mystrcpy(masterpassword, hdrmasterpw, PASSWORDLEN);

  waitscreen("Loading mods");
  // A game hosted on other tables than its players have would go wrong
  // quietly, so a missing mod stops the host before anything is written.
  requiregamemods();
  EnableGameInfoMods();
  updatemods();

  // A negative endturn sets no limit. With endturn 50, turn 49 is still hosted and yields the
  // files of turn 50, which are then not hosted any further.
  if (endturn >= 0 && h.turn >= endturn) {
    dbgprintf("Game ended at turn %d\n", h.turn);
    if (textonly && netmode != 1) {
      printf("Game ended at turn %d\n", h.turn);
      fflush(stdout);
    }
    writeendstats(gname);
    endgame();
    return 1;
  }

  // Old messages go before the orders are read, because readorders already writes refusals that
  // belong in the new turn files.
  clearmsgs();
  setcheatbase();
  // Starts at 0 and not at FIRSTNATION, so that every entry of playedturn is set afresh.
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    readorders(h, k);
    waitscreen("Loading 2h files");
  }
  dbgprintf2("  ....\n");
  checkgame(dbglevel);

  // Event amounts draw from the runtime generator: what a window drew from it
  // before this host must not change the turn, so every host starts it alike.
  csrand(randomclock() ^ static_cast<uint32_t>(h.turn) * 2654435761u);
  // Leaving here writes no turn: the staging begins further down.
  if (!runhostphases(gname, h.turn)) return 1;

  waitscreen("Create fatherland file");
  // crandom never exceeds 32767, so the key lies in 1..32768.
  turnkey = 1 + crandom(10000000);
  // A stop asked for meanwhile waits until the new turn stands whole.
  plat_guardbegin();
  // Everything up to committurn belongs to one set. A failed write ends the program before the
  // commit, so a new master file is not put beside old turn files.
  beginstagedturn(gname);
  writemasterfile(h);
  waitscreen("");
  writeturnfiles(h);
  committurn(gname);
  plat_guardend();

  // Scores and statistics come after the commit, so trouble in them cannot cost the turn. They are
  // filed under the turn just hosted, not the new one.
  if (scoredump) {
    waitscreen("Scoredump");
    writescores(gname, h.turn);
  }
  if (statfile) {
    waitscreen("Stats");
    writestatfile(gname, h.turn);
  }
  dbgprintf2("-----------------------------------\n");
  waitscreen("new turn completed");
  waitscreen("refresh");
  return 0;
}
