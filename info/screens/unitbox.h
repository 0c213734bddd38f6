// The unit information boxes.
#pragma once
#include <cstdint>

// Box modes: 0 ordinary, 1 recruitment, 2 pretender design, 3 pretender browser.
enum { UB_EXIT = 99 };

// The box's text width and greatest height, and the font scale of the type's
// description text (of the 15-unit font).
constexpr float UB_TEXTW = 450, UB_MAXH = 495, UB_DESCRSCALE = 0.9f;

// A unit's box; a (0) is no selection and b the may-change flag (the viewer
// owns the unit).
void ustatbox(int32_t unr, int32_t a, int32_t b, int32_t mode);
// The same with a selection: other units of a group, ended by -1 (nullptr none).
void ustatbox(int32_t unr, const int32_t *selection, int32_t maychange, int32_t mode);
void mnrstatbox(int32_t mnr, int32_t mode);  // a monster type's, through a temporary unit
void monsternumber(int32_t unr);  // the type's numbers, weapons and armour; loops until Exit
void registerunitboxscreens();  // the unit error report's popup and box

// A short dump of the unit for the host, in the log at level 1.
void logunit(int32_t unr);
// "Has ... at his side at the start of each battle." for the type's
// companions into out (size bytes); the number of companion kinds.
int32_t companiontext(int32_t mnr, char *out, int32_t size);
// The owner-drawn portrait: the type's companions, then its own sprite.
void drawportrait(float x, float y, float w, float h, float value);
void drawcompanions(float x, float y, int32_t mnr, int32_t count);
