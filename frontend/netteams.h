// The teams of a network game while it is set up, their start check, and
// the team leaders that new game creation gives the disciples from them.
#pragma once
#include <cstdint>

enum {
  NETMAXTEAM = 15,      // teams 1..15; 0 is no team
  NETROLE_PRETENDER = 0,
  NETROLE_DISCIPLE = 1,
  NETTEAM_TOOMANY = -1, // a team has more than one pretender god
  NETTEAM_NOGOD = -2,   // a team has members but no pretender god
};

extern int32_t netteam[200];  // per kingdom: 0 none, 1..15
extern int32_t netrole[200];  // per kingdom: NETROLE_

void clearnetteams();
// 1 when every team of the kingdoms 5..199 in play has exactly one pretender
// god, else NETTEAM_TOOMANY or NETTEAM_NOGOD (the last failing team decides).
int32_t netteamcheck();
// Its reason as the operator reads it; none for 1.
const char *netteamreason(int32_t check);
// "disciples to team": in a team game every disciple in play gets its team's
// pretender as team leader.
void cdtt();
