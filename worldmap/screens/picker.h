// The province picker: a full-screen map on which the player clicks a target
// province, with its range from a start province.
#pragma once
#include <cstdint>

// The chosen province, 0 when cancelled. The title is a printf format.
int32_t selectland(int32_t viewer, int32_t from, int32_t initial, int32_t maxrange, int32_t pathflags,
                   const char *fmt, ...) __attribute__((format(printf, 6, 7)));
// The order menu's target: range up to 100 over land and sea; -1 cancelled.
int32_t pickprovince(int32_t nation, int32_t from, const char *title);
