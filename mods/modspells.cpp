// The spell pass: blocks of #selectspell / #newspell that change one spell
// and its description.
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/spells.h"
#include "magic/spells.h"
#include "mods/modexec.h"
#include "mods/modkeywords.h"
#include "mods/modparse.h"
#include "mods/modpasses.h"
#include "worldmap/mapread.h"

// Limits for the sprite numbers that modspellsprite accepts besides -1.
enum { SPELLSPRLO = 10000, SPELLSPRHI = 10257 };

// Gives a spell its default values but leaves the name alone, so #clear inside a block keeps the
// spell's name. Unlike clearsite it quits on a bad row number.
void clearspell(int32_t spell) {
  if (spell < 0 || spell >= SPELLROWS) quit("clearspell");
  spellrow &s = spelldata[spell];
  s.school = -1;
  s.researchlevel = 0;
  s.path[0] = 0;
  s.path[1] = -1;
  s.pathlevel[0] = 1;
  s.pathlevel[1] = 0;
  s.fatiguecost = 20;
  s.aoe = 0;
  s.effect = 2;
  s.range = 5025;
  s.precision = 0;
  s.damage = 10;
  s.nreff = 1;
  s.flightspr[0] = 10073;
  s.explspr[0] = 10113;
  s.spec = 0;
  s.nextspell = 0;
  s.sound = 0;
  // A 0 id ends the attribute list, so zeroing the first one empties it.
  s.fxid[0] = 0;
}

void prepspells() {
  int32_t end = 0;
  while (end < SPELLROWS && spelldata[end].researchlevel != RL_END) end++;
  // The old end row and all rows behind it become free slots. The free mark is set after
  // clearspell, which would put researchlevel back to 0.
  for (int32_t s = end; s < SPELLROWS; s++) {
    clearspell(s);
    // A free slot named like the end row would still end every scan.
    spelldata[s].name[0] = 0;
    spelldata[s].researchlevel = RL_FREE;
  }
  // The last row was just made free like the others and is now turned into the new end, so the
  // table keeps one.
  spellrow &last = spelldata[SPELLROWS - 1];
  mystrcpy(last.name, "end", NAMELEN);
  last.school = -1;
  last.effect = -1;
  last.researchlevel = RL_END;
  spellschanged();
}

namespace {

int32_t modspell = -1;  // the open block's spell; open only while above 0

void modspelltouch() { touchtable(MT_SPELLS, prepspells); }

// A spell by quoted name or number; -1 (refused) for an unknown name.
int32_t modspellref(modcursor &c, const char *kw) {
  // An unknown name is refused here and returned as -2, which tells #copyspell and #nextspell to
  // skip their own message.
  const char *p = modafter(c, kw);
  if (!modhasquote(p)) return modnumber(p);
  char name[QUOTED500] = {};
  modquoted(p, name, sizeof name);
  const int32_t s = spellname2nbr(name);
  if (s < 0) modrefuse(c, "name2spell: no spell called %s!!", name);
  return s < 0 ? -2 : s;
}

// A spell row that marks the table (free or end) may not be copied over
// another: it would hide every later spell or free a used one.
bool modspellmarker(int32_t s) {
  // strcaseeq returns 0 when the names match, so the last test catches "end" in upper or lower
  // case.
  return spelldata[s].researchlevel >= RL_FREE || spelldata[s].effect == -1 ||
         strcaseeq(spelldata[s].name, "end") == 0;
}

void modspellrestrict(modcursor &c, spellrow &s, int32_t nation) {
  // Nation -1 stands for modnation, and a nation still outside the table is dropped without a
  // message. The nation is stored with 100 added, so nation 5 becomes the value 105.
  if (nation == -1) nation = modnation;
  if (nation < 0 || nation >= NATIONROWS) return;
  for (int32_t i = 0; i < SPELLFX; i++)
    if (s.fxid[i] == 0) {
      s.fxid[i] = FX_RESTRICTED;
      s.fxval[i] = nation + 100;
      // The slot taken held the end of the list, so the next id is zeroed to end it again.
      // clearspell zeroes only the first id, and older ids may still lie behind it.
      if (i + 1 < SPELLFX) s.fxid[i + 1] = 0;
      return;
    }
  modrefuse(c, "#restricted: the attribute list of spell %d is full", modspell);
}

// Keeps -1 and pulls other numbers into the sprite range: 5 becomes 10000 and 20000 becomes 10257.
// It returns 0 so that the caller can add the keyword's length and return in one expression.
int32_t modspellsprite(const char *p, int16_t *spr, int16_t second) {
  const int32_t v = modnumber(p);
  spr[0] = (int16_t)(v == -1 ? -1 : modclamp(v, SPELLSPRLO, SPELLSPRHI));
  spr[1] = second;
  return 0;
}

int32_t modspellblock(modcursor &c) {
  spellrow &s = spelldata[modspell];
  int32_t v;
  // The open block stays open after this refusal, so the words that follow still change the first
  // spell until #end.
  if (modis(c, "selectspell")) {
    modrefuse(c, "missing #end before selectspell");
    return 11;
  }
  if (modis(c, "newspell")) {
    modrefuse(c, "missing #end before newspell");
    return 8;
  }
  if (modis(c, "end")) {
    modspell = -1;
    return 3;
  }
  if (modis(c, "copyspell")) {
    v = modspellref(c, "copyspell");
    if (v == -2) return 9;
    if (v < 1 || v >= SPELLROWS) {
      modrefuse(c, "bad copyspell");
    } else if (modspellmarker(v)) {
      modrefuse(c, "bad copyspell: spell %d marks the table's end or a free slot", v);
    } else {
      dbgprintf2("  #copyspell %d -> %d\n", v, modspell);
      // The whole row is copied, name included, so a #name given before #copyspell in the same
      // block is lost.
      s = spelldata[v];
    }
    return 9;
  }
  if (modis(c, "nextspell")) {
    v = modspellref(c, "nextspell");
    if (v == -2) return 9;
    if (v < 1 || v >= SPELLROWS) modrefuse(c, "bad nextspell");
    else s.nextspell = (int16_t)v;
    return 9;
  }
  if (modis(c, "name")) {
    char name[NAMELEN] = {};
    const int32_t n = modquoted(modafter(c, "name"), name, NAMELEN);
    if (!name[0]) {
      modrefuse(c, "#name, empty spell name");
    } else if (strcaseeq(name, "end") == 0) {
      modrefuse(c, "#name: a spell named \"end\" would end the spell table");
    } else {
      memcpy(s.name, name, NAMELEN);
      dbgprintf2("  #name for spell %d\n", modspell);
    }
    return 4 + n;
  }
  if (modis(c, "clear")) {
    clearspell(modspell);
    return 5;
  }
  if (modis(c, "descr")) {
    // The buffer is static and keeps the last description, so its first byte is cleared before
    // each use.
    static char text[RESTOFLINE];
    text[0] = 0;
    modquoted(modafter(c, "descr"), text, sizeof text);
    dbgprintf("Changing descr for spell %d (%s)\n", modspell, s.name);
    if (!text[0]) {
      modrefuse(c, "bad descr for spell");
    } else {
      // Room for the colon and the string end around a full name. The key uses the name the spell
      // has at this moment, so a #name given later does not move the description to the new name.
      char key[NAMELEN + 2];
      snprintf(key, sizeof key, ":%s", s.name);
      spelldescr(key, text);
    }
    return 5;
  }
  if (modis(c, "school")) {
    v = modnumber(modafter(c, "school"));
    // A school outside -1..8 is ignored without a message.
    if (v >= -1 && v <= 8) s.school = (int8_t)v;
    return 6;
  }
  if (modis(c, "researchlevel")) {
    v = modnumber(modafter(c, "researchlevel"));
    // RL_FREE and the values above it mark rows rather than levels, so they are refused; negative
    // numbers are merely ignored.
    if (v >= RL_FREE) modrefuse(c, "#researchlevel %d would mark the spell as free or as the end", v);
    else if (v >= 0) s.researchlevel = (uint8_t)v;
    return 13;
  }
  // Tested before #path, which begins with the same letters, so the longer word cannot be taken
  // for the shorter one.
  if (modis(c, "pathlevel")) {
    // The -1 defaults fail the test below, so a command with a number missing changes nothing.
    int32_t nl[2] = {-1, -1};
    modnumbers(modafter(c, "pathlevel"), nl, 2);
    if ((nl[0] == 0 || nl[0] == 1) && nl[1] >= 0 && nl[1] <= 9) s.pathlevel[nl[0]] = (int8_t)nl[1];
    return 9;
  }
  if (modis(c, "path")) {
    // The second default is -2 because -1 is an accepted path value and could not show that the
    // number is missing.
    int32_t np[2] = {-1, -2};
    modnumbers(modafter(c, "path"), np, 2);
    if ((np[0] == 0 || np[0] == 1) && np[1] >= -1 && np[1] <= 9) s.path[np[0]] = (int8_t)np[1];
    return 4;
  }
  if (modis(c, "fatiguecost")) {
    s.fatiguecost = (int16_t)modclamp(modnumber(modafter(c, "fatiguecost")), 0, 32000);
    return 11;
  }
  if (modis(c, "precision")) {
    s.precision = (int16_t)modclamp(modnumber(modafter(c, "precision")), -20, 100);
    return 9;
  }
  if (modis(c, "damagemon")) {
    const char *p = modafter(c, "damagemon");
    if (modhasquote(p)) {
      char name[QUOTED500] = {};
      modquoted(p, name, sizeof name);
      v = monnr(name);
      if (v < 0) dbgprintf("Nonexisting unit type: %s\n", name);
      // An unknown monster name is only logged, and the damage becomes -1.
      s.damage = v < 0 ? -1 : v;
    } else {
      s.damage = modnumber(p);
    }
    return 9;
  }
  if (modis(c, "damage")) {
    s.damage = modnumber(modafter(c, "damage"));
    return 6;
  }
  if (modis(c, "effect")) {
    // Clamped before the test and the cast. Without that, 65535 would pass the test and turn into
    // -1 in 16 bits, marking an end row; clamped, it is stored as 32767.
    v = modclamp(modnumber(modafter(c, "effect")), INT16_MIN, INT16_MAX);
    // Effect -1 marks the end row.
    if (v == -1) modrefuse(c, "#effect -1 would end the spell table");
    else s.effect = (int16_t)v;
    return 6;
  }
  if (modis(c, "nreff")) {
    s.nreff = (int16_t)modclamp(modnumber(modafter(c, "nreff")), 1, INT16_MAX);
    return 5;
  }
  if (modis(c, "range")) {
    s.range = (int16_t)modclamp(modnumber(modafter(c, "range")), 0, INT16_MAX);
    return 5;
  }
  if (modis(c, "aoe")) {
    s.aoe = (int16_t)modclamp(modnumber(modafter(c, "aoe")), 0, INT16_MAX);
    return 3;
  }
  if (modis(c, "sound")) {
    s.sound = (int16_t)modclamp(modnumber(modafter(c, "sound")), INT16_MIN, INT16_MAX);
    return 5;
  }
  if (modis(c, "spec")) {
    // The number is sign-extended to 64 bits, so -1 sets every bit of spec.
    s.spec = (uint64_t)(int64_t)modnumber(modafter(c, "spec"));
    return 4;
  }
  if (modis(c, "flightspr")) return 9 + modspellsprite(modafter(c, "flightspr"), s.flightspr, 1);
  if (modis(c, "explspr")) return 7 + modspellsprite(modafter(c, "explspr"), s.explspr, 9);
  if (modis(c, "restricted")) {
    v = modnumber(modafter(c, "restricted"));
    if (v >= -1 && v < NATIONROWS) modspellrestrict(c, s, v);
    return 10;
  }
  // Tells modfxsection which spell the word belongs to, keeping the site and nation already there.
  // The spell is reset afterwards so that it does not linger past this word.
  modcurrent = {-1, -1, modspell, modcurrent.site, modcurrent.nation};
  const int32_t used = modfxsection(c, FXS_SPELLS);
  modcurrent.spell = -1;
  return used;
}

int32_t modspellword(modcursor &c) {
  if (modspell > 0) return modspellblock(c);
  if (modis(c, "selectspell")) {
    // The table is prepared before the name is looked up, so the lookup works on rows already in
    // their final places.
    modspelltouch();
    const int32_t v = modspellref(c, "selectspell");
    if (v >= SPELLROWS) modrefuse(c, "bad selectspell");
    else if (v > 0) modspell = v;
    return 11;
  }
  return modnewrow(c, "newspell", modspelltouch, freespellslot, clearspell, "#newspell: too many spells", &modspell);
}

// A word may rename a row or change what marks it: the end row is found anew.
int32_t modspellcommand(modcursor &c) {
  const int32_t used = modspellword(c);
  spellschanged();
  return used;
}

}  // namespace

int32_t spellpass(const char *file) {
  // A block left open at the end of one file must not take the first words of the next.
  modspell = -1;
  const int32_t r = modpass(file, modspellcommand);
  modspell = -1;
  modcurrent.spell = -1;
  return r;
}
