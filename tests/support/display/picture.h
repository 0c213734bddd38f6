// A frame against a stored picture: both shrunk 8 times by averaging, so
// that the small differences between software renderers wash out, and
// compared within a tolerance. A missing picture is written from the frame
// (to be looked at and committed) and counts as a failure.
#pragma once
#include <string>

#include "tests/support/display/vdisplay.h"

// Empty when the frame matches the picture at path, else why not.
std::string matchpicture(const vframe &f, const std::string &path);
