// Reports on the game files of a game, for outside tools that want to know
// which orders have arrived, whether they are intact and which turn they answer.
#pragma once

// Writes "<stem>.chk" beside each nation's orders file and "vuzizuzu.chk"
// beside the master file. Every header is read quietly: a damaged or foreign
// file gets a report, never a stop.
void checkgamefiles(const char *gname);
