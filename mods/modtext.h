// The preparation of a loaded mod or map text before any pass reads it.
#pragma once
#include <cstdint>

// In place: the last byte becomes the string end, a CR before LF goes, "--"
// up to the line end goes, and every '%' goes. The text holds len bytes (the
// last of them replaced); returns how many characters were removed, so the
// text is len minus that long afterwards.
int32_t preparemodtext(char *text, int32_t len);
