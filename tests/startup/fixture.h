// Start-up tests work inside their own test directory: the user's home, the
// XDG directories and the temporary base all point there.
#pragma once
#include <string>

std::string here();  // the test's working directory, absolute
bool isdir(const std::string &path);
void touch(const std::string &path);
std::string slurp(const std::string &path);  // the whole file; empty when missing
int entries(const std::string &dir);         // names in it besides "." and ".."; -1 when unreadable
// Unsets every variable the paths read, then HOME = here()/home and
// TMPDIR = here()/tmp.
void clearpathenv();
// clearpathenv, then every setting, the option parser and the mod list back
// to their start, then setpaths("prog").
void freshstart();
