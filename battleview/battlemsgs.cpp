/*
 * Keeps the battle log in a fixed ring of texts and kinds. Both print functions end in appendline,
 * the one place that stores a line; readers turn a line number into a slot with ringslot. Once the
 * ring is full, each append shifts the number of every older line down by one.
 */
#include "battleview/battlemsgs.h"

#include <cstdarg>
#include <cstdio>

#include "battleview/refresh.h"
#include "foundation/strings.h"

int32_t lastbattlemsg = -1;

static char msgtext[MAXBATTLEMSGS][BATTLEMSGLEN];
static uint8_t msgkind[MAXBATTLEMSGS];
static int32_t msgfirst = 0;  // ring slot of line 0

static int32_t ringslot(int32_t i) { return (msgfirst + i) % MAXBATTLEMSGS; }

void clearbattlemsgs() {
  lastbattlemsg = -1;
  msgfirst = 0;
  msgscroll = 0;
}

static void appendline(int32_t kind, const char *text) {
  int32_t slot;
  if (lastbattlemsg + 1 >= MAXBATTLEMSGS) {
    // The oldest line gives its slot to the new one.
    slot = msgfirst;
    msgfirst = (msgfirst + 1) % MAXBATTLEMSGS;
  } else {
    slot = ringslot(++lastbattlemsg);
  }
  mystrcpy(msgtext[slot], text, BATTLEMSGCHARS + 1);
  msgkind[slot] = static_cast<uint8_t>(kind);
}

void battlemsgt(int32_t kind, const char *fmt, ...) {
  char buf[BATTLEMSGFMT];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  appendline(kind, buf);
}

void battlemsg(const char *fmt, ...) {
  char buf[BATTLEMSGFMT];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  // The finished text is passed as data under %s, so a percent sign in it is not read as a format
  // again.
  battlemsgt(BM_MAIN, "%s", buf);
}

const char *battlemsgtext(int32_t i) {
  if (i < 0 || i > lastbattlemsg) return "";
  return msgtext[ringslot(i)];
}

int32_t battlemsgkind(int32_t i) {
  if (i < 0 || i > lastbattlemsg) return 0;
  return msgkind[ringslot(i)];
}

int32_t battlemsgrows(int32_t mode) { return mode > 0 ? 10 : 5; }

int32_t pickbattlemsgs(int32_t mode, int32_t scroll, int32_t *lines, int32_t max) {
  int32_t matched = 0, shown = 0;
  for (int32_t i = lastbattlemsg; i >= 0 && shown < max; i--) {
    const char *t = battlemsgtext(i);
    if (!t[0]) continue;
    int32_t k = battlemsgkind(i);
    bool match = k == BM_MAIN || (mode >= 1 && k == BM_STRIKE) || (mode >= 2 && k == BM_DICE);
    if (!match) continue;
    // With scroll 2 and max 5, the first two matches are passed over and the third to seventh are
    // stored.
    if (++matched > scroll) lines[shown++] = i;
  }
  return shown;
}
