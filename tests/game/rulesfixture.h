// Small hand-made games for the rules tests: units and commanders placed
// directly in the tables, made-up item, site and nation rows past the
// shipped ones, and a few provinces with their neighbours.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "gamedata/weapons.h"

using fxlist = std::initializer_list<std::pair<int32_t, int32_t>>;

// The empty tables of unitfixture plus empty provinces 0..lands, no
// enchantment, turn 0 and the default general constants.
void emptygame(int32_t lands);
// A living unit in the next free slot; its number.
int32_t placeunit(int32_t mnr, int32_t owner, int32_t lnr, int16_t hp = 10);
// A commander with his unit in the next free slots; the commander's number.
int32_t placecom(int32_t mnr, int32_t owner, int32_t lnr);
void giveownfx(int32_t unr, fxlist fx);
int32_t makeitem(int32_t row, fxlist fx);   // a magic item row with only these abilities
void makesite(int32_t row, fxlist feats);   // a magic site row with only these feats
void makenation(int32_t row, fxlist feats); // nation feats, replacing the old ones
// Weapon and armor rows past the shipped ones: cleared and named, damage 5
// for a weapon; the caller sets what its test needs.
weaponrow &testweapon(int32_t w);
armorrow &testarmor(int32_t a);
void setterrain(int32_t p, uint32_t terrain);
void link(int32_t a, int32_t b, uint16_t spec = 0);  // neighbours both ways
int32_t addench(int32_t kind, int32_t target, int32_t owner, int16_t strength = 10);
// Runs fn in a child process sharing the test's directory; its exit code.
// For stops whose log or output the test reads afterwards.
int32_t childexit(const std::function<void()> &fn);
