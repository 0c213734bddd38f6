// Stand-in until the information screens are written.
#include "info/screens/benchmark.h"

#include <cstdio>

void grxbenchmark() { printf("benchmark: the graphics benchmark is not built yet\n"); }
