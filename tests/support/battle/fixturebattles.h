// More battle fixtures on the plain one: mages and commanders with magic
// items, and provinces that raise their own defence. Each is fought by
// fightbattle like the plain fixture.
#pragma once
#include <cstdint>

// Mages and commanders carrying items on both sides: fire shields, auras,
// items casting by themselves, cursed items, a crystal heart, summoning
// horns; a blood mage with carried slaves; two battlefield enchantments.
void magebattle(int32_t n, int32_t spread);
// The battle province has a fort and a defence of 30.
void defencebattle(int32_t n, int32_t spread);
// The battle province is a sea, defended at 20 with the sea beasts of a
// global enchantment.
void seadefencebattle(int32_t n, int32_t spread);

struct battlefixture {
  const char *name;
  void (*build)(int32_t n, int32_t spread);
};
// Every fixture by its battlerun name, ended by a null name.
extern const battlefixture battlefixtures[];
const battlefixture *findbattlefixture(const char *name);  // nullptr when unknown
