/*
 * Sets up the global game state that the map tests read into and write out, and runs single
 * reading passes over text held in memory. mapgame comes first, because the passes of mappass
 * write into the records it resets. The file helpers open in binary mode, so a comparison of
 * written maps sees the exact bytes.
 */
#include "tests/worldmap/mapfixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "foundation/fatal.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "mods/modtext.h"
#include "tests/support/game/fixturegame.h"
#include "worldmap/mapfile.h"

void mapgame(int32_t n) {
  makefixturegame();
  dbglevel = 2;
  dbgreset();
  for (int32_t p = 1; p < MAXLANDS; p++) {
    memset(&landgeo[p], 0, sizeof landgeo[p]);
    landgeo[p].x = (int16_t)(10 * (p % 40));
    landgeo[p].y = (int16_t)(10 * (p / 40));
    for (uint16_t *c : {landgeo[p].groundcol, landgeo[p].rockcol, landgeo[p].fogcol}) c[0] = 0xffff;
    // Provinces up to FIXTUREPROVS keep the fixture game's records, apart from the fields cleared
    // below.
    if (p > FIXTUREPROVS) memset(&land[p], 0, sizeof land[p]);
    land[p].lflags &= (uint16_t)~LF_VPMASK;
    land[p].name[0] = 0;
    land[p].fort = 0;
  }
  landcount = n;
  for (float &f : maptextcol) f = -1;
  resetmapsettings();
}

int32_t mappass(int32_t mode, const std::string &text) {
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\n');  // the line end the preparation drops
  buf.push_back(0);
  // Counts the added line end but not the closing zero; what the preparation takes out is
  // subtracted next.
  int32_t len = (int32_t)text.size() + 1;
  len -= preparemodtext(buf.data(), len);
  switch (mode) {
    case 0: return parse_mapfile(buf.data(), len, 0);
    case 2: return parse_mapfile(buf.data(), len, 1);
    case 3: return parse_mapterrain(buf.data(), len);
    case 4: parse_mapallowed(buf.data(), len); return 0;
    default: return parse_mapdescr(buf.data(), len);
  }
}

void writefile(const std::string &path, const std::string &text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

std::string readfile(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string maplog() { return readfile("log.txt"); }

std::string shippedmaps() { return ORV4_SOURCE_DIR "/maps"; }
