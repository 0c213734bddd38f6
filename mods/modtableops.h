// The small operations on the monster, magic skill and nation tables that
// the monster and nation sections rest on.
#pragma once
#include <cstdint>

// Resets a monster type 0..7000: its name, its stats, its equipment as the
// flags ask; always its flags and abilities.
void clearmonster(int32_t mon, int32_t stats, int32_t equipment, int32_t name);
void prepmonsters();  // first touch: free types cleared, 7000 the end row
void remsa(int32_t mon);  // removes the magic skill rows of the type
// Adds a magic skill row (a key below 25 replaces the type's row of that key).
void newsa(int32_t mon, int32_t key, int32_t value);
void clearleader(int32_t mon);         // the five leadership bits
void clearmagicleader(int32_t mon);    // the five magic leadership bits
void clearundeadleader(int32_t mon);   // the five undead leadership bits
// Clears the flag bit: 1 when it was set; -1 for a type outside the table.
int32_t removeres(int32_t mon, uint64_t bit);
int32_t freemonsterslot();  // first type from 3000 with an empty name, -1 none
void addgod(int32_t nation, int32_t mon);  // into the pretender list unless there
void needforeignmarkers(int32_t nation);   // -3 and -4 into the recruitment list
void delnationattr(int32_t nation, int32_t code);  // code -1: all
void movenationend();  // the end row and all after it become free mod nations
int32_t freenationslot();  // first nation from 100 with an empty name, -1 none
