// Turn and orders files inside messages: a marker byte (43 turn file, 44
// orders file), an i32 length, the file's bytes. The files live in
// savepath/<game>/ under the nation's file stem.
#pragma once
#include <cstdint>

enum { BODY_TOOLONG = -3 };  // a body that announces more than its packet holds

void tcp_putturn(const char *gname, int32_t nation);  // length 0 when there is no turn file
// The orders file, or with an index of 0 or more the saved pretender of that
// index; 1, or 0 and an empty body when there is no such file.
int32_t tcp_put2hfile(const char *gname, int32_t nation, int32_t index);
// 1 saved with a good checksum, 0 an empty body, -2 a bad checksum (the file
// is deleted again), BODY_TOOLONG.
int32_t tcp_getturnfile(const char *gname, int32_t nation);
// 1 saved, 0 an empty or negative length, BODY_TOOLONG.
int32_t tcp_get2hfile(const char *gname, int32_t nation);
// The same body saved as the file at path (in the game directory).
int32_t tcp_get2hbody(const char *gname, const char *path);
// 1 when the current packet goes on with the marker and a length it holds.
int32_t tcp_checkbody(int32_t marker);
