// Movement rules between provinces: the move-flag word of an army, the cost
// of one step, the border tests and the carrying tests for sneaking, sea,
// land and flight.
#pragma once
#include <cstdint>

// Bits of a move-flag word; the low byte holds the move points.
enum : uint32_t {
  MV_POINTS = 0xff,
  MV_SEA = 0x100,        // may be in sea provinces
  MV_LAND = 0x200,       // may be in land provinces
  MV_FLY = 0x400,
  MV_RIVERFLY = 0x800,   // crosses rivers like a flier; set only by callers
  MV_FOREST = 0x1000,    // forests cost no extra
  MV_MOUNTAIN = 0x2000,  // mountains cost no extra, passes always open
  MV_WASTE = 0x4000,
  MV_SWAMP = 0x8000,
  MV_TELEPORT = 0x10000,  // no border or enemy province slows or stops it
  MV_NOBLOCK = 0x20000,   // ignores the ban on moving between sea and land
  MV_NORIVER = 0x40000,   // cannot cross rivers
};

enum { STEP_NOTALLOWED = 9999 };

// The information level of a province for a kingdom comes from the player
// turn screens, which register it when they start. Unset: the kingdom sees
// no province.
struct movehooks {
  int32_t (*infolevel)(int32_t lnr, int32_t knr, int32_t fast);
};
extern movehooks move_hooks;

// The flag word narrowed to what the unit allows; unr -1: the commander's
// own unit (the word comes back unchanged when he has none).
uint32_t unitmoveflags(int32_t cnr, int32_t unr, uint32_t flags);
uint32_t armymoveflags(int32_t unr);  // one unit on its own
// The word of a commander with his army; 0 for a negative number or a free record.
uint32_t armymove(int32_t cnr);

// Cost of one step in hundredths of a month (at most 100), STEP_NOTALLOWED
// when the step may not be made.
int32_t osmc(int32_t player, int32_t src, int32_t dst, uint32_t flags);
int32_t terrainclass(int32_t lnr, uint32_t flags);  // 0 easy, 1 rough, 2 hard going
// 1 when the mountain pass or the river between the two may be crossed.
int32_t passok(int32_t player, int32_t src, int32_t dst, uint32_t flags);
int32_t riverok(int32_t player, int32_t src, int32_t dst, uint32_t flags);
// The borders as the player sees them in the province view: 1 when the
// mountain pass (maycrossriver) or the river (maycrosspass) is closed. The
// names are the ones the view calls them by; each goes with the border bit
// it is drawn for.
int32_t maycrossriver(int32_t player, int32_t src, int32_t dst);
int32_t maycrosspass(int32_t player, int32_t src, int32_t dst);

// Carrying tests over the commander and the units of his squads, wherever
// they stand. With drop set, a unit that cannot be carried leaves its squad.
// 1 when the army can, 0 when not, -1 when the commander himself cannot.
int32_t maysneak(int32_t cnr);
int32_t watermove(int32_t cnr, int32_t drop);
int32_t landmove(int32_t cnr, int32_t drop);
int32_t flymove(int32_t cnr, int32_t drop);

// The next province towards dst when the commander's army gets all the way
// there this month, else 0; flags -1 stands for armymove. 0 for a negative
// commander.
int32_t pathmovecost(int32_t cnr, int32_t src, int32_t dst, int32_t flags);
