// One melee attack of a unit on a battlefield square, and the repelling of
// strikes by longer weapons.
#pragma once
#include <cstdint>

extern int32_t curattacker;  // the unit whose melee attack is being resolved, -1 none

int32_t atkman(int32_t unr, int32_t x, int32_t y);  // hits landed
// 0 not repelled, 1 repelled (the strike is lost), 2 partly (the attacker
// took a point of damage and strikes on). windex counts the attacker's
// melee weapons from 0.
int32_t repel(int32_t unr, int32_t windex, int32_t vic);
int32_t facetoface(int32_t a, int32_t b);  // they face each other or share a column
// What a strike did to the victim, from its state before the strike; at
// most 100 bytes with the NUL.
void afflictiontext(char *buf, int32_t vic, uint32_t oldlo, uint32_t oldhi, int32_t oldeyes, int32_t oldarms);
