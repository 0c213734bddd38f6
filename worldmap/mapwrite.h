// Writing the geography of the current map as a map file.
#pragma once
#include <cstdint>

// Title, picture, version, wraparound, text colour, description, names,
// terrain, neighbours with their border kinds and the battle looks; never
// scenario commands. Texts are written escaped (see escapemaptext). The file
// takes the old one's place only when complete; "cmf: can't create file"
// stops the program when it cannot be written.
void cmf(const char *path, const char *picname);
// The same, 0 instead of stopping when the file cannot be written (the old
// one is then left as it was).
int32_t trycmf(const char *path, const char *picname);
