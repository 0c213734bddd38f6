// The shipped descriptions of spells, magic items, sites and nations: every
// one is there and its own, a nation's summary names its own troops, and each
// text shows whole in its box on a 1024x768 screen.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/sprfiles.h"
#include "foundation/strings.h"
#include "game/runpaths.h"
#include "gamedata/descriptions.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/font.h"
#include "gui/guidata.h"
#include "info/itemtexts.h"
#include "info/screens/itembox.h"
#include "magic/screens/spellinfo.h"
#include "magic/spells.h"
#include "magic/spelltexts.h"
#include "mods/modexec.h"
#include "info/screens/infoboxes.h"
#include "tests/content/descriptions_check.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"

namespace {

using descrcheck::lower;

// The type's name, or a plural of it, appears in the text.
bool nameshown(const std::string &text, const std::string &name) {
  const std::string t = lower(text), n = lower(name);
  std::set<std::string> forms{n, n + "s"};
  if (n.size() > 3 && n.compare(n.size() - 3, 3, "man") == 0) forms.insert(n.substr(0, n.size() - 3) + "men");
  if (n.size() > 1 && n.back() == 'y') forms.insert(n.substr(0, n.size() - 1) + "ies");
  for (const std::string &f : forms)
    if (t.find(f) != std::string::npos) return true;
  return false;
}

bool realspell(int32_t s) { return spelldata[s].researchlevel != 254 && s > 0; }
bool spellsend(int32_t s) { return spelldata[s].researchlevel == 255 && !strcmp(spelldata[s].name, "end"); }
bool realsite(int32_t s) { return strcmp(sitedata[s].name, "Unused Site") != 0; }

// Rows the lookups of the nation screens find: "<kind><era> nation<n>", else by name.
int32_t nationtext(const char *kind, int32_t n) {
  const nationrow &r = nationdata[n];
  const int32_t d = finddescr("%s%d nation%d", kind, r.era, n);
  return d > 0 ? d : finddescr("%s%d %s", kind, r.era, r.name);
}

// The room a box has at 1024x768 before it scrolls. The boxes measure their
// pictures, so they are built in the window of the virtual display.
float boxroom() {
  static const std::string why = vdisplay_window(1024, 768);
  static const bool sprites = (initsprites(ORV4_DATADIR), true);
  EXPECT_EQ(why, "");
  EXPECT_TRUE(sprites);
  virtualscreen(1024, 768, &vscrw, &vscrh);
  cleargui();
  return boxmaxh;
}

// Rows of a text at a width and size, and whether each row fits a box item.
int32_t rowsof(const char *text, float width, float size) {
  const int32_t rows = SplitText(text, width / size);
  EXPECT_LT(rows, FONTMAXROWS) << text;
  for (int32_t r = 0; r < rows; r++) EXPECT_LT(strowlen[r], ITEMTEXTSIZE) << text;
  return rows;
}

// A count in words or digits.
int32_t count(const std::string &w) {
  static const std::map<std::string, int32_t> words = {{"a", 1}, {"an", 1}, {"one", 1}, {"two", 2},
                                                       {"three", 3}, {"four", 4}, {"five", 5}};
  const auto it = words.find(w);
  return it != words.end() ? it->second : std::stoi(w);
}

// The gem kind of a gem's words, 0 fire .. 7 blood.
int32_t gemkind(const std::string &w) {
  static const char *const kinds[8] = {"fire gem", "air gem",    "water gem",  "earth gem",
                                       "astral pearl", "death gem", "nature gem", "blood slave"};
  for (int32_t k = 0; k < 8; k++)
    if (w == kinds[k]) return k;
  return -1;
}

#define GEMWORDS "(fire gem|air gem|water gem|earth gem|astral pearl|death gem|nature gem|blood slave)s?"

}  // namespace

TEST(DescriptionsOfContent, EverySpellItemAndSiteHasATextOfItsOwn) {
  std::map<std::string, std::string> seen;  // text -> what it describes
  auto own = [&seen](const char *text, const std::string &what) {
    ASSERT_NE(text, nullptr) << what;
    EXPECT_GT(strlen(text), 20u) << what;
    const auto [it, fresh] = seen.emplace(text, what);
    EXPECT_TRUE(fresh) << what << " has the text of " << it->second;
  };
  int32_t spells = 0, items = 0, sites = 0;
  for (int32_t s = 1; s < SPELLROWS && !spellsend(s); s++) {
    if (!realspell(s)) continue;
    const int32_t d = getspldscr(s);
    EXPECT_GT(d, 0) << "spell " << s << " " << spelldata[s].name;
    if (d > 0) own(spldscrdata[d], std::string("spell ") + spelldata[s].name), spells++;
  }
  for (int32_t i = 1; i < ITEMROWS && itemdata[i].constlevel != 99; i++) {
    if (itemdata[i].constlevel == 100) continue;
    const int32_t d = mitemdescr(i);
    EXPECT_GT(d, 0) << "item " << i << " " << itemdata[i].name;
    if (d > 0) own(descrdata[d], std::string("item ") + itemdata[i].name), items++;
  }
  for (int32_t s = 1; s < SITEROWS && sitedata[s].path != SITE_ENDPATH; s++) {
    if (!realsite(s)) continue;
    const int32_t d = sitedescr(s);
    EXPECT_GT(d, 0) << "site " << s << " " << sitedata[s].name;
    if (d > 0) own(descrdata[d], "site " + std::to_string(s) + " " + sitedata[s].name), sites++;
  }
  // The shipped tables: a change of these numbers is a change of content.
  EXPECT_EQ(spells, 514);
  EXPECT_EQ(items, 338);
  EXPECT_EQ(sites, 408);
}

TEST(DescriptionsOfContent, EveryNationHasItsOwnEraSummaryAndBrief) {
  std::map<std::string, int32_t> seen[3];  // per kind: text -> nation
  const char *const kinds[3] = {"era", "summary", "brief"};
  int32_t nations = 0;
  for (int32_t n = 5; n < NATIONROWS && nationdata[n].state != NS_END; n++) {
    const nationrow &r = nationdata[n];
    if (r.state == NS_FREE) continue;
    nations++;
    for (int32_t k = 0; k < 3; k++) {
      const int32_t d = nationtext(kinds[k], n);
      ASSERT_GT(d, 0) << kinds[k] << " of " << n << " " << r.name;
      const auto [it, fresh] = seen[k].emplace(descrdata[d], n);
      EXPECT_TRUE(fresh) << kinds[k] << " of " << n << " is that of " << it->first;
      // Not the old template with the name swapped in.
      EXPECT_EQ(std::string(descrdata[d]).find("the paths its mages were taught"), std::string::npos) << n;
    }
    // Its own recruitable troops and commanders (the list up to the foreign part).
    const std::string summary = descrdata[nationtext("summary", n)];
    std::set<std::string> named;
    for (int32_t i = 0; i < NATIONRECRUIT && r.recruit[i] != -3 && r.recruit[i] != -1; i++) {
      const int32_t m = r.recruit[i];
      if (m > 0 && m < MONROWS && nameshown(summary, mondata[m].name)) named.insert(mondata[m].name);
    }
    EXPECT_GE(named.size(), 3u) << n << " " << r.name << ": " << summary;
  }
  EXPECT_EQ(nations, 80);
}

TEST(DescriptionsOfContent, TextsFitTheirBuffersAndShowWholeAt1024x768) {
  const float room = boxroom();
  ASSERT_GT(room, 0);
  // Every text of both tables: its rows fit the box items; a brief is help text.
  for (const char *const *tab : {descrdata, spldscrdata}) {
    const int32_t rows = tab == descrdata ? int32_t{DESCRROWS} : int32_t{SPLDSCRROWS};
    for (int32_t i = 0; i < rows && tab[i] && strcasecmp(tab[i], ":end") != 0; i++) {
      if (tab[i][0] == ':') continue;
      rowsof(tab[i], 350, 15);
      EXPECT_LT(strlen(tab[i]), size_t{HELPTEXTSIZE}) << tab[i];
    }
  }
  // The spell and item boxes as they are built, measured against the screen.
  for (int32_t s = 1; s < SPELLROWS && !spellsend(s); s++) {
    if (!realspell(s)) continue;
    static spelltext t;
    ASSERT_EQ(spellinfotext(s, -1, &t), 1) << s;
    boxroom();
    spellinfoitems(t);
    EXPECT_LE(itemsheight(0, -1), room) << "spell box of " << spelldata[s].name;
  }
  for (int32_t i = 1; i < ITEMROWS && itemdata[i].constlevel != 99; i++) {
    if (itemdata[i].constlevel == 100) continue;
    boxroom();
    miboxitems(i);
    EXPECT_LE(itemsheight(0, -1), room) << "item box of " << itemdata[i].name;
  }
  // A nation's summary box: the era text and the summary at its width of 500.
  for (int32_t n = 5; n < NATIONROWS && nationdata[n].state != NS_END; n++) {
    if (nationdata[n].state == NS_FREE) continue;
    const int32_t rows = rowsof(descrdata[nationtext("era", n)], 500, 15) +
                         rowsof(descrdata[nationtext("summary", n)], 500, 15);
    EXPECT_LE((rows + 4) * 1.1f * 15 + 40, room) << nationdata[n].name;
  }
}

// What the texts say in numbers is what the rows hold: a spell's range, area
// and gems, an item that cannot be forged, a site's gems and gold.
TEST(DescriptionsOfContent, NumbersAndWordsAgreeWithTheRows) {
  const std::regex range("up to (\\d+) squares away"), area("area of (\\d+) squares"),
      cost("[Cc]osts (?:at least )?(\\d+|one|two|three|four|five) " GEMWORDS),
      yield("yields? (an?|one|two|three|four|\\d+) " GEMWORDS), gold("(\\d+) gold");
  int32_t checked = 0;
  for (int32_t s = 1; s < SPELLROWS && !spellsend(s); s++) {
    const int32_t d = realspell(s) ? getspldscr(s) : 0;
    if (d <= 0) continue;
    const spellrow &sp = spelldata[s];
    const std::string t = spldscrdata[d];
    for (std::sregex_iterator m(t.begin(), t.end(), range), e; m != e; ++m, checked++)
      EXPECT_EQ(std::stoi((*m)[1]), sp.range) << sp.name;
    for (std::sregex_iterator m(t.begin(), t.end(), area), e; m != e; ++m, checked++)
      EXPECT_EQ(std::stoi((*m)[1]), sp.aoe) << sp.name;
    for (std::sregex_iterator m(t.begin(), t.end(), cost), e; m != e; ++m, checked++) {
      EXPECT_EQ(count((*m)[1]), sp.fatiguecost / 100) << sp.name;
      EXPECT_EQ(gemkind((*m)[2]), sp.path[0]) << sp.name;
    }
    if (t.find("can be cast under water") != std::string::npos) {
      EXPECT_NE(sp.spec & 0x800000, 0u) << sp.name;
      checked++;
    }
  }
  for (int32_t i = 1; i < ITEMROWS && itemdata[i].constlevel != 99; i++) {
    const int32_t d = itemdata[i].constlevel == 100 ? 0 : mitemdescr(i);
    if (d <= 0) continue;
    const bool unforged = strstr(descrdata[d], "cannot be forged") != nullptr;
    EXPECT_EQ(unforged, itemdata[i].constlevel == 6) << itemdata[i].name;
    checked += unforged;
  }
  for (int32_t s = 1; s < SITEROWS && sitedata[s].path != SITE_ENDPATH; s++) {
    const int32_t d = realsite(s) ? sitedescr(s) : 0;
    if (d <= 0) continue;
    const siterow &r = sitedata[s];
    auto feat = [&r](int32_t code) {
      for (int32_t i = 0; i < SITEFEATS && r.featid[i]; i++)
        if (r.featid[i] == code) return r.featval[i];
      return 0;
    };
    const std::string t = descrdata[d];
    for (std::sregex_iterator m(t.begin(), t.end(), yield), e; m != e; ++m, checked++)
      EXPECT_EQ(count((*m)[1]), feat(1 + gemkind((*m)[2]))) << r.name << ": " << (*m)[0];
    for (std::sregex_iterator m(t.begin(), t.end(), gold), e; m != e; ++m, checked++)
      EXPECT_EQ(std::stoi((*m)[1]), feat(13)) << r.name;
  }
  EXPECT_GT(checked, 300);  // the patterns still find what they look for
}

// A mod still replaces the shipped texts of a nation, a spell and an item,
// and the restore gives the shipped ones back.
TEST(DescriptionsOfContent, AModPatchesTheShippedTexts) {
  const int32_t fire = spellname2nbr("Fire Darts");
  ASSERT_GT(fire, 0);
  const std::string summary = descrdata[nationtext("summary", 5)], brief = descrdata[nationtext("brief", 5)],
                    darts = spldscrdata[getspldscr(fire)], item = descrdata[mitemdescr(3)];
  char keptpath[PATHSIZE];
  mystrcpy(keptpath, modpath, PATHSIZE);
  mystrcpy(modpath, ".", PATHSIZE);  // the test's own directory
  FILE *f = fopen("patch.om", "w");
  ASSERT_NE(f, nullptr);
  fputs("#modname \"Patch\"\n#selectnation 5\n#summary \"A patched summary.\"\n#brief \"A patched brief.\"\n#end\n"
        "#selectspell \"Fire Darts\"\n#descr \"Patched darts.\"\n#end\n"
        "#selectitem 3\n#descr \"Patched armour.\"\n#end\n",
        f);
  fclose(f);
  executemod("patch.om");
  mystrcpy(modpath, keptpath, PATHSIZE);
  EXPECT_STREQ(descrdata[nationtext("summary", 5)], "A patched summary.");
  EXPECT_STREQ(descrdata[nationtext("brief", 5)], "A patched brief.");
  EXPECT_STREQ(spldscrdata[getspldscr(fire)], "Patched darts.");
  EXPECT_STREQ(descrdata[mitemdescr(3)], "Patched armour.");
  restoretables();
  EXPECT_EQ(descrdata[nationtext("summary", 5)], summary);
  EXPECT_EQ(descrdata[nationtext("brief", 5)], brief);
  EXPECT_EQ(spldscrdata[getspldscr(fire)], darts);
  EXPECT_EQ(descrdata[mitemdescr(3)], item);
}

// Every site's box shows the site's own text under its lines, as the player
// opens it (the two "Clear Spring"s each their own): the first row of the
// text is on the screen, and the box does not scroll.
TEST(DescriptionsOfContent, TheSiteBoxShowsTheSitesText) {
  ASSERT_GT(boxroom(), 0);
  std::vector<int32_t> sites;
  for (int32_t s = 1; s < SITEROWS && sitedata[s].path != SITE_ENDPATH; s++)
    if (realsite(s)) sites.push_back(s);
  for (int32_t site : sites) {
    const int32_t d = sitedescr(site);
    ASSERT_GT(d, 0) << site;
    boxtextwidth = 350;
    SplitText(descrdata[d], 350 / 15.0f);
    const std::string first(strowstart[0], static_cast<size_t>(strowlen[0] - 1));
    uiscript s;
    s.name = "sitebox_text";
    s.shots = false;
    s.steps = {uicheck(sitedata[site].name,
                       [first] {
                         if (!uihastext(first)) uifail("no row: " + first);
                         if (itemsheight(0, -1) > boxmaxh) uifail("the box scrolls");
                       }),
               uikey(sitedata[site].name, SDLK_ESCAPE)};
    EXPECT_EQ(uirun(s,
                    [site] {
                      cleargui();
                      drawframe(0, BG_BLACK);
                      featbox(site, -1);
                    }),
              "")
        << site;
  }
}
