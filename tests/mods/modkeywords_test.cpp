// Every row of the keyword tables through the setters: below and above the
// range, flags given a number, the kinds that add entries, monster and
// spell names; and the setters' own edge cases.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "magic/spells.h"
#include "mods/modkeywords.h"
#include "mods/modparse.h"
#include "tests/mods/modfixture.h"

namespace {

// One row per table that the tests overwrite; ModKeywords puts their contents back afterwards.
enum { KWMON = 6500, KWITEM = 900, KWSPELL = 2900, KWSITE = 1700, KWNATION = 150 };

class ModKeywords : public ModTest {
 protected:
  void SetUp() override {
    ModTest::SetUp();
    mon = mondata[KWMON], item = itemdata[KWITEM], spell = spelldata[KWSPELL];
    site = sitedata[KWSITE], nation = nationdata[KWNATION];
  }
  // The tests write to the rows directly, not through a mod, so they are put back by hand rather
  // than left to restoretables.
  void TearDown() override {
    mondata[KWMON] = mon, itemdata[KWITEM] = item, spelldata[KWSPELL] = spell;
    sitedata[KWSITE] = site, nationdata[KWNATION] = nation;
    ModTest::TearDown();
  }
  monrow mon;
  itemrow item;
  spellrow spell;
  siterow site;
  nationrow nation;
};

// A code of 0 ends a list, so clearing the first entry empties it; the old entries stay behind it
// unseen. The item masks are no lists and are set to 0 whole.
void emptylists() {
  mondata[KWMON].fxid[0] = 0;
  itemdata[KWITEM].fxid[0] = 0;
  itemdata[KWITEM].ben = itemdata[KWITEM].ben2 = itemdata[KWITEM].aff = 0;
  spelldata[KWSPELL].fxid[0] = 0;
  sitedata[KWSITE].featid[0] = 0;
  nationdata[KWNATION].featid[0] = 0;
}

// The entries with the code in the section's target: how many, and the
// last value.
int32_t entries(int32_t section, int32_t code, int32_t *value) {
  // Counting stops at the first code of 0 or at the end of the array. *value is left alone when
  // the code is not found, so callers set it beforehand.
  int32_t n = 0;
  auto scan = [&](auto &ids, auto &vals, int32_t len) {
    for (int32_t i = 0; i < len && ids[i] > 0; i++)
      if ((int32_t)ids[i] == code) n++, *value = vals[i];
  };
  if (section == FXS_MONSTERS) scan(mondata[KWMON].fxid, mondata[KWMON].fxval, MONFX);
  if (section == FXS_ITEMS) scan(itemdata[KWITEM].fxid, itemdata[KWITEM].fxval, ITEMFX);
  if (section == FXS_SPELLS) scan(spelldata[KWSPELL].fxid, spelldata[KWSPELL].fxval, SPELLFX);
  if (section == FXS_SITES) scan(sitedata[KWSITE].featid, sitedata[KWSITE].featval, SITEFEATS);
  if (section == FXS_NATIONS) scan(nationdata[KWNATION].featid, nationdata[KWNATION].featval, NATIONATTRS);
  return n;
}

// Runs one command text as the section's table keywords see it.
int32_t runkeyword(int32_t section, const std::string &command) {
  // Exactly one target is selected, the section's own, and it is cleared again after the call so
  // that no selection reaches the next one.
  modcurrent = {-1, -1, -1, -1, -1};
  if (section == FXS_MONSTERS) modcurrent.mon = KWMON;
  if (section == FXS_ITEMS) modcurrent.item = KWITEM;
  if (section == FXS_SPELLS) modcurrent.spell = KWSPELL;
  if (section == FXS_SITES) modcurrent.site = KWSITE;
  if (section == FXS_NATIONS) modcurrent.nation = KWNATION;
  const std::string text = command + "\n";
  modcursor c = {"kw.om", text.c_str(), (int32_t)text.size(), 0};
  testing::internal::CaptureStderr();
  const int32_t used = modfxsection(c, section);
  testing::internal::GetCapturedStderr();
  modcurrent = {-1, -1, -1, -1, -1};
  return used;
}

// Takes each keyword of both tables in each section it allows and derives from its range what must
// be stored, so a new row is tested without a change here.
TEST_F(ModKeywords, EveryTableRowThroughItsSetter) {
  const int32_t militia = monnr("Militia");
  const char *spellname = spelldata[57].name;
  int32_t checked = 0;
  for (int32_t second = 0; second < 2; second++) {
    const modfxword *words;
    const int32_t n = modfxwords(second, &words);
    for (int32_t i = 0; i < n; i++) {
      const modfxword &w = words[i];
      for (int32_t section : {FXS_ITEMS, FXS_MONSTERS, FXS_SPELLS, FXS_SITES, FXS_NATIONS}) {
        if (!(w.sections & section)) continue;
        const std::string kw = std::string("#") + w.keyword;
        // In these three sections a value of 0 means no ability and leaves no entry; sites and
        // nations store the entry with its 0.
        const bool dropszero = section == FXS_MONSTERS || section == FXS_ITEMS || section == FXS_SPELLS;
        struct tried {
          std::string command;
          int64_t expect;
        };
        std::vector<tried> tries;
        // A flag has one possible value, so the 5 is ignored and lo is stored.
        if (w.lo == w.hi) {
          tries.push_back({kw + " 5", w.lo});
        } else {
          // Values outside the range are moved to its nearer end: with 1 to 10, 0 gives 1 and 11
          // gives 10.
          tries.push_back({kw + " " + std::to_string(w.lo - 1), w.lo});
          tries.push_back({kw + " " + std::to_string(w.hi + 1), w.hi});
          // A word that is no number counts as 0 and is then moved into the range: 1 to 10 gives
          // 1, -10 to -1 gives -1, -3 to 3 gives 0.
          tries.push_back({kw + " many", w.lo > 0 ? w.lo : w.hi < 0 ? w.hi : 0});
          if ((w.kind & FXK_KIND) == FXK_MONSTER) tries.push_back({kw + " \"Militia\"", militia});
          if ((w.kind & FXK_KIND) == FXK_SPELL)
            tries.push_back({kw + " \"" + spellname + "\"", spellname2nbr(spellname)});
        }
        for (const tried &t : tries) {
          emptylists();
          EXPECT_GT(runkeyword(section, t.command), 0) << t.command;
          int32_t v = 0;
          const int32_t got = entries(section, w.code, &v);
          if (t.expect == 0 && dropszero) {
            EXPECT_EQ(got, 0) << t.command << " in section " << section;
          } else {
            EXPECT_EQ(got, 1) << t.command << " in section " << section;
            EXPECT_EQ(v, (int32_t)t.expect) << t.command << " in section " << section;
          }
          checked++;
        }
        if (w.lo != w.hi) {
          // Twice: an added kind adds a second entry, others replace.
          emptylists();
          const std::string cmd = kw + " " + std::to_string(w.hi);
          runkeyword(section, cmd);
          runkeyword(section, cmd);
          int32_t v = 0;
          // Two entries for an added kind with a value other than 0; one for a replaced kind; and
          // one or none for 0, as dropszero says.
          EXPECT_EQ(entries(section, w.code, &v), (w.kind & FXK_ADDED) && w.hi != 0 ? 2 : w.hi != 0 || !dropszero ? 1 : 0)
              << cmd;
        }
        // The keyword must not match a longer word that merely begins with it.
        if (w.lo != w.hi) {
          emptylists();
          runkeyword(section, kw + "x 3");
          int32_t v = 0;
          EXPECT_EQ(entries(section, w.code, &v), 0) << kw << "x";
        }
      }
    }
  }
  EXPECT_GT(checked, 600);

  // A name nothing has is refused: nothing stored, the message names it.
  emptylists();
  testing::internal::CaptureStderr();
  modcurrent.site = KWSITE;
  const std::string text = "#mon \"Nobody Here\"\n";
  modcursor c = {"kw.om", text.c_str(), (int32_t)text.size(), 0};
  modfxsection(c, FXS_SITES);
  modcurrent.site = -1;
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(sitedata[KWSITE].featid[0], 0);
  EXPECT_STREQ(modlastrefusal, "kw.om:1: Bad #mon command, no monster called 'Nobody Here'");
}

TEST_F(ModKeywords, ItemMasks) {
  const benaffword *words;
  const int32_t n = benaffwordlist(&words);
  for (int32_t i = 0; i < n; i++) {
    emptylists();
    modcurrent.item = KWITEM;
    const std::string text = std::string("#") + words[i].keyword + " 5\n";
    modcursor c = {"kw.om", text.c_str(), (int32_t)text.size(), 0};
    // The result is the length of the keyword without its #, as with the 6 for "cursed" below.
    EXPECT_EQ(modbenaffsection(c), (int32_t)strlen(words[i].keyword)) << text;
    modcurrent.item = -1;
    const itemrow &t = itemdata[KWITEM];
    const uint64_t masks[3] = {t.ben, t.ben2, t.aff};
    // The bit must stand in the mask the word names and the other two must stay 0, so a bit
    // written to the wrong mask shows. The 5 is ignored here as well.
    for (int32_t m = 0; m < 3; m++) EXPECT_EQ(masks[m], m == words[i].mask ? words[i].bit : 0) << text;
  }
  // Without a current item the keyword is taken and nothing changes.
  emptylists();
  EXPECT_EQ(parsemodbenaff("cursed", "cursed", 0, 0, 0, 0, 0x8000, 0), 6);
  EXPECT_EQ(itemdata[KWITEM].aff, 0u);
}

TEST_F(ModKeywords, Setters) {
  emptylists();
  monrow &m = mondata[KWMON];
  EXPECT_EQ(setmonspecial(KWMON, 100, 0), -1) << "a zero for an ability it lacks does nothing";
  // The setter returns the index of the entry it wrote, or of the one it took out; -1 means
  // nothing was changed.
  EXPECT_EQ(setmonspecial(KWMON, 100, 5), 0);
  EXPECT_EQ(setmonspecial(KWMON, 101, 6), 1);
  EXPECT_EQ(setmonspecial(KWMON, 102, 7), 2);
  // A value of 0 takes the entry out: 101 sat at index 1, and 102 moves from 2 to 1.
  EXPECT_EQ(setmonspecial(KWMON, 101, 0), 1);
  EXPECT_EQ(m.fxid[0], 100);
  EXPECT_EQ(m.fxid[1], 102) << "the gap is closed";
  EXPECT_EQ(m.fxid[2], 0);
  EXPECT_EQ(setmonspecial(7001, 100, 1), -1);
  EXPECT_EQ(setmonspecial(-1, 100, 1), -1);
  EXPECT_EQ(setmonspecial(KWMON, 0, 1), -1);
  // Fills every slot so no 0 is left to mark a free place; 300 is not among the codes as long as
  // MONFX is at most 100.
  for (int32_t i = 0; i < MONFX; i++) m.fxid[i] = (uint16_t)(200 + i), m.fxval[i] = 1;
  EXPECT_EQ(setmonspecial(KWMON, 300, 1), -1) << "a full list";

  emptylists();
  setitemfx(KWITEM, 455, 0x2, 1);
  // The second value replaces the first: 0x20, not the two bits joined to 0x22.
  setitemfx(KWITEM, 455, 0x20, 1);
  EXPECT_EQ(itemdata[KWITEM].fxid[0], 455);
  EXPECT_EQ(itemdata[KWITEM].fxval[0], 0x20);
  EXPECT_EQ(itemdata[KWITEM].fxid[1], 0);
  setitemfx(-1, 455, 1, 1);
  setitemfx(ITEMROWS, 455, 1, 1);

  // The last argument chooses: 0 adds an entry even for a code already there, 1 replaces it, so 13
  // stays at index 2.
  EXPECT_EQ(setsitefx(KWSITE, 11, 18, 0), 0);
  EXPECT_EQ(setsitefx(KWSITE, 11, 19, 0), 1);
  EXPECT_EQ(setsitefx(KWSITE, 13, 5, 1), 2);
  EXPECT_EQ(setsitefx(KWSITE, 13, 6, 1), 2);
  EXPECT_EQ(setsitefx(SITEROWS, 13, 6, 1), -1);
  EXPECT_EQ(setsitefx(KWSITE, 0, 6, 1), -1);
  for (int32_t i = 0; i < SITEFEATS; i++) sitedata[KWSITE].featid[i] = (uint16_t)(100 + i);
  EXPECT_EQ(setsitefx(KWSITE, 13, 6, 1), -1) << "a full list";
  EXPECT_EQ(setnationfx(-1, 13, 1, 1), -1);
  EXPECT_EQ(setnationfx(NATIONROWS, 13, 1, 1), -1);
  EXPECT_EQ(setnationfx(KWNATION, 0, 1, 1), -1);
}

}  // namespace
