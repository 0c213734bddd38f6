// The "AI thinking" phase: every computer kingdom gives its orders, one after
// the other in the host, or with --multiai up to that many at once, each in
// a child copy of the host that hands its orders back through the temporary
// directory.
#pragma once
#include <cstdint>

void host_ai();
// "<temppath>/ai_<kdm>.tmp": a child's orders, the body of an orders file.
void aiorderspath(char *dest, int32_t size, int32_t kdm);
