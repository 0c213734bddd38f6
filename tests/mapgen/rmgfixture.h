// Small working maps of the random map generator built in the test.
#pragma once
#include <cstdint>
#include <string>

// A w x h working map without wrapping: every height the given one, sea
// level 100, deep level 50, mountain level 300, an empty province map, no
// picture, capdist 10, no provinces; the random map settings at their defaults.
void rmgmap(int32_t w, int32_t h, float height);
void rmgprov(int32_t l, int32_t x, int32_t y, uint32_t terrain);  // centre and terrain; landcount grows to l
void rmgowners(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t owner);  // corners included
void rmgheights(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float height);
void rmgpicture(uint8_t r, uint8_t g, uint8_t b, uint8_t a);  // a picture of one colour
const uint8_t *rmgpixel(int32_t x, int32_t y);
std::string rmglogtext();  // log.txt so far
