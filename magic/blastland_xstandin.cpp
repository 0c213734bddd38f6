// Stand-in until the real one lands: the blast engine's one-shot province
// override, read by nobody yet.
#include <cstdint>

int32_t blastland = -1;
