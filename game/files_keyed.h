// Texts inside game files: the running-key strings that carry passwords and
// message texts, and a reader of the fixed-mask strings that reports a
// damaged file instead of stopping the program.
#pragma once
#include <cstdint>
#include <cstdio>

// Start of the running key. Part of every game file: files interchange only
// between programs that use the same value, so it never changes.
enum : uint8_t { PCSKEY = 0x5b };

enum { PCSMAX = 100000 };  // a keyed text holds at most this many characters

// Writes the text keyed: each byte is xored with the key, which then grows by
// the plain byte; the NUL goes the same way. Stops the program for a text
// over PCSMAX characters (before writing anything) or a failed last byte.
void pcs(const char *text, FILE *f);
// Reads a keyed text, keeping at most maxlen - 1 characters (the rest is read
// and dropped); the buffer always ends with a NUL. 0 when the file ends first
// or no NUL comes within PCSMAX + 1 bytes, else 1.
int32_t glcs(char *buf, FILE *f, int32_t maxlen);

// Reads a masked string (the form of put_string) into a field of size bytes,
// keeping at most size - 1 characters; always ends the field with a NUL.
// 0 when the file ends first or no NUL comes within MAXSTRING bytes.
int32_t trygetstring(char *dest, FILE *f, int32_t size);
