/*
 * Validates a gem find and reports it to the fort owner. Nothing is added to a pool here: the
 * caller gets the amount back, or 0 for a bad argument or a fort owner below 5.
 */
#include "game/msgs.h"
#include "game/records_land.h"
#include "game/rules_income.h"
#include "gamedata/vocabulary.h"
#include "host/events.h"

int32_t gemfound(int32_t lnr, int32_t kind, int32_t amount) {
  if (lnr < 0 || lnr >= MAXLANDS || kind < 0 || kind > 8 || amount <= 0) return 0;
  const int32_t fo = land[lnr].fortowner;
  if (fo < 5) return 0;
  if (controlsland(fo, lnr))
    t2msg(newmsg(-1, fo, MSG_PROVINCE, lnr), "%d %s were found in %s and safely transported to our lab.", amount,
          gemnames[kind], land[lnr].name);
  return amount;
}
