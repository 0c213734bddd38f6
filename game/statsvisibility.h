// What each nation may see of the other nations' statistics history: per
// viewer and viewed kingdom, the last turn of each of three classes.
#pragma once
#include <cstdint>

// The classes, as rows of the kingdom's natinfo.
enum { INFO_MUNDANE = 0, INFO_MAGIC = 1, INFO_ORVANE = 2 };

// The statistics kinds are the series 0..7 of the history (info/stats.h).
// The level of the kind's class, -1 nothing; -1 for a viewer below 5 and for
// a kind above 7. A negative kind reads the mundane level.
int32_t getinfolevel(int32_t viewer, int32_t viewed, int32_t kind);
// viewed -1: every kingdom. kind -1 all three classes, 0 mundane, 3 magic,
// 5 orvane; any other kind, or a negative viewer, changes nothing.
void setinfolevel(int32_t viewer, int32_t viewed, int32_t turn, int32_t kind);
// 1 when the viewer sees something of the kind's class about a nation 5..199.
int32_t anyinfo(int32_t viewer, int32_t kind);
// 1 from turn 2 on when the viewer sees another nation's mundane history up
// to the last turn at least.
int32_t knowsany(int32_t viewer);
