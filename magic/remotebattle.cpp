/*
 * Stages a ritual's battle on land[0] and clears it afterwards. ritbattleground has to come first,
 * because ritremotebattle neither sets up the ground nor gives it an owner; ritremotebattle then
 * runs through to ritbattleend.
 */
#include "magic/remotebattle.h"

#include "game/armies.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "host/planes.h"
#include "host/provbattle.h"

namespace {

void rbattlereport(int32_t m, int32_t battle) {
  // A report number of -1, or one past the table, is passed over.
  if (m < 0 || m >= MAXMSGS) return;
  msg[m].kind = MSG_BATTLE;
  msg[m].subject = battle;
}

}  // namespace

void ritbattleground(int32_t target, int32_t victim) {
  setspecialland(target);
  land[0].owner = land[0].fortowner = (int16_t)victim;
}

int32_t ritremotebattle(ritcast &c, int32_t target, int32_t viccnr, int32_t mode, int32_t viewer,
                        int32_t vicreport) {
  movetoland(viccnr, target, 0, mode);
  if (viewer) battlewitness = (int16_t)c.owner;
  const int32_t battle = host_battle(0, 0, 0, target);
  ritbattleend(c, target, viccnr, mode, battle, vicreport);
  return battle;
}

void ritbattleend(ritcast &c, int32_t target, int32_t viccnr, int32_t mode, int32_t battle, int32_t vicreport) {
  const int32_t vunr = viccnr >= 0 && viccnr < MAXCOMS ? com[viccnr].unr : -1;
  // This must come before killand, which would otherwise empty the province with the survivor
  // still in it.
  if (vunr >= 0 && unit[vunr].hp > 0 && unit[vunr].lnr == 0) movetoland(viccnr, 0, target, mode);
  killand(0);
  rbattlereport(vicreport, battle);
  rbattlereport(c.report, battle);
}
