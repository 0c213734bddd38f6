// The 16-bit checksum trailer of turn files, orders files and saved
// pretenders, driven by the first 256 entries of the random table.
#pragma once
#include <cstdint>

// The checksum of the bytes; with withtrailer of all but the last two.
uint16_t calccrc(const void *buf, int32_t len, int32_t withtrailer);
// The running sum over more bytes, for files checked piece by piece: from 0
// over all bytes, its low 16 bits are calccrc.
uint32_t crcsum(uint32_t s, const void *buf, int32_t len);
// Appends the checksum of the whole file to it and returns the checksum; the
// file is rewritten through a temporary file, so it is never left half written.
uint16_t addcrc(const char *path);
// 1 when the file ends with the checksum of what comes before it; 0 for a
// wrong checksum and for a missing file or one of fewer than two bytes.
int32_t checkcrc(const char *path);
