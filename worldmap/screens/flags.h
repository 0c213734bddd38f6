// The nation flag images.
#pragma once

void makeflags();  // builds them; start-up calls it once, text-only runs too
