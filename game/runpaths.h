// The eight directories of the program, settled once at start-up from the
// program path, the platform defaults and the environment.
//
// Without ORV4_* variables the configuration lives in $XDG_CONFIG_HOME/orv4
// (~/.config/orv4), saved games, local maps and mods in $XDG_DATA_HOME/orv4
// (~/.local/share/orv4); ORV4_CONF moves all of these under one directory.
#pragma once
#include <cstdint>

enum { PATHSIZE = 2500 };

extern char exepath[PATHSIZE];       // the program path as given
extern char datapath[PATHSIZE];      // sprite sheets, models, sounds, the data's maps
extern char confpath[PATHSIZE];      // configuration file, kill files
extern char savepath[PATHSIZE];      // one directory per saved game, saved gods
extern char mappath[PATHSIZE];       // maps that come with the data
extern char localmappath[PATHSIZE];  // the user's and generated maps
extern char modpath[PATHSIZE];       // mod files
extern char temppath[PATHSIZE];      // a fresh directory of this run

// Settles every path, creates the user directory and the run's temporary
// directory, and registers the removal of the latter with quit. Fatal when
// either directory cannot be made.
void setpaths(const char *progpath);

// Creates the mod and local map directories when missing; failures are
// only logged.
void makedirs();

// Removes the run's temporary directory and everything in it. Only the
// process that made it removes it, so a child copy that ends never takes it
// from its parent; calling it again does nothing.
void removetempdir();
