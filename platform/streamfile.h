// Files read in pieces by a thread that must not allocate or block on a
// lock: plain descriptors, read-only.
#pragma once
#include <cstdint>

int32_t plat_ropen(const char *path);  // a descriptor, or -1 when the file cannot be opened
// Reads up to n bytes; the bytes read (fewer at the end), -1 on an error.
int64_t plat_rread(int32_t fd, void *buf, int64_t n);
int32_t plat_rrewind(int32_t fd);   // 0, or -1 when the file cannot be rewound
int64_t plat_rsize(int32_t fd);     // the file's bytes, -1 when it cannot be examined
void plat_rclose(int32_t fd);       // nothing for -1
