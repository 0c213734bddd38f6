/*
 * Lists a player's messages of the turn, opens them in full and jumps to what they report.
 * viewmsgs draws a row for each listed message and decodes the chosen action into a kind and a
 * store index; reading leads to readmsg or readvcrmsg, the other kinds to gotomsg. A jump is
 * signalled through the shared gotoland and gotocom, which are cleared before gotomsg and tested
 * after it. confirmbox is a separate yes-or-no loop that other screens can call.
 */
#include "info/screens/msglist.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_calendar.h"
#include "gamedata/monsters.h"
#include "gfx/frame.h"
#include "gfx/glsetup.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/font.h"
#include "gui/guiareas.h"
#include "gui/layout.h"
#include "info/msgstore.h"
#include "info/screens/battlesummary.h"
#include "turn/screens/battlelist.h"
#include "turn/screens/playnation.h"

enum { CONFIRMYES = 1, CONFIRMCANCEL = 2 };

int32_t confirmbox(const char *fmt, ...) {
  char text[5000];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  for (;;) {
    cleargui();
    boxtitle("Confirmation");
    // The finished text goes through "%s", so a percent sign that came in with an argument is not
    // read as a format again.
    boxtext(0, "%s", text);
    boxvspace(4);
    boxtext(CONFIRMYES, "Yes");
    boxtext(CONFIRMCANCEL, "Cancel");
    addshortcut(CONFIRMYES, 'y');
    addshortcut(CONFIRMYES, 13);
    addshortcut(CONFIRMCANCEL, 'n');
    addshortcut(CONFIRMCANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == CONFIRMYES) return 1;
    if (a == CONFIRMCANCEL) return 0;
  }
}

namespace {

// Each row's actions carry its message's own index, for every index of the store.
constexpr int32_t MSGEXIT = 999, MSGREAD = 10000, MSGGOTO = 20000, MSGVIEW = 30000, MSGWIDTH = 600;

const char *const monthnames[12] = {"Early Spring", "Spring", "Late Spring", "Early Summer",
                                    "Summer",       "Late Summer", "Early Fall", "Fall",
                                    "Late Fall",    "Early Winter", "Winter", "Late Winter"};

bool goodprov(int32_t lnr) { return lnr >= 1 && lnr <= landcount && lnr < MAXLANDS; }

// A commander report shows its commander only while pl owns his body.
bool owncommander(const msgrec &m, int32_t pl) {
  // The commander and unit numbers are checked in turn, because the unit index is read from the
  // commander's record.
  const int32_t c = m.subject;
  if (c < 0 || c > highestcom) return false;
  const int32_t u = com[c].unr;
  return u >= 0 && u <= highestunit && unit[u].owner == pl;
}

// Frame 0 stands for no kingdom, so kingdom 0 gets frame 1, and an owner of -1 gives 0.
int32_t flagframe(int32_t k) { return k >= 0 && k < MAXKINGDOMS ? k + 1 : 0; }

void headline(const char *text, char *out, int32_t size) {
  // The first row is far shorter than this: the rest of a long report need
  // not be laid out on every frame.
  char start[400];
  mystrcpy(start, text, sizeof start);
  out[0] = 0;
  if (start[0] && SplitText(start, 23.33f) > 0) splitrow(0, out, size);
  // An empty first row still gets a visible text, so the message keeps something to click on.
  if (!out[0]) mystrcpy(out, "...", size);
}

void msgrow(int32_t i, int32_t pl, int32_t listed) {
  const msgrec &m = msg[i];
  // listed counts rows shown, not store indexes, so the stripes alternate even when messages in
  // between are skipped.
  if (listed % 2) boxbar(0, MSGWIDTH, 0.7f, 0.3f, 0.2f, 0.4f), boxoverlay1();
  setnewline(0);
  boxtab(0);
  const bool prov = m.kind == MSG_PROVINCE && goodprov(m.subject);
  const bool comm = m.kind == MSG_COMMANDER && owncommander(m, pl);
  if (prov) {
    boxsprite50(0, 8, flagframe(land[m.subject].fortowner), 4);
  } else if (comm) {
    const int32_t mnr = unit[com[m.subject].unr].mnr;
    boxsprite80(0, 33, mnr >= 0 && mnr <= MAXMNR ? mondata[mnr].spr : 0, 4);
  } else if (m.kind == MSG_BATTLE) {
    boxsprite50(0, 8, flagframe(m.data[0]), 4);
    boxtab(20);
    boxsprite50(0, 8, flagframe(m.data[1]), 4);
    boxtab(10);
    boxsprite40(0, 28, 11, 4);
  } else if (m.kind != MSG_PROVINCE && m.kind != MSG_COMMANDER) {
    boxsprite40(0, 27, 78, 4);
  }
  boxtab(40);
  static char head[1000];
  headline(m.text, head, sizeof head);
  const bool others = m.kind == MSG_BATTLE && m.data[0] != pl && m.data[1] != pl;
  const guicolour keep = guicolor;
  // A battle between two other nations is drawn at half opacity, and the old colour is put back
  // after the row's text.
  if (others) setguicolor(-1, -1, -1, keep.a * 0.5f);
  boxtext(MSGREAD + i, "%s", head);
  boxhelp("Read entire message");
  if (others) setguicolor(keep.r, keep.g, keep.b, keep.a);
  if (prov || (m.kind == MSG_BATTLE && goodprov(m.subject2))) {
    boxtab(390);
    boxtext(MSGGOTO + i, "Goto province");
  } else if (comm) {
    boxtab(390);
    boxtext(MSGGOTO + i, "Goto commander");
  }
  if (m.kind == MSG_BATTLE) {
    boxtab(518);
    boxtext(MSGVIEW + i, "View Battle");
  }
  setnewline(1);
}

}  // namespace

int32_t viewmsgs(int32_t pl, const char *gname) {
  quitif(pl < 0 || pl >= MAXKINGDOMS, "viewmsgs: bad pl");
  dbgprintf("Viewmessages player %d game '%s'\n", pl, gname);
  setborders();
  resetboxscroll(0);
  for (;;) {
    cleargui();
    setboxw(MSGWIDTH);
    boxtitle("Messages");
    boxmarker(IT_CENTRE);
    setnewline(0);
    boxtab(0);
    boxsprite50(0, 27, 5 + season(), 4);
    boxtab(MSGWIDTH - 30);
    boxsprite50(0, 27, 5 + season(), 4);
    setnewline(1);
    boxtextlarge(0, "%s", rulertitle(pl, 1, 0));
    // The remainder is shifted into 0..11 before it indexes monthnames, as % keeps the sign in
    // C++: -1 becomes 11. Turn 25 gives month 1 and year 3, so "Spring in the year 3".
    const int32_t month = ((gameturn % 12) + 12) % 12;
    if (gameturn / 12 == 0)
      boxtextsmall(0, "%s in the first year of the quellaris wars", monthnames[month]);
    else
      boxtextsmall(0, "%s in the year %d of the quellaris wars", monthnames[month], gameturn / 12 + 1);
    boxvspace(4);
    boxrule();
    boxmarker(IT_LEFT);
    int32_t listed = 0;
    for (int32_t i = 0; i <= highestmsg && i < MAXMSGS; i++)
      if (msglisted(pl, i)) msgrow(i, pl, listed++);
    boxmarker(IT_CENTRE);
    boxvspace(3);
    boxtext(MSGEXIT, "Exit");
    addshortcut(MSGEXIT, 27);
    addshortcut(MSGEXIT, 13);
    addshortcut(MSGEXIT, 'm');
    setscrollbox(0);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    setboxscroll(0);
    if (a == MSGEXIT) return -1;
    const int32_t i = a % 10000, kind = a / 10000;
    // 20037 splits into kind 2 and index 37. Anything below MSGREAD, such as a negative action, is
    // dropped, and so is an index past highestmsg.
    if (a < MSGREAD || a >= MSGVIEW + int32_t{MAXMSGS} || i > highestmsg) continue;
    if (kind == 1) {
      if (msg[i].kind == MSG_BATTLE)
        readvcrmsg(pl, gname, i);
      else
        readmsg(i);
      continue;
    }
    // Cleared first, so that an old jump is not mistaken for one set by gotomsg below. When
    // neither is set afterwards, the list is shown again.
    gotoland = gotocom = -1;
    if (kind == 2 && msg[i].kind == MSG_BATTLE) {
      // A battle message can have both Goto and View, and the last argument tells gotomsg which
      // was chosen: it is 1 for a battle's Goto and 0 otherwise.
      gotomsg(pl, gname, i, 1);
    } else {
      gotomsg(pl, gname, i, 0);
      setbackground(BG_NEBULA);
    }
    if (gotoland >= 0 || gotocom >= 0) return i;
  }
}

void readmsg(int32_t index) {
  failif(index < 0 || index > highestmsg, "readmsg: bad msgnbr");
  static char mainpart[MSGTEXTLEN], effect[MSGTEXTLEN];
  // The text is split once, before the loop; the effect part gets its own colour and is drawn only
  // when msgparts returns nonzero.
  const int32_t marked = msgparts(msg[index].text, mainpart, sizeof mainpart, effect, sizeof effect);
  for (;;) {
    cleargui();
    boxmarker(IT_LEFT);
    boxtext(0, "%s", mainpart);
    if (marked) {
      boxvspace(4);
      setfontscale(0.85f);
      const guicolour keep = guicolor;
      setguicolor(1.0f, 1.0f, 0.7f, 0.85f);
      boxtext(0, "%s", effect);
      setguicolor(keep.r, keep.g, keep.b, keep.a);
    }
    setfontscale(1.0f);
    boxvspace(10);
    boxmarker(IT_CENTRE);
    boxtext(MSGEXIT, "Exit");
    addshortcut(MSGEXIT, 27);
    addshortcut(MSGEXIT, 13);
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == MSGEXIT) return;
  }
}
