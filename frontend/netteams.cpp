/*
 * Holds each kingdom's team and role while a network game is set up, checks the teams and turns
 * them into team leaders. netteamcheck should pass before cdtt runs, because cdtt stops at a
 * disciple whose team has no pretender.
 */
#include "frontend/netteams.h"

#include "foundation/fatal.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"

int32_t netteam[200];
int32_t netrole[200];

namespace {

enum { TEAMGODS = 32 };  // team numbers the list of team gods takes

bool nt_inplay(int32_t k) { return kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_AI; }

}  // namespace

void clearnetteams() {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) netteam[k] = netrole[k] = 0;
}

int32_t netteamcheck() {
  int32_t members[NETMAXTEAM + 1] = {}, gods[NETMAXTEAM + 1] = {};
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (!nt_inplay(k)) continue;
    const int32_t t = netteam[k];
    quitif(t < 0 || t > NETMAXTEAM, "bad team");
    members[t]++;
    if (t != 0 && netrole[k] == NETROLE_PRETENDER) gods[t]++;
  }
  int32_t r = 1;
  // Both tests write r without stopping: two gods in team 2 and none in team 5 give NETTEAM_NOGOD,
  // as team 5 comes later.
  for (int32_t t = 1; t <= NETMAXTEAM; t++) {
    if (members[t] > 0 && gods[t] == 0) r = NETTEAM_NOGOD;
    if (gods[t] > 1) r = NETTEAM_TOOMANY;
  }
  return r;
}

const char *netteamreason(int32_t check) {
  if (check == NETTEAM_TOOMANY) return "There can only be one pretender god per team.";
  if (check == NETTEAM_NOGOD) return "There must be one pretender god per team.";
  return nullptr;
}

void cdtt() {
  if (!(gameinfo.gflags & GF_TEAMGAME)) return;
  int32_t god[TEAMGODS];
  for (int32_t &g : god) g = -1;
  // Finding the gods takes a pass of its own, as a disciple can have a lower kingdom number than
  // its pretender.
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (!nt_inplay(k) || netteam[k] < 1) continue;
    quitif(netteam[k] >= TEAMGODS, "cdtt");
    if (netrole[k] == NETROLE_PRETENDER) god[netteam[k]] = k;
  }
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (!nt_inplay(k) || netteam[k] < 1 || netrole[k] != NETROLE_DISCIPLE) continue;
    // The setup phase creates no game that fails its team check.
    failif(god[netteam[k]] < 0, "no god for team %d", netteam[k]);
    kingdom[k].teamleader = static_cast<int16_t>(god[netteam[k]]);
  }
}
