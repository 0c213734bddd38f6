// A plain temporary unit: the tables it may touch are copied before and put
// back after.
#include "game/tempunit.h"

#include <algorithm>
#include <cstring>

#include "game/commanders.h"
#include "game/landunits.h"
#include "game/records_tables.h"
#include "game/units.h"

namespace tempunit_standin_file {
namespace {

// One copy shared by all callers, not kept in the tempunit: a temporary unit must be released
// before the next is made.
uint8_t itemsbefore[MAXITEMS];

}  // namespace
}  // namespace tempunit_standin_file

using namespace tempunit_standin_file;

int32_t maketempunit(tempunit &t, int32_t mnr, int32_t owner, int32_t lnr, bool commander) {
  t.highunit = highestunit, t.highcom = highestcom;
  t.preview = previewmode;
  t.rand = nowrand();
  // A count, not an index: with highestunit 41, records 0 to 42 are copied, which includes the
  // slot just above the highest.
  const int32_t nu = highestunit + 2 < MAXUNITS ? highestunit + 2 : MAXUNITS;
  const int32_t nc = highestcom + 2 < MAXCOMS ? highestcom + 2 : MAXCOMS;
  t.units.assign(unit, unit + nu);
  t.coms.assign(com, com + nc);
  memcpy(itemsbefore, itemsinplay, sizeof itemsbefore);
  previewmode = 1;
  t.unr = t.cnr = -1;
  if (commander) {
    t.cnr = newcom(mnr, owner);
    if (t.cnr >= 0) t.unr = com[t.cnr].unr;
  } else {
    t.unr = newunit(mnr, owner, NU_SAMPLE);
  }
  previewmode = t.preview;
  if (t.unr >= 0 && lnr >= 0 && lnr <= MAXLNR) setunitlnr(t.unr, lnr);
  return t.unr;
}

void releasetempunit(tempunit &t) {
  // Tests the saved copy rather than unr, so a making that gave no unit is undone too, while a
  // second release does nothing.
  if (t.units.empty()) return;
  std::copy(t.units.begin(), t.units.end(), unit);
  std::copy(t.coms.begin(), t.coms.end(), com);
  highestunit = t.highunit, highestcom = t.highcom;
  memcpy(itemsinplay, itemsbefore, sizeof itemsinplay);
  setrand(t.rand);
  // The records were overwritten directly, so the lists are rebuilt, after the highest marks are
  // back.
  relistunits();
  t.units.clear();
  t.coms.clear();
  t.unr = t.cnr = -1;
}
