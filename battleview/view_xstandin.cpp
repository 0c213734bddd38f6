// Stand-in until the real one lands: nothing is shown, no missile flies and
// the message log keeps nothing.
#include "battleview/battlemsgs.h"
#include "battleview/hooks.h"
#include "battleview/sprites.h"

void bgshow() {}
void bgshowtick() {}
void bgshowslow() {}
void bgwait(int32_t) {}
void clearbattlemsgs() {}
void battlemsg(const char *, ...) {}
void battlemsgt(int32_t, const char *, ...) {}
void resetmissiles() {}
void resetbattlespr() {}
void agebattlespr() {}
void sprblastside(int32_t) {}
