/*
 * Reads the weapon and armor commands of a mod file into weapondata and armordata. Each pass hands
 * modpass a command function that keeps the number of the open row between calls. While no row is
 * open, it accepts the commands that select or create one; after that, lines go to the block
 * function until #end closes the row. The functions return the length they matched, also for a
 * refused value, and 0 when no keyword fits.
 */
#include <cstdio>
#include <cstring>

#include "foundation/strings.h"
#include "gamedata/weapons.h"
#include "mods/modexec.h"
#include "mods/modparse.h"
#include "mods/modpasses.h"

// The end mark stands in dmg for weapons and in def for armors.
enum { FIRSTNEWWEAPON = 600, FIRSTNEWARMOR = 200, ARMS_ENDMARK = -999 };

// Gives a row its starting values. The flags begin with the two bits that #nostr and #magic take
// away, so a new weapon has both until its block says otherwise.
void clearweapon(int32_t slot) {
  if (slot < 0 || slot >= WEAPONROWS) return;
  weaponrow &w = weapondata[slot];
  w.name[0] = 0;
  w.dmg = 2;
  w.att = w.def = 0;
  w.dt = dt_normal;
  w.len = 1;
  w.range = 0;
  w.nratt = 1;
  w.ammo = 0;
  w.secondary = 0;
  w.flyspr[0] = w.explspr[0] = -1;
  w.flyspr[1] = w.explspr[1] = 0;
  w.aoe = 0;
  w.sound = 7;
  w.flags = 0x200001;
  w.fxid[0] = 0;
}

// Type 5 makes a #prot without a preceding #type cover body, arms and legs, and AP_END in the
// first place leaves the protection list empty.
void cleararmor(int32_t slot) {
  if (slot < 0 || slot >= ARMORROWS) return;
  armorrow &a = armordata[slot];
  a.name[0] = 0;
  a.type = 5;
  a.protpart[0] = AP_END;
  a.def = a.enc = 0;
  a.fxid[0] = 0;
}

// Moves the end mark from the first free row to the last row of the table, with cleared rows in
// between for new weapons. The mark is written after the clearing, which would otherwise overwrite
// it. Running it again finds the mark in the last row and rewrites just that row.
void prepweapons() {
  int32_t end = 0;
  while (end < WEAPONROWS && weapondata[end].dmg != ARMS_ENDMARK) end++;
  for (int32_t w = end; w < WEAPONROWS; w++) clearweapon(w);
  weaponrow &last = weapondata[WEAPONROWS - 1];
  mystrcpy(last.name, "end", NAMELEN);
  last.dmg = ARMS_ENDMARK;
}

// Does for armors what prepweapons does for weapons, looking for the mark in def.
void preparmors() {
  int32_t end = 0;
  while (end < ARMORROWS && armordata[end].def != ARMS_ENDMARK) end++;
  for (int32_t a = end; a < ARMORROWS; a++) cleararmor(a);
  armorrow &last = armordata[ARMORROWS - 1];
  mystrcpy(last.name, "end", NAMELEN);
  last.def = ARMS_ENDMARK;
}

namespace {

// Row number of the open block, -1 when none is open.
int32_t modopenweapon = -1, modopenarmor = -1;

// #select...: a number or a quoted name; -1 (refused) otherwise.
int32_t modarmsslot(modcursor &c, const char *kw, int32_t rows, int32_t (*bynr)(const char *), const char *what,
                 const char *bad) {
  const char *p = modafter(c, kw);
  int32_t n;
  if (modhasquote(p)) {
    char name[NAMELEN * 14] = {};
    modquoted(p, name, sizeof name);
    n = bynr(name);
    if (n < 0) {
      dbgprintf("Nonexisting %s type: %s\n", what, name);
      modrefuse(c, "%s", bad);
      return -1;
    }
  } else {
    n = modnumber(p);
  }
  // Checks numbers and looked-up names alike, so the caller can index the table with the result.
  if (n < 0 || n >= rows) {
    modrefuse(c, "%s", bad);
    return -1;
  }
  return n;
}

// A numeric command inside a block: its value clamped, or refused when the
// line is empty.
bool modarmsnum(modcursor &c, const char *kw, int32_t lo, int32_t hi, const char *bad, int32_t *v) {
  if (!modvalue(modafter(c, kw), v)) {
    modrefuse(c, "%s", bad);
    return false;
  }
  *v = modclamp(*v, lo, hi);
  return true;
}

// "#name" of a weapon or armor: characters consumed after the '#'.
int32_t modarmsname(modcursor &c, char *field, const char *what, int32_t nr) {
  // Starts zeroed so that a missing name is seen as empty, and is copied whole so that nothing of
  // a longer old name stays behind the new one. The field must hold NAMELEN bytes.
  char name[NAMELEN] = {};
  const int32_t n = modquoted(modafter(c, "name"), name, NAMELEN);
  if (!name[0]) {
    modrefuse(c, "#name, empty name");
    return 4 + n;
  }
  memcpy(field, name, NAMELEN);
  dbgprintf("  #name %s %d\n", what, nr);
  return 4 + n;
}

// A keyword that changes bits of the 64-bit weapon flags. Each row of the table either sets or
// clears; the clearing ones, nostr and magic, undo bits that clearweapon turns on.
struct modweaponflag {
  const char *kw;
  uint64_t set;    // bits set
  uint64_t clear;  // bits cleared
};

// Longer keywords stand before those they begin with.
const modweaponflag modweaponflags[] = {
    {"nostr", 0, 0x1},
    {"charge", 0x80000000ull, 0},
    {"magic", 0, 0x200000},
    {"armorpiercing", 0x40, 0},
    {"armornegating", 0x80, 0},
    {"mind", 0x20000, 0},
    {"flail", 0x4, 0},
    {"cold", 0x200, 0},
    {"fire", 0x20, 0},
    {"shock", 0x800, 0},
    {"poison", 0x2000, 0},
    {"pierce", 0x40ull << 32, 0},
    {"blunt", 0x80ull << 32, 0},
    {"slash", 0x100ull << 32, 0},
    {"acid", 0x200ull << 32, 0},
    {"bonus", 0x8000000, 0},
    {"mrnegateseasily", 0x1000000, 0},
    {"mrnegates", 0x1000, 0},
    {"undeadimmune", 0x80000, 0},
    {"demonundead", 0x8, 0},
    {"enemyimmune", 0x400000, 0},
    {"friendlyimmune", 0x40000, 0},
    {"undeadonly", 0x4000000, 0},
    {"inanimateimmune", 0x20000000, 0},
    {"sacredonly", 0x8000, 0},
    {"hardmrneg", 0x1000ull << 32, 0},
    {"norepel", 0x20ull << 32, 0},
    {"unrepel", 0x2000ull << 32, 0},
    {"beam", 0x1ull << 32, 0},
    {"range050", 0x4ull << 32, 0},
    {"range0", 0x2ull << 32, 0},
    {"melee50", 0x800ull << 32, 0},
    {"skip2", 0x10ull << 32, 0},
    {"skip", 0x8ull << 32, 0},
    {"sizeresist", 0x400ull << 32, 0},
    {"flyingimmune", 0x4000ull << 32, 0},
};

struct modweapondt {
  const char *kw;
  int16_t dt;
};
// The same order rule as for the flags applies here: dt_demononly has to stand before dt_demon.
const modweapondt modweapondts[] = {
    {"dt_cap", dt_cap},         {"dt_demononly", dt_demononly},     {"dt_demon", dt_demon},
    {"dt_holy", dt_holy},       {"dt_normal", dt_normal},           {"dt_drain", dt_drain},
    {"dt_weapondrain", dt_weapondrain}, {"dt_weakness", dt_weakness}, {"dt_paralyze", dt_paralyze},
    {"dt_poison", dt_poison},   {"dt_stun", dt_stun},               {"dt_sizestun", dt_sizestun},
    {"dt_small", dt_small},     {"dt_large", dt_large},             {"dt_magic", dt_magic},
    {"dt_raise", dt_raise},     {"dt_constructonly", dt_constructonly},
};

// A plain number command: the member pointer names the field, so one loop in modweaponblock serves
// all of them.
struct modweaponnum {
  const char *kw;
  int16_t weaponrow::*field;
  int32_t lo, hi;
  const char *bad;
};
// Values outside the limits are pulled in, not refused: #att 40 stores 25 and #len 9 stores 7.
const modweaponnum modweaponnums[] = {
    {"att", &weaponrow::att, -25, 25, "bad att for new weapon"},
    {"def", &weaponrow::def, -25, 25, "bad def for new weapon"},
    {"nratt", &weaponrow::nratt, -3, 100, "bad nratt for new weapon"},
    {"len", &weaponrow::len, 0, 7, "bad len for new weapon"},
};

// The sign tells the two commands apart in one field: weapon 12 is stored as 12 for
// secondaryeffect and as -12 for secondaryeffectalways. A number outside the table, or the open
// weapon's own number, is passed over without a refusal and the old value stays.
int32_t modweaponsecondary(modcursor &c, weaponrow &w, const char *kw, int32_t sign, const char *bad) {
  int32_t v;
  if (!modvalue(modafter(c, kw), &v)) {
    modrefuse(c, "%s", bad);
  } else if (v >= 0 && v < WEAPONROWS && v != modopenweapon) {
    w.secondary = (int16_t)(sign * v);
  }
  return (int32_t)strlen(kw);
}

int32_t modweaponblock(modcursor &c) {
  weaponrow &w = weapondata[modopenweapon];
  int32_t v;
  if (modis(c, "end")) {
    modopenweapon = -1;
    return 3;
  }
  if (modis(c, "name")) return modarmsname(c, w.name, "weapon", modopenweapon);
  if (modis(c, "dmg")) {
    if (modarmsnum(c, "dmg", -999, 999, "bad dmg for new weapon", &v)) w.dmg = v;
    return 3;
  }
  for (const modweaponnum &n : modweaponnums)
    if (modis(c, n.kw)) {
      if (modarmsnum(c, n.kw, n.lo, n.hi, n.bad, &v)) w.*n.field = (int16_t)v;
      return (int32_t)strlen(n.kw);
    }
  // The trailing space keeps this test from taking #range0 and #range050, which are flags matched
  // further down; the 6 returned counts it.
  if (modis(c, "range ")) {
    if (modarmsnum(c, "range ", -10, 100, "bad range for new weapon", &v)) {
      w.range = (int16_t)v;
      // A ranged weapon loses its length and gets 12 shots if it has none. Order matters: #ammo 0
      // before #range 30 ends as 12, but after it stays 0.
      if (v != 0) {
        w.len = 0;
        if (w.ammo == 0) w.ammo = 12;
      }
    }
    return 6;
  }
  if (modis(c, "ammo")) {
    if (modarmsnum(c, "ammo", 0, 30, "bad ammo for new weapon", &v)) w.ammo = (int16_t)v;
    return 4;
  }
  if (modis(c, "aoe")) {
    if (modarmsnum(c, "aoe", 0, 1000, "bad aoe for new weapon", &v)) w.aoe = (int16_t)v;
    return 3;
  }
  if (modis(c, "explspr")) {
    if (!modvalue(modafter(c, "explspr"), &v)) {
      modrefuse(c, "bad explspr for weapon");
    } else {
      // -1 passes unchanged, while other values are limited to the range, so 3 becomes 10000.
      w.explspr[0] = (int16_t)(v == -1 ? -1 : modclamp(v, 10000, 10257));
      w.explspr[1] = 5;
    }
    return 7;
  }
  if (modis(c, "sound")) {
    if (!modvalue(modafter(c, "sound"), &v)) {
      modrefuse(c, "bad sound for weapon");
    } else {
      // Negative numbers count as 0. Accepted are 0 to 54 and 77 to 87; another number, such as
      // 60, leaves the sound as it was.
      if (v < 0) v = 0;
      if (v < 55 || (v > 76 && v < 88)) w.sound = (int16_t)v;
    }
    return 5;
  }
  if (modis(c, "flyspr")) {
    int32_t ab[2] = {0, 0};
    // The second number may be left out and is then 0. First and second together may reach 430 at
    // most: 425 and 5 are stored, 425 and 6 are ignored. The sum is taken in 64 bits so that huge
    // input cannot overflow it.
    if (modnumbers(modafter(c, "flyspr"), ab, 2) < 1) {
      modrefuse(c, "bad flyspr");
    } else if (ab[0] >= 0 && ab[0] <= 429 && ab[1] >= 0 && (int64_t)ab[0] + ab[1] <= 430) {
      w.flyspr[0] = (int16_t)ab[0];
      w.flyspr[1] = (int16_t)ab[1];
    }
    return 6;
  }
  if (modis(c, "rcost")) {
    if (modarmsnum(c, "rcost", 0, 1000, "bad rcost for new weapon", &v)) w.rcost = (int16_t)v;
    return 5;
  }
  // Has to be tested before secondaryeffect, which is the beginning of this keyword.
  if (modis(c, "secondaryeffectalways"))
    return modweaponsecondary(c, w, "secondaryeffectalways", -1, "bad secondaryeffectalways for new weapon");
  if (modis(c, "secondaryeffect"))
    return modweaponsecondary(c, w, "secondaryeffect", 1, "bad secondaryeffect for new weapon");
  for (const modweapondt &d : modweapondts)
    if (modis(c, d.kw)) {
      // A later dt command replaces an earlier one, whereas flags add up over the block.
      w.dt = d.dt;
      return (int32_t)strlen(d.kw);
    }
  for (const modweaponflag &f : modweaponflags)
    if (modis(c, f.kw)) {
      w.flags = (w.flags | f.set) & ~f.clear;
      return (int32_t)strlen(f.kw);
    }
  return 0;
}

// A table of arms as the #select... and #new... commands open its rows.
struct modarmstable {
  // Keywords without their '#', and the word used for the row in the log.
  const char *select, *make, *what;
  int32_t rows, firstnew;
  int32_t (*bynr)(const char *);
  modtable table;
  // Readies the table for new rows; handed to touchtable before a row is opened.
  void (*prep)();
  void (*clear)(int32_t);
};

// #select... by number or name, #new... by a number from the first new row:
// the row opens for the block that follows.
int32_t modarmsopen(modcursor &c, const modarmstable &t, int32_t *open) {
  char bad[40];
  if (modis(c, t.select)) {
    snprintf(bad, sizeof bad, "Bad #%s command", t.select);
    const int32_t n = modarmsslot(c, t.select, t.rows, t.bynr, t.what, bad);
    // A refused selection leaves no block open. An accepted one keeps the row's contents, so the
    // block changes just the fields it names.
    if (n >= 0) {
      *open = n;
      touchtable(t.table, t.prep);
    }
    return (int32_t)strlen(t.select);
  }
  if (modis(c, t.make)) {
    int32_t n = -1;
    // Rows below the first new one cannot be created, only selected: #newweapon 599 is refused.
    if (!modvalue(modafter(c, t.make), &n) || n < t.firstnew || n >= t.rows) {
      modrefuse(c, "Bad #%s command", t.make);
      return (int32_t)strlen(t.make);
    }
    // Must come before the clearing and filling of the row, because prep resets the rows from the
    // old end mark on.
    touchtable(t.table, t.prep);
    t.clear(n);
    *open = n;
    return (int32_t)strlen(t.make);
  }
  return 0;
}

int32_t modweaponcommand(modcursor &c) {
  static const modarmstable weapons = {"selectweapon", "newweapon", "weapon", WEAPONROWS, FIRSTNEWWEAPON,
                                       weaponnr, MT_WEAPONS, prepweapons, clearweapon};
  // An open block takes every line, so another #selectweapon opens nothing until #end has closed
  // this one.
  if (modopenweapon >= 0) return modweaponblock(c);
  return modarmsopen(c, weapons, &modopenweapon);
}

int32_t modarmorblock(modcursor &c) {
  armorrow &a = armordata[modopenarmor];
  int32_t v;
  if (modis(c, "end")) {
    modopenarmor = -1;
    return 3;
  }
  if (modis(c, "name")) return modarmsname(c, a.name, "armor", modopenarmor);
  if (modis(c, "type")) {
    // The full integer range switches the clamping off, so a type such as 9 is ignored instead of
    // becoming 6.
    if (modarmsnum(c, "type", INT32_MIN, INT32_MAX, "bad type for new armor", &v) && v >= 4 && v <= 6)
      a.type = (uint16_t)v;
    return 4;
  }
  if (modis(c, "prot")) {
    // Replaces the protection list according to the type the row has at this moment, so #type must
    // come before #prot. With type 5, #prot 10 writes body, arm and leg at 10 each and AP_END
    // behind them; a later #type 4 does not rebuild the list.
    if (modarmsnum(c, "prot", -50, 50, "bad prot for new armor", &v)) {
      int32_t k = 0;
      if (a.type == 4) {
        // The comma fixes the order: the part is stored at k before k moves on, so part and value
        // share an index.
        a.protpart[k] = AP_SHIELD, a.protval[k++] = (int16_t)v;
      } else if (a.type == 6) {
        a.protpart[k] = AP_HEAD, a.protval[k++] = (int16_t)v;
      } else {
        static const uint16_t bodyparts[] = {AP_BODY, AP_ARM, AP_LEG};
        for (uint16_t part : bodyparts) a.protpart[k] = part, a.protval[k++] = (int16_t)v;
      }
      a.protpart[k] = AP_END;
    }
    return 4;
  }
  // The lower limit of -20 also keeps this command from writing the end mark into def.
  if (modis(c, "def")) {
    if (modarmsnum(c, "def", -20, 20, "bad def for new armor", &v)) a.def = (int16_t)v;
    return 3;
  }
  if (modis(c, "enc")) {
    if (modarmsnum(c, "enc", -50, 50, "bad enc for new armor", &v)) a.enc = (int16_t)v;
    return 3;
  }
  if (modis(c, "rcost")) {
    if (modarmsnum(c, "rcost", 0, 1000, "bad rcost for new armor", &v)) a.rcost = (int16_t)v;
    return 5;
  }
  return 0;
}

int32_t modarmorcommand(modcursor &c) {
  static const modarmstable armors = {"selectarmor", "newarmor", "armor", ARMORROWS, FIRSTNEWARMOR,
                                      armornr, MT_ARMORS, preparmors, cleararmor};
  if (modopenarmor >= 0) return modarmorblock(c);
  return modarmsopen(c, armors, &modopenarmor);
}

}  // namespace

// Closes the open row before and after the file, so a block without its #end cannot run on into
// the next file.
int32_t weaponpass(const char *file) {
  modopenweapon = -1;
  const int32_t r = modpass(file, modweaponcommand);
  modopenweapon = -1;
  return r;
}

// Works as weaponpass does, with an open row of its own.
int32_t armorpass(const char *file) {
  modopenarmor = -1;
  const int32_t r = modpass(file, modarmorcommand);
  modopenarmor = -1;
  return r;
}
