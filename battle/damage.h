// Damage and death: the one place where a unit loses hit points, with the
// effects that avoid damage, wounds, death effects, revivals and the
// bookkeeping of a death in battle; swallowing, shape steps and communion.
#pragma once
#include <cstdint>

// Amounts from which the rules change: no avoidance at all, and no revival
// or death blast either; KILLAMOUNT kills outright.
enum { NOAVOID = 900, NOREVIVE = 9000, KILLAMOUNT = 9999 };
// Bits of the special-effect word read here; every internal damage passes LINGERING.
enum : uint32_t {
  SP_ARMORPIERCING = 0x40,
  SP_ARMORNEGATING = 0x80,
  SP_LINGERING = 0x2000,
  SP_MIND = 0x20000,
  SP_NOTMAGIC = 0x200000,
  SP_AREASPELL = 0x40000000,
  SPHI_PIERCE = 0x40,  // the high word's kinds of damage
  SPHI_BLUNT = 0x80,
  SPHI_SLASH = 0x100,
};

// Handed in by hit resolution around its damage calls: the magic path that
// caused the damage (-1 none, reset by every damage call) and the
// attacker's wound bonus in percent.
extern int32_t dmgpath;
extern int32_t afflictbonus;
// Battle counters: units lost by the attacker and the defender, and Holy
// Avenger triggers on the attacker's side and on every other side.
extern int32_t lossesatt, lossesdef, avengeratt, avengerdef;

// 1 when the unit is dead afterwards, 0 alive (also after a revival).
int32_t damage(int32_t vic, int64_t amount, uint32_t spec, uint32_t spechi, int32_t hitloc);
void swallow(int32_t eater, int32_t victim);
void swalloweffect(int32_t unr);   // one turn of digestion
void freeswallowed(int32_t unr);   // lets out every unit it holds
int32_t shapechange(int32_t unr);  // 1 when it took the shape of its ability 193
void shrinkgrow(int32_t unr);      // type steps by hit points
void communion(int32_t unr);       // the unit's battle enchantments end; the last master's backlash
void initdamagehook();             // lets the game layer's killing go through damage
