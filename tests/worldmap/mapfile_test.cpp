// The four reading passes over map texts made in the test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/strings.h"
#include "game/armies.h"
#include "game/provlinks.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_kingdom.h"
#include "game/runpaths.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "tests/support/game/fixturegame.h"
#include "tests/worldmap/mapfixture.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"

namespace {

constexpr int32_t WARDER = 1806;     // a shipped unit type
constexpr int32_t CASTELLAN = 1808;  // a shipped commander type

// Counts living units up to and including highestunit. A commander's body is a unit too, so he
// adds one.
int32_t livingin(int32_t lnr) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].lnr == lnr;
  return n;
}

TEST(MapTerrainPass, NeighboursTerrainAndOrder) {
  mapgame(30);
  const std::string text =
      "#orv2title T\n#neighbourspec 1 2 2\n#neighbours 1 2\n#neighbor 2 3\n#neighbourspec 2 3 1\n"
      "#nostart 4\n#terrain 4 16\n#terrain 5 -3\n#neighbour 1 31\n#neighbour 0 5\n";
  // The first argument chooses the pass, here 3 for terrain. The result is 1 for a text with
  // #orv2title and 0 for one without, as the second call below shows.
  EXPECT_EQ(mappass(3, text), 1);
  EXPECT_EQ(getnborspec(1, 2), 0);  // the kind came before its link
  // Set as 2 3 and read as 3 2: the kind of a link holds in both directions.
  EXPECT_EQ(getnborspec(3, 2), 1);
  EXPECT_EQ(countnbors(1), 1);
  EXPECT_EQ(countnbors(2), 2);
  // #nostart stands before #terrain in the text, and its bit must survive the number set
  // afterwards.
  EXPECT_EQ(landgeo[4].terrain, 16u + TER_NOSTART);
  EXPECT_EQ(landgeo[5].terrain, 0u);
  EXPECT_EQ(countnbors(31), 0);  // above the picture's count
  EXPECT_EQ(mappass(3, "#neighbour 7 8\n"), 0);
  EXPECT_EQ(countnbors(1), 0);  // the pass starts from empty lists
}

TEST(MapMainPass, ArmiesMagicAndClamps) {
  mapgame(30);
  const std::string text = "#orv2title T\n#land 12\n#owner 7\n#commander " + std::to_string(CASTELLAN) +
                           "\n#comname \"Ser Bors\"\n#units 5000 " + std::to_string(WARDER) +
                           "\n#bodyguards 500 \"Aurelon Warder\"\n#mag_fire 25\n#mag_air 3\n#mag_air -1\n#xp 2000\n"
                           "#comname \"\"\n";
  ASSERT_EQ(mappass(0, text), 1);
  // lastgang remembers the commander made last; the commands after #commander apply to him.
  const int32_t c = lastgang.commander;
  ASSERT_GE(c, 0);
  EXPECT_STREQ(com[c].name, "Ser Bors");
  EXPECT_EQ(com[c].paths[P_FIRE], 19);
  // The -1 that follows in the text leaves the 3 as it was. In the same way the empty #comname
  // doesn't wipe the name.
  EXPECT_EQ(com[c].paths[P_AIR], 3);
  EXPECT_EQ(unit[com[c].unr].xp, 900);
  EXPECT_EQ(unit[com[c].unr].lnr, 12);
  EXPECT_EQ(unit[com[c].unr].owner, 7);
  // The commander himself, 5000 units cut to 999 and 500 bodyguards cut to 100.
  EXPECT_EQ(livingin(12), 1 + 999 + 100);
}

TEST(MapMainPass, ProvinceCommands) {
  mapgame(30);
  const std::string text =
      "#setland 3\n#owner 3\n#setland 4\n#defence 125\n#unrest 600\n#unrest 40\n#population 123456\n"
      "#poptype 30\n#temple\n#lab\n#fort 3\n#setland 25\n#fort 49\n#fort 19\n#setland 5\n#victorypoints 6 1\n#victorypoints 6 2\n"
      "#saildist -5\n#nostart 7\n#allies 5 6\n#scale_cold 6 -2\n#scale_cold 6 9\n#groundcol 10 20 30\n"
      "#skybox \"sky.tga\"\n#setland 40\n#temple\n";
  mappass(0, text);
  EXPECT_EQ(land[3].owner, 3);
  EXPECT_EQ(land[3].fortowner, 3);
  EXPECT_EQ(land[3].defence, 0);
  EXPECT_EQ(land[4].defence, 100);  // what a game file carries
  // Of two #unrest commands the later one counts.
  EXPECT_EQ(land[4].unrest, 40);
  // Population is stored in tens of people: 123456 becomes 12345 and the remainder is dropped.
  EXPECT_EQ(land[4].population, 12345);
  EXPECT_EQ(land[4].poptype, 30);
  EXPECT_EQ(land[4].temple, 1);
  EXPECT_EQ(land[4].lab, 1);
  EXPECT_EQ(land[4].fort, 3);
  EXPECT_EQ(land[25].fort, 0);  // 49 and 19 name no fort row
  // The two #victorypoints lines for province 6 add up, 1 + 2, instead of the second replacing the
  // first.
  EXPECT_EQ(land[6].lflags & LF_VPMASK, 3);
  EXPECT_EQ(gameinfo.saildist, 0);
  EXPECT_TRUE(landgeo[7].terrain & TER_NOSTART);
  // #allies is entered for both nations, whichever is named first.
  EXPECT_EQ(warmatrix[5][6], -1);
  EXPECT_EQ(warmatrix[6][5], -1);
  // The later 9 is out of range and ignored, not cut to a limit, so the -2 before it stays.
  EXPECT_EQ(orvanes[6].godscales[2], -2);
  // Province 5 is still the current one here, since commands that name their own province, such as
  // #victorypoints 6, don't change it.
  EXPECT_EQ(landgeo[5].groundcol[1], 20);
  EXPECT_STREQ(landgeo[5].skybox, "sky.tga");
  EXPECT_EQ(land[40].temple, 0);  // past the count
  mappass(0, "#saildist 300\n");
  EXPECT_EQ(gameinfo.saildist, 100);
}

TEST(MapMainPass, HashInsideADescriptionIsACommand) {
  mapgame(30);
  // The capital must have living units to begin with, or finding none afterwards would prove
  // nothing.
  ASSERT_GT(livingin(FIXCAPA), 0);
  mappass(0, "#description \"the end #land 1 of all\"\n");
  // The main pass doesn't skip quoted text, so it meets #land 1 inside the description and empties
  // that province.
  EXPECT_EQ(livingin(FIXCAPA), 0);
}

TEST(MapMainPass, UnknownNumbersAreIgnored) {
  mapgame(30);
  const int32_t before = highestunit;
  const std::string text = "#setland 2\n#commander 6999\n#commander " + std::to_string(highestmon + 1) +
                           "\n#feature 2000\n#feature 1999\n#knownfeature \"No Such Site\"\n#feature 1\n";
  mappass(0, text);
  EXPECT_EQ(highestunit, before);  // no empty units
  // The three unknown sites before it use up no slot, so site 1 lands in the first.
  EXPECT_EQ(land[2].sites[0], 1);
  EXPECT_EQ(land[2].sites[1], 0);
}

TEST(MapMainPass, GodReplacement) {
  mapgame(30);
  // The god keeps his commander record and his body; #god changes the type of the body in place,
  // which is why both numbers stay valid below.
  const int32_t god = kingdom[FIXA].god, body = com[god].unr;
  com[god].paths[P_HOLY] = 2;
  com[god].paths[P_FIRE] = 4;
  const std::string text = "#god 5 " + std::to_string(CASTELLAN) + "\n#comname \"The Lantern\"\n#mag_death 3\n";
  EXPECT_EQ(mappass(2, text), 0);  // the map editor's pass leaves gods alone
  EXPECT_NE(unit[body].mnr, CASTELLAN);
  mappass(0, text);
  EXPECT_EQ(unit[body].mnr, CASTELLAN);
  EXPECT_EQ(unit[body].hp, mondata[CASTELLAN].hp);
  // The old god's paths are cleared, except for holy.
  EXPECT_EQ(com[god].paths[P_FIRE], 0);
  EXPECT_EQ(com[god].paths[P_HOLY], 2);
  // After #god, a #comname names the kingdom's god, and that name is kept in the kingdom record.
  EXPECT_STREQ(kingdom[FIXA].name, "The Lantern");
  EXPECT_EQ(kingdom[FIXA].godpaths[P_DEATH], 3);  // the kingdom's copy follows
}

// Troops given after #god join the god's army, after the squads he leads.
TEST(MapMainPass, GodKeepsHisSquads) {
  mapgame(30);
  const int32_t god = kingdom[FIXA].god;
  // Squad numbers are grouped by kingdom, SQUADSPERKDM to each, so this one belongs to nation 5.
  // It fills the first slot, and the new troops have to go into the next two.
  com[god].snr[0] = FIXA * SQUADSPERKDM + 77;  // a squad he leads already
  const int32_t before = highestunit;
  mappass(0, "#god 5 1808\n#units 3 1806\n#bodyguards 2 1806\n");
  EXPECT_EQ(com[god].snr[0], FIXA * SQUADSPERKDM + 77);
  EXPECT_GE(com[god].snr[1], FIXA * SQUADSPERKDM);
  EXPECT_GE(com[god].snr[2], FIXA * SQUADSPERKDM);
  int32_t made = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].snr == com[god].snr[1] || unit[u].snr == com[god].snr[2]) {
      made++;
      EXPECT_EQ(unit[u].owner, FIXA);
      EXPECT_EQ(unit[u].lnr, unit[com[god].unr].lnr);
    }
  // Three units and two bodyguards, found through the two new squads.
  EXPECT_EQ(made, 5);
  EXPECT_GT(highestunit, before);
}

// What used to stop the program refuses the map with a reason.
TEST(MapMainPass, RefusalsInsteadOfStops) {
  // An empty reason means that the map must be accepted. Version 401 still passes and 402 is
  // refused.
  const struct {
    std::string text, reason;
  } cases[] = {
      {"#orvversion 402\n", "This scenario requires a newer version of Orvanes."},
      {"#god 9 1808\n", "#god: this nation is not in play"},
      {"#god 5 \"Aurelon Castellan\"\n", ""},
      {"#startspell 5 \"No Such Spell\"\n", "Unknown start spell: No Such Spell"},
      {"#orvversion 401\n", ""},
  };
  for (const auto &c : cases) {
    // A new game for each case, since an accepted #god changes the kingdom.
    mapgame(30);
    int32_t r = mappass(0, c.text);
    EXPECT_EQ(r == MAPREFUSED, !c.reason.empty()) << c.text;
    if (r == MAPREFUSED) {
      EXPECT_EQ(std::string(maperror), c.reason);
    }
  }
  mapgame(30);
  kingdom[FIXB].god = -1;
  EXPECT_EQ(mappass(0, "#god 6 1808\n"), MAPREFUSED);
  EXPECT_STREQ(maperror, "bad god cnr");
  mapgame(30);
  // The version is checked in the terrain pass as well, not only in the main one.
  EXPECT_EQ(mappass(3, "#orvversion 500\n"), MAPREFUSED);
}

TEST(MapMainPass, StartSpellGoesIntoTheBook) {
  mapgame(30);
  // NONE16 ends the list of spells. With the book emptied, the new spell goes into the first slot
  // and the end mark has to follow it.
  spellbook[FIXB][0] = NONE16;
  mappass(0, "#startspell 6 \"scrying\"\n");
  EXPECT_EQ(spellbook[FIXB][0], 57);
  EXPECT_EQ(spellbook[FIXB][1], NONE16);
}

TEST(MapDescrPass, TitlePictureDescriptionColour) {
  mapgame(30);
  // The map text itself holds \x23, which stands for a # that would otherwise begin a command. The
  // spaces around the title are dropped, and so is everything from the -- on, with the space
  // before it.
  const std::string text =
      "#orv2title  The Isles of \\x23Nine  \n#imagefile isles.tga\n#maptextcol 0.5 0.25 1 0.75\n"
      "#description \"Two lines\nof text -- and a comment\"\n";
  EXPECT_EQ(mappass(1, text), 1);
  EXPECT_STREQ(maptitle, "The Isles of #Nine");
  EXPECT_STREQ(mapimagename, "isles.tga");
  EXPECT_STREQ(mapdescr, "Two lines\nof text");
  EXPECT_FLOAT_EQ(maptextcol[1], 0.25f);
  EXPECT_FLOAT_EQ(maptextcol[3], 0.75f);
  // A picture name with a folder part is dropped and leaves the name empty, but the map as such is
  // not refused.
  for (const char *bad : {"../isles.tga", "/etc/passwd", "a\\b.tga", ".."}) {
    EXPECT_EQ(mappass(1, std::string("#imagefile ") + bad + "\n"), 0) << bad;
    EXPECT_STREQ(mapimagename, "") << bad;
  }
}

TEST(MapAllowedPass, OnlyNationsInUse) {
  mapgame(30);
  mappass(4, "#allowedplayer 5\n#allowedplayer 80\n#allowedplayer 4\n#allowedplayer 250\n");
  EXPECT_EQ(mapallowedflag, 1);
  EXPECT_EQ(mapallowed[5], 1);
  EXPECT_EQ(mapallowed[80], 0);  // a free row
  EXPECT_EQ(mapallowed[4], 0);
  // Each pass begins with an empty list, so a text without #allowedplayer clears what the last one
  // set.
  mappass(4, "#orv2title nothing\n");
  EXPECT_EQ(mapallowedflag, 0);
  EXPECT_EQ(mapallowed[5], 0);
}

TEST(MapFileReader, FindsTheFileAndLosesTheLastCharacter) {
  mapgame(30);
  mystrcpy(localmappath, ".", PATHSIZE);
  // Points the second folder at nothing, so the file can only come from the local one.
  mystrcpy(mappath, "nowhere", PATHSIZE);
  // The text ends without a line break on purpose: the reader drops the last character, and
  // #defence 55 is read as 5.
  writefile("own.map", "#orv2title Own\n#imagefile own.tga\n#setland 2\n#defence 55");
  EXPECT_EQ(readmapfile("", "own.map", 0), 1);
  EXPECT_EQ(land[2].defence, 5);
  EXPECT_EQ(readmapfile("", "own.map", 1), 1);
  EXPECT_STREQ(mapimagename, "own.tga");
  EXPECT_EQ(readmapfile("", "../own.map", 1), MAPREFUSED);
  EXPECT_EQ(readmapfile("", "missing.map", 1), MAPREFUSED);
  EXPECT_STREQ(maperror, "Can't read map file missing.map");
}

}  // namespace
