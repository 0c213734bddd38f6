/*
 * Decides which stored messages a player can read, and prepares the current turn's date and the
 * two parts of a message text for display.
 */
#include "info/msgstore.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/msgs.h"
#include "game/rules_alliance.h"
#include "game/records_unit.h"

int32_t msglisted(int32_t pl, int32_t m) {
  if (m < 0 || m > highestmsg || m >= MAXMSGS) return 0;
  const msgrec &r = msg[m];
  if (r.kind == MSG_SCOUT || r.kind == MSG_EMPTY || r.kind == MSG_ALLYSCOUT || r.kind == MSG_FREE) return 0;
  // A receiver of RCV_ALLIES + k addresses the allies of kingdom k: the subtraction recovers k,
  // and allied decides whether pl is one of them.
  return r.receiver == pl || r.receiver == RCV_ALL ||
         (r.receiver >= RCV_ALLIES && r.receiver < (int32_t)RCV_ALLIES + MAXKINGDOMS &&
          allied(r.receiver - RCV_ALLIES, pl));
}

int32_t nbrofmsg(int32_t pl) {
  quitif(pl < 0 || pl >= MAXKINGDOMS, "nbrofmsg: bad pl");
  int32_t n = 0;
  for (int32_t m = 0; m <= highestmsg && m < MAXMSGS; m++) n += msglisted(pl, m);
  return n;
}

const char *wardate() {
  static const char *const months[12] = {"Early Spring", "Spring",      "Late Spring", "Early Summer",
                                         "Summer",       "Late Summer", "Early Fall",  "Fall",
                                         "Late Fall",    "Early Winter", "Winter",     "Late Winter"};
  static char buf[100];
  // Tested first because a negative turn could give a negative month index. Turn 13 has month 1
  // and year 2, so it reads "Spring in the year 2".
  if (gameturn < 0) {
    snprintf(buf, sizeof buf, "Sometime during the quellaris wars");
  } else if (gameturn / 12 + 1 == 1) {
    snprintf(buf, sizeof buf, "%s in the first year of the quellaris wars", months[gameturn % 12]);
  } else {
    snprintf(buf, sizeof buf, "%s in the year %d of the quellaris wars", months[gameturn % 12], gameturn / 12 + 1);
  }
  return buf;
}

int32_t msgparts(const char *text, char *mainpart, int32_t mainsize, char *effect, int32_t effectsize) {
  const int32_t marked = splitat(text, "##EFF", mainpart, mainsize, effect, effectsize);
  // Without the marker the effect part stays as splitat left it.
  if (marked) tidytext(effect, 0);
  return marked;
}
