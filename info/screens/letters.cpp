/*
 * Runs the screen where one nation queues messages and gifts to other nations and takes them back.
 * msgscreen rebuilds the box on every pass and hands the chosen action to act, which asks for a
 * recipient, then for a text, an amount or an item, and calls the matching letter writer. Queued
 * letters live in the shared pmess table, LETTERSLOTS records per nation, where receiver -1 marks
 * a free slot. Nothing is cached between passes, so a change made by act shows in the next frame.
 */
#include "info/screens/letters.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "frontend/screens/nationscreens.h"
#include "frontend/teams.h"
#include "game/dialogs.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "gamedata/items.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/msglist.h"

namespace {

constexpr int32_t SENDTEXT = 1, SENDGOLD = 2, SENDGEMS = 3, SENDSLAVES = 4, SENDITEM = 5, RETRACTALL = 6;
// A row's action is its base plus an index, so letter slot 3 is 103, and the ranges must not run
// into the exit codes. The gem and item menus can share base 10 because menuchoice shows one or
// the other.
constexpr int32_t LETTERROW = 100, LETTEREXIT = 999, MENUGEM = 10, MENUITEM = 10, MENUCANCEL = 999;
constexpr int32_t EDITOK = 1, EDITCANCEL = 2, EDITLEN = LETTERTEXTMAX + 1;
constexpr int32_t LETTERSLOTS = LETTERSPERKDM, LABSLOTS = LABITEMS, PATHS = GIFTPATHS;

const char *const gemmenu[GIFTPATHS] = {"Send fire gems",   "Send air gems",   "Send water gems", "Send earth gems",
                                        "Send astral gems", "Send death gems", "Send nature gems"};

// An amount from the number dialog, 0 for a cancel or a number out of range.
int32_t askamount(const char *fmt, int32_t stock) {
  char q[200];
  snprintf(q, sizeof q, fmt, stock);
  const int32_t n = inputnumber(0, stock < 0 ? 0 : stock, q);
  return n > 0 ? n : 0;
}

// A menu shown until it gives an action.
int32_t menuchoice(int32_t pl, bool items) {
  for (;;) {
    cleargui();
    if (items) {
      for (int32_t s = 0; s < LABSLOTS; s++) {
        const int32_t it = kingdom[pl].labitems[s];
        // The action keeps the laboratory slot number even when earlier slots are empty: an item
        // in slot 2 is 12, and act subtracts MENUITEM to get the slot back.
        if (it > 0 && it < ITEMROWS) boxtext(MENUITEM + s, "%s", itemdata[it].name);
      }
    } else {
      for (int32_t p = 0; p < PATHS; p++) boxtext(MENUGEM + p, "%s", gemmenu[p]);
    }
    boxtext(0, " ");
    boxtext(MENUCANCEL, "Cancel");
    addshortcut(MENUCANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a != 0) return a;
  }
}

void lettergroup(int32_t pl) {
  beginsubbox(0);
  boxtext(0, "Messages to be dispatched");
  int32_t shown = 0, used = 0;
  char row[200];
  for (int32_t s = 0; s < LETTERSLOTS; s++) {
    const pmessrec &p = pmess[pl * LETTERSLOTS + s];
    if (p.receiver == -1) continue;
    used++;
    // Counting goes on past the last row shown, since the line below the list needs the total:
    // with used at LETTERROWS + 4 it reports 4 more.
    if (shown >= LETTERROWS) continue;
    shown++;
    letterrow(pl, s, row, sizeof row);
    boxtext(LETTERROW + s, "%s", row);
    if (p.receiver >= 0 && (p.gift == GIFT_GOLD || p.gift == GIFT_ITEM || p.gift >= GIFT_GEMS))
      boxhelp("Retract message");
    else
      boxhelp("Retract message, (right click) read message");
  }
  if (used > LETTERROWS) boxtext(0, "...and %d more messages", used - LETTERROWS);
  endsubbox();
}

void retractone(int32_t pl, int32_t slot) {
  if (!retractletter(pl, slot))
    msgbox("The laboratory is full, so the item cannot be taken back. The message stays.");
}

void act(int32_t pl, int32_t a) {
  const int32_t free = freeletterslot(pl);
  if (a == SENDTEXT) {
    const int32_t r = askrecipient(pl, 1, 0);
    if (r == -1) return;
    static char text[EDITLEN];
    char title[300];
    snprintf(title, sizeof title, "A message from %s", nationdata[pl].name);
    inpscroll(title, text);
    // Without a free slot, or with the text emptied by Cancel, nothing is written. A recipient of
    // -2 or -3 passes the test above and goes on to writetextletter as a group.
    if (free >= 0 && text[0]) writetextletter(pl, r, text);
  } else if (a == SENDGOLD) {
    const int32_t r = askrecipient(pl, 0, 1);
    if (r == -1) return;
    const int32_t n = askamount("Enter amount of gold to send (max %d).", kingdom[pl].gold);
    if (n > 0) writegoldletter(pl, r, n);
  } else if (a == SENDGEMS) {
    const int32_t r = askrecipient(pl, 0, 1);
    if (r == -1) return;
    const int32_t c = menuchoice(pl, false);
    if (free < 0 || c < MENUGEM || c >= MENUGEM + PATHS) return;
    const int32_t n = askamount("Enter nbr of gems to send (max %d).", kingdom[pl].gems[c - MENUGEM]);
    if (n > 0) writegemletter(pl, r, c - MENUGEM, n);
  } else if (a == SENDSLAVES) {
    const int32_t r = askrecipient(pl, 0, 1);
    if (r == -1 || free < 0) return;
    const int32_t n = askamount("Enter nbr of slaves to send (max %d).", kingdom[pl].gems[SLAVEPATH]);
    if (n > 0) writegemletter(pl, r, SLAVEPATH, n);
  } else if (a == SENDITEM) {
    const int32_t r = askrecipient(pl, 0, 1);
    if (r == -1) return;
    const int32_t c = menuchoice(pl, true);
    if (c >= MENUITEM && c < MENUITEM + LABSLOTS && c != MENUCANCEL) writeitemletter(pl, r, c - MENUITEM);
  } else if (a == RETRACTALL) {
    if (confirmbox("Are you sure you want to retract all messages?"))
      for (int32_t s = 0; s < LETTERSLOTS; s++) retractone(pl, s);
  } else if (a >= LETTERROW && a < LETTERROW + LETTERSLOTS) {
    if (pmess[pl * LETTERSLOTS + a - LETTERROW].receiver == -1) return;
    if (confirmbox("Are you sure you want to retract this message?")) retractone(pl, a - LETTERROW);
  } else if (a <= -LETTERROW && a > -(LETTERROW + LETTERSLOTS)) {
    // A right click arrives as the negated row action: for slot 3 it is -103, and 103 minus
    // LETTERROW gives 3 again.
    const pmessrec &p = pmess[pl * LETTERSLOTS - a - LETTERROW];
    // Another player's typed text: shown as data, never as a format.
    if (p.receiver != -1 && p.gift == GIFT_NONE) msgbox("%s", p.text);
  }
}

}  // namespace

// Returns a nation number, -2 for everyone, -3 for the allies, or -1 for no usable choice. A group
// answer counts only if the caller allowed groups, and allies also needs more than one human in
// the team.
int32_t askrecipient(int32_t pl, int32_t everybody, int32_t humansandcomputers) {
  const int32_t allies = everybody && teamhumans(pl) > 1;
  const int32_t r = choosenation(humansandcomputers ? 5 : 6, 0, everybody, pl, allies, 0);
  if (r == CN_EVERYONE) return everybody ? -2 : -1;
  if (r == CN_ALLIES) return allies ? -3 : -1;
  if (r < 0 || r >= MAXKINGDOMS) return -1;
  return r;
}

void inpscroll(const char *title, char *buffer) {
  quitif(!title || !buffer, "inpscroll: bad ptr");
  // Cleared once before the loop and not inside it, so the typed text survives each rebuild of the
  // box. The caller's buffer must hold EDITLEN bytes.
  buffer[0] = 0;
  for (;;) {
    cleargui();
    boxtitle("%s", title);
    setfontscale(0.9f);
    beginsubbox(0);
    boxinputml(0, buffer, EDITLEN);
    endsubbox();
    setfontscale(1.0f);
    boxvspace(5);
    boxmarker(IT_CENTRE);
    setnewline(0);
    boxtext(EDITOK, "Ok");
    boxtab(60);
    setnewline(1);
    boxtext(EDITCANCEL, "Cancel");
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == EDITOK) return;
    if (a == EDITCANCEL) {
      buffer[0] = 0;
      return;
    }
  }
}

void msgscreen(int32_t pl) {
  failif(pl < 0 || pl >= MAXKINGDOMS, "msgscreen: bad pl");
  for (;;) {
    cleargui();
    boxtitle("Messages");
    setboxw(300);
    setfontscale(0.9f);
    beginsubbox(0);
    boxtext(0, "Send Message");
    boxtext(SENDTEXT, "Send text message");
    boxtext(SENDGOLD, "Send gold");
    boxtext(SENDGEMS, "Send magic gems");
    boxtext(SENDSLAVES, "Send blood slaves");
    boxtext(SENDITEM, "Send magic item");
    endsubbox();
    if (nbrofletters(pl) > 0) lettergroup(pl);
    setfontscale(1.0f);
    boxmarker(IT_CENTRE);
    boxtext(LETTEREXIT, "Exit");
    addshortcut(LETTEREXIT, 27);
    addshortcut(LETTEREXIT, 13);
    // Retracting everything has no row of its own in the box; this key is the way to it.
    addshortcut(RETRACTALL, 'd');
    showbox(-1, -1);
    const int32_t a = drawframe(1, 8);
    if (a == LETTEREXIT) return;
    act(pl, a);
  }
}
