// The data tool: draws the shipped data (sprite sheets, particle pictures,
// the font, the GUI pictures, models, sky, ground and sounds) into a
// directory. Every picture is drawn by code from fixed numbers, so that two
// runs write the same bytes. One generator per topic file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/sheetfile.h"

// Writes the bytes to dir/name through a temporary file and a rename; false
// with a message on standard error when that fails.
bool dt_write(const std::string &dir, const std::string &name, const std::vector<uint8_t> &bytes);

// An RGBA picture being drawn, rows from the top. Colours are 0xRRGGBB.
struct dtpic {
  int32_t w, h;
  std::vector<uint8_t> rgba;
  dtpic(int32_t width, int32_t height);
  void dot(int32_t x, int32_t y, uint32_t rgb, int32_t a = 255);  // clipped
  void fill(uint32_t rgb, int32_t a = 255);
  void rect(int32_t x, int32_t y, int32_t rw, int32_t rh, uint32_t rgb, int32_t a = 255);
  void disc(float cx, float cy, float r, uint32_t rgb, int32_t a = 255);
  void ring(float cx, float cy, float r, float thick, uint32_t rgb, int32_t a = 255);
  void line(float x0, float y0, float x1, float y1, float thick, uint32_t rgb, int32_t a = 255);
  void tri(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t rgb, int32_t a = 255);
};

// The picture as a sheet entry: unpacked data, or packed runs when packed.
sheetentry dt_entry(const dtpic &p, bool packed = false, int32_t flags = 0);
// A colour of a small fixed palette, picked by number.
uint32_t dt_colour(int32_t i);
// A plain symbol of its own for each number, side pixels square.
dtpic dt_symbol(int32_t nr, int32_t side);
// The art package's picture rel (under images/) fitted into side x side:
// crop pixels cut off each edge, or with stand only its drawn part, centred
// and standing on the foot of the square.
dtpic dt_fitted(const std::string &rel, int32_t side, int32_t crop, bool stand);
dtpic dt_fitpic(const dtpic &src, int32_t side, int32_t crop, bool stand);
// The art package's picture rel (under images/); the program ends with the
// reader's message when it is missing, since no sheet can do without it.
dtpic dt_artpic(const std::string &rel);
// A picture of the misc sheet (the screens' icons) and of the flag sheet.
dtpic dt_misc(int32_t nr);
dtpic dt_flag(int32_t nr);
dtpic dt_logo();  // the title logo
// A button of the province view's side panel (second misc sheet), false for
// another frame.
bool dt_misc2icon(int32_t nr, dtpic &out);
// A damage kind's icon of the ability sheet, false for another frame.
bool dt_damageicon(int32_t nr, dtpic &out);
dtpic dt_item(int32_t nr);
dtpic dt_temple(int32_t nr);  // a picture of the temple sheet  // a picture of the magic item sheet
// A missile of the blast sheet, false for another frame.
bool dt_blast(int32_t nr, dtpic &out);
dtpic dt_mapstuff(int32_t nr);  // a picture of the map decoration sheet
// A picture of the battlefield object sheet.
dtpic dt_plant(int32_t nr);

// The generators, each writing its files into dir.
bool dt_sheets(const std::string &dir);     // the 35 sprite sheets
bool dt_particles(const std::string &dir);  // the particle pictures
bool dt_font(const std::string &dir);       // the bitmap font sheet
bool dt_guipics(const std::string &dir);    // the GUI's frames, title plate and bars
bool dt_models(const std::string &dir);     // the model files
bool dt_icon(const std::string &dir);       // the window icon
bool dt_sky(const std::string &dir);        // the sky, backdrop and title pictures
bool dt_ground(const std::string &dir);     // the battlefields' ground tile
bool dt_sounds(const std::string &dir);     // the sample files under rawsound/
bool dt_mappics(const std::string &dir);    // the shipped maps' pictures under maps/

// The installed art package's file rel (a path under its data/core/, say
// "images/units/elves-wood/archer.png").
std::string dt_art(const std::string &rel);
// The unit pictures (unitart.cpp): whether a pixel is of the package's
// magenta team colour, and the pixels of a picture recoloured to tc.
bool dt_teamcolour(const uint8_t *rgba);
void dt_recolour(dtpic &pic, uint32_t tc);
// The two frames of a type as the unit sheet holds them; false with a
// message when a file cannot be read.
bool dt_unitframes(int32_t mnr, dtpic &stand, dtpic &attack);
// Appends every type's two frames to the unit sheet's entries, at the
// places unitartslot gives.
bool dt_unitart(std::vector<sheetentry> &entries);
// Reads a PNG file as RGBA (any colour type, 8 bits a channel after
// expansion); false with a message on standard error when it cannot.
bool dt_readpng(const std::string &path, dtpic &out);
// Writes w x h RGB pixels, top row first, as a PNG file; false with a message.
bool dt_writepng(const std::string &path, const uint8_t *rgb, int32_t w, int32_t h);
