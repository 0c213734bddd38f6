// The mixer: numbered samples loaded on demand or streamed from their files,
// 32 channels with volume, fade, pan and loop, music that chains to its next
// track, and a master volume, over SDL audio at 22050 Hz 16-bit stereo.
// snd_sdl mixes on the library's audio thread; every other call runs on the
// main thread and locks audio around its channel work. Nothing here touches
// the game state or a generator a game draws from.
#pragma once
#include <cstdint>

enum {
  SNDROWS = 98,         // rows of the sample table
  SNDSAMPLES = 150,     // sample numbers playsmp accepts: 0..149
  SNDCHANNELS = 32,
  SNDRATE = 22050,
  SNDMAXFRAMES = 0x20000,  // frames one callback mixes at most
  SNDSTREAMSIZE = 250000,  // a file this big (not 8-bit) is streamed
  RAWSAMPLE = 99999,       // the sample number of a caller's buffer
};

// A row of the sample table: file under the data directory, bits, recording
// rate, and next: -1 none, -2 a random music track, else that sample.
struct smprow {
  const char *file;
  int32_t bits, rate, next;
};
extern const smprow smptable[SNDROWS];

enum { SS_UNLOADED = 0, SS_MEMORY = 1, SS_STREAMED = 2, SS_BROKEN = 3 };  // a broken one was logged and stays silent
enum { SK_PCM = 2, SK_ALAW = 3 };  // 16-bit little-endian PCM, A-law bytes

struct smpentry {
  int32_t state;
  int32_t kind;
  int32_t stereo;
  int32_t len;   // frames
  void *data;    // in memory only
};
extern smpentry smps[SNDSAMPLES];

struct sndchan {
  int32_t smp = -1;  // -1 free
  int32_t pos = 0, len = 0;  // frames
  const void *data = nullptr;  // nullptr while streamed
  int32_t fd = -1;             // stream file, -1 none
  float vol = 0, target = 0, fade = 0;  // 1.0 full; fade per second, 0 none
  uint8_t pan = 128;  // 0 left, 128 centre, 255 right
  uint8_t loop = 0, stereo = 0, kind = SK_PCM;
};
extern sndchan chans[SNDCHANNELS];
extern int32_t soundopen;    // 1 while the device is open
extern int32_t mastervol;    // 1..32
extern int32_t highestchan;  // -1 none in use

// Opens audio: device 99 the library's dummy driver, any other the default
// driver. 1 when it opened, else 0 (sound stays off).
int32_t sound_init(const char *appname, int32_t device, const char *datadir, const char *imagepath,
                   const char *role);
void sound_setvol(int32_t percent);  // master volume
void sound_shutdown();               // safe when sound never started
int32_t freesamples();               // the samples freed
void sound_fetch(int32_t n);
// Plays sample n (volume 0..255, pan 0..255): its channel, or -1.
int32_t playsmp(int32_t n, int32_t volume, int32_t pan, int32_t loop);
// Plays the caller's 16-bit mono frames, which must outlive the sound.
int32_t playbuf(const int16_t *buf, int32_t frames, int32_t volume, int32_t pan, int32_t loop);
int32_t sps8(const int8_t *buf, int32_t n, int32_t volume, int32_t pan, int32_t loop);  // 8-bit signed frames
// Every channel playing n (every channel for -1): volume (unless -1) and
// target out of 255, and the fade per second.
void smpfade(int32_t n, int32_t volume, int32_t target, float fade);
void stopsmp(int32_t n);  // -1 all
int32_t issmpplaying(int32_t n);  // -1 anything
void chanvol(int32_t channel, int32_t volume, int32_t pan);
void snd_sdl(void *userdata, uint8_t *stream, int32_t bytes);  // the audio callback
// Logs, once each, what the audio thread could not do; the main thread's
// mixer calls run it.
void soundreport();

void alaw2pcm(int16_t *out, const uint8_t *in, int32_t n);
void smp_8to16(const int8_t *in, int32_t n, int16_t *out, int32_t repeat);
void smp_signflip(uint8_t *bytes, int32_t n);  // unsigned 8-bit to signed
void smp_swap16(uint8_t *bytes, int32_t n);    // n 16-bit samples, byte order swapped
