// The entries of network play that the run modes start.
#pragma once

void tcpquery();     // prints the status of the game on the --ipadr/--port server
void startserver();  // the game server; returns when it stops
void startclient();  // the network client; returns when it ends
