// cmf and reading its file back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/strings.h"
#include "game/provlinks.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "tests/worldmap/mapfixture.h"
#include "tests/worldmap/landfixture.h"
#include "worldmap/mapfile.h"
#include "worldmap/mapwrite.h"
#include "worldmap/nbors.h"

namespace {

// A small map with something of everything cmf writes.
void smallgeo() {
  mapgame(4);
  for (int32_t p = 1; p <= 4; p++) land[p].name[0] = 0;
  mystrcpy(land[1].name, "Oakmere", LANDNAMELEN);
  landgeo[2].terrain = TER_SEA | TER_NOSTART;
  link(1, 2);
  link(2, 3);
  link(3, 4);
  setnborspec(1, 2, BORDER_RIVER);
  landgeo[4].nbrspec[0] = BORDER_PASS;  // on the higher side only: not written
  landgeo[3].rockcol[0] = 5, landgeo[3].rockcol[1] = 6, landgeo[3].rockcol[2] = 7;
  mystrcpy(landgeo[4].batmap, "marsh", LANDPICNAMELEN);
  maptitle[0] = mapdescr[0] = 0;
  gameinfo.wrapmap = 1;
  for (float &f : maptextcol) f = -1;
}

TEST(MapWriter, WritesTheGeography) {
  smallgeo();
  cmf("w.map", "pic.tga");
  const std::string s = readfile("w.map");
  // A title and description left empty get the default texts. Several fragments run over more than
  // one line, so the order of the lines is checked as well: the river, value 2, must directly
  // follow its #neighbour line.
  for (const char *line :
       {"#orv2title A map based on pic.tga.\n", "#imagefile pic.tga\n", "#orvversion 350\n", "#hwraparound\n",
        "#description \"A newly created map.\"\n", "#landname 1 \"Oakmere\"\n#terrain 1 0\n#terrain 2 516\n",
        "#neighbour 1 2\n#neighbourspec 1 2 2\n#neighbour 2 3\n#neighbour 3 4\n\n",
        "#setland 3\n#rockcol 5 6 7\n#setland 4\n#batmap \"marsh\"\n\n--\n"})
    EXPECT_NE(s.find(line), std::string::npos) << line << s;
  // -1 in maptextcol means that no colour is set, so no line is written for it.
  EXPECT_EQ(s.find("#maptextcol"), std::string::npos);
  EXPECT_EQ(s.find("#neighbourspec 3 4"), std::string::npos);
  EXPECT_EQ(s.find("\r"), std::string::npos);
}

// Names that would break the reading back unescaped: quotes, command marks,
// comments, percent signs, backslashes and blanks at the ends.
TEST(MapWriter, ReadBackAndWriteAgainGivesTheSameBytes) {
  smallgeo();
  const char *const hostile[] = {"Quote \"here\"", "#land 2", "50 -- off", "back\\x41slash", " edges ", "a--b---c"};
  for (int32_t i = 0; i < 4; i++) mystrcpy(land[i + 1].name, hostile[i], LANDNAMELEN);
  mystrcpy(landgeo[1].skybox, hostile[4], LANDPICNAMELEN);
  mystrcpy(maptitle, "Title #orv2title -- with % and \"x\"  ", MAPTEXTLEN);
  mystrcpy(mapdescr, "Line one\n#land 3 -- not a command\nand \"quoted\" \\ text", MAPDESCRLEN);
  // mapgame puts -1 back before the reading, so these colours can reach the second file only
  // through the first.
  maptextcol[0] = 0.5f, maptextcol[1] = maptextcol[2] = maptextcol[3] = 1;
  cmf("first.map", "pic.tga");
  const std::string first = readfile("first.map");

  // Clears the records so that what the checks find has come from the file; wrapmap is cleared by
  // hand, and the equal second file shows that #hwraparound set it again.
  mapgame(4);
  for (int32_t p = 1; p <= 4; p++) land[p].name[0] = 0;
  gameinfo.wrapmap = 0;
  // The description, terrain and main passes each take the same text. mappass works on a copy,
  // because preparation shortens its buffer, so first stays whole for the last comparison.
  ASSERT_EQ(mappass(1, first), 1);
  ASSERT_EQ(mappass(3, first), 1);
  ASSERT_EQ(mappass(2, first), 1);
  for (int32_t i = 0; i < 4; i++) EXPECT_STREQ(land[i + 1].name, hostile[i]);
  EXPECT_STREQ(landgeo[1].skybox, hostile[4]);
  EXPECT_STREQ(maptitle, "Title #orv2title -- with % and \"x\"  ");
  EXPECT_STREQ(mapdescr, "Line one\n#land 3 -- not a command\nand \"quoted\" \\ text");
  // Asked from the higher side, though the file has the kind from 1 to 2 alone: reading it sets
  // both directions.
  EXPECT_EQ(getnborspec(2, 1), BORDER_RIVER);
  EXPECT_EQ(landgeo[2].terrain, TER_SEA | TER_NOSTART);
  EXPECT_EQ(landgeo[3].rockcol[2], 7);
  cmf("second.map", "pic.tga");
  EXPECT_EQ(readfile("second.map"), first);
}

}  // namespace
