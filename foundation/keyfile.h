// Key files: lines key="value", optionally grouped under [section] lines.
#pragma once
#include <cstdint>
#include <cstdio>

void iniwritesection(FILE *f, const char *section);  // "[section]", no line end
void iniwritekey(FILE *f, const char *key, const char *value);  // key="value" and a line end
// Finds the value of key (inside [section] when section is not empty) in a
// text buffer and copies at most size - 1 characters of it; 1 when found.
// The buffer's last byte becomes a NUL and the search writes NULs into it.
// Without keep the destination is emptied first.
int32_t inivalue(char *buffer, int32_t length, const char *section, const char *key, char *dest,
                 int32_t size, int32_t keep);
// inivalue over a file; 0 (and an empty destination) for a missing file.
int32_t inigetfile(const char *path, const char *section, const char *key, char *dest, int32_t size);
int32_t inigetint(const char *path, const char *section, const char *key);  // 0 when absent
