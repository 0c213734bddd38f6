// What the sound subsystem's own files share: the data directory, the file
// of a sample and the channels' release.
#pragma once
#include <cstdint>

enum { SOUNDDIRSIZE = 2501 };
extern char sounddir[SOUNDDIRSIZE];  // the data directory of the samples

// The data kind of sample n by its file name; stereo set for ".al2".
int32_t smpkind(int32_t n, int32_t *stereo);
// "data directory/file" of sample n: 1, or 0 when it has no file or the
// path does not fit.
int32_t smppath(int32_t n, char *path, int32_t size);
// Frees every channel and closes its stream; the caller holds the audio lock
// or the device is closed.
void freechannels();
