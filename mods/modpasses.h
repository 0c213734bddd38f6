// The eleven section passes that executing a mod runs over its file, in
// their order, and the table operations the sections share. Each pass
// returns 0 when the file could not be read.
#pragma once
#include <cstdint>

int32_t weaponpass(const char *file);
int32_t armorpass(const char *file);
int32_t loadunits(const char *file);  // the monster type pass
int32_t namepass(const char *file);
int32_t sitepass(const char *file);
int32_t loadnations(const char *file);  // the nation pass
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

// Monster types: copies the stats, equipment, flags, abilities and magic of
// the source onto the target (not its sprite, fixed name or description).
void copymonstats(int32_t target, int32_t source);

// Nations: inserts the monster before the kind's marker (0 units, -2
// commanders, -3 foreign units, -4 foreign commanders); its index, -1 when
// the marker is missing or the list is full.
int32_t addrec(int32_t nation, int32_t mon, int32_t kind);

// Spells and magic items.
void clearspell(int32_t spell);  // defaults of a new spell, name kept
void prepspells();               // first touch: free slots marked, 2999 the end row
void clearitem(int32_t item);    // defaults of a new item, 0..999
void prepitems();                // first touch: free slots marked, 999 the end row
int32_t freeitemslot();          // first free item from 500, -1 none

// Descriptions: sets the text under the key (":mon12", ":item600", ...),
// adding the key in front of ":end" when it is new. itemdescr writes the
// item, monster and nation table, spelldescr the spell table.
void itemdescr(const char *key, const char *text);
void spelldescr(const char *key, const char *text);

// Pictures named by mods: "<mod directory>/<file>" replaces sprite nr of the
// sheet through the window's hook. 0 (refused, message given) for an empty
// name, a name that would leave the mod directory, or a hook that has no
// room left; text-only runs record nothing.
struct modcursor;
int32_t modpicture(const modcursor &c, const char *file, int32_t sheet, int32_t nr, const char *noname,
                   const char *full);
