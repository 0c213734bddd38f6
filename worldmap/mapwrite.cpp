/*
 * Builds the map file of the current map as one string and hands it to trysavefile in a single
 * call. maptext walks the global map data in a fixed order: header lines, names and terrain,
 * neighbours, then the looks of single provinces. Title, description and names go through esc
 * before addf appends them as formatted lines. trycmf reports a failed save to its caller, while
 * cmf ends the program on one.
 */
#include "worldmap/mapwrite.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "worldmap/mapfile.h"
#include "worldmap/mapread.h"
#include "worldmap/nbors.h"

namespace {

void addf(std::string &s, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string &s, const char *fmt, ...) {
  // Room for a description in which every byte became a four-character escape, plus the command
  // around it; vsnprintf cuts anything longer.
  char buf[4 * MAPDESCRLEN + 100];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  s += buf;
}

// The static buffer is overwritten by the next call, but the result is a copy, so several results
// can be held at once.
std::string esc(const char *text) {
  static char buf[4 * MAPDESCRLEN + 1];
  escapemaptext(text, buf, sizeof buf);
  return buf;
}

// 0xffff in the first component alone marks a colour as unset; the other two are not looked at.
bool colourset(const uint16_t c[3]) { return c[0] != 0xffff; }

std::string maptext(const char *picname) {
  std::string s;
  s += "-- \n-- Map file for Orvanes 4\n-- \n";
  s += "-- Written by the map editor of this program.\n-- Lines beginning with two dashes are comments.\n-- \n";
  s += "\n-- Title and image file\n";
  if (maptitle[0])
    addf(s, "#orv2title %s\n", esc(maptitle).c_str());
  else
    addf(s, "#orv2title A map based on %s.\n", esc(picname).c_str());
  addf(s, "#imagefile %s\n", picname);
  addf(s, "#orvversion %d\n", 350);
  if (gameinfo.wrapmap == 3) s += "#wraparound\n";
  if (gameinfo.wrapmap == 1) s += "#hwraparound\n";
  if (gameinfo.wrapmap == 2) s += "#vwraparound\n";
  if (maptextcol[0] != -1 || maptextcol[1] != -1 || maptextcol[2] != -1 || maptextcol[3] != -1)
    addf(s, "#maptextcol %.2f %.2f %.2f %.2f\n", maptextcol[0], maptextcol[1], maptextcol[2], maptextcol[3]);
  addf(s, "#description \"%s\"\n", mapdescr[0] ? esc(mapdescr).c_str() : "A newly created map.");
  const int32_t count = landcount < MAPMAXLNR ? landcount : MAPMAXLNR;
  s += "\n-- Province names/terrains\n";
  for (int32_t p = 1; p <= count; p++) {
    if (land[p].name[0]) addf(s, "#landname %d \"%s\"\n", p, esc(land[p].name).c_str());
    addf(s, "#terrain %d %d\n", p, (int32_t)landgeo[p].terrain);
  }
  s += "\n-- Province neighbours\n";
  for (int32_t a = 1; a <= count; a++) {
    const landgeorec &g = landgeo[a];
    for (int32_t i = 0; i < MAXNBR && g.nbr[i] >= 1 && g.nbr[i] <= count; i++) {
      // A link is written once, from its lower number: when 3 and 7 list each other, only
      // "#neighbour 3 7" appears. This relies on both lists holding the link.
      if (g.nbr[i] <= a) continue;
      addf(s, "#neighbour %d %d\n", a, g.nbr[i]);
      if (g.nbrspec[i]) addf(s, "#neighbourspec %d %d %d\n", a, g.nbr[i], g.nbrspec[i]);
    }
  }
  s += "\n-- Special per province commands\n";
  for (int32_t p = 1; p <= count; p++) {
    const landgeorec &g = landgeo[p];
    if (!colourset(g.groundcol) && !colourset(g.rockcol) && !colourset(g.fogcol) && !g.skybox[0] && !g.batmap[0])
      continue;
    // The lines that follow carry no province number, so #setland has to come before them.
    addf(s, "#setland %d\n", p);
    const uint16_t *cols[3] = {g.groundcol, g.rockcol, g.fogcol};
    const char *words[3] = {"groundcol", "rockcol", "fogcol"};
    for (int32_t k = 0; k < 3; k++)
      if (colourset(cols[k]))
        addf(s, "#%s %d %d %d\n", words[k], (int16_t)cols[k][0], (int16_t)cols[k][1], (int16_t)cols[k][2]);
    if (g.skybox[0]) addf(s, "#skybox \"%s\"\n", esc(g.skybox).c_str());
    if (g.batmap[0]) addf(s, "#batmap \"%s\"\n", esc(g.batmap).c_str());
  }
  s += "\n--\n";
  return s;
}

}  // namespace

int32_t trycmf(const char *path, const char *picname) {
  std::string s = maptext(picname);
  return trysavefile(path, s.data(), (int64_t)s.size());
}

void cmf(const char *path, const char *picname) {
  if (!trycmf(path, picname)) quit("cmf: can't create file");
}
