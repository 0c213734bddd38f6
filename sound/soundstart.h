// What the other subsystems call of sound: the mixer and the music choice.
// Every call is safe when sound never started: it plays nothing.
#pragma once
#include "sound/mixer.h"
#include "sound/music.h"
