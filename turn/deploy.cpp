/*
 * Forces a commander's or squad's deployment position into the range -8 to 9 on both axes and
 * undisciplined squads into skirmish formation, writing the results straight back into the
 * commander's record.
 */
#include "turn/deploy.h"

#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/rules_squads.h"

namespace {

int8_t clamp(int32_t v) {
  return static_cast<int8_t>(v < DEPLOYMIN ? DEPLOYMIN : v > DEPLOYMAX ? DEPLOYMAX : v);
}

}  // namespace

void enfpos(int32_t cnr, int32_t sq) {
  quitif(cnr < 0 || cnr >= MAXCOMS || sq >= COMSQUADS, "enfpos");
  comrec &c = com[cnr];
  if (sq < 0) {
    c.cxpos = clamp(c.cxpos);
    c.cypos = clamp(c.cypos);
    return;
  }
  if (squadundisc(c.snr[sq])) c.sqstate[sq] = FORM_SKIRMISH;
  c.sxpos[sq] = clamp(c.sxpos[sq]);
  c.sypos[sq] = clamp(c.sypos[sq]);
}
