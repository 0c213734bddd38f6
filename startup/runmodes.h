// The run modes: the empty game every mode starts from, and the dispatch.
#pragma once
#include <cstdint>

// The table is compiled in; a zero first entry means the program's own data
// was overwritten, and nothing the generator gives could be trusted: fatal
// with the message.
void checkrandtab(const char *message);

// Sets the guard words, makes the run's temporary directory afresh and
// resets the whole game state. Fatal when the directory cannot be made anew.
void general_init();

// Runs the mode the command line chose; ends the program through quit.
[[noreturn]] void start();

// The computer players of an all-computer game: every nation in use from
// row 5 on whose era is era becomes a Normal computer player; with almost
// set, the nation named "Ziziv" stays out.
void allaiplayers(int32_t era, int32_t almost);
