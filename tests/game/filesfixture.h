// A save directory in the test's own directory and named nations, for the
// game-file tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Empty tables, savepath ".", nations 5..12 with the file stems "nat5".."nat12",
// file version 400, no passwords.
void setupgamefiles();
std::vector<uint8_t> filebytes(const std::string &path);
void writebytes(const std::string &path, const std::vector<uint8_t> &bytes);
// A header of game "g" written and closed for the realm, with nothing after it.
void writeheader(int32_t realm, int32_t trnflag, int32_t gamenbr, int32_t turn, const char *password = "");
