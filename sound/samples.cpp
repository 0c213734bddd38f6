// The sample table and the loading of samples: in memory, or streamed from
// their files when they are big.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/soundstate.h"


smpentry smps[SNDSAMPLES];
char sounddir[SOUNDDIRSIZE];

static bool smpendswith(const char *s, const char *end) {
  size_t a = strlen(s), b = strlen(end);
  return a >= b && strcmp(s + a - b, end) == 0;
}

int32_t smpkind(int32_t n, int32_t *stereo) {
  const char *f = n >= 0 && n < SNDROWS ? smptable[n].file : nullptr;
  if (stereo) *stereo = f && smpendswith(f, ".al2");
  return f && (smpendswith(f, ".al2") || smpendswith(f, ".al")) ? SK_ALAW : SK_PCM;
}

int32_t smppath(int32_t n, char *path, int32_t size) {
  if (n < 0 || n >= SNDROWS || !smptable[n].file) return 0;
  // snprintf returns the length it wanted, so a result equal to size already means a cut path.
  return snprintf(path, static_cast<size_t>(size), "%s/%s", sounddir, smptable[n].file) < size;
}

// A sample that cannot be had is logged once and stays silent.
static void smpbroken(int32_t n, const char *why, const char *path) {
  dbgprintf0("*** Warning: %s '%s', sample %d stays silent\n", why, path, n);
  SDL_LockAudio();
  smps[n] = {SS_BROKEN, SK_PCM, 0, 0, nullptr};
  SDL_UnlockAudio();
}

// The lock keeps the audio thread from seeing a half-written entry.
static void smppublish(int32_t n, const smpentry &e) {
  SDL_LockAudio();
  smps[n] = e;
  SDL_UnlockAudio();
}

// Builds the entry outside the lock and publishes it whole. An entry in any state but SS_UNLOADED
// returns at once, so a broken sample is not tried again until freesamples resets it.
void sound_fetch(int32_t n) {
  if (n < 0 || n >= SNDSAMPLES || smps[n].state > SS_UNLOADED) return;
  if (n >= SNDROWS || !smptable[n].file) {
    dbgprintf0("*** Warning: sound sample %d has no file\n", n);
    smppublish(n, {SS_BROKEN, SK_PCM, 0, 0, nullptr});
    return;
  }
  const smprow &row = smptable[n];
  dbgprintf2("Fetch sample %d '%s/%s' %d bits\n", n, sounddir, row.file, row.bits);
  char path[SOUNDDIRSIZE + 100];
  smppath(n, path, sizeof path);
  int32_t stereo = 0;
  const int32_t kind = smpkind(n, &stereo);
  const int64_t size = filesize(path);
  if (size <= 0 || size > 0x7fffffff) return smpbroken(n, "cannot load sound file", path);
  // 8-bit files are loaded whatever their size, because they must be widened to 16 bits first.
  if (size >= SNDSTREAMSIZE && row.bits != 8) {
    // A 16-bit stereo file of 1,000,000 bytes holds 500,000 values, so 250,000 frames.
    int64_t len = kind == SK_ALAW ? size : size / 2;
    smppublish(n, {SS_STREAMED, kind, stereo, static_cast<int32_t>(stereo ? len / 2 : len), nullptr});
  } else {
    int32_t got = 0;
    uint8_t *bytes = static_cast<uint8_t *>(tryloadsized(path, &got));
    if (!bytes) return smpbroken(n, "cannot load sound file", path);
    smpentry e = {SS_MEMORY, kind, stereo, 0, bytes};
    if (kind == SK_ALAW) {
      e.len = got;
    } else {
      int32_t skip = 0;
      if (got >= 3 && memcmp(bytes, "RIF", 3) == 0) {
        if (got < 50) {
          myfree(bytes);
          return smpbroken(n, "rif sample to short", path);
        }
        skip = 44;
      }
      const int32_t count = got - skip;
      if (row.bits == 8) {
        // Only 8-bit data behind a RIF header is flipped; without one the bytes are taken as
        // signed already.
        if (skip) smp_signflip(bytes + skip, count);
        // Below 16000 each frame is doubled to come near SNDRATE: 10,000 bytes recorded at 11025
        // give 20,000 frames.
        const int32_t repeat = row.rate >= 16000 ? 1 : 2;
        int16_t *wide = static_cast<int16_t *>(rawalloc(count * repeat * 2 + 2));
        quitif(!wide, "sound_fetch: out of mem");
        smp_8to16(reinterpret_cast<const int8_t *>(bytes + skip), count, wide, repeat);
        myfree(bytes);
        e.data = wide;
        e.len = count * repeat;
      } else {
        // The samples move down over the header because freesamples hands data to myfree, so it
        // must stay the start of the block.
        if (skip) memmove(bytes, bytes + skip, static_cast<size_t>(count));
        e.len = count / 2;
      }
    }
    if (stereo) e.len /= 2;
    smppublish(n, e);
  }
  // This entry is published by now, so a chain that leads back to it finds it loaded and the
  // recursion ends.
  if (row.next >= 0 && smps[row.next].state == SS_UNLOADED) sound_fetch(row.next);
  if (row.next == -2) fetchmusic();
}

// Streamed and broken entries hold no data, so they are reset but not counted.
int32_t freesamples() {
  int32_t freed = 0;
  // No channel may go on reading data about to be freed.
  SDL_LockAudio();
  freechannels();
  for (smpentry &s : smps) {
    if (s.data) {
      myfree(s.data);
      freed++;
    }
    s = {SS_UNLOADED, SK_PCM, 0, 0, nullptr};
  }
  SDL_UnlockAudio();
  return freed;
}
