// The master file "vuzizuzu" of a game: the whole game state behind the
// common header, without a checksum trailer. The same body, with no header,
// is the snapshot of the game state that the replay viewers keep in the
// temporary directory while they replay a battle.
#pragma once
#include <cstdint>
#include <cstdio>

enum {
  EVENTCOUNTMARK = 4475,     // event counts follow with their number
  OLDEVENTCOUNTMARK = 4474,  // an older writer's: 1000 counts, no number
};

// The world map's zoom, screen pixels per picture pixel. It travels in the
// master and turn files, so it lives with them.
extern float mapzoom;

// Writes the body to a file opened after createfileheader (realm -1) or by
// opengamefile.
void putfatherland(FILE *f);
// Reads the body into tables the caller has reset (cleargame), the stream
// standing after the header (readfileheader set fileversion) or, for the
// snapshot, at the start with fileversion 400. False with the reason in
// gamefileerror when the body is damaged; the tables then hold part of it.
bool getfatherland(FILE *f);
