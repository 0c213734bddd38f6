// The mixer heard through SDL's disk writer: the integer mix per side, the
// pitch of 8-bit samples, fades, loops and chained tracks; and its channels
// and samples when they run out or cannot be had.
#include <SDL/SDL.h>

#include <gtest/gtest.h>

#include "sound/soundstart.h"
#include "tests/sound/soundfixture.h"

namespace {

// A 16-bit test sample: varied values of both signs, the first not 0.
std::vector<int16_t> testwave(int32_t n) {
  std::vector<int16_t> v(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; i++) v[static_cast<size_t>(i)] = static_cast<int16_t>((i * 7919) % 60001 - 30000);
  return v;
}

enum { CLICK = 5, CLUB = 7, TITLE = 90 };  // rows: 16-bit 22050 Hz, 8-bit 11025 Hz, a music track

}  // namespace

TEST(Mixer, EachPanGivesTheIntegerMixPerSide) {
  sounddata d("mixpan");
  const std::vector<int16_t> w = testwave(3000);
  d.put(CLICK, le16(w));
  for (int32_t pan : {0, 128, 255}) {
    ASSERT_TRUE(openmixer(d.dir, "mixpan.raw"));
    ASSERT_EQ(playsmp(CLICK, 255, pan, 0), 0);
    ASSERT_TRUE(waitfor(mixerquiet, 5000));
    const std::vector<int16_t> out = closemixer("mixpan.raw");
    const int64_t s = firstsound(out);
    ASSERT_GE(s, 0) << pan;
    ASSERT_GE(static_cast<int64_t>(out.size()), s + 2 * 3000) << pan;
    EXPECT_EQ(s % 2048, 0) << "a sound starts with a block";
    int32_t wrong = 0;
    for (int32_t i = 0; i < 3000; i++) {
      const int32_t v = w[static_cast<size_t>(i)] * 32 * 255 / 256;
      const int32_t l = pan == 255 ? 0 : v / 32, r = pan == 0 ? 0 : v / 32;
      if (out[static_cast<size_t>(s + 2 * i)] != l || out[static_cast<size_t>(s + 2 * i + 1)] != r) wrong++;
    }
    EXPECT_EQ(wrong, 0) << "pan " << pan;
    EXPECT_EQ(out[static_cast<size_t>(s + 6000)], 0) << "silent after its end";
  }
}

TEST(Mixer, An8BitSampleAt11025HzPlaysEachValueTwice) {
  sounddata d("mix8");
  std::vector<uint8_t> b(1500);
  for (size_t i = 0; i < b.size(); i++) b[i] = static_cast<uint8_t>(static_cast<int8_t>(i % 200 + 20));
  d.put(CLUB, b);
  ASSERT_TRUE(openmixer(d.dir, "mix8.raw"));
  ASSERT_GE(playsmp(CLUB, 255, 128, 0), 0);
  ASSERT_TRUE(waitfor(mixerquiet, 5000));
  const std::vector<int16_t> out = closemixer("mix8.raw");
  const int64_t s = firstsound(out);
  ASSERT_GE(s, 0);
  int32_t wrong = 0;
  for (size_t i = 0; i < b.size(); i++) {
    const int32_t v = static_cast<int8_t>(b[i]) * 256 * 32 * 255 / 256 / 32;
    for (int32_t k = 0; k < 4; k++)  // two frames, both sides
      if (out[static_cast<size_t>(s) + 4 * i + static_cast<size_t>(k)] != v) wrong++;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(out[static_cast<size_t>(s) + 4 * b.size()], 0);
}

TEST(Mixer, FadesLoopsAndChains) {
  sounddata d("mixflow");
  const std::vector<int16_t> w = testwave(300);
  d.put(CLICK, le16(w));
  putmusic(d, 3000);
  d.put(TITLE, std::vector<uint8_t>(SNDSTREAMSIZE, 0x35));  // streamed
  ASSERT_TRUE(openmixer(d.dir, "mixflow.raw"));

  // A looping sample restarts where it began.
  ASSERT_EQ(playsmp(CLICK, 255, 128, 1), 0);
  usleep(100000);
  EXPECT_EQ(issmpplaying(CLICK), 1);
  // A fade down to a target above 0 frees the channel all the same.
  smpfade(CLICK, -1, 100, -4.0f);
  EXPECT_TRUE(waitfor(mixerquiet, 3000)) << "the fade ended the loop";

  // A streamed track chains to another music track when it ends.
  ASSERT_EQ(smps[TITLE].state, 0);
  const int32_t c = playsmp(TITLE, 255, 128, 0);
  ASSERT_GE(c, 0);
  EXPECT_EQ(smps[TITLE].state, SS_STREAMED);
  EXPECT_TRUE(waitfor([] { return issmpplaying(TITLE) == 0; }, 10000));
  EXPECT_EQ(musicplaying(), 1) << "the next track plays";
  stopsmp(-1);
  const std::vector<int16_t> out = closemixer("mixflow.raw");
  const int64_t s = firstsound(out);
  ASSERT_GE(s, 0);
  int32_t wrong = 0;
  // The loop starts again with the next block of 1024 frames.
  for (size_t i = 0; i < 2 * 300; i++)
    if (out[static_cast<size_t>(s) + i] != out[static_cast<size_t>(s) + 2048 + i]) wrong++;
  EXPECT_EQ(wrong, 0) << "the second pass repeats the first";
  EXPECT_EQ(out[static_cast<size_t>(s) + 600], 0) << "silent to the block's end";
}

TEST(Channels, RunOutAndBadSamplesPlayNothing) {
  sounddata d("chans");
  d.put(CLICK, le16(testwave(500)));
  std::vector<uint8_t> rif(40, 1);
  rif[0] = 'R', rif[1] = 'I', rif[2] = 'F', rif[3] = 'F';
  d.put(11, rif);
  d.put(TITLE, std::vector<uint8_t>(SNDSTREAMSIZE, 0x35));
  ASSERT_TRUE(openmixer(d.dir, "chans.raw"));
  SDL_PauseAudio(1);  // what starts stays on its channel
  for (int32_t i = 0; i < SNDCHANNELS; i++) ASSERT_EQ(playsmp(CLICK, 200, 128, 1), i);
  EXPECT_EQ(playsmp(CLICK, 200, 128, 1), -1) << "32 channels busy";
  stopsmp(-1);
  EXPECT_EQ(playsmp(CLICK, 200, 128, 0), 0) << "all free again";
  stopsmp(-1);

  // Each fails with one log line, again without one, and the run goes on.
  struct {
    int32_t n;
    const char *line;
  } cases[] = {
      {200, "bad smpnr 200"},
      {89, "sound sample 89 has no file"},
      {8, "cannot load sound file"},  // sword.smp was never written
      {11, "rif sample to short"},
  };
  for (auto &k : cases) {
    const int64_t before = logcount(k.line);
    EXPECT_EQ(playsmp(k.n, 200, 128, 0), -1) << k.n;
    EXPECT_EQ(playsmp(k.n, 200, 128, 0), -1) << k.n;
    EXPECT_EQ(logcount(k.line), before + 1) << k.n;
  }
  EXPECT_EQ(issmpplaying(-1), 0);

  // A streamed file removed while the game runs: the next play gets no channel.
  ASSERT_EQ(playsmp(TITLE, 200, 128, 0), 0);
  stopsmp(TITLE);
  d.drop(TITLE);
  const int64_t before = logcount("cannot reopen sound file");
  EXPECT_EQ(playsmp(TITLE, 200, 128, 0), -1);
  EXPECT_EQ(logcount("cannot reopen sound file"), before + 1);
  EXPECT_EQ(issmpplaying(-1), 0);
  closemixer("chans.raw");
}

TEST(Channels, AChainToAMissingTrackFreesItsChannel) {
  sounddata d("chainmiss");
  d.put(56, std::vector<uint8_t>(3000, 0x35));  // the only track there is
  ASSERT_TRUE(openmixer(d.dir, "chainmiss.raw"));
  const int64_t before = logcount("Looping to nonexistent sample");
  ASSERT_GE(playsmp(56, 255, 128, 0), 0);
  EXPECT_TRUE(waitfor(mixerquiet, 3000));
  EXPECT_EQ(logcount("Looping to nonexistent sample"), before + 1) << "told once, on the main thread";
  closemixer("chainmiss.raw");
}
