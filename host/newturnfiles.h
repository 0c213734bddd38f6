// The new master file and turn files of a hosted turn are written to a
// staging directory inside the game's directory and moved into place only
// when every one of them is complete, so that a hosting that stops half way
// never leaves a master file and turn files of different turns.
#pragma once
#include <cstdint>

// What a hosting interrupted before left behind: staged files that were all
// complete are moved into place, anything less is thrown away.
void recoverstagedturn(const char *gname);
// For the readers of a game's files: a commit whose staged files were all
// complete is finished; staged files still being written are left alone,
// for they may be a running hosting's.
void finishstagedturn(const char *gname);
// Throws away whatever staged files there are, complete or not.
void dropstagedturn(const char *gname);
// From here until committurn, createfileheader writes into the staging directory.
void beginstagedturn(const char *gname);
// A file of the game's directory, by its plain name, to delete when the new
// files are put in place.
void stagedelete(const char *name);
// Moves every staged file into place, deletes the files marked for deletion,
// and removes the staging directory.
void committurn(const char *gname);
