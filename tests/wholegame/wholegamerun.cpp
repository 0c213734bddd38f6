// The program runner of the new-game tests, built into these tests too.
#include "tests/support/display/programrun.cpp"
