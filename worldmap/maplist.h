// The map lists of the Choose Map screen: the map files of the user's and
// the data's map directories, their headers read into one text, and the
// choice of a map (text-only, or preselected by the options).
#pragma once
#include <cstdint>

enum {
  MAXMAPS = 200,
  MAPNAMELEN = 100,
  MAPHEADERSMAX = 5000000,  // bytes of the joined header text
  MAPHEADERFILEMAX = 500000,  // bytes read of one map file
};

extern char maplist[MAXMAPS][MAPNAMELEN];
extern int32_t highmaplist;  // last used index, -1 empty

// What the header pass keeps of one listed map; maps that cannot be offered
// (no title, first version, no plain picture name, too large) are left out.
struct mapentry {
  int32_t file;        // index in maplist
  int32_t start, end;  // its part of the joined text, from its title on
  char title[2500];
  char picture[2500];
  int32_t scenario;    // 0, 1
  int32_t provinces;   // highest province number of its neighbour lines
  int32_t seas;
  int32_t wrap;        // 0 none, 1 east-west, 2 north-south, 3 both
  uint8_t aiplayer[200];  // computer level per nation, 0 none
};
extern mapentry mapentries[MAXMAPS];
extern int32_t highmapentry;  // -1 none

void findmaps(int32_t includerandom);
// The joined, prepared header text of every listed map (free it with
// myfree); loadsize its length. Fills the entries by the header pass.
char *loadmapheaders();
// The header pass over the part [start, end) of the text for maplist index file.
void mapheaderpass(const char *text, int32_t start, int32_t end, int32_t file);
// The settings pass of an entry: start list, special starts, computer players...
void mapsettingspass(const char *text, const mapentry &e);

// 0 cancelled, 1 a map file chosen, 2 a random map chosen. Text-only it lists
// the maps and reads a number from standard input; a screen registered in
// choosemap_hooks is shown instead when there is a window.
int32_t choosemap(int32_t offerrandom, char *outname, char *outpic);
struct choosemaphooks {
  // The Choose Map screen: a code as the text form reads it (1 cancel, 5..7
  // random, 1000 + entry).
  int32_t (*screen)(int32_t offerrandom);
  // The chosen map's information box: 1 go on with it, 0 back to the choice.
  int32_t (*infobox)();
};
extern choosemaphooks choosemap_hooks;

// Deleting a map from the Choose Map screen: only the user's own files go,
// so a shipped map is never deletable, and a picture that another listed
// map names stays. 1 when the map is the user's.
int32_t mapdeletable(const char *mapfile);
// Removes the user's map file and its picture (unless another listed map
// names it); 1 when the map file went.
int32_t deletemap(const char *mapfile, const char *picture);
