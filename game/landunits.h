// The living units and commanders of each province, kept listed at all
// times, and the number of living units of each monster type, so that no
// rule that asks about one province or one type scans every unit.
//
// Every change of a unit's province, life, type or commander body goes
// through the writers below (or through the creation and removal of units
// and commanders, which use them); no other code writes those fields. Code
// that overwrites whole records (file readers, restores) tells the lists
// afterwards with relistunit or relistunits, which keep the squad lists of
// game/squadunits as well.
#pragma once
#include <cstdint>
#include <vector>

// Walks, in unit order, the living units whose lnr is the given one:
// exactly those for a province 0..MAXLNR, every living unit for any other
// number. A walk may move, kill or create units as it goes: the next unit
// is always the lowest-numbered living one in the province above the last,
// as a plain scan by unit number would find it. -1 at the end.
int32_t firstlandunit(int32_t lnr);
int32_t nextlandunit(int32_t lnr, int32_t unr);
// The same over commanders, in commander order, by the province of their body.
int32_t firstlandcom(int32_t lnr);
int32_t nextlandcom(int32_t lnr, int32_t cnr);

// The province whose list holds the unit: its province while it lives in
// one, -1 when dead or off the map. Answers without reading the record.
int32_t listedprovince(int32_t unr);

// The living units at a place off the map (a number below -1), in unit
// order, found without a scan of the table.
void offmapunits(int32_t lnr, std::vector<int32_t> &out);

// Living units of the monster type in all the unit table; 0 for a number
// outside 0..MAXMNR.
int32_t livingunits(int32_t mnr);

// The slots the creation of units and commanders takes, without a scan of
// the tables: the lowest unit number from `from` on whose record is dead
// (hit points 0 or below), and the lowest commander number from `from` on
// without a body (unit number negative); -1 when there is none.
int32_t nextdeadunit(int32_t from);
// The lowest unit number from `from` on whose record lives, -1 none.
int32_t nextlivingunit(int32_t from);
int32_t nextfreecom(int32_t from);
// The lowest commander number from `from` on with a body (unit number 0 or
// more), -1 none: the scans of the commanders pass the emptied ones by.
int32_t nextheldcom(int32_t from);
// Walks the commanders whose unit number is unr (normally one at most); the
// walk may not change them. -1 at the end.
int32_t firstholder(int32_t unr);
int32_t nextholder(int32_t cnr);

// The one writer of a unit's province: every move of a unit from one province
// to another (or off the map) goes through here.
void setunitlnr(int32_t unr, int32_t lnr);
// Hit points; the unit dies at 0 and below and lives again above.
void setunithp(int32_t unr, int32_t hp);
void setunitmnr(int32_t unr, int32_t mnr);
// Gives the commander a new body (-1 none).
void setcomunr(int32_t cnr, int32_t unr);

// After one unit record was overwritten whole: lists it where it now
// stands, with the commander whose body it is.
void relistunit(int32_t unr);
// For clearunit of a record already blank: does what clearunit would do to
// the lists and answers true, or answers false (and changes nothing) when
// the lists do not hold the record as a dead one, so that clearunit must run.
bool passblankunit(int32_t unr);
// The same for a commander record, or a commander whose body was cleared.
void relistcom(int32_t cnr);
// After whole tables were read: lists every unit and commander anew.
void relistunits();
// The same when every unit record but those named (in rising order) is dead:
// the others set aside for a battle, which takeunitchanges does not name.
void relistliving(const std::vector<int32_t> &alive);
// The same when the records are back as they were last filed (those set
// aside for a battle, returned), but for the ones filed or noted since.
void relistrestored();

// A battle fought on a table of its own (game/files_tmpunits): listapart
// sets the game's lists aside untouched and lists that table, whose living
// records are those named (in rising order), as relistliving would;
// listback brings the game's lists back and, with mend, files anew the
// records in written (every record written or filed during the battle, the
// living ones at its start among them) and moved (those written into the
// game's table since), and every commander but those kept aside (keptc,
// by number) whose body is none of those: the lists, counts, slots and
// holders are then those a whole relisting would make.
void listapart(const std::vector<int32_t> &stay);
void listback(const std::vector<int32_t> &written, const std::vector<int32_t> &moved, const std::vector<bool> &keptc,
              bool mend);

// A battle's field: marked once every record but the living ones is empty
// (the bystanders set aside), it knows which records may differ from an
// empty one since, so that the battle's walks over the whole table pass
// the empty ones by. nextfieldunit gives the lowest such record from a
// number on: every record above the table's top at the mark, and every one
// when no field is marked or the tables were listed anew whole since.
void markfieldunits();
// written, when given, gets every record written or filed since the mark
// (in no order): the living ones at the mark among them.
void endfieldunits(std::vector<int32_t> *written = nullptr);
bool infield();
int32_t nextfieldunit(int32_t from);

// The units whose record may have changed since the last call, for a rule
// that asks few units again: those filed one by one, given or losing a
// commander, or named to noteunitchange. Appends them to out (in no order)
// and gives true; false, with out unchanged, when no call came before or
// the tables were listed anew whole since (any record may have changed).
bool takeunitchanges(std::vector<int32_t> &out);
// The same from a watch of its own, for the set-aside of a battle's
// bystanders (game/files_tmpunits).
bool takeapartchanges(std::vector<int32_t> &out);
// A write to a record outside the writers above (its squad, its abilities,
// a whole record moved), noted.
void noteunitchange(int32_t unr);

// Compares the lists and counts with a full scan of the tables; a
// difference stops the game with a message naming the unit or commander.
void checklandlists();
