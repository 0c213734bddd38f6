/*
 * Chooses personal names for new commanders and builds the short texts that name units, types and
 * rulers. randomname first settles on a list number through a chain of rules, from type traits
 * over recruiting nations, sex and single types to an attribute of the type, where a later rule
 * that applies replaces the earlier result; only then does it draw. The display functions write to
 * static buffers, so callers own nothing and must use or copy a text before its buffer comes round
 * again.
 */
#include "game/names.h"
#include "game/fxcodes.h"
#include <cstdio>
#include <cstring>
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/monflags.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_recruit.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"
#include "gamedata/nations.h"
#include "gamedata/uniquenames.h"

namespace {

enum {
  MAXNAMESDRAWN = 900,  // names after this many in a list are never drawn
  FX_HOMEREALM = 426,
  FX_SHAPE3 = 246,
  FX_SHAPE4 = 245,
  TEXTLEN = 100,
  TITLEBUFLEN = 200,
};

// Nations whose recruits share a name list; the first group with a nation
// that can recruit the type decides.
struct nationgroup {
  int16_t list;
  int16_t nations[7];  // 0 ends
};
const nationgroup nationgroups[] = {
    {1, {45, 13, 71}},
    {2, {37}},
    {4, {39, 64}},
    {6, {36, 35}},
    {7, {33, 5, 60}},
    {9, {48, 16, 49, 74}},
    {11, {46, 14, 72}},
    {13, {15, 47, 73}},
    {14, {40, 65}},
    {15, {50, 20, 21, 75, 76}},
    {16, {51, 23}},
    {17, {87, 88, 83, 84, 91, 92}},
    {21, {42, 67, 10}},
    {23, {66, 41, 12}},
    {26, {43, 11}},
    {29, {53, 25, 78}},
    {31, {7}},
    {34, {27, 69, 54}},
    {36, {9}},
    {37, {8}},
    {42, {18, 38}},
    {46, {24}},
    {48, {79}},
    {51, {29, 56, 44, 17, 70}},
};

// Single types with a list of their own: ranges of type numbers.
struct exception {
  int16_t list;
  int16_t lo, hi;
};
// Both ends of a range count, so a single type has lo equal to hi, and {1, 304, 306} covers 304,
// 305 and 306. listbyexception takes the first match, so an earlier row would win where ranges
// overlapped.
const exception exceptions[] = {
    {1, 88, 88}, {1, 304, 306}, {1, 372, 372}, {1, 446, 446}, {1, 449, 449}, {1, 489, 489},
    {1, 492, 492}, {1, 526, 526}, {1, 632, 632}, {1, 638, 638}, {1, 983, 992}, {1, 1025, 1025},
    {1, 1090, 1092},
    {2, 54, 54}, {2, 56, 56}, {2, 58, 58}, {2, 60, 60}, {2, 64, 66}, {2, 212, 212}, {2, 658, 658},
    {2, 848, 850}, {2, 856, 856}, {2, 1378, 1378},
    {3, 151, 154}, {3, 956, 956},
    {4, 70, 70}, {4, 113, 117}, {4, 240, 240}, {4, 325, 325}, {4, 377, 378}, {4, 738, 740},
    {4, 748, 749}, {4, 1012, 1019},
    {6, 0, 0}, {6, 5, 6}, {6, 37, 37}, {6, 41, 43}, {6, 52, 52}, {6, 296, 296}, {6, 505, 506},
    {6, 662, 671}, {6, 683, 689}, {6, 736, 737}, {6, 761, 761}, {6, 763, 763}, {6, 765, 765},
    {6, 830, 830}, {6, 1385, 1386},
    {7, 13, 13}, {7, 15, 15}, {7, 46, 46}, {7, 301, 301}, {7, 311, 311}, {7, 371, 371},
    {7, 746, 747}, {7, 775, 775}, {7, 1371, 1371},
    {8, 242, 242}, {8, 435, 435}, {8, 472, 472}, {8, 600, 601}, {8, 774, 774}, {8, 1342, 1343},
    {9, 231, 232}, {9, 236, 236}, {9, 238, 238}, {9, 469, 470}, {9, 516, 516}, {9, 561, 561},
    {9, 661, 661}, {9, 709, 709}, {9, 812, 812}, {9, 961, 961}, {9, 964, 964}, {9, 1230, 1230},
    {9, 1232, 1233},
    {10, 237, 237}, {10, 359, 360}, {10, 430, 430}, {10, 562, 563}, {10, 627, 627},
    {10, 705, 705}, {10, 711, 711}, {10, 901, 901}, {10, 1226, 1228}, {10, 1231, 1231},
    {10, 1348, 1348},
    {11, 202, 203}, {11, 252, 252}, {11, 418, 418}, {11, 509, 509}, {11, 556, 556},
    {11, 951, 951}, {11, 1372, 1373},
    {12, 204, 204}, {12, 557, 557},
    {13, 320, 320}, {13, 392, 392}, {13, 464, 465}, {13, 543, 543}, {13, 626, 626},
    {13, 690, 693}, {13, 1364, 1366}, {13, 1384, 1384}, {13, 1387, 1387},
    {14, 148, 149}, {14, 222, 225}, {14, 440, 440}, {14, 607, 607}, {14, 744, 745},
    {14, 1029, 1033},
    {15, 263, 264}, {15, 284, 284}, {15, 323, 324}, {15, 422, 422}, {15, 500, 501},
    {15, 518, 519}, {15, 541, 541}, {15, 544, 544}, {15, 605, 605}, {15, 633, 633},
    {15, 784, 784}, {15, 786, 786}, {15, 837, 842}, {15, 844, 847}, {15, 853, 853},
    {15, 948, 948}, {15, 1083, 1085}, {15, 1224, 1224}, {15, 1229, 1229},
    {16, 280, 281}, {16, 401, 402}, {16, 785, 785}, {16, 855, 855}, {16, 913, 913},
    {16, 950, 950}, {16, 955, 955}, {16, 1379, 1379},
    {19, 138, 138}, {19, 249, 249}, {19, 255, 255}, {19, 261, 261}, {19, 343, 344},
    {19, 346, 357}, {19, 363, 364}, {19, 385, 385}, {19, 387, 387}, {19, 473, 473},
    {19, 485, 485}, {19, 507, 507}, {19, 588, 588}, {19, 592, 592}, {19, 606, 606},
    {19, 610, 610},
    {20, 334, 334}, {20, 394, 394}, {20, 510, 510}, {20, 609, 609}, {20, 1374, 1374},
    {21, 803, 803}, {21, 902, 905}, {21, 926, 927}, {21, 930, 930}, {21, 940, 941},
    {21, 1338, 1338}, {21, 1345, 1345}, {21, 1709, 1711}, {21, 1771, 1771},
    {22, 813, 813},
    {23, 958, 958},
    {24, 1422, 1422},
    {25, 891, 891}, {25, 946, 946},
    {26, 957, 957}, {26, 1346, 1346},
    {29, 1350, 1351},
    {30, 1322, 1322}, {30, 1325, 1325}, {30, 1330, 1330}, {30, 1332, 1332}, {30, 1341, 1341},
    {30, 1344, 1344},
    {34, 1339, 1339},
    {35, 367, 367}, {35, 369, 370}, {35, 1185, 1186},
    {36, 1188, 1188},
    {37, 1225, 1225},
};

// The female list that stands for each list; any list not named gives 19.
int32_t femalelist(int32_t n) {
  // List 17 maps to itself and so serves both sexes; without its pair it would fall to 19.
  static const int16_t pairs[][2] = {{11, 12}, {13, 20}, {15, 16}, {17, 17}, {26, 25},
                                     {29, 30}, {31, 32}, {34, 33}, {37, 38}, {40, 50},
                                     {42, 43}, {46, 47}, {48, 50}, {49, 50}};
  for (const auto &p : pairs)
    if (p[0] == n) return p[1];
  return 19;
}

int32_t has(const char *name, const char *part) { return strstr(name, part) != nullptr; }

// The list by flags, name, number and attributes, each later rule replacing
// an earlier one.
int32_t listbytype(int32_t mnr) {
  const monrow &m = mondata[mnr];
  uint64_t f = m.flags;
  int32_t n = 0;
  // Order decides which trait wins: a type with MF_COLDRES and MF_HEAL goes from 0 to 11 to 9, and
  // MF_UNDEAD further down would still turn that into 5.
  if (f & MF_COLDRES) n = 11;
  if (m.size == 4) n = 15;
  if (f & MF_HEAL) n = 9;
  if (f & (MF_AMPHIBIAN | MF_AQUATIC)) n = 17;
  if (f & MF_HEATAURA) n = 1;
  if (f & MF_ANIMAL) n = 44;
  if (f & MF_ILLUSION) n = 15;
  if (f & MF_COLDBLOOD) n = 13;
  // Repeats the size 4 case for cold-resistant types because the rules in between may have
  // replaced 15: with MF_HEAL as well, the list goes 11, 15, 9 and back to 15.
  if (m.size == 4 && (f & MF_COLDRES)) n = 15;
  if (has(m.name, "Barbarian")) n = 31;
  if (has(m.name, "Samurai") || has(m.name, "Dai") || has(m.name, "Ronin")) n = 34;
  if (has(m.name, "Jaguar Tribe")) n = 23;
  if (has(m.name, "Lion Tribe")) n = 26;
  if (has(m.name, "Huskarl") || has(m.name, "Herse")) n = 15;
  if (has(m.name, "Elemental")) n = 7;
  // Here the whole name must match, so a longer name that contains the word does not qualify.
  if (strcmp(m.name, "Dragon") == 0) n = 15;
  if (has(m.name, "Troll")) n = 15;
  if (mnr >= 1100 && mnr <= 1115) n = 6;
  if (mnr >= 1116 && mnr <= 1136) n = 29;
  if (mnr >= 1318 && mnr <= 1337) n = 29;
  if (getmonfx(mnr, AB_VOIDSANITY) > 0) n = 17;
  if (f & MF_UNDEAD) n = 5;
  if (f & MF_DEMON) n = 40;
  // Indexed by the realm number itself, so entry 0 is a filler. Realm 2 gives list 42 and
  // overrides even the undead and demon lists.
  static const int16_t realms[10] = {0, 15, 42, 7, 21, 51, 23, 26, 29, 17};
  int32_t realm = getmonfx(mnr, FX_HOMEREALM);
  if (realm >= 1 && realm <= 9) n = realms[realm];
  return n;
}

// Keeps the list passed in when no group has a nation that can recruit the type. A 0 or the
// seventh entry ends a group, so nation 0 cannot be listed.
int32_t listbynation(int32_t mnr, int32_t n) {
  for (const nationgroup &g : nationgroups)
    for (int32_t i = 0; i < 7 && g.nations[i]; i++)
      if (natcanrecruit(mnr, g.nations[i])) return g.list;
  return n;
}

int32_t listbyexception(int32_t mnr, int32_t n) {
  for (const exception &e : exceptions)
    if (mnr >= e.lo && mnr <= e.hi) return e.list;
  return n;
}

int32_t namecount(int32_t list) {
  int32_t c = namelisthigh(namelist[list], NAMELISTLEN) + 1;
  return c > MAXNAMESDRAWN ? MAXNAMESDRAWN : c;
}

char *settext(char *b, const char *text) {
  mystrcpy(b, text, TEXTLEN);
  return b;
}

// The text for a number that names no unit of a known type, else null.
const char *badunit(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS) return "no unit";
  int32_t mnr = unit[unr].mnr;
  if (mnr < 0 || mnr > highestmon) return "bad unit";
  return nullptr;
}

// The next of a function's eight buffers.
char *nextbuf(char (*bufs)[TEXTLEN], int32_t *counter) {
  // The counter moves first, so a function starts with buffer 1 and reaches buffer 0 on its eighth
  // call.
  if (++*counter >= 8) *counter = 0;
  return bufs[*counter];
}

}  // namespace

int32_t randomname(int32_t mnr, char *out, int32_t shapes) {
  quitif(mnr < 0 || mnr > MAXMNR, "randomname: bad mtype");
  int32_t n = listbytype(mnr);
  // Must run before the female mapping, which translates whatever list was chosen up to then.
  n = listbynation(mnr, n);
  if (mondata[mnr].flags & MF_FEMALE) {
    n = femalelist(n);
    if ((mnr >= 1170 && mnr <= 1175) || (mnr >= 346 && mnr <= 357)) n = 35;
  }
  // Comes after the female mapping, so a listed type gets exactly this list whatever its sex.
  n = listbyexception(mnr, n);
  int32_t nametype = getmonfx(mnr, AB_NAMETYPE);
  // Values from 100 name a list directly, 134 giving list 34; lower ones change nothing here.
  if (nametype >= 100) n = nametype - 100;
  if (n == 0 && shapes) {
    static const int16_t shapeattrs[4] = {AB_FIRSTSHAPE, AB_SHAPECHANGE, FX_SHAPE3, FX_SHAPE4};
    int32_t other = 0;
    // The first attribute that is not 0 decides, in the order of shapeattrs; a negative one ends
    // the search without giving a shape.
    for (int32_t a : shapeattrs)
      if ((other = getmonfx(mnr, a)) != 0) break;
    if (other > 0) {
      // Passing 0 for shapes keeps this one level deep; two types that are each other's shapes
      // could otherwise call back and forth without end when both arrive at list 0. The name it
      // leaves in out is overwritten below.
      int32_t used = randomname(other, out, 0);
      if (used != 0) n = used;
    }
  }
  quitif(n < 0 || n >= NAMELISTS, "bad nametype");
  int32_t count = namecount(n);
  if (count == 0 && n != 0) {
    // An empty list must not stop the game: the general list stands in.
    dbgprintf("*** Warning: randomname: no name in list %d, list 0 used\n", n);
    n = 0;
    count = namecount(0);
  }
  if (count > 0) {
    mystrcpy(out, namelist[n][random(count)], RNAMELEN);
  } else {
    dbgprintf("*** Warning: randomname: no name in list 0\n");
    out[0] = 0;
  }
  // Replaces the name after the draw, so the random number is used up either way and the returned
  // list is still the one drawn from.
  for (int32_t i = 0; i < UNIQUENAMEROWS && uniquenames[i].mnr != UNIQUENAME_END; i++)
    if (uniquenames[i].mnr == mnr) {
      mystrcpy(out, uniquenames[i].name, RNAMELEN);
      break;
    }
  // Copied last, so a fixed name beats a row of uniquenames for the same type.
  if (fixednames[mnr][0]) mystrcpy(out, fixednames[mnr], RNAMELEN);
  return n;
}

const char *unitname(int32_t unr) {
  static char bufs[8][TEXTLEN];
  static int32_t counter;
  char *b = nextbuf(bufs, &counter);
  if (const char *bad = badunit(unr)) return settext(b, bad);
  // A unit counts as a commander only when the link holds both ways: its cnr must lead to a com
  // record whose unr leads back to it.
  int32_t mnr = unit[unr].mnr, c = unit[unr].cnr;
  // A broken link still gets a text here: log lines name units while the
  // state is being checked.
  if (c >= 0 && c < MAXCOMS && com[c].unr == unr)
    snprintf(b, TEXTLEN, "%s the %s", com[c].name, mondata[mnr].name);
  else
    mystrcpy(b, mondata[mnr].name, TEXTLEN);
  return b;
}

const char *unittypename(int32_t unr) {
  static char bufs[8][TEXTLEN];
  static int32_t counter;
  char *b = nextbuf(bufs, &counter);
  const char *bad = badunit(unr);
  return settext(b, bad ? bad : mondata[unit[unr].mnr].name);
}

const char *montypename(int32_t mnr, int32_t count) {
  static char bufs[8][TEXTLEN];
  static int32_t counter;
  char *b = nextbuf(bufs, &counter);
  if (mnr < 0 || mnr > highestmon) return settext(b, "no monster");
  // A count of 0 or 2 takes the plural. comtitle works within PLURALLEN, 80 bytes, which fits the
  // buffer of 100.
  comtitle(count == 1 ? 1 : 0, mondata[mnr].name, b);
  return b;
}

const char *comnamestr(int32_t cnr) {
  static char buf[TEXTLEN];
  if (cnr < 0 || cnr >= MAXCOMS) {
    snprintf(buf, TEXTLEN, "no com (%d)", cnr);
    return buf;
  }
  // The text lies in unitname's buffers, so this call uses up one of its eight turns. unitname
  // also copes with a commander whose unr is out of range.
  return unitname(com[cnr].unr);
}

const char *rulertitle(int32_t k, int32_t natflag, int32_t titleflag) {
  static char buf[TITLEBUFLEN];
  // Emptied first because a bad kingdom returns the buffer as it is, and the text of the previous
  // call would otherwise show.
  buf[0] = 0;
  if (k < 0 || k >= MAXKINGDOMS) return buf;
  mystrcpy(buf, kingdom[k].name, TITLEBUFLEN);
  if (natflag) {
    mystrcat(buf, isdisciple(k) ? ", Ruler of " : ", God of ", TITLEBUFLEN);
    mystrcat(buf, nationdata[k].name, TITLEBUFLEN);
  }
  if (titleflag) {
    mystrcat(buf, ", ", TITLEBUFLEN);
    mystrcat(buf, orvanes[k].title, TITLEBUFLEN);
  }
  return buf;
}

// Works in place and keeps the length: "50%d" becomes "50 d". A null text is ignored.
void percent2blank(char *text) {
  if (!text) return;
  for (char *p = text; *p; p++)
    if (*p == '%') *p = ' ';
}
