// The graphics benchmark of --benchmark.
#pragma once

void grxbenchmark();  // runs it and prints the frames per second
