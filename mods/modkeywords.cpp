/*
 * Holds the keyword tables that mod commands are matched against and writes the matched values
 * into the game tables. The packed rows are expanded on first use into one entry per keyword;
 * modfxmatch compares an entry with the text and reads its value. modfx then stores it on the
 * monster, item or spell named in modcurrent, and modfx2 on the site or nation, while
 * parsemodbenaff sets flag bits on the item. A caller therefore has to set modcurrent before it
 * scans and reset it afterwards. The setters at the end keep each attribute list closed by an id
 * of 0.
 */
#include "mods/modkeywords.h"

#include <cstring>
#include <vector>

#include "foundation/strings.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "magic/spells.h"
#include "worldmap/mapread.h"

// -1 means no target of that kind. modfx and modfx2 write to each target of theirs that is set, so
// leftovers from an earlier block would be changed too.
modcurrententries modcurrent = {-1, -1, -1, -1, -1};

namespace {

// One row of a table as written: range, kind, sections and the keywords
// with their codes.
struct modfxrow {
  int64_t lo, hi;
  int32_t kind;
  int32_t sections;
  const char *words;
};

// Several keywords may share a code and differ in the value. lesserhorror, greaterhorror and
// doomhorror all store code 391, with the values 1, 2 and 3. Row order is also the order of
// matching, and moditemtable starts its second value group at "fireres".
const modfxrow modfxrows[] = {
    {0, 100, FXK_NUMBER, FXS_SPELLS,
     "provrange 700"},
    {0, 28, FXK_NUMBER, FXS_SPELLS,
     "onlygeosrc 702, onlygeodst 701"},
    {0, 1, FXK_NUMBER, FXS_SPELLS,
     "onlyfriendlydst 703, onlyowndst 709, nowatertrace 705, nolandtrace 706, walkable 707"},
    {1, 1, FXK_NUMBER, FXS_ITEMS,
     "loseeye 370, reqeyes 454, champprize 239, extralife 115, waterbreathing 110"},
    {0x2, 0x2, FXK_NUMBER, FXS_ITEMS,
     "nomounted 455, onlymounted 456"},
    {0x20000000, 0x20000000, FXK_NUMBER, FXS_ITEMS,
     "nocoldblood 455, onlycoldblood 456"},
    {0x100000, 0x100000, FXK_NUMBER, FXS_ITEMS,
     "nodemon 455, onlydemon 456"},
    {0x20, 0x20, FXK_NUMBER, FXS_ITEMS,
     "noundead 455, onlyundead 456"},
    {0x40000000, 0x40000000, FXK_NUMBER, FXS_ITEMS,
     "noinanim 455, onlyinanim 456"},
    {0x80000000, 0x80000000, FXK_NUMBER, FXS_ITEMS,
     "nofemale 455, onlyfemale 456"},
    {-100, 100, FXK_NUMBER, FXS_ITEMS,
     "fireres 198, coldres 201, shockres 199, poisonres 200, str 151, att 150, def 377, prec 181, morale 308, mr 160, pen 161, mapspeed 425"},
    {0, 25, FXK_NUMBER, FXS_ITEMS,
     "autospellrepeat 133"},
    {2, 2, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "iceprot 191"},
    {-100, 100, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "regeneration 189, reinvigoration 117, seduce 298, succubus 210, beckon 247, fear 183, fireshield 163, banefireshield 222, diseasecloud 172, awe 105, animalawe 162, douse 116, ambidextrous 217, standard 103, siegebonus 125, spreadorv 156, researchbonus 121, fixforgebonus 453, autohealer 354, autodishealer 355, autodisgrinder 356, healer 212, heretic 184, bloodvengeance 414, crossbreeder 431, inspirational 368, beastmaster 369, taskmaster 379, formationfighter 366, deathdisease 401, bodyguard 408, elegist 411, slimer 412, damagerev 202, makepearls 430, tainted 262, firerange 40, airrange 41, waterrange 42, earthrange 43, astralrange 44, deathrange 45, naturerange 46, bloodrange 47, elementrange 23, sorceryrange 24, allrange 25, tmpfiregems 344, tmpairgems 345, tmpwatergems 346, tmpearthgems 347, tmpastralgems 348, tmpdeathgems 349, tmpnaturegems 350, tmpbloodslaves 351, patience 461, inspiringres 341, invulnerable 382"},
    {-1000, 1000, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "poisoncloud 106, uwdamage 279, darkvision 281, magicpower 324, firepower 177, coldpower 176, stormpower 174, chaospower 416, darkpower 293, springpower 231, summerpower 232, fallpower 233, winterpower 234, nobadevents 235, incunrest 223, forgebonus 118, shatteredsoul 328, castledef 215, woundfend 406"},
    {0, 10000, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "popkill 288, giftofwater 111"},
    {-10000, 10000, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "supplybonus 122, patrolbonus 170, pillagebonus 131, gold 452, falsearmy 419, resources 407"},
    {1, 1, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "stormimmune 175, stonebeing 280, inquisitor 211, drainimmune 273, undisciplined 367, singlebattle 409, deathcurse 413, noriverpass 418, taxcollector 342, comslave 432, magicimmune 451, autocompete 459, unteleportable 376, trampswallow 373, hpoverflow 353, foolscouts 420"},
    {0, 1000, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "leper 124, homesick 253"},
    {-100000, 7000, FXK_MONSTER, FXS_ITEMS | FXS_MONSTERS,
     "orvsummon20 219, orvsummon2 241, orvsummon 107, rareorvsummon 417, summon1 139, summon2 140, summon3 141, summon4 142, summon5 143, makemonsters1 164, makemonsters2 165, makemonsters3 166, makemonsters4 167, makemonsters5 168"},
    {0, 99, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "speciallook 330"},
    {0, 7000, FXK_MONSTER, FXS_ITEMS | FXS_MONSTERS,
     "battlesum1 395, battlesum2 396, battlesum3 397, battlesum4 398, battlesum5 399, batstartsum1d6 441, batstartsum2d6 442, batstartsum3d6 443, batstartsum4d6 444, batstartsum5d6 445, batstartsum1 436, batstartsum2 437, batstartsum3 438, batstartsum4 439, batstartsum5 440"},
    {0, 20, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "bonusspells 334"},
    {-13, -11, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "deathbanish 434"},
    {0, 100, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "kokytosret 314, infernoret 313, voidret 333, allret 435, divineins 450, incprovdef 352, randomspell 389, voidsanity 277"},
    {0, 900, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "digest 374, incorporate 375"},
    {-10, 10, FXK_NUMBER, FXS_ITEMS | FXS_MONSTERS,
     "mastersmith 363, masterrit 463"},
    {0, 7000, FXK_MONSTER, FXS_MONSTERS,
     "plainshape 323, forestshape 322, watershape 246, landshape 245, secondtmpshape 196, firstshape 195, secondshape 194, shapechange 193"},
    {1, 1, FXK_NUMBER, FXS_MONSTERS,
     "unique 275, aisinglerec 331, ainorec 429, slave 380, uwbug 428, bug 427, lesserhorror 391"},
    {-1000, 1000, FXK_NUMBER, FXS_MONSTERS,
     "startaff 185"},
    {1, 30000, FXK_NUMBER, FXS_MONSTERS,
     "maxage 284"},
    {-1, 30000, FXK_NUMBER, FXS_MONSTERS,
     "startage 285"},
    {-30000, 30000, FXK_NUMBER, FXS_MONSTERS,
     "older 286"},
    {1, 100, FXK_NUMBER, FXS_MONSTERS,
     "ressize 265"},
    {0, 100, FXK_NUMBER, FXS_MONSTERS,
     "homerealm 426, reclimit 381"},
    {3, 3, FXK_NUMBER, FXS_MONSTERS,
     "doomhorror 391"},
    {2, 2, FXK_NUMBER, FXS_MONSTERS,
     "greaterhorror 391"},
    {1, 10000, FXK_NUMBER, FXS_MONSTERS,
     "growhp 335, shrinkhp 336"},
    {1000, 100000, FXK_NUMBER, FXS_MONSTERS,
     "montag 457"},
    {-10000, 10000, FXK_NUMBER, FXS_MONSTERS,
     "chaosrec 458"},
    {0, 2999, FXK_SPELL, FXS_MONSTERS,
     "onebattlespell 209"},
};

// Site and nation codes are a separate numbering: "gold" is 13 here and 452 in the first table.
// Rows with FXK_ADDED append, so two #homemon commands leave two entries, while the other rows
// replace the value of an existing entry.
const modfxrow modfx2rows[] = {
    {0, 7, FXK_NUMBER | FXK_ADDED, FXS_SITES,
     "incscale 32, decscale 31"},
    {0, 7000, FXK_MONSTER | FXK_ADDED, FXS_SITES,
     "homemon 29, homecom 30, mon 11, com 12, summon 18"},
    {-10000, 10000, FXK_NUMBER, FXS_SITES,
     "gold 13, res 14"},
    {0, 100, FXK_NUMBER, FXS_SITES,
     "conjcost 60, altcost 61, evocost 62, constcost 63, enchcost 64, thaucost 65, bloodcost 66, holypower 67, holyfire 68, heal 70, curse 71, disease 21, horrormark 24, orvane 277, blessdtv 504, scry 72"},
    {1, 1, FXK_NUMBER, FXS_SITES,
     "lab 15, temple 16, claim 276, evil 291, wild 292"},
    {0, 49, FXK_NUMBER, FXS_SITES,
     "fort 17"},
    {1, 49, FXK_NUMBER | FXK_ADDED, FXS_SITES,
     "fortpart 266"},
    {-100, 100, FXK_NUMBER, FXS_SITES,
     "decunrest 19, firerange 250, airrange 251, waterrange 252, earthrange 253, astralrange 254, deathrange 255, naturerange 256, bloodrange 257, elementrange 258, sorceryrange 259, allrange 260, blessmor 500, blessatt 501, blessdef 502, blessmr 503, blesshp 505, blessstr 506, blessfireres 507, blesscoldres 508, blessshockres 509, blesspoisres 510, blessreinvig 511, blessairshld 512, blessanimawe 513, blessawe 514, blessdarkvis 515, blessprec 516, supply 20"},
    {-10, 10, FXK_NUMBER, FXS_SITES,
     "godorvchaos 281, godorvlazy 282, godorvcold 283, godorvdeath 284, godorvmisfortune 285, godorvdrain 286"},
    {0, 1000, FXK_NUMBER, FXS_SITES,
     "cluster 278, xp 22"},
    {1, 100, FXK_NUMBER, FXS_SITES,
     "voidgate 57, adventureruin 192"},
    {1, 10, FXK_NUMBER | FXK_ADDED, FXS_NATIONS,
     "homerealm 289"},
    {-100, 10000, FXK_NUMBER, FXS_NATIONS,
     "fortcost 265"},
    {0, 4, FXK_NUMBER, FXS_NATIONS,
     "fortera 264"},
    // The consistency check knows a hundred temple pictures.
    {0, 99, FXK_NUMBER, FXS_NATIONS,
     "templepic 138"},
    {-1000, 1000, FXK_NUMBER, FXS_NATIONS,
     "orvunrest 37, tradecoast 267"},
    {1, 100000, FXK_NUMBER, FXS_NATIONS,
     "labcost 134, templecost 133"},
    {0, 1000, FXK_NUMBER, FXS_NATIONS,
     "orvkill 35, castleprod 136"},
    {1, 1, FXK_NUMBER, FXS_NATIONS,
     "tombwyrmreanim 125, wightreanim 127, horsereanim 126, zombiereanim 122, autoundead 36, uwnation 293, bloodnation 207, nodeathsupply 170, nopreach 169, dyingorv 131, sacrificeorv 132, godrebirth 268, aiholdgod 269"},
    {0, 10, FXK_NUMBER, FXS_NATIONS,
     "spreadcold 46, spreadheat 47, spreadchaos 48, spreadlazy 49, spreaddeath 50"},
    {0, 1000, FXK_NUMBER | FXK_ADDED, FXS_NATIONS,
     "likespop 270"},
    {0, 99, FXK_NUMBER, FXS_NATIONS,
     "aimagerec 198, aiheavyrec 199"},
    {0, 100, FXK_NUMBER, FXS_NATIONS,
     "golemhp 43, aiawake 288"},
    {-90, 10000, FXK_NUMBER, FXS_NATIONS,
     "merccost 271"},
    {0, 7000, FXK_MONSTER | FXK_ADDED, FXS_NATIONS,
     "forestrec 294, forestcom 295, swamprec 296, swampcom 297, mountainrec 298, mountaincom 299, wasterec 300, wastecom 301, caverec 302, cavecom 303"},
    {0, 28, FXK_NUMBER, FXS_NATIONS,
     "likesterr 279, hatesterr 280"},
    {0, 7000, FXK_MONSTER, FXS_NATIONS,
     "coastcom1 158, coastcom2 159, coastunit1 160, coastunit2 161, coastunit3 162"},
};

// Matching tests just the front of the text, so a longer word must stand ahead of its own
// beginning: "cursed" comes before "curse", or the wrong bit would be set. moditemtable also
// splits this list at "cursed".
const benaffword benaffwords[] = {
    {"ethereal", MB_BEN, 0x8000000ull},
    {"float", MB_BEN, 0x800000000ull},
    {"fly", MB_BEN, 0x20000ull},
    {"slashres", MB_BEN, 0x1000000000ull},
    {"bluntres", MB_BEN, 0x2000000000ull},
    {"pierceres", MB_BEN, 0x4000000000ull},
    {"trample", MB_BEN2, 0x40ull},
    {"bers", MB_BEN, 0x100ull},
    {"run", MB_BEN2, 0x4ull},
    {"quickness", MB_BEN, 0x40000ull},
    {"barkskin", MB_BEN, 0x10ull},
    {"stoneskin", MB_BEN, 0x10000ull},
    {"ironskin", MB_BEN, 0x10000000ull},
    {"bless", MB_BEN, 0x1ull},
    {"chestwound", MB_AFF, 0x800000ull},
    {"feeblemind", MB_AFF, 0x2000000ull},
    {"mute", MB_AFF, 0x400000ull},
    {"nhwound", MB_AFF, 0x4000000ull},
    {"crippled", MB_AFF, 0x1000000ull},
    {"cursed", MB_AFF, 0x8000ull},
    {"curse", MB_AFF, 0x2ull},
    {"disease", MB_AFF, 0x1ull},
    {"nofind", MB_BEN2, 0x200ull},
    {"luck", MB_BEN, 0x2ull},
};

// Splits the packed text into one entry per keyword, each with its row's range, kind and sections.
// "onlygeosrc 702, onlygeodst 701" gives two entries with codes 702 and 701, both with the range 0
// to 28.
std::vector<modfxword> modexpandfxrows(const modfxrow *rows, size_t n) {
  std::vector<modfxword> out;
  for (size_t r = 0; r < n; r++) {
    const char *s = rows[r].words;
    while (*s) {
      // Zero-filled, and the copy stops one short of the array's size, so the keyword ends in a
      // NUL.
      modfxword w = {};
      int32_t k = 0;
      while (*s && *s != ' ' && k < (int32_t)sizeof w.keyword - 1) w.keyword[k++] = *s++;
      w.code = 0;
      while (*s == ' ') s++;
      while (*s >= '0' && *s <= '9') w.code = w.code * 10 + (*s++ - '0');
      while (*s == ',' || *s == ' ') s++;
      w.lo = rows[r].lo;
      w.hi = rows[r].hi;
      w.kind = rows[r].kind;
      w.sections = rows[r].sections;
      out.push_back(w);
    }
  }
  return out;
}

// Each table is built once and lives until the program ends, so modfxwords can hand out a pointer
// into it.
const std::vector<modfxword> &modfxwordtable(int32_t second) {
  static const std::vector<modfxword> one = modexpandfxrows(modfxrows, sizeof modfxrows / sizeof modfxrows[0]);
  static const std::vector<modfxword> two = modexpandfxrows(modfx2rows, sizeof modfx2rows / sizeof modfx2rows[0]);
  return second ? two : one;
}

// Matches the pattern and reads the value; 0 for no match, -1 when the match
// was refused, else the pattern's length with *value set.
int32_t modfxmatch(const modcursor &c, const char *p, const char *keyword, int64_t lo, int64_t hi, int32_t kind,
                int32_t *value) {
  char pattern[40];
  // Words with a value must be followed by a space, which keeps "orvsummon" from matching
  // "orvsummon2". A flag matches on its letters alone, whatever follows them.
  const bool flag = lo == hi;
  snprintf(pattern, sizeof pattern, flag ? "%s" : "%s ", keyword);
  const size_t n = strlen(pattern);
  const char *end = c.text + c.len;
  // p may have been moved on by an earlier match, so it is checked that the pattern still fits
  // before the end of the text.
  if (p < c.text || p + n > end || strncmp(p, pattern, n) != 0) return 0;
  if (flag) {
    *value = (int32_t)lo;
    return (int32_t)n;
  }
  static char rest[RESTOFLINE];
  restofline(p + n, rest);
  int64_t v = 0;
  // The bits outside FXK_KIND, such as FXK_ADDED, say how to store the value and must not affect
  // how it is read.
  const int32_t base = kind & FXK_KIND;
  // Monsters and spells can be given by quoted name or by number. A number skips the name lookup,
  // which is how the negative values that some monster rows allow get through.
  if (base != FXK_NUMBER && strchr(rest, '"')) {
    char name[QUOTED500] = {};
    readquoted500(rest, name);
    v = base == FXK_MONSTER ? monnr(name) : spellname2nbr(name);
    if (v < 0) {
      modrefuse(c, base == FXK_MONSTER ? "Bad #%s command, no monster called '%s'" : "Bad #%s command, no spell called '%s'",
                keyword, name);
      return -1;
    }
  } else {
    // A number outside the range is pulled to the nearer bound and not refused: "fear 250" stores
    // 100, and "maxage 0" stores 1.
    int32_t x = 0;
    scanints(rest, &x, 1);
    v = x;
  }
  *value = (int32_t)(v < lo ? lo : v > hi ? hi : v);
  return (int32_t)n;
}

}  // namespace

int32_t modfxwords(int32_t second, const modfxword **words) {
  const std::vector<modfxword> &w = modfxwordtable(second);
  *words = w.data();
  return (int32_t)w.size();
}

int32_t benaffwordlist(const benaffword **words) {
  *words = benaffwords;
  return (int32_t)(sizeof benaffwords / sizeof benaffwords[0]);
}

// Removes each entry with this code and closes the gaps. w never runs ahead of i, so pairs can
// move down in place: dropping 702 from 700, 702, 701 leaves 700, 701, 0. The spell index is not
// checked here, so the caller has to do it.
void modspellattrdrop(int32_t spell, int32_t code) {
  spellrow &r = spelldata[spell];
  int32_t w = 0;
  for (int32_t i = 0; i < SPELLFX && r.fxid[i]; i++)
    if (r.fxid[i] != (uint32_t)code) r.fxid[w] = r.fxid[i], r.fxval[w++] = r.fxval[i];
  for (int32_t i = w; i < SPELLFX; i++) r.fxid[i] = 0, r.fxval[i] = 0;
}

// Returns the characters used, or 0 when the keyword does not match. Storing does not affect the
// result, so a matched word is used up even if no target is set.
int32_t modfx(const modcursor &c, const char *p, const char *keyword, int32_t code, int64_t lo, int64_t hi,
              int32_t kind) {
  int32_t v = 0;
  const int32_t n = modfxmatch(c, p, keyword, lo, hi, kind, &v);
  // A refused value still uses up the keyword and its space, so the scan moves past the command
  // and does not try the same text as another word. Refusals come from words with a value, which
  // do have that space.
  if (n <= 0) return n < 0 ? (int32_t)strlen(keyword) + 1 : 0;
  if (modcurrent.mon >= 0) setmonspecial(modcurrent.mon, code, v);
  if (modcurrent.item >= 0) {
    dbgprintf("addmagicitemfx %s %d, itemnr %d\n", keyword, v, modcurrent.item);
    // Replace mode: repeating a keyword changes the value the item already has for that code and
    // adds no second entry.
    setitemfx(modcurrent.item, code, v, 1);
  }
  if (modcurrent.spell >= 0 && modcurrent.spell < SPELLROWS) {
    // An attribute of value 0 is none; the consistency check refuses one kept.
    if (v == 0) modspellattrdrop(modcurrent.spell, code);
    else setspellattr((uint32_t)modcurrent.spell, (uint32_t)code, v);
  }
  return n;
}

int32_t modfx2(const modcursor &c, const char *p, const char *keyword, int32_t code, int64_t lo, int64_t hi,
               int32_t kind) {
  int32_t v = 0;
  const int32_t n = modfxmatch(c, p, keyword, lo, hi, kind, &v);
  if (n <= 0) return n < 0 ? (int32_t)strlen(keyword) + 1 : 0;
  // Ranges and reading are the same as in modfx; what differs is that the kind decides between
  // appending and replacing.
  const int32_t replace = (kind & FXK_ADDED) ? 0 : 1;
  if (modcurrent.site >= 0) setsitefx(modcurrent.site, code, v, replace);
  if (modcurrent.nation >= 0) setnationfx(modcurrent.nation, code, v, replace);
  return n;
}

// Bits are added with OR and this function clears none, so repeating a flag is harmless. The
// halves are joined as high << 32 | low: benhi 8 with benlo 0 sets 0x800000000. The length is
// returned even when no item is current, so the text is still used up.
int32_t parsemodbenaff(const char *p, const char *keyword, uint32_t benlo, uint32_t benhi, uint32_t ben2lo,
                       uint32_t ben2hi, uint32_t afflo, uint32_t affhi) {
  dbgprintf("parsemodbenaff %s, itemnr %d\n", keyword, modcurrent.item);
  const size_t n = strlen(keyword);
  if (strncmp(p, keyword, n) != 0) return 0;
  dbgprintf("  yup\n");
  const int32_t t = modcurrent.item;
  if (t >= 0 && t < ITEMROWS) {
    itemdata[t].ben |= (uint64_t)benhi << 32 | benlo;
    itemdata[t].ben2 |= (uint64_t)ben2hi << 32 | ben2lo;
    itemdata[t].aff |= (uint64_t)affhi << 32 | afflo;
  }
  return (int32_t)n;
}

// Tries the words of one section in table order. After a match p stands behind the keyword and the
// remaining words are tried from there, so one call can take more than one. A result of 0 means
// nothing matched.
int32_t modfxsection(const modcursor &c, int32_t section) {
  // Sites and nations use the second table and its setters, while the other sections use the
  // first.
  const int32_t second = (section & (FXS_SITES | FXS_NATIONS)) != 0;
  const char *start = c.text + c.pos + 1, *p = start;
  for (const modfxword &w : modfxwordtable(second)) {
    if (!(w.sections & section)) continue;
    p += second ? modfx2(c, p, w.keyword, w.code, w.lo, w.hi, w.kind) : modfx(c, p, w.keyword, w.code, w.lo, w.hi, w.kind);
    if (p >= c.text + c.len) break;
  }
  const int64_t used = p - start;
  // Limited to the characters left after the cursor, so a caller that adds the result stays within
  // the text.
  return used > c.len - c.pos ? c.len - c.pos : (int32_t)used;
}

// The flag counterpart of modfxsection: it walks the whole mask list without a section filter, and
// the matched bits go to the current item.
int32_t modbenaffsection(const modcursor &c) {
  const char *start = c.text + c.pos + 1, *p = start;
  for (const benaffword &w : benaffwords) {
    // Six halves in the order parsemodbenaff takes them, with the pair chosen by the word's mask.
    // The 0x1000000000 of "slashres" becomes low 0 and high 0x10.
    uint32_t m[6] = {};
    m[w.mask * 2] = (uint32_t)w.bit;
    m[w.mask * 2 + 1] = (uint32_t)(w.bit >> 32);
    p += parsemodbenaff(p, w.keyword, m[0], m[1], m[2], m[3], m[4], m[5]);
    if (p >= c.text + c.len) break;
  }
  return (int32_t)(p - start);
}

// Sets, replaces or removes one attribute and returns the slot it worked on. A value of 0 removes.
// The result is -1 for a bad monster or code, for removing something absent, and for a full list.
int32_t setmonspecial(int32_t mon, int32_t code, int32_t value) {
  if (mon < 0 || mon >= MONROWS || code < 1) return -1;
  monrow &m = mondata[mon];
  // The first walk stops at the list's end, so a matching id among old slots behind the end is not
  // mistaken for a live one.
  for (int32_t i = 0; i < MONFX && m.fxid[i]; i++) {
    if (m.fxid[i] != code) continue;
    m.fxval[i] = value;
    if (value != 0) return i;
    // The rest of the list moves down one, because a zero id in the middle would end the list
    // early and hide what follows. The last slot becomes free.
    for (int32_t j = i; j < MONFX - 1; j++) {
      m.fxid[j] = m.fxid[j + 1];
      m.fxval[j] = m.fxval[j + 1];
    }
    m.fxid[MONFX - 1] = 0;
    return i;
  }
  // The code was not found above, so there is nothing to remove, and adding it would store an
  // attribute without a value.
  if (value == 0) return -1;
  for (int32_t i = 0; i < MONFX; i++) {
    // Besides the end of the list, an entry with value 0 counts as free and is overwritten. Its
    // successors are still live in that case, so the list is closed behind the slot just when it
    // was the end.
    if (m.fxid[i] == code || m.fxid[i] == 0 || m.fxval[i] == 0) {
      // A slot past the end must not leave the list open behind it.
      const bool wasend = m.fxid[i] == 0;
      m.fxid[i] = (uint16_t)code;
      m.fxval[i] = value;
      if (wasend && i + 1 < MONFX) m.fxid[i + 1] = 0;
      return i;
    }
  }
  return -1;
}

// The walk the item, site and nation lists share: same code replaced in
// replace mode, else the first empty slot, closed behind; -1 when full.
template <typename ID, typename VAL, int N>
static int32_t modfxlistset(ID (&id)[N], VAL (&val)[N], int32_t code, int32_t value, int32_t replace) {
  for (int32_t i = 0; i < N; i++) {
    // In replace mode the first entry with this code takes the new value. In append mode the test
    // fails and the walk goes on to the end: adding 29 to the list 29, 0 gives 29, 29, 0.
    if (id[i] == (ID)code && id[i] != 0 && replace) {
      val[i] = value;
      return i;
    }
    // For a signed id type a negative id counts as empty too; for an unsigned one this is a test
    // for 0.
    if (id[i] <= 0) {
      id[i] = (ID)code;
      val[i] = value;
      // Slots behind the end may hold old ids, and without this zero they would come back to life.
      // Filling the last slot needs no end mark, since the array's size bounds the list.
      if (i + 1 < N) id[i + 1] = 0;
      return i;
    }
  }
  return -1;
}

// A value of 0 removes each entry with this code, whatever replace says. Other values go through
// the shared walk, and a full list leaves the item unchanged.
void setitemfx(int32_t item, int32_t code, int32_t value, int32_t replace) {
  if (item < 0 || item >= ITEMROWS || code < 1) return;
  itemrow &t = itemdata[item];
  if (value == 0) {
    // An ability of value 0 is none; the consistency check refuses one kept.
    int32_t w = 0;
    for (int32_t i = 0; i < ITEMFX && t.fxid[i]; i++)
      if (t.fxid[i] != code) t.fxid[w] = t.fxid[i], t.fxval[w++] = t.fxval[i];
    // Clearing the ids is enough here, since a value behind an id of 0 is not read as part of the
    // list.
    for (int32_t i = w; i < ITEMFX; i++) t.fxid[i] = 0;
    return;
  }
  modfxlistset(itemdata[item].fxid, itemdata[item].fxval, code, value, replace);
}

// Unlike an item's ability, a value of 0 is stored and does not remove the entry. Returns the slot
// used, or -1 for a bad site or code or a full list.
int32_t setsitefx(int32_t site, int32_t code, int32_t value, int32_t replace) {
  if (site < 0 || site >= SITEROWS || code < 1) return -1;
  return modfxlistset(sitedata[site].featid, sitedata[site].featval, code, value, replace);
}

// Same rules as setsitefx. Keeping 0 matters for keywords where it is an ordinary value, such as
// templepic with its range of 0 to 99.
int32_t setnationfx(int32_t nation, int32_t code, int32_t value, int32_t replace) {
  if (nation < 0 || nation >= NATIONROWS || code < 1) return -1;
  return modfxlistset(nationdata[nation].featid, nationdata[nation].featval, code, value, replace);
}
