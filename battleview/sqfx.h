// Pictures of the battle view that the battle rules start. The draws they
// make belong to the battle replay; nothing else here changes a rule.
#pragma once
#include <cstdint>

void addsqfx(int32_t x, int32_t y, int32_t spr, int32_t len);   // an explosion on a square
void addunitsqfx(int32_t unr, int32_t spr, int32_t len);       // on a unit's figure
int32_t battlewait();  // lets the missiles in flight land; 0 when none flew
void unitpos3d(int32_t unr, float *x, float *y);
void floatnbr(float x, float y, int32_t n);
void unitvisfx(int32_t unr, int32_t kind);
void unitfloattext(int32_t unr, float r, float g, float b, float size, float secs, const char *text);
