// GUI textures: named pictures load once and refuse what is missing or
// damaged, border sets load each file once and again after a flush, and
// items of sprites and pictures.
#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/tga.h"
#include "game/runpaths.h"
#include "gfx/glsetup.h"
#include "gfx/sprites.h"
#include "gui/boxitems.h"
#include "gui/guistart.h"
#include "gui/guitex.h"
#include "sound/soundstart.h"
#include "tests/gui/guifixture.h"

namespace {

// Checks the tables behind GUI pictures, border sets and picture items in a real GL window, using
// the log to tell a fresh load from a reuse. The tests ask for a file by name, then read the
// returned index, the item built from it, the GL texture and the number of load lines. Files made
// by picture() land in the working directory, while shipped() points into datapath. The border
// tests call loadguitex first, so the set count starts from a known state. The sound test at the
// end uses the other fixture and starts and stops the mixer itself.
std::string picture(const char *name, int32_t w, int32_t h) {
  // The cast comes first so that the whole product is computed in size_t. All four channels get
  // 200, alpha included.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 200);
  savetga32(px.data(), w, h, name);
  return name;
}

std::string shipped(const char *name) { return std::string(datapath) + "/" + name; }

}  // namespace

using GuiTextures = GuiWindowTest;

TEST_F(GuiTextures, NamedPicturesLoadOnce) {
  const std::string a = picture("banner.tga", 64, 32);
  const int32_t i = mtt(a.c_str(), 0);
  ASSERT_GE(i, 0);
  // The same index alone could hide a second load into the same slot, so the log line is counted
  // as well.
  EXPECT_EQ(mtt(a.c_str(), 0), i);
  EXPECT_EQ(logcount("CreateMaxTexture banner.tga"), 1);
  EXPECT_EQ(mttwidth(i), 64);
  EXPECT_EQ(mttheight(i), 32);
  EXPECT_EQ(glIsTexture(mtttex(i)), GL_TRUE);
  const int32_t item = boximage(3, -1, 0, "%s", a.c_str());
  ASSERT_GE(item, 0);
  EXPECT_EQ(boxitems[item].type, IT_TEX);
  EXPECT_EQ(boxitems[item].tex, mtttex(i));
  // The picture is 64 by 32, twice as wide as high, so at the font's height of 15 the item is 30
  // wide.
  EXPECT_FLOAT_EQ(boxitems[item].w, 15 * 2) << "the picture's aspect";
  FlushGUI();
  EXPECT_EQ(findmtt(a.c_str()), -1) << "the flush empties the table";
}

TEST_F(GuiTextures, MissingOrDamagedPicturesAreRefused) {
  FILE *f = fopen("damaged.tga", "wb");
  fputs("this is no picture at all, not even its header", f);
  fclose(f);
  // A file of no bytes gets the same message as a missing one; only a file with content reaches
  // the "is not a picture" case.
  fclose(fopen("empty.tga", "wb"));
  struct {
    const char *file, *log;
  } cases[] = {{"nothere.tga", "*** mtt: nothere.tga not found\n"},
               {"empty.tga", "*** mtt: empty.tga not found\n"},
               {"damaged.tga", "*** mtt: damaged.tga is not a picture\n"}};
  for (auto &c : cases) {
    EXPECT_EQ(mtt(c.file, 1), -1) << c.file;
    // Counted before boximage asks for the same file, so the one line belongs to the mtt call
    // alone.
    EXPECT_EQ(logcount(c.log), 1) << c.file;
    const int32_t items = highestitem;
    EXPECT_EQ(boximage(1, 1, 0, "%s", c.file), -1) << c.file;
    EXPECT_EQ(highestitem, items) << "no item";
  }
}

TEST_F(GuiTextures, BorderSetsLoadEachFileOnce) {
  // The log may already hold border loads from the fixture, so the later checks compare against
  // these starting counts.
  const int32_t loads = logcount("LoadActiveBorderTex"), tries = logcount("Try SetActiveGUIBorderTexture new tex");
  loadguitex(datapath);  // no sets but the main border's
  const std::string main = shipped("guiborder.tga"), sub = shipped("guiborder2.tga");
  EXPECT_STREQ(activebordername, main.c_str());
  ASSERT_EQ(bordersets(), 1);
  // Three rounds make six switches between two files, yet the log may grow by only two loads: a
  // switch back has to find the set by its name.
  for (int32_t i = 0; i < 3; i++) {
    SetActiveGUIBorderTexture(sub.c_str());
    EXPECT_STREQ(activebordername, sub.c_str());
    SetActiveGUIBorderTexture(main.c_str());
    EXPECT_NE(activebordertex, 0u);
  }
  EXPECT_EQ(bordersets(), 2);
  EXPECT_EQ(logcount("LoadActiveBorderTex"), loads + 2) << "each file once";
  EXPECT_EQ(logcount("Try SetActiveGUIBorderTexture new tex"), tries + 2);

  FlushGUI();
  EXPECT_EQ(activebordertex, 0u);
  EXPECT_EQ(logcount("FlushGUI guitex"), 1);
  // The flush dropped the texture but kept the name and the set, so this call adds one load to the
  // log while the number of sets stays 2.
  LoadActiveBorderTex();
  EXPECT_NE(activebordertex, 0u) << "loaded again from its name";
  EXPECT_EQ(glIsTexture(activebordertex), GL_TRUE);
  EXPECT_EQ(logcount("LoadActiveBorderTex"), loads + 3);
  EXPECT_EQ(bordersets(), 2);
  SetActiveGUIBorderTexture("");
  EXPECT_EQ(activeborder, -1);
  EXPECT_EQ(activebordertex, 0u);
  setborders();
  EXPECT_EQ(borderuv[0], 15.0f / 512);
  EXPECT_EQ(titleheight, 11);
  EXPECT_STREQ(activebordername, shipped("guiborder_thin.tga").c_str());
}

TEST_F(GuiTextures, TheSixtyFifthBorderFileEndsTheProgram) {
  loadguitex(datapath);
  std::vector<std::string> names;
  // Starts at the current count because the main border already holds a set. The index in each
  // name keeps the files distinct, as a repeated name would reuse a set and leave the table short
  // of full.
  for (int32_t i = bordersets(); i < MAXBORDERSETS; i++) {
    names.push_back(picture(("border" + std::to_string(i) + ".tga").c_str(), 8, 8));
    SetActiveGUIBorderTexture(names.back().c_str());
  }
  EXPECT_EQ(bordersets(), MAXBORDERSETS);
  const std::string extra = picture("oneborder.tga", 8, 8);
  // The statement runs in a child process, so the exit does not end the test run and the parent's
  // table stays just full.
  EXPECT_EXIT(
      {
        quit_hooks = {};  // the child leaves the window alone
        SetActiveGUIBorderTexture(extra.c_str());
      },
      testing::ExitedWithCode(1), "out of gui textures");
  // The parent's table is still full here; loading again leaves room for tests that run later in
  // this process.
  loadguitex(datapath);
  setborders();
}

TEST_F(GuiTextures, TintedSpritesKeepGreenBelowOne) {
  struct {
    float r, g, b, a, green;
  } cases[] = {{1, 1, 0.5f, 1, 0.99f}, {1, 1, 1, 1, 1}, {0.5f, 0.5f, 1, 1, 0.5f}};
  // A green of 1 drops to 0.99 when another channel is tinted: (1, 1, 0.5) gives 0.99. Plain white
  // keeps 1, and a green of 0.5 passes through unchanged.
  for (auto &c : cases) {
    const int32_t i = boxspritec(0, 28, 35, 4, c.r, c.g, c.b, c.a);
    ASSERT_GE(i, 0);
    EXPECT_EQ(boxitems[i].type, IT_SPRITE);
    EXPECT_FLOAT_EQ(boxitems[i].green, c.green) << c.r << c.g << c.b;
    EXPECT_EQ(boxitems[i].drawmode, 14) << "tinted";
    EXPECT_EQ(boxitems[i].sprfile, 28);
    EXPECT_FLOAT_EQ(boxitems[i].w, 15.0f * spritewidth(28, 35) / spriteheight(28, 35)) << "as high as the font";
  }
  EXPECT_EQ(boxitems[boxsprite80c(0, 28, 35, 4, 1, 1, 0, 1)].green, 0.99f);
  EXPECT_EQ(boxitems[boxsprite40(0, 28, 35, 4)].val1, 40);
  EXPECT_EQ(boxitems[boxspritecent40(0, 28, 35, 4)].type, IT_SPRITECENT);
}

using GuiSounds = GuiTest;

TEST_F(GuiSounds, ClickSoundsPlayOnTheMixer) {
  // The mixer on the library's file writer, paused: what a click started
  // stays on its channel to be read.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  // Both variables have to be set before sound_init, as SDL reads them when it opens the audio
  // device.
  setenv("SDL_DISKAUDIOFILE", "guisounds.raw", 1);
  ASSERT_EQ(sound_init("orv4", 1, ORV4_DATADIR, "", "game"), 1);
  SDL_PauseAudio(1);
  setguisounds(-1, 6, 5);
  setguisoundvol(90, 91, 92);
  playguisound(guisounds[0].sample, guisounds[0].volume);
  EXPECT_EQ(issmpplaying(-1), 0) << "a silent sound plays nothing";
  playguisound(guisounds[1].sample, guisounds[1].volume);
  // The silent sound took no channel, so this first audible one lands on channel 0.
  EXPECT_EQ(highestchan, 0);
  EXPECT_EQ(chans[0].smp, 6);
  // Volumes are given out of 255 and stored as a fraction: 91 becomes about 0.357.
  EXPECT_FLOAT_EQ(chans[0].vol, 91 / 255.0f);
  EXPECT_EQ(chans[0].pan, 128);
  EXPECT_EQ(chans[0].loop, 0);
  sound_shutdown();
  unsetenv("SDL_AUDIODRIVER");
  remove("guisounds.raw");
}
