// The rules halves of the nation information screens: what a scale value
// does to a province in words, the picture and class of a magic site, and
// the lines of the score graphs as a viewer may see them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/records_numbers.h"

// The effect of scale i at value v for the nation, at most 999 characters;
// empty when the value does nothing.
void scaleeffecttext(int32_t nation, int32_t i, int32_t v, char *buffer, size_t size);
// The site's picture in the interface sheet: 155 below 0, else by path and level.
int32_t sitepic(int32_t site);
// What a site does, 0 nothing listed: 1 recruits, 2 summons, 3 magic range,
// 4 cheaper magic of a path.
int32_t siteclass(int32_t site);

enum { GRAPHS = 8, GRAPHHEIGHT = 500 };

// One line area of a score graph, in graph units (x 0..width, y 0..500).
struct graphseg {
  int32_t k;  // the nation
  float x0, y0, x1, y1;
  float width;
  bool own;  // the viewer's own line: unbrightened
};

// 8 in the victory point games, else 7.
int32_t graphcount();
// The scale maximum of the graph for the viewer (-1 sees everything), with
// the goal of the games won on that series.
int32_t graphmax(int32_t viewer, int32_t graph);
// The goal line's value for the graph, -1 none.
int32_t graphgoal(int32_t graph);
// Recorded turns to spread over the width; the step that thins long histories.
int32_t graphturns();
int32_t graphstep();
// The segments of every shown nation's line (shown[k] set), into out (at
// most max); the count. A single recorded turn gives points at x 0, a
// maximum of 0 puts the lines on the base line.
int32_t graphlines(int32_t viewer, int32_t graph, const int32_t shown[MAXKINGDOMS], float width, graphseg *out,
                   int32_t max);
// The nation's line colour, brightened until it shows on the dark bands.
void graphcolour(int32_t k, float rgb[3]);
// The graph selected after an action of the screen (1 next, 10 + i graph i,
// others keep it), an earlier selection beyond the count lowered first.
int32_t graphaction(int32_t selected, int32_t action);
