// The state of the battle being fought: one battle at a time, reused by the next.
#pragma once
#include <cstdint>

// endcondition (game/reset.h) and checksums (game/files_replay.h) live with the
// replay records that carry them; batcastle lives in battle/grid.h.

#include "game/battleprov.h"  // batland: afflictions in the game layer ask for it
extern int32_t rightplayer;      // defender, the right side of the field
extern int32_t leftplayer;       // attacker, the left side of the field
extern int32_t laststand_def;    // the defender's dispersed units cannot flee afterwards
extern int32_t laststand_att;    // the attacker's, likewise
extern int32_t battleturn;       // 0 after set-up, one more after every turn of the third side
extern int32_t bgtick;           // tick of the side turn, 0..99; 999 ends it early
extern int32_t bgspeed;          // replay speed in percent
extern int32_t bgvisible;        // the battle is shown (drawing, sound, pacing only)
extern int32_t abortable;        // the viewer may abandon the battle
extern int32_t quitbattle;       // set by the view to abandon the battle
extern int32_t skiptoturn;       // 0, or the turn at which a hidden battle shows again
extern int32_t routedside;       // the kingdom that routed, -1 none
extern int32_t battlewinner;     // result of the end test of the last battle
extern int32_t team_maxhp[2];    // reference hit points of the right and the left side
extern uint16_t overkill[200];   // per kingdom: 1 when that side overwhelms its enemy

enum { MAXSQSTART = 1000 };

// Starting size of every squad on the field.
struct sqstart {
  int32_t snr;
  int32_t size;
};
extern sqstart sqstartsize[MAXSQSTART];
extern int32_t sqstartlast;  // last used index, -1 empty

// Kingdom of the monsters that rise hostile to both armies during a battle.
enum { THIRDSIDE = 3 };
