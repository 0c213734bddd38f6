#include "sound/mixer.h"

#include <SDL/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/streamfile.h"
#include "sound/music.h"
#include "sound/soundstate.h"

sndchan chans[SNDCHANNELS];
int32_t soundopen = 0;
int32_t mastervol = 16;
int32_t highestchan = -1;

static int16_t mixbuf[SNDMAXFRAMES * 2];
static int16_t fetchbuf[SNDMAXFRAMES * 2];
static uint8_t alawbuf[SNDMAXFRAMES * 2];

// What the audio thread could not do. It may not stop, log or allocate: it
// frees the channel, sets a bit here, and the main thread logs it.
enum { SF_CHUNK = 1, SF_CHANNEL = 2, SF_STREAM = 4, SF_CHAIN = 8, SF_KINDS = 4 };
static std::atomic<uint32_t> sndfaults{0};
static uint32_t sndlogged = 0;

static void sndfault(uint32_t f) { sndfaults.fetch_or(f, std::memory_order_relaxed); }

void soundreport() {
  static const char *const texts[SF_KINDS] = {
      "*** snd_sdl: too big sound chunk\n",
      "*** Warning: a sound channel in a bad state was freed\n",
      "*** Warning: a streamed sound could not be read, its channel was freed\n",
      "*** Warning: Looping to nonexistent sample, its channel was freed\n",
  };
  const uint32_t f = sndfaults.exchange(0, std::memory_order_relaxed);
  for (int32_t k = 0; k < SF_KINDS; k++)
    if ((f & (1u << k)) && !(sndlogged & (1u << k))) {
      sndlogged |= 1u << k;
      dbgprintf0("%s", texts[k]);
    }
}

static void freechan(sndchan &c) {
  plat_rclose(c.fd);
  c.fd = -1;
  c.smp = -1;
  c.data = nullptr;
}

static void lowerhighest() {
  while (highestchan >= 0 && chans[highestchan].smp < 0) highestchan--;
}

void freechannels() {
  for (sndchan &c : chans) freechan(c);
  highestchan = -1;
}

int32_t sound_init(const char *, int32_t device, const char *datadir, const char *, const char *) {
  snprintf(sounddir, sizeof sounddir, "%s", datadir ? datadir : ".");
  freesamples();
  // The other devices name drivers of other platforms: they open the default.
  if (device == 99) plat_setenv("SDL_AUDIODRIVER", "dummy");
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    printf("SDL_Init audio error\n");
    return 0;
  }
  SDL_AudioSpec want;
  memset(&want, 0, sizeof want);
  want.freq = SNDRATE;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = 1024;
  want.callback = snd_sdl;
  if (SDL_OpenAudio(&want, nullptr) < 0) {
    printf("SDL_OpenAudio: %s\n", SDL_GetError());
    return 0;
  }
  sndseed(plat_monotonicms() * 2654435761u + 1u);
  freechannels();
  soundopen = 1;
  SDL_PauseAudio(0);
  return 1;
}

void sound_setvol(int32_t percent) {
  int32_t m = percent * 32 / 100;
  SDL_LockAudio();
  mastervol = m < 1 ? 1 : m > 32 ? 32 : m;
  SDL_UnlockAudio();
}

void sound_shutdown() {
  soundreport();
  if (soundopen) {
    dbgprintf("Shutting down SDL sound\n");
    SDL_CloseAudio();
    soundopen = 0;
  }
  freesamples();
}

// A free channel, or one above the highest in use; -1 when none is left.
static int32_t freechannel() {
  for (int32_t c = 0; c < SNDCHANNELS; c++)
    if (chans[c].smp < 0 || c > highestchan) return c;
  return -1;
}

static uint8_t panof(int32_t pan) { return static_cast<uint8_t>(pan < 0 ? 0 : pan > 255 ? 255 : pan); }

// Takes a channel for the sound under the lock; the stream file is the
// channel's from then on, or closed when no channel is free.
static int32_t startchannel(const sndchan &s) {
  SDL_LockAudio();
  const int32_t c = freechannel();
  if (c >= 0) {
    plat_rclose(chans[c].fd);
    chans[c] = s;
    if (c > highestchan) highestchan = c;
  }
  SDL_UnlockAudio();
  if (c < 0) plat_rclose(s.fd);
  return c;
}

int32_t playsmp(int32_t n, int32_t volume, int32_t pan, int32_t loop) {
  soundreport();
  if (n < 0 || n >= SNDSAMPLES) {
    // A mod may name any sample: one line for the first, silence for all.
    static int32_t told = 0;
    if (!told) dbgprintf0("*** Warning: bad smpnr %d, not played\n", n);
    told = 1;
    return -1;
  }
  if (!soundopen || volume < 1) return -1;
  if (smps[n].state == SS_UNLOADED) sound_fetch(n);
  const smpentry &e = smps[n];
  if (e.state != SS_MEMORY && e.state != SS_STREAMED) return -1;
  sndchan s;
  s.smp = n;
  s.len = e.len;
  s.data = e.data;
  s.kind = static_cast<uint8_t>(e.kind);
  s.stereo = static_cast<uint8_t>(e.stereo);
  s.vol = s.target = static_cast<float>(volume) / 255.0f;
  s.pan = panof(pan);
  s.loop = loop ? 1 : 0;
  if (e.state == SS_STREAMED) {
    char path[SOUNDDIRSIZE + 100];
    s.fd = smppath(n, path, sizeof path) ? plat_ropen(path) : -1;
    if (s.fd < 0) {
      dbgprintf0("*** Warning: cannot reopen sound file '%s', sample %d stays silent\n", path, n);
      SDL_LockAudio();
      smps[n].state = SS_BROKEN;
      SDL_UnlockAudio();
      return -1;
    }
  }
  return startchannel(s);
}

int32_t playbuf(const int16_t *buf, int32_t frames, int32_t volume, int32_t pan, int32_t loop) {
  soundreport();
  if (!soundopen || volume < 1 || !buf || frames < 1) return -1;
  sndchan s;
  s.smp = RAWSAMPLE;
  s.len = frames;
  s.data = buf;
  s.vol = s.target = static_cast<float>(volume) / 255.0f;
  s.pan = panof(pan);
  s.loop = loop ? 1 : 0;
  return startchannel(s);
}

int32_t sps8(const int8_t *buf, int32_t n, int32_t volume, int32_t pan, int32_t loop) {
  static int16_t *scratch = nullptr;
  static int32_t scratchsize = 0;
  if (!soundopen || n < 1 || !buf) return -1;
  // The scratch may be playing on a channel: it changes under the lock, and
  // a channel on a scratch about to be freed stops first.
  SDL_LockAudio();
  if (n > scratchsize) {
    for (sndchan &c : chans)
      if (c.smp == RAWSAMPLE && c.data == scratch) freechan(c);
    lowerhighest();
    myfree(scratch);
    scratch = static_cast<int16_t *>(rawalloc(n * 2));
    quitif(!scratch, "sps8: out of mem");
    scratchsize = n;
  }
  smp_8to16(buf, n, scratch, 1);
  SDL_UnlockAudio();
  return playbuf(scratch, n, volume, pan, loop);
}

void smpfade(int32_t n, int32_t volume, int32_t target, float fade) {
  soundreport();
  SDL_LockAudio();
  for (sndchan &c : chans) {
    if (n != -1 && c.smp != n) continue;
    if (volume != -1) c.vol = static_cast<float>(volume) / 255.0f;
    c.target = static_cast<float>(target) / 255.0f;
    c.fade = fade;
  }
  SDL_UnlockAudio();
}

void stopsmp(int32_t n) {
  soundreport();
  if (!soundopen) return;
  SDL_LockAudio();
  if (n == -1) {
    freechannels();
  } else {
    for (int32_t c = 0; c <= highestchan; c++)
      if (chans[c].smp == n) freechan(chans[c]);
    lowerhighest();
  }
  SDL_UnlockAudio();
}

int32_t issmpplaying(int32_t n) {
  if (!soundopen) return 0;
  int32_t found = 0;
  SDL_LockAudio();
  for (int32_t c = 0; c <= highestchan && !found; c++)
    found = n == -1 ? chans[c].smp >= 0 : chans[c].smp == n;
  SDL_UnlockAudio();
  // After the look: a channel the callback freed for a fault has its fault
  // set by then, so a caller who sees it stop also sees it told.
  soundreport();
  return found;
}

void chanvol(int32_t channel, int32_t volume, int32_t pan) {
  if (!soundopen) return;
  SDL_LockAudio();
  if (channel >= 0 && channel <= highestchan) {
    sndchan &c = chans[channel];
    if (volume == 0) {
      freechan(c);
      lowerhighest();
    } else {
      if (volume != -1) {
        c.vol = c.target = static_cast<float>(volume) / 255.0f;
        c.fade = 0;
      }
      if (pan != -1) c.pan = panof(pan);
    }
  }
  SDL_UnlockAudio();
}

// The audio thread's part. Everything below runs in the callback, under the
// library's audio lock, without allocating, logging or stopping.

// n frames of the channel into fetchbuf: 1, or 0 when its stream ended short
// (what was read is there, the rest silent).
static int32_t gs(sndchan &c, int32_t n) {
  const int32_t per = c.stereo ? 2 : 1;
  const int32_t values = n * per;
  if (c.kind == SK_ALAW) {
    const uint8_t *src = nullptr;
    int32_t got = values;
    if (c.data) {
      src = static_cast<const uint8_t *>(c.data) + static_cast<int64_t>(c.pos) * per;
    } else {
      int64_t r = plat_rread(c.fd, alawbuf, values);
      got = r < 0 ? 0 : static_cast<int32_t>(r);
      memset(alawbuf + got, 0xd5, static_cast<size_t>(values - got));  // A-law's zero
      src = alawbuf;
    }
    alaw2pcm(fetchbuf, src, values);
    return got == values;
  }
  if (c.data) {
    memcpy(fetchbuf, static_cast<const int16_t *>(c.data) + static_cast<int64_t>(c.pos) * per,
           static_cast<size_t>(values) * 2);
    return 1;
  }
  int64_t r = plat_rread(c.fd, fetchbuf, static_cast<int64_t>(values) * 2);
  const int64_t got = r < 0 ? 0 : r;
  memset(reinterpret_cast<uint8_t *>(fetchbuf) + got, 0, static_cast<size_t>(values * 2 - got));
  return got == static_cast<int64_t>(values) * 2;
}

static int16_t mixclip(int32_t v) { return static_cast<int16_t>(v < -32766 ? -32766 : v > 32766 ? 32766 : v); }

static void mixchannel(const sndchan &c, int32_t n, int32_t iv) {
  const int32_t p = c.pan;
  for (int32_t i = 0; i < n; i++) {
    const int32_t sl = c.stereo ? fetchbuf[2 * i] : fetchbuf[i];
    const int32_t sr = c.stereo ? fetchbuf[2 * i + 1] : fetchbuf[i];
    const int32_t vl = sl * mastervol * iv / 256, vr = sr * mastervol * iv / 256;
    int32_t l, r;
    if (p == 128) {
      l = vl / 32, r = vr / 32;
    } else if (p < 128) {
      l = vl / 32, r = p * vr / 4096;
    } else {
      l = (255 - p) * vl / 4096, r = vr / 32;
    }
    mixbuf[2 * i] = mixclip(mixbuf[2 * i] + l);
    mixbuf[2 * i + 1] = mixclip(mixbuf[2 * i + 1] + r);
  }
}

// "data directory/file" of sample n without the C library's formatting,
// which may allocate.
static int32_t streampath(int32_t n, char *path, int32_t size) {
  if (n < 0 || n >= SNDROWS || !smptable[n].file) return 0;
  const size_t a = strlen(sounddir), b = strlen(smptable[n].file);
  if (a + 1 + b + 1 > static_cast<size_t>(size)) return 0;
  memcpy(path, sounddir, a);
  path[a] = '/';
  memcpy(path + a + 1, smptable[n].file, b + 1);
  return 1;
}

// The channel's sample ended: its next one, or the channel is freed.
static void chainnext(sndchan &c) {
  int32_t next = c.smp >= 0 && c.smp < SNDROWS ? smptable[c.smp].next : -1;
  if (next == -2) next = randomtrack(c.smp);
  if (next < 0 || next >= SNDSAMPLES) return freechan(c);
  const smpentry &e = smps[next];
  plat_rclose(c.fd);
  c.fd = -1;
  c.pos = 0;
  c.smp = next;
  if (e.state == SS_MEMORY) {
    c.data = e.data;
    c.len = e.len;
    c.kind = static_cast<uint8_t>(e.kind);
    c.stereo = static_cast<uint8_t>(e.stereo);
    return;
  }
  // Not loaded or streamed: this channel streams it from its file.
  static char path[SOUNDDIRSIZE + 100];
  int32_t stereo = 0;
  const int32_t kind = smpkind(next, &stereo);
  c.fd = e.state != SS_BROKEN && streampath(next, path, sizeof path) ? plat_ropen(path) : -1;
  const int64_t size = c.fd >= 0 ? plat_rsize(c.fd) : -1;
  if (size < 0 || size > 0x7fffffff) {
    sndfault(SF_CHAIN);
    return freechan(c);
  }
  c.data = nullptr;
  c.kind = static_cast<uint8_t>(kind);
  c.stereo = static_cast<uint8_t>(stereo);
  int64_t len = kind == SK_ALAW ? size : size / 2;
  c.len = static_cast<int32_t>(stereo ? len / 2 : len);
}

void snd_sdl(void *, uint8_t *stream, int32_t bytes) {
  if (bytes <= 0) return;
  int32_t frames = bytes / 4;
  if (frames > SNDMAXFRAMES) {
    sndfault(SF_CHUNK);
    frames = SNDMAXFRAMES;
  }
  memset(stream, 0, static_cast<size_t>(bytes));
  if (highestchan < 0) return;
  memset(mixbuf, 0, static_cast<size_t>(frames) * 4);
  for (int32_t ci = 0; ci <= highestchan && ci < SNDCHANNELS; ci++) {
    sndchan &c = chans[ci];
    if (c.smp < 0) continue;
    int32_t n = c.len - c.pos;
    if (n > frames) n = frames;
    if (n < 0 || (!c.data && c.fd < 0)) {
      sndfault(SF_CHANNEL);
      freechan(c);
      continue;
    }
    const int32_t whole = gs(c, n);
    const int32_t iv = static_cast<int32_t>(c.vol * 255);
    bool ending = false;
    if (c.fade != 0) {
      c.vol += static_cast<float>(frames) * 4.750594e-5f * c.fade;
      if (c.vol >= c.target && c.fade > 0)
        c.fade = 0;
      else if (c.vol <= c.target && c.fade < 0)
        ending = true;
    }
    mixchannel(c, n, iv);
    c.pos += n;
    if (!whole) {
      sndfault(SF_STREAM);
      ending = true;
    }
    if (ending) {
      freechan(c);
      continue;
    }
    if (c.pos < c.len) continue;
    if (c.loop) {
      c.pos = 0;
      if (c.fd >= 0 && plat_rrewind(c.fd) != 0) {
        sndfault(SF_STREAM);
        freechan(c);
      }
    } else if (c.smp == RAWSAMPLE) {
      freechan(c);
    } else {
      chainnext(c);
    }
  }
  lowerhighest();
  memcpy(stream, mixbuf, static_cast<size_t>(frames) * 4);
}
