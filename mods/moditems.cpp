// The magic item pass: blocks of #selectitem / #newitem that change one
// item, its picture and its description.
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/runpaths.h"
#include "gamedata/items.h"
#include "gamedata/nations.h"
#include "gamedata/tables.h"
#include "gamedata/weapons.h"
#include "mods/modexec.h"
#include "mods/modkeywords.h"
#include "mods/modparse.h"
#include "mods/modpasses.h"
#include "worldmap/mapread.h"

// New items are given rows from FIRSTFREEITEM on, so a deleted row below it is not handed out.
// FIRSTITEMNATION is the lowest nation that #restricted accepts.
enum { ITEMSHEET = 2, FIRSTFREEITEM = 500, FIRSTITEMNATION = 5 };

// Clearing the first ability id is enough to empty the list, since readers stop at an id of 0. A
// secondary path of 255 means none and goes with level 0, the same pair that #secondarypath -1
// stores.
void clearitem(int32_t item) {
  if (item < 0 || item >= ITEMROWS) return;
  itemrow &t = itemdata[item];
  mystrcpy(t.name, "an item", NAMELEN);
  t.spr = 0;
  t.constlevel = 0;
  t.mainpath = 0;
  t.secondarypath = 255;
  t.mainlevel = 1;
  t.secondarylevel = 0;
  t.type = 8;
  t.weapon = t.armor = 0;
  t.spell[0] = t.autospell[0] = 0;
  t.fxid[0] = 0;
  t.fxval[0] = 0;
  t.ben = t.ben2 = t.aff = 0;
}

// Turns the rows from the built-in end marker onwards into free ones and moves the marker to the
// last row. That gives freeitemslot rows to find while walks up to CL_END still stop inside the
// table. It runs as the prep of touchtable, ahead of the copy.
void prepitems() {
  int32_t end = 0;
  while (end < ITEMROWS && itemdata[end].constlevel != CL_END) end++;
  for (int32_t t = end; t < ITEMROWS; t++) {
    clearitem(t);
    itemdata[t].constlevel = CL_DELETED;
  }
  itemrow &last = itemdata[ITEMROWS - 1];
  last.constlevel = CL_END;
  mystrcpy(last.name, "end", NAMELEN);
}

// Reaching the end marker before a free row means the table is full, which gives -1.
int32_t freeitemslot() {
  for (int32_t t = FIRSTFREEITEM; t < ITEMROWS; t++) {
    if (itemdata[t].constlevel == CL_END) return -1;
    if (itemdata[t].constlevel == CL_DELETED) return t;
  }
  return -1;
}

namespace {

int32_t moditem = -1;  // the open block's item; open only while above 0

void moditemtouch() { touchtable(MT_ITEMS, prepitems); }

// An item by quoted name (0 "No Item" when none has it) or number.
int32_t moditemref(const char *p) {
  if (!modhasquote(p)) return modnumber(p);
  char name[QUOTED500] = {};
  modquoted(p, name, sizeof name);
  return mitemnr(name);
}

// A quoted text of a block command into dest; refused when empty.
bool moditemtext(modcursor &c, const char *kw, char *dest, int32_t size, const char *bad) {
  static char text[RESTOFLINE];
  text[0] = 0;
  modquoted(modafter(c, kw), text, sizeof text);
  if (!text[0]) {
    modrefuse(c, "%s", bad);
    return false;
  }
  mystrcpy(dest, text, size);
  return true;
}

// The table keywords: the first mask flags, the first value group up to
// "fireres", the second mask flags, then the rest ("diseasecloud " before
// the flag "disease").
int32_t moditemtable(const modcursor &c) {
  // modfx and parsemodbenaff take their target from modcurrent, so the open item has to be set
  // before the scan. It is cleared afterwards, or keywords read for something else would change
  // this item too.
  modcurrent = {-1, moditem, -1, modcurrent.site, modcurrent.nation};
  const char *start = c.text + c.pos + 1, *p = start, *end = c.text + c.len;
  const benaffword *masks;
  const int32_t nmasks = benaffwordlist(&masks);
  const modfxword *words;
  const int32_t nwords = modfxwords(0, &words);
  // The split points are found by keyword, so words can be added to either list without changing
  // indexes here. If the marker word were missing, the first group would simply take in the whole
  // list.
  int32_t firstsecond = 0;
  while (firstsecond < nmasks && strcmp(masks[firstsecond].keyword, "cursed") != 0) firstsecond++;
  int32_t firstrest = 0;
  while (firstrest < nwords && strcmp(words[firstrest].keyword, "fireres") != 0) firstrest++;
  auto mask = [&](int32_t i) {
    if (p >= end) return;
    const benaffword &w = masks[i];
    // "disease" is the front part of "diseasecloud" and the masks are tried earlier. Without this
    // test the item would get the disease flag and the cloud's value would be lost.
    if (strcmp(w.keyword, "disease") == 0 && (size_t)(end - p) >= 13 && strncmp(p, "diseasecloud ", 13) == 0) return;
    uint32_t m[6] = {};
    // Each mask is a pair of 32-bit halves, low one first. The bit 0x800000000 of "float" gives a
    // low half of 0 and a high half of 8.
    m[w.mask * 2] = (uint32_t)w.bit;
    m[w.mask * 2 + 1] = (uint32_t)(w.bit >> 32);
    p += parsemodbenaff(p, w.keyword, m[0], m[1], m[2], m[3], m[4], m[5]);
  };
  auto value = [&](int32_t i) {
    if (p >= end || !(words[i].sections & FXS_ITEMS)) return;
    const modfxword &w = words[i];
    p += modfx(c, p, w.keyword, w.code, w.lo, w.hi, w.kind);
  };
  for (int32_t i = 0; i < firstsecond; i++) mask(i);
  for (int32_t i = 0; i < firstrest; i++) value(i);
  for (int32_t i = firstsecond; i < nmasks; i++) mask(i);
  for (int32_t i = firstrest; i < nwords; i++) value(i);
  modcurrent.item = -1;
  const int64_t used = p - start;
  // Capped at what is left of the text, so the cursor cannot be moved past its end.
  return used > c.len - c.pos ? c.len - c.pos : (int32_t)used;
}

// Returns how many characters after the '#' the command used up. The tests run from top to bottom
// and the first fit wins; words not handled here go to moditemtable.
int32_t moditemblock(modcursor &c) {
  itemrow &t = itemdata[moditem];
  int32_t v;
  if (modis(c, "end")) {
    // Closing the block hands the next command back to the #selectitem and #newitem tests in
    // moditemcommand.
    moditem = -1;
    return 3;
  }
  if (modis(c, "descr")) {
    static char text[RESTOFLINE];
    if (moditemtext(c, "descr", text, sizeof text, "bad descr for magic item")) {
      char key[40];
      snprintf(key, sizeof key, ":item%d", moditem);
      itemdescr(key, text);
    }
    return 5;
  }
  if (modis(c, "name")) {
    moditemtext(c, "name", t.name, NAMELEN, "bad name for magic item");
    return 4;
  }
  // The trailing space matters: without it "spreadorv", a keyword of the value table, would be
  // taken as #spr.
  if (modis(c, "spr ")) {
    char file[QUOTED500] = {};
    const int32_t n = modquoted(modafter(c, "spr "), file, sizeof file);
    spritecounter &s = modspritecounters[SPRC_ITEM];
    dbgprintf("#spr %s/%s for %d (%d)\n", modpath, file, moditem, s.next + 1);
    if (modpicture(c, file, ITEMSHEET, s.next + 1, "#spr, no filename", "Too many sprites in mod")) {
      // The counter moves on after modpicture has succeeded, so a refused picture uses up no
      // sprite number.
      s.next++;
      t.spr = (int16_t)s.next;
    }
    return 4 + n;
  }
  if (modis(c, "constlevel")) {
    v = modnumber(modafter(c, "constlevel"));
    // The mod's scale is twice the stored one: 6 is stored as 3, and both 8 and 9 as 4. 10 to 12
    // make the item unforgeable, and other values are ignored.
    if (v >= 0 && v <= 12) t.constlevel = (int8_t)(v >= 10 ? CL_UNFORGEABLE : v / 2);
    return 10;
  }
  if (modis(c, "copyspr")) {
    v = moditemref(modafter(c, "copyspr"));
    if (v >= 0 && v < ITEMROWS) {
      dbgprintf2("#copyspr item %d -> %d\n", v, moditem);
      t.spr = itemdata[v].spr;
    }
    return 7;
  }
  if (modis(c, "copyitem")) {
    v = moditemref(modafter(c, "copyitem"));
    if (v >= 0 && v < ITEMROWS) {
      // A marker row copied here would end the table or free the item.
      if (itemdata[v].constlevel == CL_END || itemdata[v].constlevel == CL_DELETED) {
        modrefuse(c, "bad copyitem: item %d marks the table's end or a free slot", v);
      } else {
        dbgprintf2("#copyitem %d -> %d\n", v, moditem);
        // The whole row is copied, name included, which is why moditemguarded watches this command
        // for renames as well.
        t = itemdata[v];
      }
    }
    return 8;
  }
  if (modis(c, "mainpath")) {
    v = modnumber(modafter(c, "mainpath"));
    if (v >= 0 && v <= 7) {
      t.mainpath = (int8_t)v;
      // An item with a main path needs a level of at least 1; a higher level set earlier is kept.
      if (t.mainlevel < 1) t.mainlevel = 1;
    }
    return 8;
  }
  if (modis(c, "mainlevel")) {
    v = modnumber(modafter(c, "mainlevel"));
    if (v >= 1 && v <= 10) t.mainlevel = (int8_t)v;
    return 9;
  }
  if (modis(c, "secondarypath")) {
    v = modnumber(modafter(c, "secondarypath"));
    if (v == -1) {
      t.secondarypath = 255;
      t.secondarylevel = 0;
    } else if (v >= 0 && v <= 7) {
      t.secondarypath = (uint8_t)v;
      if (t.secondarylevel < 1) t.secondarylevel = 1;
    }
    return 13;
  }
  if (modis(c, "secondarylevel")) {
    v = modnumber(modafter(c, "secondarylevel"));
    if (v >= 1 && v <= 10) t.secondarylevel = (int8_t)v;
    return 14;
  }
  if (modis(c, "type")) {
    v = modnumber(modafter(c, "type"));
    if (v >= 1 && v <= 8) t.type = (int8_t)v;
    return 4;
  }
  if (modis(c, "weapon")) {
    const char *p = modafter(c, "weapon");
    char text[QUOTED500] = {}, rest[RESTOFLINE];
    // A weapon may be given by quoted name or by number, while #armor below takes a quoted name
    // alone.
    if (modhasquote(p)) {
      modquoted(p, text, sizeof text);
      v = weaponnr(text);
    } else if (restofline(p, rest) == 0) {
      modrefuse(c, "bad #weapon for item");
      return 6;
    } else {
      mystrcpy(text, rest, sizeof text);
      v = modnumber(p);
    }
    dbgprintf("  Adding weapon %s = nr %d\n", text, v);
    if (v >= 0 && v < WEAPONROWS) t.weapon = (int16_t)v;
    return 6;
  }
  if (modis(c, "armor")) {
    char text[QUOTED500] = {};
    if (moditemtext(c, "armor", text, sizeof text, "bad #armor for item")) {
      v = armornr(text);
      dbgprintf("  Adding armor %s = nr %d\n", text, v);
      if (v >= 0 && v < ARMORROWS) t.armor = (int16_t)v;
    }
    return 5;
  }
  if (modis(c, "restricted")) {
    v = modnumber(modafter(c, "restricted"));
    // -1 stands for the nation this mod selected or made last. If there is none, the value stays
    // -1 and the range test drops the command.
    if (v == -1) v = modnation;
    // The nation is stored with 100 added, so nation 12 becomes 112. Replace is 0, so several
    // #restricted commands add up to a list of nations.
    if (v >= FIRSTITEMNATION && v < NATIONROWS) setitemfx(moditem, FX_RESTRICTED, v + 100, 0);
    return 10;
  }
  if (modis(c, "magicboost")) {
    // The path starts at -1 so that an unread one fits neither range. Paths 0 to 8 become codes 10
    // to 18, and 51 to 53 become 20 to 22. An amount of 0 makes setitemfx remove that boost.
    int32_t pn[2] = {-1, 0};
    if (modnumbers(modafter(c, "magicboost"), pn, 2) >= 1) {
      const int32_t amount = modclamp(pn[1], -10, 10);
      if (pn[0] >= 0 && pn[0] <= 8) setitemfx(moditem, 10 + pn[0], amount, 1);
      else if (pn[0] >= 51 && pn[0] <= 53) setitemfx(moditem, 20 + pn[0] - 51, amount, 1);
    }
    return 10;
  }
  if (modis(c, "spell")) {
    moditemtext(c, "spell", t.spell, NAMELEN, "bad #spell for item");
    return 5;
  }
  // The space leaves "autospellrepeat" to the value table.
  if (modis(c, "autospell ")) {
    moditemtext(c, "autospell ", t.autospell, NAMELEN, "bad #autospell for item");
    return 10;
  }
  return moditemtable(c);
}

// A rename that leaves an event naming an item no longer there is undone:
// the consistency check would stop every hosting.
int32_t moditemguarded(modcursor &c) {
  // Kept in a local because an #end inside the call sets moditem to -1.
  const int32_t item = moditem;
  char before[NAMELEN];
  memcpy(before, itemdata[item].name, NAMELEN);
  const itemrow kept = itemdata[item];
  const int32_t used = moditemblock(c);
  // Undone when three things hold: the name changed, no item other than "No Item" carries the old
  // name now, and an event uses it. The whole row goes back, so everything #copyitem brought in is
  // undone as well.
  if (strcmp(before, itemdata[item].name) != 0 && mitemnr(before) <= 0 && modeventnamed(before)) {
    itemdata[item] = kept;
    modrefuse(c, "item %d: an event names '%s'", item, before);
  }
  return used;
}

int32_t moditemcommand(modcursor &c) {
  if (moditem > 0) return moditemguarded(c);
  if (modis(c, "selectitem")) {
    moditemtouch();
    const char *p = modafter(c, "selectitem");
    int32_t v = modnumber(p);
    if (modhasquote(p)) {
      char name[QUOTED500] = {};
      modquoted(p, name, sizeof name);
      v = mitemnr(name);
    }
    // Item 0 or an unknown name opens no block, so the commands that follow do not change an item.
    if (v > 0 && v < ITEMROWS) moditem = v;
    return 10;
  }
  return modnewrow(c, "newitem", moditemtouch, freeitemslot, clearitem, "#newitem, too many magic items", &moditem);
}

}  // namespace

int32_t itempass(const char *file) {
  // Reset on both sides of the pass, so a block left without #end does not stay open into the next
  // file.
  moditem = -1;
  const int32_t r = modpass(file, moditemcommand);
  moditem = -1;
  modcurrent.item = -1;
  return r;
}
