#include "game/tempunit.h"

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/units.h"

int32_t maketempunit(tempunit &t, int32_t mnr, int32_t owner, int32_t lnr, bool commander) {
  t = tempunit{};
  if (mnr < 0 || mnr > MAXMNR) return -1;
  const int32_t u = newunitslot();
  const int32_t c = commander ? newcomslot() : -1;
  // A commander whose unit could be made but not his record would die with
  // every death effect: nothing is made then.
  if (u < 0 || (commander && c < 0)) return -1;
  t.highunit = highestunit;
  t.highcom = highestcom;
  const randstate r = nowrand();
  t.randpos = r.pos, t.randshift = r.shift, t.randmix = r.mix;
  t.preview = previewmode;
  t.oldunit = unit[u];
  int32_t n = 0;
  for (int32_t h = firstholder(u); h >= 0 && n < 4; h = nextholder(h)) t.holders[n++] = h;
  if (c >= 0) t.oldcom = com[c];

  // Sample mode: no unique unit brought back, no random paths, fixed age.
  previewmode = 1;
  int32_t made = -1, madecom = -1;
  if (commander) {
    madecom = newcom(mnr, owner);
    if (madecom >= 0) made = com[madecom].unr;
  } else {
    made = newunit(mnr, owner, NU_SAMPLE);
  }
  previewmode = t.preview;
  if (made != u || madecom != c) {
    // The makers took other slots than they give for this type: nothing of
    // theirs can be put back exactly, so the tables keep what was made.
    dbgprintf("Warning: maketempunit got unit %d cnr %d, expected %d %d\n", made, madecom, u, c);
    if (madecom >= 0) {
      killcom(madecom);
    } else if (made >= 0) {
      setunithp(made, 0);
      setunitlnr(made, -1);
    }
    setrand(r);
    return -1;
  }
  t.unr = u;
  t.cnr = c;
  if (lnr >= 0) setunitlnr(u, lnr);
  return u;
}

void releasetempunit(tempunit &t) {
  if (t.unr < 0) return;
  const int32_t u = t.unr, c = t.cnr;
  if (c >= 0) {
    setcomunr(c, -1);
    com[c] = t.oldcom;
    relistcom(c);
  }
  setunithp(u, 0);
  setunitlnr(u, -1);
  unit[u] = t.oldunit;
  relistunit(u);
  for (int32_t h : t.holders)
    if (h >= 0) setcomunr(h, u);
  highestunit = t.highunit;
  highestcom = t.highcom;
  setrand({t.randpos, t.randshift, t.randmix});
  t.unr = t.cnr = -1;
}
