/*
 * Gives the battle state its storage and the values before a first battle: speed 100, nobody
 * routed, no squad sizes.
 */
#include "battle/battlestate.h"

int32_t rightplayer;
int32_t leftplayer;
int32_t laststand_def;
int32_t laststand_att;
int32_t battleturn;
int32_t bgtick;
int32_t bgspeed = 100;
int32_t bgvisible;
int32_t abortable;
int32_t quitbattle;
int32_t skiptoturn;
int32_t routedside = -1;
int32_t battlewinner;
int32_t team_maxhp[2];
uint16_t overkill[200];
sqstart sqstartsize[MAXSQSTART];
int32_t sqstartlast = -1;
