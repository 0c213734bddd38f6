// The program runner of the front-end tests.
#include "tests/support/display/programrun.cpp"
