// Stand-in until the spellbooks are built from the research: the book is kept.
#include "magic/spells.h"

void makespellbook(int32_t) {}
