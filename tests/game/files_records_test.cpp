/*
 * Checks the byte form of single game records, such as units, commanders, provinces, kingdoms and
 * settings. A fill function puts repeatable arbitrary values into a table, a put function writes
 * them to r.bin, and a get function reads them back. The list from forms() runs the same tests
 * over the record kinds: same bytes after a round trip, nothing taken from a cut file, nothing
 * taken in check-only mode. Later tests cover older file versions, values out of range and the
 * limits themselves. A refused read returns false and leaves its reason in gamefileerror.
 */
#include "game/files_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/binio.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "tests/game/filesfixture.h"
#include "tests/game/unitfixture.h"

namespace {

using writer = std::function<void(FILE *)>;
using reader = std::function<bool(FILE *)>;
using bytes = std::vector<uint8_t>;

bytes written(const writer &w) {
  FILE *f = fopen("r.bin", "wb");
  w(f);
  fclose(f);
  return filebytes("r.bin");
}

// Reads the bytes; true when the reader accepted them and used every byte.
bool readall(const bytes &b, const reader &r) {
  writebytes("r.bin", b);
  FILE *f = fopen("r.bin", "rb");
  bool ok = r(f);
  // A byte left over means the reader stopped short of the record's end, which would put the next
  // record in a file out of step.
  bool rest = fgetc(f) != EOF;
  fclose(f);
  return ok && !rest;
}

// Fills memory from a seed, the same way each time, so a failing case can be repeated. Seed 1
// becomes 0x41c67ea6, and bits 16 to 23 give the first byte, 0xc6. The product wraps modulo 2^32,
// which is defined for uint32_t.
void scramble(void *p, size_t n, uint32_t seed) {
  auto *b = static_cast<uint8_t *>(p);
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1103515245u + 12345u;
    b[i] = static_cast<uint8_t>(seed >> 16);
  }
}

void cleartables() {
  emptytables();
  clearspellbooks();
  clearresearch();
  cleareventcal();
  clearendstats();
  clearusedheroes();
  for (int32_t l = 0; l < MAXLANDS; l++) {
    memset(&land[l], 0, sizeof land[l]);
    memset(&landgeo[l], 0, sizeof landgeo[l]);
  }
}

// Every record filled with arbitrary values that the readers accept.
void fillunit(int32_t u, uint32_t seed) {
  scramble(&unit[u], sizeof unit[u], seed);
  // The type and owner are set after scramble, which would overwrite them. Types stay below 7000
  // and owners below 200, since get_unit refuses type 7001 and owner 200.
  setunitmnr(u, seed % 7000);
  unit[u].owner = static_cast<int16_t>(seed % 200);
}

void fillcom(int32_t c, uint32_t seed) {
  scramble(&com[c], sizeof com[c], seed);
  mystrcpy(com[c].name, "Ulf Stonehand", COMNAMELEN);
  setcomunr(c, c + 10);
  com[c].spare = 0;
  for (uint8_t &p : com[c].paths) p %= 101;
  // Masking off the sign first keeps the remainder from being negative, so items fall in 0 to 999.
  // The commander readers refuse -1 and 1000.
  for (int16_t &i : com[c].items) i = static_cast<int16_t>((i & 0x7fff) % MAXITEMS);
}

void fillkingdom(int32_t k, uint32_t seed) {
  scramble(&kingdom[k], sizeof kingdom[k], seed);
  mystrcpy(kingdom[k].name, "Testland", KDMNAMELEN);
}

void fillland(int32_t l, uint32_t seed) {
  scramble(&land[l], sizeof land[l], seed);
  scramble(&landgeo[l], sizeof landgeo[l], seed + 1);
  landrec &r = land[l];
  mystrcpy(r.name, "Greenmarch", LANDNAMELEN);
  r.cqlen = 3;
  r.uqlen = UQUEUELEN;
  r.defence = 40;
  // searched is stored as a sparse list, so it is cleared and given three entries, among them the
  // last valid pair: getland refuses 200 as first index and 9 as second.
  memset(r.searched, 0, sizeof r.searched);
  r.searched[0][0] = 5;
  r.searched[199][8] = 254;
  r.searched[17][3] = 1;
  mystrcpy(landgeo[l].skybox, "sky", LANDPICNAMELEN);
  mystrcpy(landgeo[l].batmap, "random", LANDPICNAMELEN);
}

void fillorvanes(int32_t k, uint32_t seed) {
  scramble(&orvanes[k], sizeof orvanes[k], seed);
  mystrcpy(orvanes[k].title, "the Undying", TITLELEN);
  // An id of 0 ends the stored list, so setting the lowest bit keeps the 64 ids from cutting it
  // short.
  for (uint32_t &id : orvanes[k].effid) id |= 1;  // a full list of 64
}

void fillsettings(uint32_t seed) {
  scramble(&gameinfo, sizeof gameinfo, seed);
  gameinfo.hofsize = 10;
  gameinfo.selast = 2;
  gameinfo.lastmod = 1;
  for (auto &t : gameinfo.setext) mystrcpy(t, "reserved text", SETEXTLEN);
  for (auto &m : gameinfo.modfile) mystrcpy(m, "fire.dm", MODFILELEN);
  mystrcpy(global_mappic, "islands.tga", MAPPICLEN);
  scramble(maptextcol, sizeof maptextcol, seed + 3);
}

// One kind of record with its three steps. fill, put and get must name the same slot, or the
// comparison would look at another record than the one read.
struct form {
  const char *name;
  std::function<void(uint32_t)> fill;
  writer put;
  reader get;
};

// Several entries use the last slot their reader takes: enchantment 299, message 3999, letter slot
// 31 of sender 199. The refusal cases further down try the numbers just past these.
std::vector<form> forms() {
  return {
      {"unit", [](uint32_t s) { fillunit(7, s); }, [](FILE *f) { put_unit(7, f); },
       [](FILE *f) { return get_unit(7, f, 0, -1); }},
      {"commander", [](uint32_t s) { fillcom(3, s); }, [](FILE *f) { put_com(3, f); },
       [](FILE *f) { return get_com(3, f, 0, -1); }},
      {"pretender commander", [](uint32_t s) { fillcom(3, s); setcomunr(3, -1); }, [](FILE *f) { put_com(3, f); },
       [](FILE *f) { return get_com_nu(3, f); }},
      {"kingdom", [](uint32_t s) { fillkingdom(9, s); }, [](FILE *f) { put_kingdom(9, f); },
       [](FILE *f) { return get_kingdom(9, f, 0, -1); }},
      {"spell block",
       [](uint32_t s) {
         scramble(spellbook[9], sizeof spellbook[9], s);
         scramble(&research[9], sizeof research[9], s + 1);
       },
       [](FILE *f) { put_spellstuff(9, f); }, [](FILE *f) { return get_splstf(9, f, 0, -1); }},
      {"province", [](uint32_t s) { fillland(12, s); }, [](FILE *f) { put_land(12, f); },
       [](FILE *f) { return getland(12, f, 0, -1); }},
      {"sway", [](uint32_t s) { fillorvanes(4, s); }, [](FILE *f) { put_orvanes(4, f); },
       [](FILE *f) { return get_orvanes(4, f); }},
      {"mercenaries",
       [](uint32_t s) {
         scramble(&merc[2], sizeof merc[2], s);
         mystrcpy(merc[2].name, "Iron Band", MERCNAMELEN);
       },
       [](FILE *f) { put_merc(2, f); }, [](FILE *f) { return get_merc(2, f); }},
      {"enchantment", [](uint32_t s) { scramble(&ench[299], sizeof ench[299], s); },
       [](FILE *f) { put_ench(299, f); }, [](FILE *f) { return get_ench(299, f); }},
      {"settings", fillsettings, put_gameinfo, get_gameinfo},
      {"event calendar",
       [](uint32_t s) {
         scramble(&eventcal, sizeof eventcal, s);
         for (int32_t &e : eventcal.event) e %= 50;
       },
       put_eventcal, get_eventcal},
      {"message",
       [](uint32_t s) {
         scramble(&msg[3999], sizeof msg[3999], s);
         mystrcpy(msg[3999].text, "A battle was fought in Greenmarch.", MSGTEXTLEN);
       },
       [](FILE *f) { put_mess(3999, f); }, [](FILE *f) { return get_mess(3999, f); }},
      {"letter",
       [](uint32_t s) {
         // Letters lie in one flat array, 32 to a sender, so slot 31 of sender 199 is index 6399.
         scramble(&pmess[199 * 32 + 31], sizeof(pmessrec), s);
         mystrcpy(pmess[199 * 32 + 31].text, "Peace?", MSGTEXTLEN);
       },
       [](FILE *f) { put_pmess(199, 31, f); }, [](FILE *f) { return get_pmess(199, 31, f); }},
      {"end statistics",
       [](uint32_t s) {
         scramble(endstats.series, sizeof endstats.series, s);
         endstats.last = 5;
       },
       put_endstats, get_endstats},
      {"used heroes",
       [](uint32_t s) {
         scramble(usedheroes.mnr, sizeof usedheroes.mnr, s);
         usedheroes.last = 3;
       },
       put_usedheroes, get_usedheroes},
  };
}

class Records : public testing::Test {
 protected:
  void SetUp() override {
    setupgamefiles();
    cleartables();
  }
};

TEST_F(Records, WriteReadWriteGivesTheSameBytes) {
  for (const form &r : forms()) {
    SCOPED_TRACE(r.name);
    for (uint32_t seed : {1u, 77u}) {
      cleartables();
      r.fill(seed);
      bytes first = written(r.put);
      // Without this the second write could repeat the filled values even if the reader had stored
      // nothing.
      cleartables();
      ASSERT_TRUE(readall(first, r.get)) << gamefileerror;
      EXPECT_EQ(written(r.put), first);
    }
  }
}

// A file cut anywhere inside a record is refused and changes nothing.
TEST_F(Records, TruncatedRecordsAreRefusedAndTakeNothing) {
  for (const form &r : forms()) {
    SCOPED_TRACE(r.name);
    r.fill(5);
    bytes whole = written(r.put);
    cleartables();
    // The table now holds other values than the cut bytes, so a field taken from them would change
    // what put writes.
    r.fill(9);
    bytes before = written(r.put);
    // Every cut of a small form; the ends and a spread of the middle of a large one.
    std::vector<size_t> cuts;
    // With 1000 bytes the middle is cut at each tenth byte, and the first and last 64 are tried
    // one by one. Forms up to 400 bytes never reach the division, so size / 100 is at least 4
    // there and can't be a zero divisor. n stops short of the full size, which is no cut.
    for (size_t n = 0; n < whole.size(); n++)
      if (whole.size() <= 400 || n < 64 || n + 64 >= whole.size() || n % (whole.size() / 100) == 0)
        cuts.push_back(n);
    for (size_t n : cuts) {
      bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      if (readall(cut, r.get)) {
        // Only forms that may legally end early: an empty list or zero count.
        ADD_FAILURE() << "accepted " << n << " of " << whole.size() << " bytes";
        break;
      }
      ASSERT_EQ(written(r.put), before) << n;
    }
  }
}

TEST_F(Records, CheckOnlyTakesNothing) {
  for (const form &r : forms()) {
    SCOPED_TRACE(r.name);
    r.fill(5);
    bytes other = written(r.put);
    cleartables();
    r.fill(9);
    bytes before = written(r.put);
    // The reader still checks the whole record and uses up its bytes, but stores nothing. The flag
    // is global and must be cleared again, so the read is checked with EXPECT: an ASSERT would
    // leave before the reset.
    filecheckonly = 1;
    EXPECT_TRUE(readall(other, r.get));
    filecheckonly = 0;
    EXPECT_EQ(written(r.put), before);
  }
}

TEST_F(Records, FormSizes) {
  EXPECT_EQ(written([](FILE *f) { put_unit(0, f); }).size(), 64u);
  mystrcpy(com[0].name, "Ulf", COMNAMELEN);
  // The name takes just its letters and a NUL, 4 bytes for "Ulf", and the remaining fields take
  // 143.
  EXPECT_EQ(written([](FILE *f) { put_com(0, f); }).size(), 4u + 143u);
}

TEST_F(Records, UnitWaitsForItsCommanderToLinkIt) {
  fillunit(13, 4);
  fillcom(3, 4);
  bytes u = written([](FILE *f) { put_unit(13, f); });
  bytes c = written([](FILE *f) { put_com(3, f); });
  cleartables();
  ASSERT_TRUE(readall(u, [](FILE *f) { return get_unit(13, f, 0, -1); }));
  // After get_unit alone the unit has no commander; get_com fills in cnr from the unit number it
  // reads. This is why the unit is read first here.
  EXPECT_EQ(unit[13].cnr, -1);
  EXPECT_EQ(unit[13].x, -1);
  EXPECT_EQ(unit[13].ap, 0);
  ASSERT_TRUE(readall(c, [](FILE *f) { return get_com(3, f, 0, -1); }));
  EXPECT_EQ(unit[13].cnr, 3);
  EXPECT_EQ(com[3].unr, 13);
  EXPECT_EQ(com[3].viewmark, 0);
}

TEST_F(Records, OlderProvinceFormsLackTheLaterFields) {
  fillland(12, 3);
  memset(land[12].scouted, 0, sizeof land[12].scouted);  // the sparse list is one byte
  bytes b = written([](FILE *f) { put_land(12, f); });
  // Version 391: no supplyuse[1] (4 bytes before the last 61) and no evtcode.
  bytes old(b.begin(), b.end() - 2);
  // The two bytes of evtcode are gone already, so 59 bytes follow the gap here where the full
  // record has 61.
  old.erase(old.end() - 63, old.end() - 59);
  cleartables();
  // A value other than 0 shows that the reader clears evtcode itself when the old file lacks it.
  land[12].evtcode = 5;
  setfileversion(391);
  ASSERT_TRUE(readall(old, [](FILE *f) { return getland(12, f, 0, -1); })) << gamefileerror;
  EXPECT_EQ(land[12].evtcode, 0);
  EXPECT_EQ(land[12].supplyuse[1], 0u);
  setfileversion(393);
  // evtcode is back but the 4 bytes of supplyuse[1] are not, and version 393 expects both, so the
  // record ends too early.
  old.insert(old.end(), b.end() - 2, b.end());
  EXPECT_FALSE(readall(old, [](FILE *f) { return getland(12, f, 0, -1); }));
}

TEST_F(Records, OldEventCalendarIsSkipped) {
  eventcal.event[4] = 9;
  FILE *f = fopen("r.bin", "wb");
  putint(1, f);  // last index 1: two records of eleven words
  for (int32_t i = 0; i < 22; i++) putint(i + 1, f);
  fclose(f);
  setfileversion(393);
  EXPECT_TRUE(readall(filebytes("r.bin"), get_eventcal));
  EXPECT_EQ(eventcal.event[4], 9);
}

// Counts, lengths and numbers out of range refuse the record.
TEST_F(Records, OutOfRangeValuesAreRefused) {
  // A null spoil leaves the record sound: the reader then gets a number out of range or the bytes
  // of another kind of record. A null put asks for the value to be patched into the bytes.
  struct bad {
    const char *name;
    std::function<void()> spoil;  // done to a filled record before it is written
    writer put;
    reader get;
    const char *why;
  } cases[] = {
      {"cqlen", [] { land[1].cqlen = 11; }, nullptr, [](FILE *f) { return getland(1, f, 0, -1); }, "bad cqlen"},
      {"uqlen", [] { land[1].uqlen = -1; }, nullptr, [](FILE *f) { return getland(1, f, 0, -1); }, "bad uqlen"},
      {"selast", [] { gameinfo.selast = 100; }, nullptr, get_gameinfo, "get_gameinfo: se"},
      {"lastmod", [] { gameinfo.lastmod = 200; }, nullptr, get_gameinfo, "get_gameinfo: mm"},
      {"hofsize", [] { gameinfo.hofsize = 16; }, put_gameinfo, get_gameinfo, "hall of fame"},
      {"unit type", [] { setunitmnr(1, 7001); }, [](FILE *f) { put_unit(1, f); },
       [](FILE *f) { return get_unit(1, f, 0, -1); }, "gu 1"},
      {"unit owner", [] { unit[1].owner = 200; }, [](FILE *f) { put_unit(1, f); },
       [](FILE *f) { return get_unit(1, f, 0, -1); }, "gu 2"},
      {"path level", [] { com[1].paths[4] = 101; }, [](FILE *f) { put_com(1, f); },
       [](FILE *f) { return get_com(1, f, 0, -1); }, "gc2"},
      {"spare", [] { com[1].spare = 101; }, [](FILE *f) { put_com(1, f); },
       [](FILE *f) { return get_com(1, f, 0, -1); }, "gc1"},
      {"commander body", [] { setcomunr(1, MAXUNITS); }, [](FILE *f) { put_com(1, f); },
       [](FILE *f) { return get_com(1, f, 0, -1); }, "bad unr"},
      {"item", [] { com[1].items[15] = MAXITEMS; }, [](FILE *f) { put_com(1, f); },
       [](FILE *f) { return get_com_nu(1, f); }, "bad item 1000"},
      {"negative item", [] { com[1].items[0] = -1; }, [](FILE *f) { put_com(1, f); },
       [](FILE *f) { return get_com(1, f, 0, -1); }, "bad item -1"},
      {"unit number", nullptr, [](FILE *f) { put_unit(1, f); }, [](FILE *f) { return get_unit(-1, f, 0, -1); },
       "get_unit: bad unr"},
      {"commander number", nullptr, [](FILE *f) { put_com(1, f); },
       [](FILE *f) { return get_com(MAXCOMS, f, 0, -1); }, "get_com: bad cnr"},
      {"province number", nullptr, [](FILE *f) { put_land(1, f); },
       [](FILE *f) { return getland(1505, f, 1, 5); }, "getland: bad lnr 1505 dh1"},
      {"kingdom number", nullptr, [](FILE *f) { put_kingdom(1, f); },
       [](FILE *f) { return get_kingdom(200, f, 0, -1); }, "get_kingdom: bad knr"},
      {"spell block number", nullptr, [](FILE *f) { put_spellstuff(1, f); },
       [](FILE *f) { return get_splstf(-3, f, 0, -1); }, "get_splstf"},
      {"sway number", nullptr, [](FILE *f) { put_orvanes(1, f); }, [](FILE *f) { return get_orvanes(-1, f); },
       "get_orv"},
      {"company", nullptr, [](FILE *f) { put_merc(1, f); }, [](FILE *f) { return get_merc(5, f); }, "get_merc"},
      {"enchantment", nullptr, [](FILE *f) { put_ench(1, f); }, [](FILE *f) { return get_ench(300, f); },
       "get_ench"},
      {"message", nullptr, [](FILE *f) { put_mess(1, f); }, [](FILE *f) { return get_mess(4000, f); }, "get_mess"},
      {"letter sender", nullptr, [](FILE *f) { put_pmess(1, 1, f); },
       [](FILE *f) { return get_pmess(200, 1, f); }, "get_pmess: from"},
      {"letter slot", nullptr, [](FILE *f) { put_pmess(1, 1, f); }, [](FILE *f) { return get_pmess(1, 32, f); },
       "get_pmess: msgnr"},
      {"god past the commanders", [] { kingdom[1].god = MAXCOMS; }, [](FILE *f) { put_kingdom(1, f); },
       [](FILE *f) { return get_kingdom(1, f, 1, 1); }, "kingdom 1 has god 9900"},
      {"prophet past the commanders", [] { kingdom[1].prophet = 32000; }, [](FILE *f) { put_kingdom(1, f); },
       [](FILE *f) { return get_kingdom(1, f, 1, 1); }, "prophet 32000"},
      {"capital past the provinces", [] { kingdom[1].capital = MAXLANDS; }, [](FILE *f) { put_kingdom(1, f); },
       [](FILE *f) { return get_kingdom(1, f, 1, 1); }, "capital 1505"},
      {"kingdom check", nullptr, [](FILE *f) { put_merc(1, f); },
       [](FILE *f) { return get_kingdom(1, f, 0, -1); }, "get_kingdom: corrupted file"},
      {"sway check", nullptr, [](FILE *f) { put_merc(1, f); }, [](FILE *f) { return get_orvanes(1, f); },
       "get_orvanes: corrupted file"},
      {"enchantment check", nullptr, [](FILE *f) { put_merc(1, f); }, [](FILE *f) { return get_ench(1, f); },
       "get_ench: corrupted file"},
  };
  for (const bad &c : cases) {
    SCOPED_TRACE(c.name);
    cleartables();
    fillland(1, 2);
    fillsettings(2);
    fillunit(1, 2);
    fillcom(1, 2);
    if (c.spoil) c.spoil();
    writer put = c.put;
    if (!put) {
      // The writers refuse these values themselves; write a sound record and
      // patch the field in the bytes.
      if (std::string(c.name) == "cqlen" || std::string(c.name) == "uqlen") {
        // Both counts are set aside and written as 0, so the writer has empty queues to store. The
        // values go into the bytes afterwards.
        int16_t cq = land[1].cqlen, uq = land[1].uqlen;
        land[1].cqlen = 0;
        land[1].uqlen = 0;
        bytes b = written([](FILE *f) { put_land(1, f); });
        // The counts follow the name with its NUL and 11 two-byte values. For "Greenmarch" that is
        // 10 + 1 + 22 = 33 for cqlen and 35 for uqlen.
        size_t at = strlen(land[1].name) + 1 + 2 * 11;
        setle16(&b[at], static_cast<uint16_t>(cq));
        setle16(&b[at + 2], static_cast<uint16_t>(uq));
        EXPECT_FALSE(readall(b, c.get));
      } else {
        bool se = std::string(c.name) == "selast";
        int16_t value = se ? gameinfo.selast : gameinfo.lastmod;
        gameinfo.selast = -1;
        gameinfo.lastmod = -1;
        bytes b = written(put_gameinfo);
        // selast sits at byte 11. lastmod is found from the end: 28 bytes follow it, 12 of them
        // "islands.tga" with its NUL, so it starts 30 bytes before the end.
        setle16(se ? &b[11] : &b[b.size() - strlen(global_mappic) - 1 - 16 - 2], static_cast<uint16_t>(value));
        EXPECT_FALSE(readall(b, c.get));
      }
    } else {
      EXPECT_FALSE(readall(written(put), c.get));
    }
    // Makes sure the expected check refused the record and not another one that happened to fail
    // first.
    EXPECT_NE(std::string(gamefileerror).find(c.why), std::string::npos) << gamefileerror;
  }
}

TEST_F(Records, LimitsAtTheEdges) {
  // Defence above the limit is cut, not refused; a negative one becomes 0.
  for (auto [stored, want] : {std::pair<uint8_t, uint8_t>{100, 100}, {101, 100}, {127, 100}, {200, 0}}) {
    cleartables();
    fillland(1, 2);
    // The stored byte is read back as a signed one: 101 and 127 are above 100 and cut to it, while
    // 200 means 200 - 256 = -56 and becomes 0.
    land[1].defence = stored;
    bytes b = written([](FILE *f) { put_land(1, f); });
    land[1].defence = 7;
    ASSERT_TRUE(readall(b, [](FILE *f) { return getland(1, f, 0, -1); }));
    EXPECT_EQ(land[1].defence, want) << static_cast<int>(stored);
  }
  EXPECT_NE(readlog().find("getland: defence -56 of province 1 cut to 0"), std::string::npos);

  // A sway record beyond the table is read and dropped; the next record reads on.
  fillorvanes(4, 8);
  bytes two = written([](FILE *f) {
    put_orvanes(4, f);
    put_orvanes(4, f);
  });
  cleartables();
  writebytes("r.bin", two);
  FILE *f = fopen("r.bin", "rb");
  // The read returns true and moves past the record, which has no place in the table. A negative
  // number is refused instead, as the sway number case above shows.
  EXPECT_TRUE(get_orvanes(250, f));
  EXPECT_EQ(orvanes[4].effid[0], 0u);
  EXPECT_TRUE(get_orvanes(4, f));
  fclose(f);
  EXPECT_EQ(written([](FILE *f) { put_orvanes(4, f); }), bytes(two.begin(), two.begin() + two.size() / 2));

  // A 65th effect is refused.
  bytes over = written([](FILE *f) { put_orvanes(4, f); });
  // Takes off the 4-byte 0 that ends the list; the loop then adds 7 and 3 as one more effect and a
  // new closing 0. Record 4 already holds 64.
  over.resize(over.size() - 4);
  for (int32_t w : {7, 3, 0}) {
    bytes v(4);
    setle32(v.data(), static_cast<uint32_t>(w));
    over.insert(over.end(), v.begin(), v.end());
  }
  EXPECT_FALSE(readall(over, [](FILE *f) { return get_orvanes(4, f); }));

  // Counts past their tables.
  bytes pool = written([](FILE *f) { put_kingdom(2, f); });
  // The count lies behind 2 + 4 + 56 = 62 bytes and is set one too high.
  setle32(&pool[2 + 4 + 28 * 2], LABITEMS + 1);
  EXPECT_FALSE(readall(pool, [](FILE *f) { return get_kingdom(2, f, 0, -1); }));
  bytes stats(4);
  setle32(stats.data(), STATTURNS + 1);
  EXPECT_FALSE(readall(stats, get_endstats));
  bytes heroes(4);
  // This number is a last index, so MAXUSEDHEROES itself is already past the end.
  setle32(heroes.data(), MAXUSEDHEROES);
  EXPECT_FALSE(readall(heroes, get_usedheroes));
  fillland(1, 2);
  bytes searched = written([](FILE *f) { put_land(1, f); });
  // The sparse list starts behind the name and 56 more bytes, at 10 + 1 + 56 = 67, with the entry
  // for searched[0][0]. Its first byte is the index reported as p, the next the one reported as a.
  size_t at = strlen(land[1].name) + 1 + 30 + 6 + 20;
  searched[at] = 200;
  EXPECT_FALSE(readall(searched, [](FILE *f) { return getland(1, f, 0, -1); }));
  EXPECT_NE(std::string(gamefileerror).find("getland: bad p 200"), std::string::npos);
  // Puts the first index back in range, since getland would otherwise stop there and not report
  // the second.
  searched[at] = 0;
  searched[at + 1] = 9;
  EXPECT_FALSE(readall(searched, [](FILE *f) { return getland(1, f, 0, -1); }));
  EXPECT_NE(std::string(gamefileerror).find("getland: bad a 9"), std::string::npos);
}

}  // namespace
