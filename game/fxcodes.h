// Numbers of the unit abilities that more than one rule reads (the attribute
// space of monster types, units, items, weapons and armors).
#pragma once

enum {
  AB_POISONCLOUD = 106,
  AB_SEACARRY = 111,
  AB_FLY = 113,
  AB_RESEARCHBONUS = 121,
  AB_SUPPLYBONUS = 122,
  AB_LEAVESEA = 129,
  AB_ATT = 150,
  AB_STR = 151,
  AB_MR = 160,
  AB_SEESALL = 171,  // sees without eyes: blindness and darkness do not matter
  AB_STORMPOWER = 174,
  AB_STORMIMMUNE = 175,
  AB_COLDPOWER = 176,
  AB_FIREPOWER = 177,
  AB_EYES = 178,
  AB_PREC = 181,
  AB_NOFIGHT = 186,  // a unit that cannot fight at all
  AB_REGENERATION = 189,
  AB_BERSERK = 190,
  AB_SHAPECHANGE = 193,  // a type with this ability may take another shape in the orders
  AB_FIRSTSHAPE = 195,
  AB_FIRERES = 198,
  AB_SHOCKRES = 199,
  AB_POISONRES = 200,
  AB_COLDRES = 201,
  AB_SPY = 213,  // as first ability of a leaderless type, it is still offered
  AB_AMBIDEXTROUS = 217,
  AB_COLDAURA = 220,
  AB_UWREGEN = 221,
  AB_NAMETYPE = 251,  // 100 + the name list
  AB_VOIDSANITY = 277,
  AB_UWDAMAGE = 279,
  AB_DARKVISION = 281,
  AB_MAXAGE = 284,
  AB_HEROIC = 291,
  AB_DARKPOWER = 293,
  AB_STONEDEF = 299,
  AB_MAXHP = 305,
  AB_MORALE = 308,
  AB_HEATAURA = 316,
  AB_MAGICPOWER = 324,
  AB_INSPIRATIONAL = 368,
  AB_DEF = 377,
  AB_RECLIMIT = 381,      // each recruit takes (r + 99) / r of a monthly 100
  AB_INVULNERABLE = 382,
  AB_UNDYING = 415,
  AB_CHAOSPOWER = 416,
  AB_MAPSPEED = 425,
  AB_CHAOSREC = 458,      // gold back per turmoil step when recruited
  AB_LIMITEDREGEN = 462,
  AB_LOSTARMS = 600,
  AB_LOSTEYES = 602,
};
