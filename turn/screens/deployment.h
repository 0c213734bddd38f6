// The Position Squad / Position Commander screen and the deployment picture
// of a commander's army, drawn there and in the army set-up's position boxes.
#pragma once
#include <cstdint>

// Position screen of squad sq of the commander, or with sq -1 of himself;
// dest -1 shows the commanders standing in his province.
void setpos(int32_t cnr, int32_t sq, int32_t dest);
// The owner's commanders in lnr (or heading for dest when it is 0 or more)
// in the rectangle, the marked commander or squad in white; with an area
// action the rectangles become GUI areas of the screen, else they are drawn
// at once. passes 1 adds the unit pictures.
void drawdeployment(int32_t areaaction, float x, float y, float w, float h, int32_t lnr, int32_t dest,
                    int32_t owner, int32_t markcnr, int32_t marksq, int32_t passes);
// Which commanders the two callbacks below draw; the army set-up sets them
// before its frame.
void setdeployfilter(int32_t lnr, int32_t dest, int32_t owner);
// Owner-drawn items of the army set-up: the picture with squad snr or with
// commander cnr marked.
void drawsquadfield(float x, float y, float w, float h, float snr);
void drawarmyfield(float x, float y, float w, float h, float cnr);
