// The shipped recorded sounds heard through SDL's disk writer: a shown
// replay of the archers' fixture plays the samples its weapons and spells
// name, a battle track, at the volumes of the preferences; the title menu
// plays a main track; every row of the sample table has its file; a missing
// or damaged file is silence and a warning.
#include <SDL/SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battle/soundqueue.h"
#include "battleview/refresh.h"
#include "battleview/screens/battleview.h"
#include "foundation/random.h"
#include "foundation/sprfiles.h"
#include "foundation/timers.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_weapons.h"
#include "game/settings.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "gamedata/weapons.h"
#include "gfx/input.h"
#include "gui/font.h"
#include "sound/soundstart.h"
#include "startup/titlemenu.h"
#include "tests/sound/soundfixture.h"
#include "tests/support/battle/battlekinds.h"
#include "tests/support/battle/plainbattle.h"
#include "tests/support/display/vdisplay.h"
#include "tools/datatool/soundfile.h"

namespace {

namespace fs = std::filesystem;

enum { CLOCKSTART = 100000, FIREDARTS = 95, BOOKEND = 65535, ARCHERBOW = 9 };  // the archers' missile weapon

// What the battle asked the mixer to play, and what its channels were seen
// to hold at the frames of the view.
std::vector<int32_t> asked;
std::set<int32_t> onchannels;
std::set<int32_t> fielded;  // the sounds the battle's units and spells may make
std::string rawfile;        // what the disk writer writes

void lookatchannels() {
  SDL_LockAudio();
  for (const sndchan &c : chans)
    if (c.smp >= 0 && c.smp != RAWSAMPLE) onchannels.insert(c.smp);
  SDL_UnlockAudio();
}

// The mixer on the disk writer, a block of 1024 frames every millisecond or
// so: many times as fast as it would be heard.
bool opendisk(const std::string &datadir, const std::string &raw) {
  rawfile = raw;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  const bool ok = sound_init("orv4", 1, datadir.c_str(), "", "game") == 1;
  sound_setvol(100);
  sndseed(12345);  // the same battle track every run
  return ok;
}

// The archers' battle with a fire mage among the attackers, whose book
// holds the fire darts.
void magebattle() {
  kindbattle("archers", 8, 0);
  for (int32_t c = firstlandcom(PB_LAND); c >= 0; c = nextlandcom(PB_LAND, c))
    if (unit[com[c].unr].owner == PB_ATT) {
      com[c].paths[0] = 3;
      break;
    }
  spellbook[PB_ATT][0] = FIREDARTS;
  spellbook[PB_ATT][1] = BOOKEND;
}

// The sounds a battle of these units may make: its weapons' and spells',
// the death cries, the tramples.
std::set<int32_t> battlesounds() {
  std::set<int32_t> s = {33, 34, 35, 36, 37, 80, 81, 82};
  for (int32_t u = 0; u <= highestunit; u++) {
    if (unit[u].owner < 0) continue;
    for (int32_t i = 0; i < 10 && gmw(u, i) > 0; i++) s.insert(weapondata[gmw(u, i)].sound);
    for (int32_t i = 0; i < 8 && getmissile(u, i) > 0; i++) s.insert(weapondata[getmissile(u, i)].sound);
  }
  s.insert(spelldata[FIREDARTS].sound);
  return s;
}

// The recorded battle (armies, books and seeds from its record) fought again
// shown, on the fake clock, every frame of the view looking at the mixer's
// channels; the winner.
int32_t showreplay(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) return -3;
  cleargame(1);
  setfileversion(FILEVERSION);
  int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
  const bool ok = findvcr(f, 0) && readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f) &&
                  readchecksums(f) >= 0;
  fclose(f);
  if (!ok) return -3;
  fielded = battlesounds();
  textonly = 0;
  sounddev = 1;
  asked.clear();
  onchannels.clear();
  const bvwindowhooks oldview = bvwindow_hooks;
  const battlehooks oldbattle = battle_hooks;
  void (*oldplay)(int32_t, int32_t, int32_t) = battleplaysmp;
  bvwindow_hooks = {};
  battle_hooks = {};
  // Every frame of the view moves the fake clock by 5 ms and waits for
  // the disk writer to have written as far: the battle keeps pace with what
  // is heard, at the writer's speed.
  bvwindow_hooks.drawbattlefield = [] {
    fakeclock_add(5);
    lookatchannels();
    // A unit's weapons may change in the battle (a shape, a lost limb).
    for (int32_t s : battlesounds()) fielded.insert(s);
    const double due = (timems() - CLOCKSTART) * (static_cast<double>(SNDRATE) / 1000.0);
    for (int32_t i = 0; i < 2000; i++) {
      std::error_code e;
      const uintmax_t size = fs::file_size(rawfile, e);
      if (!e && static_cast<double>(size / 4) >= due) break;
      usleep(200);
    }
  };
  bvwindow_hooks.battleview = [] {};
  battle_hooks.getready = [](int32_t, int32_t, int32_t) { return 1; };
  registerbattleviewscreens();  // the view's music at the start and at the end
  battleplaysmp = [](int32_t s, int32_t v, int32_t p) {
    asked.push_back(s);
    playsmp(s, v, p, 0);
  };
  fakeclock_on(CLOCKSTART);
  seedrandom(static_cast<uint32_t>(seed));
  initbattle(lnr, def, att, castle, static_cast<int16_t>(lsdef), static_cast<int16_t>(lsatt));
  const int32_t w = dobatl(def, att, 1, 0, 0, provarg);
  // The last sounds play out.
  for (int32_t i = 0; i < 200 && issmpplaying(-1); i++) {
    lookatchannels();
    usleep(5000);
  }
  fakeclock_off();
  battleplaysmp = oldplay;
  bvwindow_hooks = oldview;
  battle_hooks = oldbattle;
  textonly = 1;
  return w;
}

struct level {
  double rms = 0;  // over the frames from the first sound on
  int32_t peak = 0;
  int64_t frames = 0;
};

level levelof(const std::vector<int16_t> &out, int64_t from = 0, int64_t most = -1) {
  level l;
  const int64_t s = firstsound(out);
  if (s < 0) return l;
  double sum = 0;
  int64_t n = 0;
  for (int64_t i = s + from * 2; i < static_cast<int64_t>(out.size()) && (most < 0 || n < most * 2); i++, n++) {
    sum += static_cast<double>(out[static_cast<size_t>(i)]) * out[static_cast<size_t>(i)];
    l.peak = std::max(l.peak, std::abs(static_cast<int32_t>(out[static_cast<size_t>(i)])));
  }
  l.frames = n / 2;
  l.rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0;
  return l;
}

class RecordedSound : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(vdisplay_window(), "") << "the battle's start draws a frame";
    static const bool loaded = PrintLoadWidths(ORV4_DATADIR "/smallfont.trs") == 1;
    ASSERT_TRUE(loaded);
    static const bool sprites = (initsprites(ORV4_DATADIR), true);
    (void)sprites;
    oldmusic = musicvol, oldfx = fxvol;
  }
  void TearDown() override {
    musicvol = oldmusic, fxvol = oldfx;
    unsetenv("SDL_AUDIODRIVER");
  }
  // The fixture's battle recorded once for every test.
  static std::string record() {
    static std::string path;
    if (path.empty()) {
      magebattle();
      char p[2600];
      fightrecorded(41, p, sizeof p);
      path = p;
    }
    return path;
  }
  int32_t oldmusic = 0, oldfx = 0;
};

}  // namespace

TEST_F(RecordedSound, AShownReplayIsHeardWithWhatItsWeaponsAndSpellsName) {
  const std::string rec = record();
  ASSERT_FALSE(rec.empty());
  level loud, soft;
  for (int32_t fx : {200, 50}) {
    musicvol = 0;
    fxvol = fx;
    ASSERT_TRUE(opendisk(ORV4_DATADIR, "replayfx.raw"));
    EXPECT_GE(showreplay(rec.c_str()), -2);
    EXPECT_EQ(roundsdiffer, 0) << "heard, the replay fights the recorded battle";
    EXPECT_GE(roundsequal, 2);
    const std::vector<int16_t> out = closemixer("replayfx.raw");
    (fx == 200 ? loud : soft) = levelof(out);
    const std::set<int32_t> &allowed = fielded;
    std::set<int32_t> played(asked.begin(), asked.end());
    for (int32_t s : played) EXPECT_TRUE(allowed.count(s)) << "sample " << s << " is named by nothing here";
    for (int32_t s : onchannels) EXPECT_TRUE(allowed.count(s)) << "sample " << s << " on a channel";
    EXPECT_TRUE(played.count(weapondata[ARCHERBOW].sound)) << "the archers' bows";
    EXPECT_TRUE(played.count(spelldata[FIREDARTS].sound)) << "the mage's fire darts";
    int32_t melee = 0, cries = 0;
    for (int32_t s : asked) {
      for (int32_t w : mondata[PB_DEFTYPE].weapons)
        if (w > 0 && weapondata[w].range == 0 && s == weapondata[w].sound) melee++;
      if ((s >= 33 && s <= 37) || (s >= 80 && s <= 82)) cries++;
    }
    EXPECT_GT(melee, 0) << "the infantry's swings";
    EXPECT_GT(cries, 0) << "the dying";
    EXPECT_FALSE(onchannels.empty()) << "the mixer played them";
  }
  // The samples are recordings at their level, and the effects volume sets it.
  EXPECT_GT(loud.peak, 4000);
  EXPECT_GT(loud.rms, 200.0);
  EXPECT_GT(loud.rms, 2.5 * soft.rms) << "a quarter of the effects volume";
  EXPECT_GT(soft.rms, 0.0);
}

TEST_F(RecordedSound, AShownBattlePlaysABattleTrackAtTheMusicVolume) {
  const std::string rec = record();
  ASSERT_FALSE(rec.empty());
  level at[2];
  const int32_t volumes[2] = {200, 50};
  for (int32_t k = 0; k < 2; k++) {
    musicvol = volumes[k];
    fxvol = 0;  // the music alone
    ASSERT_TRUE(opendisk(ORV4_DATADIR, "replaymusic.raw"));
    EXPECT_GE(showreplay(rec.c_str()), -2);
    const std::vector<int16_t> out = closemixer("replaymusic.raw");
    EXPECT_TRUE(onchannels.count(60) || onchannels.count(94)) << "a battle track";
    EXPECT_FALSE(asked.empty());
    for (int32_t s : onchannels)
      EXPECT_TRUE(s >= 55 && s <= 97 && s != 76 && s != 77 && (s < 78 || s >= 90)) << s << ": effects volume 0 plays no effect";
    at[k] = levelof(out, 0, 2 * SNDRATE);  // the same track's first seconds
    EXPECT_GE(at[k].frames, SNDRATE) << volumes[k];
  }
  EXPECT_GT(at[0].rms, 100.0);
  EXPECT_GT(at[0].rms, 3.0 * at[1].rms) << "a quarter of the music volume";
  EXPECT_GT(at[1].rms, 0.0);
}

TEST_F(RecordedSound, TheTitleMenuPlaysAMainTrack) {
  musicvol = 150;
  sounddev = 1;
  ASSERT_TRUE(opendisk(ORV4_DATADIR, "title.raw"));
  fakeclock_on();
  pushkey('q', 'q', 0, true);
  pushkey('q', 'q', 0, false);
  titlemenu();
  fakeclock_off();
  int32_t playing = -1;
  for (int32_t t : {90, 91, 92})
    if (issmpplaying(t)) playing = t;
  EXPECT_GE(playing, 90) << "one of the title's three tracks";
  // The track fades in over a few seconds of sound.
  usleep(800000);
  const std::vector<int16_t> out = closemixer("title.raw");
  const level l = levelof(out);
  EXPECT_GT(l.frames, 6 * SNDRATE);
  EXPECT_GT(levelof(out, l.frames - 2 * SNDRATE).rms, 100.0);
}

TEST_F(RecordedSound, EveryRowHasAFileOfItsBitsAndRate) {
  std::map<std::string, std::string> madefrom;  // file: its recording
  std::map<uint64_t, std::string> tracks;  // a content hash: each track its own
  for (int32_t n = 0; n < SNDROWS; n++) {
    const smprow &row = smptable[n];
    if (!row.file) {
      std::string none;
      EXPECT_FALSE(dt_soundsource(n, &none)) << n << " has no file and no recording";
      continue;
    }
    const std::string path = std::string(ORV4_DATADIR) + "/" + row.file;
    ASSERT_TRUE(fs::is_regular_file(path)) << n << " " << row.file;
    std::string src;
    ASSERT_TRUE(dt_soundsource(n, &src)) << n << " " << row.file << " has its recording";
    ASSERT_TRUE(fs::is_regular_file(src)) << src;
    // The file is made once, from the recording of the first row naming it.
    if (!madefrom.emplace(row.file, src).second) {
      EXPECT_EQ(madefrom[row.file], src) << n << ": rows naming one file name one recording";
      continue;
    }
    const int64_t size = static_cast<int64_t>(fs::file_size(path));
    const bool alaw = std::string(row.file).ends_with(".al");
    const int32_t width = row.bits == 16 && !alaw ? 2 : 1;
    EXPECT_EQ(size % width, 0) << row.file;
    const int64_t frames = size / width;
    int64_t srcframes = 0;
    int32_t srcrate = 0;
    ASSERT_TRUE(dt_soundlength(src, &srcframes, &srcrate)) << src;
    const bool music = src.find("/music/") != std::string::npos;
    const double seconds = std::min(static_cast<double>(srcframes) / srcrate, music ? DT_TRACKSECONDS : DT_EFFECTSECONDS);
    // The file holds the recording's time at the row's rate: at another rate
    // it would be longer or shorter by the rates' ratio.
    EXPECT_NEAR(static_cast<double>(frames), seconds * row.rate, 2.0 + row.rate / 1000.0) << row.file;
    if (music) {
      EXPECT_GT(frames, 20 * row.rate) << row.file;
      std::ifstream f(path, std::ios::binary);
      std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      const uint64_t h = std::hash<std::string>{}(b);
      EXPECT_EQ(tracks.count(h), 0u) << row.file << " is the track of " << tracks[h];
      tracks[h] = row.file;
    }
  }
  EXPECT_EQ(tracks.size(), 24u) << "the table's different music files";
}

TEST_F(RecordedSound, AMissingOrDamagedFileIsSilenceAndAWarning) {
  const std::string rec = record();
  ASSERT_FALSE(rec.empty());
  const std::string dir = (fs::current_path() / "damagedsound").string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(std::string(ORV4_DATADIR) + "/rawsound", dir + "/rawsound", fs::copy_options::recursive);
  const int32_t bow = weapondata[ARCHERBOW].sound;
  struct {
    int32_t row;
    const char *damage;  // "missing", "empty", "folder" or "short header"
  } cases[] = {{bow, "missing"}, {82, "empty"}, {33, "folder"}, {80, "short header"}, {60, "empty"}, {94, "empty"}};
  for (const auto &k : cases) {
    const std::string path = dir + "/" + smptable[k.row].file;
    fs::remove_all(path);
    if (!strcmp(k.damage, "folder")) fs::create_directories(path);
    std::ofstream f;
    if (!strcmp(k.damage, "empty") || !strcmp(k.damage, "short header")) f.open(path, std::ios::binary);
    if (!strcmp(k.damage, "short header")) f << "RIFF and no more";
  }
  musicvol = 100;
  fxvol = 200;
  const int64_t missing = logcount("cannot load sound file"), shortheader = logcount("rif sample to short");
  ASSERT_TRUE(opendisk(dir, "damaged.raw"));
  EXPECT_GE(showreplay(rec.c_str()), -2) << "the battle was fought to its end";
  const std::vector<int16_t> out = closemixer("damaged.raw");
  for (const auto &k : cases) {
    EXPECT_EQ(onchannels.count(k.row), 0u) << k.row << " " << k.damage;
    EXPECT_EQ(smps[k.row].state, SS_UNLOADED) << "freed at the shutdown";
  }
  std::set<int32_t> played(asked.begin(), asked.end());
  EXPECT_TRUE(played.count(bow)) << "the bows were asked for, and stayed silent";
  // One warning each for the files of the samples that were asked for.
  int32_t asked_missing = 0;
  for (const auto &k : cases)
    if (strcmp(k.damage, "short header") && (played.count(k.row) || k.row == 60 || k.row == 94)) asked_missing++;
  EXPECT_GE(logcount("cannot load sound file") - missing, 2);
  EXPECT_LE(logcount("cannot load sound file") - missing, asked_missing);
  EXPECT_LE(logcount("rif sample to short") - shortheader, 1);
  EXPECT_GT(levelof(out).rms, 50.0) << "the other samples were heard";
  fs::remove_all(dir);
}

// Every shipped weapon and spell names an effect that has its file: none is
// silent, and none plays a music track.
TEST_F(RecordedSound, EveryWeaponAndSpellNamesAnEffect) {
  auto effect = [](int32_t s) {
    return s > 0 && s < SNDROWS && smptable[s].file && !(s >= 55 && s <= 75) && s < 90 &&
           fs::is_regular_file(std::string(ORV4_DATADIR) + "/" + smptable[s].file);
  };
  int32_t weapons = 0, spells = 0;
  for (int32_t w = 1; w < WEAPONROWS && weapondata[w].dmg != -999; w++) {
    if (!strcmp(weapondata[w].name, "Unused Weapon")) continue;
    EXPECT_TRUE(effect(weapondata[w].sound)) << weapondata[w].name << " sound " << weapondata[w].sound;
    weapons++;
  }
  for (int32_t s = 1; s < SPELLROWS && spelldata[s].researchlevel != 255; s++) {
    if (spelldata[s].researchlevel == 254) continue;  // a free row
    EXPECT_TRUE(effect(spelldata[s].sound)) << spelldata[s].name << " sound " << spelldata[s].sound;
    spells++;
  }
  EXPECT_GT(weapons, 100);
  EXPECT_GT(spells, 200);
}
