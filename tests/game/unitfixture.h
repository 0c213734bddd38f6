// An empty game state and made-up monster types for the record-table tests.
#pragma once
#include <cstdint>
#include <string>

// Every record table as after a reset, no hooks, no preview, log level 1, log emptied.
void emptytables();
// A monster type in a row past the shipped ones, with no abilities but those given.
int32_t maketype(int32_t row, const char *name, int16_t hp);
void addtypefx(int32_t row, uint16_t fx, int32_t value);
std::string readlog();
