// The monster type pass: blocks of #selectmonster / #newmonster that change
// one type's record, magic skill rows, fixed name, description and pictures.
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/fxcodes.h"
#include "game/rules_costs.h"
#include "gamedata/descriptions.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "mods/modexec.h"
#include "mods/modkeywords.h"
#include "mods/modparse.h"
#include "mods/modpasses.h"
#include "mods/modtableops.h"
#include "worldmap/mapread.h"

// FIRSTNUMBEREDMON to LASTNUMBEREDMON is the range accepted for a number written after
// #newmonster. MONRESCOSTMAX serves twice: as the cap on the #rcost field and as the bound
// modmonmend applies to the whole cost from getrescost.
enum { MONSHEET = 33, FIRSTNUMBEREDMON = 2000, LASTNUMBEREDMON = 6999, MONRESCOSTMAX = 1000, MONSTATMAX = 50 };

// Copies the whole record, name included, and then the magic rows. Out-of-range numbers and
// copying a type onto itself return before anything changes; the second matters because remsa
// would otherwise drop the very rows that are to be copied.
void copymonstats(int32_t target, int32_t source) {
  if (target < 0 || source < 0 || target >= MONROWS || source >= MONROWS || target == source) return;
  monrow &t = mondata[target];
  const monrow &s = mondata[source];
  // The target keeps its own picture number across the record assignment, so copied stats do not
  // bring the source's pictures along.
  const int32_t spr = t.spr;
  t = s;
  t.spr = spr;
  // The target's old magic rows go first, so it ends with the source's rows and not a mixture.
  // Rows that newsa adds during the walk carry the target's number and so never match the source
  // again.
  remsa(target);
  const int32_t rows = SPELLABROWS;
  for (int32_t r = 0; r < rows && spellab[r].mnr >= 0; r++)
    if (spellab[r].mnr == source) newsa(target, spellab[r].key, spellab[r].value);
}

namespace {

int32_t modmon = -1;               // the open block's type, -1 none
// Both are the index of the first empty place. They must agree with the lists in the record, so
// whatever replaces or empties a list also resets or recounts them.
int32_t modmonweapons, modmonarmors;  // where #weapon and #armor put the next entry

// Every direct keyword of a block, in the order they are tried.
const char *const modmonwords[] = {
    "end", "name", "spr1", "spr2", "copystats", "copyspr", "ap", "gcost", "rcost", "mapmove", "size", "hp", "prot",
    "str", "enc", "prec", "att", "def", "mr", "mor", "mcost", "clearweapons", "weapon", "cleararmor", "armor", "descr",
    "magicboost", "fixedname", "coldblood", "fireres", "coldres", "poisonres", "shockres", "mounted", "amphibian",
    "aquatic", "pooramphibian", "forestsurvival", "swampsurvival", "wastesurvival", "mountainsurvival", "flying",
    "female", "neednoteat", "heat", "cold", "trample", "immobile", "immortal", "holy", "berserk", "illusion",
    "ethereal", "stealthy", "spy", "assassin", "noitem", "poisonarmor", "inanimate", "magicbeing", "undead", "demon",
    "noheal", "blind", "eyeloss", "horrormark", "entangle", "slashres", "pierceres", "bluntres", "slowrec",
    "noslowrec", "float", "teleport", "sailing", "eyes", "animal", "heal", "clearmagic", "clearspec", "clear",
    "magicskill", "custommagic", "gemprod", "pathcost", "startorv", "nametype", "itemslots", "noleader",
    "poorleader", "okleader", "goodleader", "expertleader", "superiorleader", "nomagicleader", "poormagicleader",
    "okmagicleader", "goodmagicleader", "expertmagicleader", "superiormagicleader", "noundeadleader",
    "poorundeadleader", "okundeadleader", "goodundeadleader", "expertundeadleader", "superiorundeadleader"};

// 1 when the text after the '#' is the keyword and no longer keyword of the
// section (direct or table) that begins with it: #healer is never #heal.
bool modmonis(const modcursor &c, const char *kw) {
  if (!modis(c, kw)) return false;
  const size_t n = strlen(kw);
  // Only strictly longer words can block a match, so a keyword never blocks itself. With
  // #clearmagic at the cursor, "clear" is turned down here because "clearmagic" matches too. A new
  // direct keyword that begins with an existing one must therefore be added to modmonwords, or the
  // shorter one could take its text.
  for (const char *w : modmonwords)
    if (strlen(w) > n && strncmp(w, kw, n) == 0 && modis(c, w)) return false;
  // The table keywords get the same test, limited to rows that serve the monster section, since
  // words of other sections cannot appear in a block.
  const modfxword *words;
  const int32_t count = modfxwords(0, &words);
  for (int32_t i = 0; i < count; i++)
    if ((words[i].sections & FXS_MONSTERS) && strlen(words[i].keyword) > n && strncmp(words[i].keyword, kw, n) == 0 &&
        modis(c, words[i].keyword))
      return false;
  return true;
}

// One numeric stat keyword: the pointer to member lets a single loop in modmonblock fill any of
// these fields.
struct modmonstat {
  const char *kw;
  int16_t monrow::*field;
  int32_t lo, hi;  // accepted; others are ignored
  int32_t top;     // larger accepted values are held here, the most the check allows
  const char *bad;
};
// Range and cap act separately: #att 70 lies within 0 to 99 and is stored as 50, while #att 120 is
// out of range and leaves the field as it was.
const modmonstat modmonstats[] = {
    {"ap", &monrow::ap, 2, 99, 99, "bad ap for new monster"},
    {"size", &monrow::size, 1, 6, 6, "bad size for new monster"},
    {"hp", &monrow::hp, 1, 9999, 9999, "bad hp for new monster"},
    {"prot", &monrow::prot, 0, 99, MONSTATMAX, "bad prot for new monster"},
    {"str", &monrow::str, 1, 99, MONSTATMAX, "bad str for new monster"},
    {"enc", &monrow::enc, 0, 99, MONSTATMAX, "bad enc for new monster"},
    {"prec", &monrow::prec, 0, 99, MONSTATMAX, "bad prec for new monster"},
    {"att", &monrow::att, 0, 99, MONSTATMAX, "bad att for new monster"},
    {"def", &monrow::def, 0, 99, MONSTATMAX, "bad def for new monster"},
    {"mr", &monrow::mr, 1, 99, MONSTATMAX, "bad mr for new monster"},
    {"mor", &monrow::mor, 0, 99, MONSTATMAX, "bad mor for new monster"},
};

// The bit is a position, not a mask. Some positions are 32 or higher, so the shift has to be done
// on a 64-bit one.
struct modmonflag {
  const char *kw;
  int32_t bit;
};
// Bare keywords that set one bit of flags.
const modmonflag modmonflags[] = {
    {"coldblood", 29},        {"mounted", 1},         {"amphibian", 3},        {"aquatic", 11},
    {"pooramphibian", 26},    {"forestsurvival", 17}, {"swampsurvival", 19},   {"wastesurvival", 4},
    {"mountainsurvival", 22}, {"flying", 12},         {"female", 31},          {"neednoteat", 8},
    {"trample", 13},          {"immobile", 14},       {"immortal", 15},        {"holy", 21},
    {"illusion", 23},         {"ethereal", 25},       {"inanimate", 30},       {"noheal", 24},
    {"slashres", 33},         {"pierceres", 34},      {"bluntres", 32},        {"slowrec", 35},
    {"float", 36},            {"animal", 2},          {"heal", 0},
};

// A resistance has two forms: the flag at position bit for exactly 100, and an ability pair under
// code for other values.
struct modmonres {
  const char *kw;
  int32_t bit, code;
};
const modmonres modmonress[] = {
    {"fireres", 9, 198}, {"coldres", 6, 201}, {"poisonres", 10, 200}, {"shockres", 18, 199}};

// Bare keywords that store a fixed ability value; text after them on the line is not read.
struct modmonfixed {
  const char *kw;
  int32_t code, value;
};
const modmonfixed modmonfixeds[] = {{"spy", 214, 1},        {"assassin", 213, 1}, {"poisonarmor", 188, 5},
                                    {"blind", 171, 1},      {"eyeloss", 126, 1},  {"horrormark", 127, 5},
                                    {"entangle", 128, 1}};

// A leadership grade: clear is called for its family first, then bit is ORed into flags3. The
// three families have their own clear functions, so one type can hold a grade in each.
struct modmonleader {
  const char *kw;
  void (*clear)(int32_t mon);
  uint32_t bit;
};
// A zero bit means the grade is the state left after clearing. For ordinary leadership that is
// "okleader", with "noleader" having a bit of its own; for magic and undead leadership it is the
// "no" grade.
const modmonleader modmonleaders[] = {
    {"noleader", clearleader, 0x1000000},       {"poorleader", clearleader, 0x2000000},
    {"okleader", clearleader, 0},               {"goodleader", clearleader, 0x4000000},
    {"expertleader", clearleader, 0x8000000},   {"superiorleader", clearleader, 0x10000000},
    {"nomagicleader", clearmagicleader, 0},     {"poormagicleader", clearmagicleader, 0x8},
    {"okmagicleader", clearmagicleader, 0x10},  {"goodmagicleader", clearmagicleader, 0x20},
    {"expertmagicleader", clearmagicleader, 0x40}, {"superiormagicleader", clearmagicleader, 0x80},
    {"noundeadleader", clearundeadleader, 0},   {"poorundeadleader", clearundeadleader, 0x100},
    {"okundeadleader", clearundeadleader, 0x200}, {"goodundeadleader", clearundeadleader, 0x400},
    {"expertundeadleader", clearundeadleader, 0x800}, {"superiorundeadleader", clearundeadleader, 0x1000},
};

int32_t modmonlen(const char *kw) { return (int32_t)strlen(kw); }

// Finds the append positions by walking each list to its first entry that is not positive, or to
// its end when full. Weapons {5, 9, 0} give 2, so the next #weapon is written to place 2.
void modmoncount() {
  const monrow &m = mondata[modmon];
  modmonweapons = modmonarmors = 0;
  while (modmonweapons < MONWEAPONS && m.weapons[modmonweapons] > 0) modmonweapons++;
  while (modmonarmors < MONARMORS && m.armors[modmonarmors] > 0) modmonarmors++;
}

// Shared last step of #selectmonster and #newmonster. The counters are read from the record, so
// #weapon on an existing type appends to what it already carries. The magic table is touched here
// because keywords of the block may add or remove its rows.
void modmonopen(int32_t mon) {
  modmon = mon;
  modmoncount();
  touchtable(MT_SPELLAB, nullptr);
  if (highestmon < mon) highestmon = mon;
}

// A monster by quoted name or number from the rest of the line; -2 when the
// line is empty, -1 for a name no type has.
int32_t modmonref(const char *p) {
  char rest[RESTOFLINE];
  if (restofline(p, rest) == 0) return -2;
  // A quote anywhere in the rest of the line selects lookup by name; otherwise the text is read as
  // a number.
  if (strchr(rest, '"')) {
    char name[QUOTED500] = {};
    modquoted(p, name, sizeof name);
    const int32_t m = monnr(name);
    if (m < 0) dbgprintf("Nonexisting unit type: %s\n", name);
    return m;
  }
  return modnumber(p);
}

int32_t modmonselect(modcursor &c) {
  const int32_t m = modmonref(modafter(c, "selectmonster"));
  // This covers the empty line (-2) and the unknown name (-1) as well as numbers outside the
  // table. No block is opened then.
  if (m < 0 || m >= MONROWS) {
    modrefuse(c, "Bad #selectmonster command");
    return 13;
  }
  touchtable(MT_MONSTERS, prepmonsters);
  modmonopen(m);
  return 13;
}

// Opens a block on a cleared type, either at the number given or, without one, at the slot
// freemonsterslot finds.
int32_t modmonnew(modcursor &c) {
  const char *p = modafter(c, "newmonster");
  char rest[RESTOFLINE];
  int32_t n = -1;
  const bool given = restofline(p, rest) >= 2;
  if (given) n = modnumber(p);
  dbgprintf("New monster %d (%d)\n", given ? n : -1, freemonsterslot());
  if (given && (n < FIRSTNUMBEREDMON || n > LASTNUMBEREDMON)) {
    modrefuse(c, "Bad #newmonster command");
    return 10;
  }
  touchtable(MT_MONSTERS, prepmonsters);
  // The slot is looked up again after the table has been touched; the earlier call only feeds the
  // log line.
  if (!given) n = freemonsterslot();
  // With no slot to use, the keyword still counts as consumed but no block opens, so the lines
  // that follow do not reach modmonblock.
  if (n < 0) return 10;
  clearmonster(n, 1, 1, 1);
  spritecounter &s = modspritecounters[SPRC_MONSTER];
  // Each new type reserves two consecutive picture numbers, spr for the first and spr + 1 for the
  // second. That is why the counter moves by 2.
  mondata[n].spr = s.next;
  s.next += 2;
  dbgprintf("  New sprite %d\n", mondata[n].spr);
  modmonopen(n);
  return 10;
}

// A number from the rest of the line; refused with the message when empty.
bool modmonnum(modcursor &c, const char *kw, const char *bad, int32_t *v) {
  if (modvalue(modafter(c, kw), v)) return true;
  modrefuse(c, "%s", bad);
  return false;
}

// #spr1 gives its file to both pictures, spr + 1 and then spr, so a type with a single picture
// still has its second one filled. #spr2 replaces spr + 1 only and must come after #spr1 to last.
// The result includes the length of the quoted name.
int32_t modmonpicture(modcursor &c, const char *kw, int32_t first) {
  monrow &m = mondata[modmon];
  char file[QUOTED500] = {};
  const int32_t n = modquoted(modafter(c, kw), file, sizeof file);
  const char *noname = first ? "#spr1, no filename" : "#spr2, no filename";
  dbgprintf(first ? "#spr1 %s for %d (%d)\n" : "#spr2 %s\n", file, modmon, m.spr);
  if (modpicture(c, file, MONSHEET, m.spr + 1, noname, "Too many sprites in mod") && first)
    modpicture(c, file, MONSHEET, m.spr, noname, "Too many sprites in mod");
  return modmonlen(kw) + n;
}

// Handles #weapon and #armor alike: list, places and count describe the record's array, rows
// bounds the valid numbers and bynr looks up a quoted name.
void modmonequip(modcursor &c, const char *kw, int16_t *list, int32_t places, int32_t *count, int32_t rows,
                 int32_t (*bynr)(const char *), const char *bad, const char *log) {
  const char *p = modafter(c, kw);
  char rest[RESTOFLINE], text[QUOTED500] = {};
  if (restofline(p, rest) == 0) {
    modrefuse(c, "%s", bad);
    return;
  }
  int32_t n;
  if (strchr(rest, '"')) {
    modquoted(p, text, sizeof text);
    n = bynr(text);
  } else {
    mystrcpy(text, rest, sizeof text);
    n = modnumber(p);
  }
  dbgprintf(log, text, n);
  // Number 0 empties the list. Numbers outside 1 to rows - 1, and entries beyond the last place,
  // change nothing.
  if (n == 0) {
    list[0] = 0;
    *count = 0;
  } else if (n >= 1 && n < rows && *count < places) {
    list[(*count)++] = (int16_t)n;
    // The place after the new entry is zeroed because the list ends at its first zero; old entries
    // further on must not come back into view. A list that is completely full has no terminator.
    if (*count < places) list[*count] = 0;
  }
}

int32_t modmonsetval(int32_t code, int32_t v) { return setmonspecial(modmon, code, v); }

// Applies one keyword to the open type and returns the characters consumed after the '#', 0 when
// nothing matched. Direct words are tried first and the shared table last. A value that is refused
// or ignored still returns the keyword's length, since the word itself was recognised.
int32_t modmonblock(modcursor &c) {
  monrow &m = mondata[modmon];
  int32_t v;
  if (modmonis(c, "end")) {
    dbgprintf("  monster end\n");
    modmon = -1;
    return 3;
  }
  if (modmonis(c, "name")) {
    char name[NAMELEN] = {};
    const int32_t n = modquoted(modafter(c, "name"), name, NAMELEN);
    if (!name[0]) {
      modrefuse(c, "#name, empty name");
    } else {
      // The buffer was zeroed beforehand, so copying all NAMELEN bytes also wipes the tail of a
      // longer earlier name.
      memcpy(m.name, name, NAMELEN);
      dbgprintf("  #name monster %d '%s'\n", modmon, name);
    }
    return 4 + n;
  }
  if (modmonis(c, "spr1")) return modmonpicture(c, "spr1", 1);
  if (modmonis(c, "spr2")) return modmonpicture(c, "spr2", 0);
  if (modmonis(c, "copystats")) {
    if (modmonnum(c, "copystats", "bad copystats", &v) && v >= 0 && v < MONROWS && v != modmon) {
      copymonstats(modmon, v);
      // The record now holds the source's equipment, so the append positions have to be counted
      // afresh.
      modmoncount();
      // The description is searched under the source's number first, then under its name. With
      // #copystats 12 inside type 2000, "mon12" is tried, then the name of type 12, and the text
      // found is stored under ":mon2000".
      int32_t d = finddescr("mon%d", v);
      if (d <= 0) d = finddescr("%s", mondata[v].name);
      if (d > 0) {
        char key[40];
        snprintf(key, sizeof key, ":mon%d", modmon);
        itemdescr(key, descrdata[d]);
      }
    }
    return 9;
  }
  if (modmonis(c, "copyspr")) {
    if (modmonnum(c, "copyspr", "bad copyspr", &v) && v >= 0 && v < MONROWS) {
      // The end row's marker would end the table at this type.
      if (mondata[v].spr == -1) modrefuse(c, "bad copyspr: type %d is the end row", v);
      else m.spr = mondata[v].spr;
    }
    return 7;
  }
  // The stat keywords share this loop; a value outside lo to hi is dropped, one above top is
  // stored as top.
  for (const modmonstat &s : modmonstats) {
    if (!modmonis(c, s.kw)) continue;
    if (modmonnum(c, s.kw, s.bad, &v) && v >= s.lo && v <= s.hi) {
      // Values the consistency check would refuse are held to its bound;
      // a morale of 0 would stop every hosting.
      if (strcmp(s.kw, "mor") == 0 && v == 0) v = 1;
      m.*s.field = (int16_t)(v > s.top ? s.top : v);
    }
    return modmonlen(s.kw);
  }
  if (modmonis(c, "gcost")) {
    // Values are clamped rather than ignored: a negative cost becomes 0 and a large one stops at
    // what the 16-bit field can hold.
    if (modmonnum(c, "gcost", "bad gcost for new monster", &v)) m.gcost = (int16_t)modclamp(v, 0, INT16_MAX);
    return 5;
  }
  if (modmonis(c, "rcost")) {
    if (modmonnum(c, "rcost", "bad rcost for new monster", &v)) m.rcost = (int16_t)modclamp(v, 0, MONRESCOSTMAX);
    return 5;
  }
  if (modmonis(c, "mapmove")) {
    if (modmonnum(c, "mapmove", "bad mapmove for new monster", &v) && v >= 0) m.mapmove = (int16_t)(v > 100 ? 100 : v);
    return 7;
  }
  if (modmonis(c, "mcost")) {
    // Writes the same field as #gcost, so the later of the two wins. Unlike there, a value outside
    // 0 to 4999 is ignored instead of clamped.
    if (modmonnum(c, "mcost", "bad mcost for new monster", &v) && v >= 0 && v <= 4999) m.gcost = (int16_t)v;
    return 5;
  }
  if (modmonis(c, "clearweapons")) {
    m.weapons[0] = 0;
    modmonweapons = 0;
    return 12;
  }
  if (modmonis(c, "weapon")) {
    modmonequip(c, "weapon", m.weapons, MONWEAPONS, &modmonweapons, WEAPONROWS, weaponnr, "bad weapon for new monster",
                "  Adding weapon %s = nr %d\n");
    return 6;
  }
  if (modmonis(c, "cleararmor")) {
    m.armors[0] = 0;
    modmonarmors = 0;
    return 10;
  }
  if (modmonis(c, "armor")) {
    modmonequip(c, "armor", m.armors, MONARMORS, &modmonarmors, ARMORROWS, armornr, "bad armor for new monster",
                "  Adding armor %s = nr %d\n");
    return 5;
  }
  if (modmonis(c, "descr")) {
    static char text[RESTOFLINE];
    text[0] = 0;
    modquoted(modafter(c, "descr"), text, sizeof text);
    if (!text[0]) {
      modrefuse(c, "bad descr for new monster");
    } else {
      char key[40];
      snprintf(key, sizeof key, ":mon%d", modmon);
      itemdescr(key, text);
    }
    return 5;
  }
  if (modmonis(c, "magicboost")) {
    // The defaults make a missing path invalid and a missing amount 0. Paths 0 to 8 map to codes
    // 10 to 18 and 51 to 53 to codes 20 to 22, so path 3 is stored under 13 and path 52 under 21.
    // Other paths are ignored.
    int32_t pa[2] = {-1, 0};
    if (modnumbers(modafter(c, "magicboost"), pa, 2) >= 1 && pa[0] >= 0) {
      const int32_t amount = modclamp(pa[1], -10, 10);
      if (pa[0] <= 8) modmonsetval(10 + pa[0], amount);
      else if (pa[0] >= 51 && pa[0] <= 53) modmonsetval(20 + pa[0] - 51, amount);
    }
    return 10;
  }
  if (modmonis(c, "fixedname")) {
    char name[NAMELEN] = {};
    modquoted(modafter(c, "fixedname"), name, NAMELEN);
    // An empty or missing name is copied too and so removes the fixed name the type had.
    memcpy(fixednames[modmon], name, NAMELEN);
    return 9;
  }
  for (const modmonres &r : modmonress) {
    if (!modmonis(c, r.kw)) continue;
    if (modvalue(modafter(c, r.kw), &v)) {
      v = modclamp(v, -1000, 1000);
      // Only exactly 100 sets the flag. Other values go into the ability list and the flag is
      // removed, so a partial resistance is not hidden behind the full one; 1500 is clamped to
      // 1000 and takes this second way.
      if (v == 100) {
        m.flags |= 1ull << r.bit;
      } else {
        modmonsetval(r.code, v);
        removeres(modmon, 1ull << r.bit);
      }
    }
    return modmonlen(r.kw);
  }
  if (modmonis(c, "heat") || modmonis(c, "cold")) {
    const bool heat = modmonis(c, "heat");
    // A bare #heat or #cold means strength 3. The old flag is cleared because the strength now
    // sits in an ability pair.
    v = 3;
    modvalue(modafter(c, "heat"), &v);
    m.flags &= ~(1ull << (heat ? 7 : 16));
    modmonsetval(heat ? 316 : 220, modclamp(v, 1, 100));
    return 4;
  }
  if (modmonis(c, "berserk")) {
    if (modvalue(modafter(c, "berserk"), &v) && v > 0) modmonsetval(190, v > 10 ? 10 : v);
    return 7;
  }
  if (modmonis(c, "stealthy")) {
    v = 0;
    modvalue(modafter(c, "stealthy"), &v);
    // A value outside 0 to 1000 counts as 0, but the flag is set in any case, so the type is
    // stealthy even with a bad number.
    modmonsetval(108, v >= 0 && v <= 1000 ? v : 0);
    m.flags |= 1ull << 27;
    return 8;
  }
  if (modmonis(c, "sailing")) {
    int32_t sv[2] = {0, 0};
    modnumbers(modafter(c, "sailing"), sv, 2);
    // Each value has its own fallback: below 1 the first becomes 999, and outside 1 to 6 the
    // second becomes 6. A bare #sailing thus stores 999 and 6, and #sailing 0 3 stores 999 and 3.
    modmonsetval(112, sv[0] < 1 ? 999 : sv[0]);
    modmonsetval(410, sv[1] < 1 || sv[1] > 6 ? 6 : sv[1]);
    return 7;
  }
  if (modmonis(c, "eyes")) {
    // What is stored is the difference from two eyes: #eyes 5 gives 3, #eyes 1 gives -1, and a
    // count above 1000 gives 998.
    if (modvalue(modafter(c, "eyes"), &v) && v >= -2) modmonsetval(178, (v > 1000 ? 1000 : v) - 2);
    return 4;
  }
  if (modmonis(c, "noitem")) {
    // Code 182 is the slot mask that #itemslots writes; it is set to zero along with the flag.
    modmonsetval(182, 0);
    m.flags |= 1ull << 28;
    return 6;
  }
  if (modmonis(c, "teleport")) {
    m.flags |= 1ull << 38;
    // Any earlier #mapmove is overwritten; one that follows in the block replaces the 10.
    m.mapmove = 10;
    return 8;
  }
  if (modmonis(c, "noslowrec")) {
    m.flags &= ~(1ull << 35);
    return 9;
  }
  if (modmonis(c, "undead") || modmonis(c, "demon")) {
    const bool undead = modmonis(c, "undead");
    m.flags |= 1ull << (undead ? 5 : 20);
    // Both words also set this flags3 bit besides their own bit in flags.
    m.flags3 |= 0x4;
    return undead ? 6 : 5;
  }
  if (modmonis(c, "magicbeing")) {
    m.flags3 |= 0x1;
    return 10;
  }
  for (const modmonfixed &f : modmonfixeds)
    if (modmonis(c, f.kw)) {
      modmonsetval(f.code, f.value);
      return modmonlen(f.kw);
    }
  for (const modmonflag &f : modmonflags)
    if (modmonis(c, f.kw)) {
      m.flags |= 1ull << f.bit;
      return modmonlen(f.kw);
    }
  if (modmonis(c, "clearmagic")) {
    remsa(modmon);
    return 10;
  }
  if (modmonis(c, "clearspec")) {
    // Only flags and the ability list are emptied. The grades and being kinds in flags3 stay, as
    // do the magic rows, which #clearmagic removes.
    m.flags = 0;
    for (int32_t i = 0; i < MONFX; i++) m.fxid[i] = 0, m.fxval[i] = 0;
    return 9;
  }
  if (modmonis(c, "clear")) {
    remsa(modmon);
    clearmonster(modmon, 1, 1, 0);
    // Both counters restart, so the next #weapon or #armor goes into the first place.
    modmonweapons = modmonarmors = 0;
    return 5;
  }
  if (modmonis(c, "magicskill")) {
    // A missing level counts as 1. The path must be 0 to 8 or 50 to 52; the level is clamped to 1
    // to 10.
    int32_t pl[2] = {-1, 1};
    if (modnumbers(modafter(c, "magicskill"), pl, 2) >= 1 && ((pl[0] >= 0 && pl[0] <= 8) || (pl[0] >= 50 && pl[0] <= 52)))
      newsa(modmon, pl[0], modclamp(pl[1], 1, 10));
    return 10;
  }
  if (modmonis(c, "custommagic")) {
    int32_t mc[2] = {0, 0};
    // These rows go through newsa into the same table as #magicskill. Keys start at 128 here and
    // end at 52 there, which keeps the two sorts apart.
    if (modnumbers(modafter(c, "custommagic"), mc, 2) >= 1 && mc[0] >= 128 && mc[1] > 0)
      newsa(modmon, mc[0], mc[1] > 900 ? 900 : mc[1]);
    return 11;
  }
  if (modmonis(c, "gemprod")) {
    int32_t pa[2] = {-1, 0};
    // Types 0 to 7 map to codes 30 to 37, so #gemprod 2 5 stores 5 under code 32. An amount that
    // is left out stores 0.
    if (modnumbers(modafter(c, "gemprod"), pa, 2) >= 1 && pa[0] >= 0 && pa[0] <= 7)
      modmonsetval(30 + pa[0], modclamp(pa[1], 0, 10));
    return 7;
  }
  if (modmonis(c, "pathcost")) {
    if (modvalue(modafter(c, "pathcost"), &v) && v >= 10) modmonsetval(243, v > 1000 ? 1000 : v);
    return 8;
  }
  if (modmonis(c, "startorv")) {
    if (modvalue(modafter(c, "startorv"), &v)) modmonsetval(242, modclamp(v, 0, 10));
    return 8;
  }
  if (modmonis(c, "nametype")) {
    if (modvalue(modafter(c, "nametype"), &v) && v >= 100 && v <= 299) modmonsetval(AB_NAMETYPE, v);
    return 8;
  }
  if (modmonis(c, "itemslots")) {
    if (modvalue(modafter(c, "itemslots"), &v) && v >= 0) {
      // Each row pairs a slot bit with the one it requires. When the required bit is absent it is
      // added and a warning logged, so 0x100 is stored as 0x180 instead of being refused.
      static const int32_t needs[][2] = {{0x100, 0x80}, {0x4, 0x2}, {0x8, 0x4}, {0x10, 0x8}, {0x2000, 0x1000}};
      for (const auto &nd : needs)
        if ((v & nd[0]) && !(v & nd[1])) {
          dbgprintf("*** warning: illegal itemslot value %d\n", v);
          v |= nd[1];
        }
      modmonsetval(182, v);
    }
    return 9;
  }
  for (const modmonleader &l : modmonleaders)
    if (modmonis(c, l.kw)) {
      // The clearing must come before the OR, or two grades of one family could stand together.
      l.clear(modmon);
      m.flags3 |= l.bit;
      return modmonlen(l.kw);
    }
  // Table keywords write through modcurrent, so the open type is put there for this one call. Item
  // and spell are set to -1 while site and nation keep their values, and mon goes back to -1
  // afterwards.
  modcurrent = {modmon, -1, -1, modcurrent.site, modcurrent.nation};
  const int32_t used = modfxsection(c, FXS_MONSTERS);
  modcurrent.mon = -1;
  return used;
}

// The handler modpass is given. While a block is open, words go to modmonblock alone, so a block
// has to be closed with #end before another #selectmonster or #newmonster is tried.
int32_t modmoncommand(modcursor &c) {
  if (modmon >= 0) return modmonblock(c);
  if (modis(c, "selectmonster")) return modmonselect(c);
  if (modis(c, "newmonster")) return modmonnew(c);
  return 0;
}

// Value of the first pair with the code. The list ends at its first zero id, and a missing code
// reads as 0, the same as a stored 0.
int32_t modmonfx(const monrow &r, int32_t code) {
  for (int32_t i = 0; i < MONFX && r.fxid[i]; i++)
    if (r.fxid[i] == code) return r.fxval[i];
  return 0;
}

// What the consistency check refuses of a type after the pass is mended,
// with a message naming the file and the type: a shape change between
// types of different maximum ages is dropped, a resource cost above its
// bound is held to it.
void modmonmend(const char *file) {
  int32_t rows = 0;
  while (rows < MONROWS && mondata[rows].spr != -1) rows++;
  for (int32_t m = 0; m < rows; m++) {
    monrow &r = mondata[m];
    const int32_t shape = modmonfx(r, AB_SHAPECHANGE);
    // A type without a maximum age reads as 0 and so matches only a shape that has none either.
    // The bound is tested first because the right-hand side indexes the table with shape.
    if (shape > 0 && (shape >= MONROWS || modmonfx(r, AB_MAXAGE) != modmonfx(mondata[shape], AB_MAXAGE))) {
      setmonspecial(m, AB_SHAPECHANGE, 0);
      modrefusefile(file, "monster %d (%s): shape change to %d dropped, the two maximum ages differ", m, r.name, shape);
    }
    const int32_t cost = getrescost(m);
    if (cost > MONRESCOSTMAX) {
      // The excess is taken off the type's own share of the cost, which may turn negative: a total
      // of 1040 with rcost 300 leaves 260.
      const int32_t rcost = r.rcost - (cost - MONRESCOSTMAX);
      if (rcost >= INT16_MIN) {
        r.rcost = (int16_t)rcost;
      } else {
        // The equipment alone costs more than the field can take back.
        r.weapons[0] = r.armors[0] = 0;
        r.rcost = (int16_t)modclamp(r.rcost, 0, MONRESCOSTMAX);
      }
      modrefusefile(file, "monster %d (%s): resource cost %d held to %d", m, r.name, cost, MONRESCOSTMAX);
    }
  }
}

}  // namespace

// Runs the pass over one file. The open type is reset on both sides, so a block left without #end
// does not carry over into the next file. Mending waits until the pass has succeeded and the
// monster table is kept, because it judges the finished records.
int32_t loadunits(const char *file) {
  modmon = -1;
  const int32_t r = modpass(file, modmoncommand);
  modmon = -1;
  modcurrent.mon = -1;
  if (r && tablekept(MT_MONSTERS)) modmonmend(file);
  return r;
}
