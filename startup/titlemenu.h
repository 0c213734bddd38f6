// The screens a player sees before any game is open: the title menu, Game
// Tools and Choose Game.
#pragma once
#include <cstdint>

void titlemenu();  // returns when the user chooses Quit
void gametoolsmenu();
// The saved games: name (100 bytes) gets the chosen game, empty when none.
void choosegamemenu(char *name);

// The title menu's mod banners: for the enabled mods in the order they are
// installed, from y 537 down in steps of 40 while above 17, each the mod's
// own picture when it names a plain file in the mod directory that loads,
// else the shipped banner. Adds their areas; the number drawn.
int32_t drawmodbanners(float alpha);
