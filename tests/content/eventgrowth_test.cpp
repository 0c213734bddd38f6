// The grown random event table: enough events, each one valid for the start-up
// check, able to happen in some province of some game, with effects that make
// real things, its own text that fits the messages, and good and bad events
// spread over the seasons, the terrains, the seas and the kinds of province.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_land.h"
#include "gamedata/events.h"
#include "gamedata/indepgroups.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"

namespace {

// Rows from FIRSTGROWNEVENT on must meet stricter rules than the rows before them. A site of
// rarity SITERARE or above counts as present without being placed by anything, and THRONELOW to
// THRONEHIGH, both ends included, is the rarity range of thrones.
enum { FIRSTGROWNEVENT = 238, SITERARE = 0, THRONELOW = 11, THRONEHIGH = 13 };

// Counts the rows before the EVT_END mark. The bound on EVENTROWS comes first in the condition, so
// a table without the mark is not read past its end.
int32_t rows() {
  int32_t n = 0;
  while (n < EVENTROWS && evtdata[n].rarity != EVT_END) n++;
  return n;
}

// The range is tested before mondata is indexed, so any effect value, however large or negative,
// may be passed in.
bool realtype(int64_t m) {
  return m > 0 && m < MONROWS && mondata[m].spr >= 0 && mondata[m].name[0] != 0 &&
         strcmp(mondata[m].name, "Unused Type") != 0;
}

// Gives the value of the first requirement with this code, or def if there is none. The list ends
// at the first kind below 1. Callers pick a def that cannot be mistaken for a real value where
// that matters: -1 for REQ_LAND, where 0 already means the sea.
int32_t req(const evtrow &e, int32_t code, int32_t def) {
  for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++)
    if (e.reqkind[i] == code) return e.reqval[i];
  return def;
}

bool haseff(const evtrow &e, int32_t code) {
  for (int32_t i = 0; i < EVTEFFS && e.effkind[i] >= 1; i++)
    if (e.effkind[i] == code) return true;
  return false;
}

// Returns what stands between the last '[' and the last ']' of the text, which is how effects and
// requirements name an item or site. "A [Ring] in the [Old Well]" gives "Old Well", so one event
// can name only one thing this way. A missing or reversed pair gives an empty string.
std::string bracket(const evtrow &e) {
  const char *t = e.text ? e.text : "";
  const char *open = strrchr(t, '['), *close = strrchr(t, ']');
  if (!open || !close || close < open) return "";
  return std::string(open + 1, close);
}

std::string story(int32_t r) { return std::to_string(r) + ": " + (evtdata[r].text ? evtdata[r].text : ""); }

// Effects that make beings: the commander and unit codes, the single unit
// and the three-dice unit code.
bool makesbeings(int32_t code) { return (code >= 20 && code <= 39) || code == 66 || code == 92 || code == 104; }

TEST(EventGrowth, EnoughEventsAndTheStartupCheckTakesThem) {
  EXPECT_GE(rows(), 500);
  // Both counts have to run before the capture is fetched, so that whatever they print ends up in
  // the failure messages below.
  testing::internal::CaptureStdout();
  const int32_t bad = countbadeventvalues(), common = countsupercommon();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(bad, 0) << printed;
  EXPECT_EQ(common, 0) << printed;
  for (int32_t r = 0; r < rows(); r++) {
    const evtrow &e = evtdata[r];
    const int32_t k = e.rarity;
    EXPECT_TRUE(k == EVT_RAREGOOD || k == EVT_GOOD || k == EVT_SCRIPTED || k == EVT_BAD || k == EVT_RAREBAD ||
                k == EVT_WORLDSCRIPTED || k == EVT_WORLD || k == EVT_RAREWORLD)
        << story(r);
    EXPECT_EQ(e.reserved, 0) << story(r);
  }
}

TEST(EventGrowth, EveryTextIsItsOwnAndFitsTheMessages) {
  std::set<std::string> seen;
  // The fixed wording around an event's text, 45 characters long, counted in the length sum below.
  const std::string frame = "An unexpected event has occured in .\n\n\n ##EFF";
  for (int32_t r = 0; r < rows(); r++) {
    const evtrow &e = evtdata[r];
    ASSERT_TRUE(e.text && e.text[0]) << r;
    std::string t = e.text;
    EXPECT_LE(t.size(), 590u) << story(r);
    EXPECT_TRUE(seen.insert(t).second) << "the text is another event's: " << story(r);
    EXPECT_LT(bracket(e).size(), 100u) << story(r);
    // Every ##landname## may become the longest province name; the effect
    // lines that follow take a few hundred characters at most.
    int32_t names = 0;
    for (size_t at = t.find("##landname##"); at != std::string::npos; at = t.find("##landname##", at + 1)) names++;
    // The extra name is for the province in the frame itself. A text of 200 characters with one
    // ##landname## is reckoned as 45 + 200 + 2 * LANDNAMELEN + 400. The placeholder's own letters
    // stay in the sum, so it errs on the high side.
    EXPECT_LT(frame.size() + t.size() + (names + 1) * LANDNAMELEN + 400, static_cast<size_t>(MSGTEXTLEN)) << story(r);
    if (r >= FIRSTGROWNEVENT) {
      EXPECT_GE(t.size(), 40u) << "a story, not a label: " << story(r);
      EXPECT_EQ(t.find("  "), std::string::npos) << story(r);
      const char last = t[t.size() - 1];
      EXPECT_TRUE(last == '.' || last == ']' || last == '!') << story(r);
      // This goes by the order of the classes: the world ones must keep the values from
      // EVT_WORLDSCRIPTED up.
      if (e.rarity >= EVT_WORLDSCRIPTED) {
        EXPECT_EQ(names, 0) << "a world event names no province: " << story(r);
      }
    }
  }
}

// The beings, sites, items and codes the effects name are there.
TEST(EventGrowth, EffectsMakeRealThings) {
  for (int32_t r = 0; r < rows(); r++) {
    const evtrow &e = evtdata[r];
    // Three cases: 0 is a sea event, 1 a land event, and -1 an event that asks for neither. The
    // habitat checks below leave the last alone unless it asks for a coast.
    const int32_t land = req(e, REQ_LAND, -1);
    const bool coastal = req(e, REQ_COAST, 0) == 1;
    for (int32_t i = 0; i < EVTEFFS && e.effkind[i] >= 1; i++) {
      const int32_t code = e.effkind[i];
      const int64_t v = e.effval[i];
      // Negative values are not type numbers and are passed over. The ASSERT also guards the
      // mondata lookup after it.
      if (makesbeings(code) && v >= 0) {
        ASSERT_TRUE(realtype(v)) << "effect " << code << " makes type " << v << ": " << story(r);
        const uint64_t f = mondata[v].flags;
        if (r >= FIRSTGROWNEVENT && land == 0) {
          EXPECT_NE(f & (MF_AQUATIC | MF_AMPHIBIAN | MF_POORAMPHIBIAN), 0u) << "drowns in the sea: " << story(r);
        }
        if (r >= FIRSTGROWNEVENT && (land == 1 || coastal)) {
          EXPECT_EQ(f & MF_AQUATIC, 0u) << "cannot stand on land: " << story(r);
        }
        if (code == 66) {
          EXPECT_NE(f & MF_STEALTHY, 0u) << "a spy that cannot hide: " << story(r);
        }
      }
      // These codes name a being too, but here -1 is a legal value that stands for no particular
      // type.
      if ((code == 2 || code == 63 || code == 68 || (code >= 83 && code <= 91)) && v != -1) {
        EXPECT_TRUE(realtype(v)) << "effect " << code << " names type " << v << ": " << story(r);
      }
      // With value 9, code 41 takes its item from the bracketed name in the text; its other values
      // must lie in 0 to 6.
      if (code == 41 && v == 9) {
        EXPECT_GT(mitemnr(bracket(e).c_str()), 0) << story(r);
      }
      if (code == 41 && v != 9) {
        EXPECT_TRUE(v >= 0 && v <= 6) << story(r);
      }
      // Code 44 with value 9 also reads the bracketed item name, and the same event must hold
      // effect 20 or 21 to make the commander who receives it.
      if (code == 44 && v == 9) {
        EXPECT_GT(mitemnr(bracket(e).c_str()), 0) << story(r);
        EXPECT_TRUE(haseff(e, 20) || haseff(e, 21)) << "an item for a commander the event does not make: " << story(r);
      }
      // The site is found by its bracketed name here, so renaming a site without changing the
      // event's text fails this check. Code 65 with any other value holds the site's row number
      // instead.
      if ((code == 65 && v == -1) || code == 82) {
        EXPECT_GT(sitename2nr(bracket(e).c_str()), 0) << story(r);
      }
      if (code == 65 && v != -1) {
        EXPECT_TRUE(v > 0 && v < SITEROWS && sitedata[v].name[0]) << story(r);
      }
      if (code == 12 || code == 42 || code == 81) {
        EXPECT_NE(v, 0) << story(r);
      }
      if (code == 1) {
        EXPECT_GE(v, -2) << story(r);
      }
    }
  }
}

// Every requirement of every event can hold, and all of them at once.
TEST(EventGrowth, EveryEventCanHappen) {
  // Code 0 counts as set from the start, so a requirement for it needs no event to set it.
  std::set<int64_t> codes = {0};
  std::set<int32_t> placed, hidden;  // sites an event or an independents' group puts into a province
  for (int32_t i = 0; i < INDEPSTEPROWS && indepsteps[i].grp != -1; i++)
    if ((indepsteps[i].op == IS_SITE || indepsteps[i].op == IS_SITEFOUND) && indepsteps[i].text) {
      // An IS_SITE step puts its site in both sets, an IS_SITEFOUND step in placed only. Sites
      // from event effect 65 also go into placed only.
      placed.insert(sitename2nr(indepsteps[i].text));
      if (indepsteps[i].op == IS_SITE) hidden.insert(sitename2nr(indepsteps[i].text));
    }
  // A full pass over the table gathers codes and sites before any requirement is judged, because
  // an event may depend on one that stands further down.
  for (int32_t r = 0; r < rows(); r++) {
    const evtrow &e = evtdata[r];
    for (int32_t i = 0; i < EVTEFFS && e.effkind[i] >= 1; i++) {
      if (e.effkind[i] == 93) codes.insert(e.effval[i]);
      if (e.effkind[i] == 65) placed.insert(e.effval[i] == -1 ? sitename2nr(bracket(e).c_str()) : (int32_t)e.effval[i]);
    }
  }
  for (int32_t r = 0; r < rows(); r++) {
    const evtrow &e = evtdata[r];
    const std::string why = story(r);
    std::map<int32_t, int32_t> has;
    for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++) {
      const int32_t c = e.reqkind[i], v = e.reqval[i];
      // The map has one slot per code and keeps the last value given. Code 47 is checked in the
      // switch but left out of the map.
      if (c != 47) has[c] = v;
      switch (c) {
        case 1: case 4: case 57: EXPECT_TRUE(v == 0 || v == 1) << why; break;
        case 2: EXPECT_LE(v, 1500) << "more people than any province holds: " << why; break;
        case 10: EXPECT_TRUE(v >= 0 && v <= 7) << why; break;
        case 12: EXPECT_TRUE(v >= 1 && v <= 10) << why; break;
        case 18: case 21: case 47:
          EXPECT_TRUE(v >= 5 && v < NATIONROWS && nationdata[v].state != NS_END && nationdata[v].state != NS_FREE &&
                      nationdata[v].era >= 1)
              << "nation " << v << " is never played: " << why;
          break;
        case 27: case 28: EXPECT_TRUE(v >= 0 && v <= 3) << why; break;
        case 29: EXPECT_TRUE(v >= 1 && v <= LANDSITES) << why; break;
        case 31: case 32: EXPECT_TRUE(v >= 1 && v <= 3) << why; break;
        case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 46:
          EXPECT_TRUE(v >= 1 && v <= 4) << "a mage of such a level is rare: " << why;
          break;
        // These codes take their site from the bracketed name, not from v. Codes 62 and 63 need a
        // throne; the others need a site that is common enough to turn up or that something
        // places. Code 50 asks more: a site placed already found does not serve it.
        case 49: case 50: case 51: case 52: case 62: case 63: {
          const int32_t s = sitename2nr(bracket(e).c_str());
          ASSERT_GT(s, 0) << why;
          const bool throne = sitedata[s].rarity >= THRONELOW && sitedata[s].rarity <= THRONEHIGH;
          if (c == 62 || c == 63) {
            EXPECT_TRUE(throne) << why;
          } else {
            EXPECT_TRUE(sitedata[s].rarity >= SITERARE || placed.count(s)) << "the site is never placed: " << why;
          }
          if (c == 50) {
            EXPECT_TRUE(sitedata[s].rarity >= SITERARE || hidden.count(s)) << "the site is never hidden: " << why;
          }
          break;
        }
        case 53: EXPECT_TRUE(v >= 1 && v <= 100) << why; break;
        case 58: EXPECT_GE(v, 1) << why; break;
        case 59: EXPECT_TRUE(codes.count(v)) << "no event sets code " << v << ": " << why; break;
        case 60: case 61: EXPECT_TRUE(realtype(v)) << why; break;
        case 100: case 101: case 102: case 103: case 104: case 105:
        case 110: case 111: case 112: case 113: case 114: case 115:
          EXPECT_TRUE(v >= 0 && v <= 3) << "a scale ends at 3: " << why;
          break;
        default: break;
      }
    }
    // The count test matters: has[c] on a missing code would insert a zero, and the later
    // has.count checks would then see a requirement the event does not have.
    auto val = [&has](int32_t c, int32_t def) { return has.count(c) ? has[c] : def; };
    // In each pair the first code is a lower bound and the second an upper one, and a missing
    // bound becomes 0 or 100000. Code 2 at 500 with code 65 at 400 fails; code 2 at 500 alone
    // passes.
    EXPECT_LE(val(2, 0), val(65, 100000)) << why;
    EXPECT_LE(val(6, 0), val(7, 100000)) << why;
    EXPECT_LE(val(8, 0), val(9, 100000)) << why;
    EXPECT_LE(val(54, 0), val(55, 100000)) << why;
    EXPECT_LE(val(20, 0), val(38, 100000)) << why;
    // The season asked for by 27 may not be the one 28 carries, or the two could not hold
    // together. Codes 31 and 32 are held to the same rule.
    if (has.count(27) && has.count(28)) {
      EXPECT_NE(has[27], has[28]) << why;
    }
    if (has.count(31) && has.count(32)) {
      EXPECT_NE(has[31], has[32]) << why;
    }
    // A scale cannot lean both ways in one province.
    for (int32_t s = 0; s < 6; s++) {
      // Codes 100 + s and 110 + s are the two sides of scale s. Asking for 102 at 1 and 112 at 1
      // wants cold and heat at once and fails; a value of 0 on either side is no conflict.
      EXPECT_FALSE(has.count(100 + s) && has.count(110 + s) && has[100 + s] >= 1 && has[110 + s] >= 1) << why;
    }
    // The default of -1 keeps events with no land requirement out of the sea rule.
    if (val(5, -1) == 0) {
      // The sea has none of the land's terrains and no coast of its own.
      for (int32_t c : {3, 13, 14, 15, 24, 25, 30}) EXPECT_NE(val(c, 0), 1) << "a sea with land terrain: " << why;
    }
    if (val(3, 0) == 1) {
      EXPECT_NE(val(5, 1), 0) << why;
    }
    // A province of fewer than 50 people gets only scripted events and those for empty lands.
    if (e.rarity != EVT_SCRIPTED && e.rarity != EVT_WORLDSCRIPTED && has.count(65)) {
      // An upper bound of 8 in code 65 needs code 64 at 1 or more beside it, while a bound of 10
      // passes alone.
      EXPECT_TRUE(has[65] >= 10 || val(64, 0) >= 1) << why;
    }
    // Only the codes listed here excuse a scripted event from naming a season. Any other
    // requirement, such as code 60, does not.
    if (r >= FIRSTGROWNEVENT && e.rarity == EVT_SCRIPTED && !has.count(58) && !has.count(59) && !has.count(49) &&
        !has.count(50) && !has.count(51) && !has.count(52) && !has.count(61)) {
      // Tried in every province every month: a new one keeps to one season.
      EXPECT_TRUE(has.count(27)) << "a scripted event of every month: " << why;
    }
  }
}

// The grown rows give good and bad events in every season, terrain, sea and
// kind of province, for orvanes friendly and foreign.
TEST(EventGrowth, GoodAndBadEverywhere) {
  struct cover {
    const char *what;
    int32_t code, value;
  };
  // Each entry is a requirement code and the value that ties an event to that kind of province or
  // season.
  const cover covers[] = {{"spring", 27, 0},  {"summer", 27, 1},     {"autumn", 27, 2},   {"winter", 27, 3},
                          {"the sea", 5, 0},  {"mountains", 13, 1},  {"forests", 14, 1},  {"farmland", 15, 1},
                          {"swamps", 24, 1},  {"wastes", 25, 1},     {"rivers", 30, 1},   {"coasts", 3, 1},
                          {"capitals", 37, 1}, {"temples", 4, 1},    {"laboratories", 1, 1}, {"forts", 57, 1},
                          {"own orvane", 19, 1}, {"foreign orvane", 19, 0}, {"cold", 102, 1}, {"heat", 112, 1}};
  std::map<std::string, std::pair<int32_t, int32_t>> found;  // good, bad
  std::set<int32_t> classes;
  for (int32_t r = FIRSTGROWNEVENT; r < rows(); r++) {
    const evtrow &e = evtdata[r];
    classes.insert(e.rarity);
    const bool good = e.rarity == EVT_GOOD || e.rarity == EVT_RAREGOOD;
    const bool bad = e.rarity == EVT_BAD || e.rarity == EVT_RAREBAD;
    for (const cover &c : covers)
      if (req(e, c.code, -99) == c.value || (c.code >= 100 && req(e, c.code, 0) >= c.value)) {
        // The default of -99 equals no value in covers, so an event without the requirement is not
        // counted. Codes from 100 up also match higher values: a row asking for 102 at 2 counts as
        // cold. One event may count for several kinds, and one that is neither good nor bad adds
        // zero to both sides.
        found[c.what].first += good;
        found[c.what].second += bad;
      }
  }
  for (const cover &c : covers) {
    // A kind that no event matched has no entry yet; found[] then creates one with zeros, which
    // fails both checks.
    EXPECT_GE(found[c.what].first, 1) << "no good event for " << c.what;
    EXPECT_GE(found[c.what].second, 1) << "no bad event for " << c.what;
  }
  for (int32_t k : {EVT_RAREGOOD, EVT_GOOD, EVT_SCRIPTED, EVT_BAD, EVT_RAREBAD, EVT_WORLDSCRIPTED, EVT_WORLD,
                    EVT_RAREWORLD})
    EXPECT_TRUE(classes.count(k)) << "no grown event of class " << k;
}

// A good event never raises turmoil, sloth, death, misfortune or drain, and a
// bad one never lowers them (cold and heat are each nation's own taste).
TEST(EventGrowth, ScalesLeanTheWayOfTheStory) {
  for (int32_t r = FIRSTGROWNEVENT; r < rows(); r++) {
    const evtrow &e = evtdata[r];
    const bool good = e.rarity == EVT_GOOD || e.rarity == EVT_RAREGOOD;
    const bool bad = e.rarity == EVT_BAD || e.rarity == EVT_RAREBAD;
    for (int32_t i = 0; i < EVTEFFS && e.effkind[i] >= 1; i++) {
      const int32_t code = e.effkind[i], v = static_cast<int32_t>(e.effval[i]);
      // For these codes the effect value is the number of the scale, not an amount. Number 2 is
      // skipped below as the cold and heat scale.
      const bool local = code >= EFF_INCSCALE && code <= EFF_DECSCALE + 2;
      if (!local || v == 2) continue;
      // Codes below EFF_DECSCALE raise a scale and those from it up lower it. World and scripted
      // events are neither good nor bad, so both checks let them through.
      const bool raises = code < EFF_DECSCALE;
      EXPECT_FALSE(good && raises) << story(r);
      EXPECT_FALSE(bad && !raises) << story(r);
    }
  }
}

}  // namespace
