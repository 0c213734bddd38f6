// The game tests' small hand-made games, built into the magic tests too.
#include "tests/game/rulesfixture.cpp"
#include "tests/game/unitfixture.cpp"
