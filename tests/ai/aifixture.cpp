// The rules fixture of the game tests, built into these tests too.
#include "tests/game/rulesfixture.cpp"
#include "tests/game/unitfixture.cpp"
