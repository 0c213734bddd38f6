// The command line: every word goes to readoption, one word per call, and
// either names an option or is the value the option before it waits for.
#pragma once
#include <cstdint>

extern int16_t optpending;  // set while an option waits for its value

// Handles one word. Unknown words, --help, --version and --exit end the
// program; every end removes the run's temporary files.
void readoption(const char *word);

// Ends the run with the exit code after removing its temporary files, as
// quit does: for ends whose reason is already printed.
[[noreturn]] void leaverun(int32_t code);

// Walks the program's arguments 1 .. argc-1: a "--" word goes to readoption
// whole, a "-" word as one "-%c" word per letter, and any other word is the
// pending option's value or else the game name (the last one wins). With
// --check anywhere, the enabled mods are then checked and the run ends: 0
// when every mod was found and no line was refused, else 1.
void readargs(int32_t argc, char **argv);

// Forgets a pending value, a --check and that a mod option was already given.
void resetoptions();

void printusage();  // the --help text on standard output

const char *optionname(int32_t i);  // the i-th name the parser knows; none past the last
