// The eleven section passes that executing a mod runs over its file, in
// their order, and the table operations the sections share. Each pass
// returns 0 when the file could not be read.
#pragma once
#include <cstdint>

int32_t weaponpass(const char *file);
int32_t armorpass(const char *file);
int32_t monsterpass(const char *file);
int32_t namepass(const char *file);
int32_t sitepass(const char *file);
int32_t nationpass(const char *file);
int32_t spellpass(const char *file);
int32_t itempass(const char *file);
int32_t generalpass(const char *file);
int32_t poptypepass(const char *file);
int32_t mercpass(const char *file);

// Weapons and armors.
void clearweapon(int32_t slot);  // defaults of a new weapon, slots 0..1999
void cleararmor(int32_t slot);   // defaults of a new armor, slots 0..999
void prepweapons();              // first touch: free slots get defaults, 1999 the end row
void preparmors();

// Name lists and mercenary bands.
void addname(int32_t list, const char *name);  // in front of the list's "end"
void clearnamelist(int32_t list);
void clearmerc(int32_t band);  // defaults of a new band, 0..99
int32_t mercend();             // first band of level 99, or 100

// Magic sites and population types.
void clearsite(int32_t site);  // defaults of a new site, 0..1999
void prepsites();
int32_t freesiteslot();  // first site from 1500 with an empty name, -1 none
// Inserts the type in front of the marker (-2 units, -1 commanders): its
// index, -1 when the list lacks the marker or is full.
int32_t addpoprec(int32_t poptype, int32_t mon, int32_t marker);
