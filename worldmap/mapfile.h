// Map files: the settings the passes fill, the loader and the four reading
// passes over a prepared map text. The passes address provinces 1..landcount
// as the picture analysis numbered them; a text holds len characters and a
// NUL after them (as preparemodtext leaves it).
#pragma once
#include <cstdint>

enum {
  MAPTEXTLEN = 2500,
  MAPDESCRLEN = 5000,
  STARTLISTLEN = 100,
  MAPVERSIONMAX = 401,  // newest map version this program reads
};

extern char mapfilename[MAPTEXTLEN];
extern char mapimagename[MAPTEXTLEN];
extern char maptitle[MAPTEXTLEN];
extern char mapdescr[MAPDESCRLEN];
extern int32_t startlist[STARTLISTLEN];  // recommended start provinces in file order
extern int32_t highstart;                // last used index of startlist, -1 empty
extern int32_t specstart[200];           // a nation's own start province, 0 none
extern int32_t mapindepstr;              // independents strength of the map, -1 none
extern int32_t mapfeatures;              // site frequency of the map, -1 none
extern int32_t nohomelandnames;
extern int32_t mapscenario;
// mapallowedflag and mapallowed live with the kingdom queries (game/rules_kingdom.h),
// maptextcol with the settings block (game/records_gameinfo.h).

// Why the last map pass or map list refused a map.
extern char maperror[MAPTEXTLEN];

enum { MAPREFUSED = -1 };

// Finds the map (the game's directory, the user's maps, the data's maps),
// prepares it and runs one pass: 0 main, 2 main without #god, 3 terrain and
// neighbours, 4 allowed players, any other the description. The pass's
// result; MAPREFUSED (reason in maperror) for a map that cannot be read or
// that the pass refuses.
int32_t readmapfile(const char *gname, const char *mapname, int32_t mode);

int32_t parse_mapfile(char *text, int32_t len, int32_t nogod);  // 1 with #orv2title
int32_t parse_mapterrain(char *text, int32_t len);              // 1 with #orv2title
int32_t parse_mapdescr(char *text, int32_t len);                // 1 with a plain #imagefile
void parse_mapallowed(char *text, int32_t len);

// The map settings as the Choose Map screen resets them.
void resetmapsettings();
// 1 when p names a province of the analysed picture.
int32_t mapprov(int32_t p);
// 1 when the nation's row is one in use.
int32_t nationrowinuse(int32_t n);
// The start list takes province 1..1503 once, at most 100; 0x2000000 marks it.
void addstartprov(int32_t p);

// The scan every pass shares: at each '#' the words of the table are tested
// in order over their own length; a match runs the handler with the text
// after the word. A handler's non-zero answer ends the scan and is returned.
struct mapword {
  const char *word;
  int32_t id;
};
using maphandler = int32_t (*)(int32_t id, const char *args, void *state);
int32_t scanmapwords(const char *text, int32_t len, const mapword *words, int32_t nwords,
                     maphandler handler, void *state, int32_t *stoppos);
