// A commander's effective magic paths, priest levels for reanimation, the
// god's stored paths and research points.
#pragma once
#include <cstdint>

// Path groups that getpath accepts in place of a single path 0..8.
enum {
  PG_ELEMENTAL = 51,  // fire, air, water, earth
  PG_SORCERY = 52,    // astral, death, nature, blood
  PG_NOHOLY = 53,     // fire .. blood
  PG_ALL = 55,        // all nine
  PG_NOBLOOD = 56,    // fire .. nature
};

// While 1 the mute affliction does not halve paths; comresearch alone sets it,
// around its own getpath calls.
extern int32_t pathresearchflag;

// Effective level of the commander in path 0..8, or the sum over a group; 0
// for a negative commander, one without unit and a feeble-minded one.
int32_t getpath(int32_t cnr, int32_t path);
int32_t kingpath(int32_t knr, int32_t path);  // the god's stored path of a playable kingdom, else 0
int32_t godpath(int32_t knr, int32_t path);   // the stored path of the god of the kingdom's team leader
// Highest getpath among the owner's living commanders in the province, 0 none.
int32_t bestlandpath(int32_t owner, int32_t lnr, int32_t path);
int32_t magicsum(int32_t cnr);   // stored levels of paths 0..7 added
int32_t priestlvl(int32_t cnr);  // stored holy level
int32_t ismage(int32_t cnr);     // 1 when any stored path 0..8 is at least 1
int32_t hasanypath(int32_t cnr); // as ismage, also for the feeble minded
// Holy level usable for the three kinds of reanimation, else 0.
int32_t canbless(int32_t cnr);      // raising ghouls, horses, chariots
int32_t undeadpriest(int32_t cnr);  // animating manikins
int32_t unholypriest(int32_t cnr);
// Research points a month, at least 1; 0 for one who has neither a path nor
// the research ability.
int32_t comresearch(int32_t cnr, int32_t extra);
