// The pages of key help: the keyboard and mouse shortcuts of a screen.
#pragma once
#include <cstdint>

// Shows page 0..9 until the player leaves it; any other page opens nothing.
void keyhelp(int32_t page);
// The page's lines before its "end" (0 for no such page), and line i of it
// as stored ("key | what it does", or a heading); null past the end.
int32_t keyhelplines(int32_t page);
const char *keyhelpline(int32_t page, int32_t line);
