// Checks of the description texts that every content test of them shares:
// whether a text shows whole in the unit box, and whether what it claims
// of a monster type agrees with the type's row. Header only, so that any
// test program with the font and the tables can use it.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "game/fxcodes.h"
#include "game/monflags.h"
#include "gamedata/descriptions.h"
#include "gamedata/monsters.h"
#include "gui/boxitems.h"
#include "gui/font.h"
#include "gui/guidata.h"
#include "info/screens/unitbox.h"

namespace descrcheck {

// A description may take this many rows of the unit box: about a quarter of
// its height, which leaves the statistics, the weapons and the companions
// room without scrolling.
constexpr int32_t MAXROWS = 8;

// The fixture of the suite "Descriptions": the font's widths for the box
// measures. Every file of the suite uses this one class.
class Descriptions : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(PrintLoadWidths(ORV4_DATADIR "/smallfont.trs"), 1); }
};

inline std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every monster type a player can meet: each named row of the table up to
// the END row (the spare rows between them are offered by nothing).
inline std::vector<int32_t> metmonsters() {
  std::vector<int32_t> v;
  for (int32_t m = 1; m <= lastbuiltinmon(); m++)
    if (strcmp(mondata[m].name, "Unused Type") != 0) v.push_back(m);
  return v;
}

inline const char *descrtext(int32_t index) { return descrdata[index] ? descrdata[index] : ""; }

// Empty when the text shows whole in the unit box at 1024 x 768 (the box has
// the same text width at every resolution), else what goes wrong. Needs the
// font's widths (PrintLoadWidths).
inline std::string unitboxcut(const char *text) {
  const size_t len = strlen(text);
  if (len == 0) return "empty";
  if (len >= BOXFORMATSIZE) return "longer than the box's format buffer";
  for (const char *bad : {"~", "^", "\n", "##"})
    if (strstr(text, bad)) return std::string("has the layout code \"") + bad + "\"";
  const float width = UB_TEXTW / (15 * UB_DESCRSCALE);  // in glyph heights
  const int32_t rows = SplitText(text, width);
  if (rows > MAXROWS) return std::to_string(rows) + " rows, more than " + std::to_string(MAXROWS);
  for (int32_t r = 0; r < rows; r++) {
    const int32_t shown = strowlen[r] - 1;  // without its closing character
    if (shown >= ITEMTEXTSIZE - 1) return "row " + std::to_string(r) + " longer than a text item";
    if (strowwidth[r] > width) return "row " + std::to_string(r) + " wider than the box";
    const char end = strowstart[r][shown];
    if (r < rows - 1 && end != ' ') return "a word cut at the end of row " + std::to_string(r);
  }
  const char *last = strowstart[rows - 1] + strowlen[rows - 1] - 1;
  if (last != text + len) return "rows left out";
  return "";
}

// Whether the type has a level, sure or by chance, in the path (0..7).
inline bool haspath(int32_t mnr, int32_t path) {
  for (int32_t i = 0; i < SPELLABROWS && spellab[i].mnr >= 0; i++) {
    const spellabrow &r = spellab[i];
    if (r.mnr != mnr) continue;
    const int32_t k = r.key;
    if (k == path || k == 50 || (k == 51 && path < 4) || (k == 52 && path >= 4)) return true;
    if (k >= SA_MASK && (k & (0x80 << path))) return true;
  }
  return false;
}

// Empty when the text claims nothing of the type that its row denies, else
// the first such claim: flying, undead, mounted, a magic path by name.
inline std::string claimfault(const std::string &text, int32_t mnr) {
  static const char *const paths[] = {"fire", "air", "water", "earth", "astral", "death", "nature", "blood"};
  // A path named before "magic", also as one of a list ("Fire and Air magic").
  static const std::vector<std::regex> pathsaid = [] {
    const std::string any = "(fire|air|water|earth|astral|death|nature|blood)";
    std::vector<std::regex> v;
    for (const char *p : paths)
      v.emplace_back(std::string("\\b") + p + "(?=(\\s*(,|and|or)\\s*" + any + ")*\\s+(magic|mage|sorcery|path))");
    return v;
  }();
  static const std::regex flying("\\b(fly|flies|flying|flier|flyer)\\b"), undead("\\bundead\\b"),
      mounted("\\bmounted\\b");
  const monrow &m = mondata[mnr];
  const std::string t = lower(text);
  bool flies = (m.flags & MF_FLYING) != 0;
  for (int32_t i = 0; i < MONFX && m.fxid[i]; i++) flies = flies || m.fxid[i] == AB_FLY;
  if (std::regex_search(t, flying) && !flies) return "flying";
  if (std::regex_search(t, undead) && !(m.flags & MF_UNDEAD)) return "undead";
  if (std::regex_search(t, mounted) && !(m.flags & MF_MOUNTED)) return "mounted";
  for (int32_t p = 0; p < 8; p++)
    if (std::regex_search(t, pathsaid[p]) && !haspath(mnr, p)) return std::string(paths[p]) + " magic";
  return "";
}

// The text without its capitalised words (names of types, nations, paths
// and the first words of sentences): two texts that differ only in names
// are one template.
inline std::string namefree(const std::string &text) {
  std::string out;
  bool skipping = false, start = true;
  for (char c : text) {
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) || c == '\'' || c == '-';
    if (start && letter) skipping = std::isupper(static_cast<unsigned char>(c));
    start = !letter;
    if (!skipping || !letter) out += c;
  }
  std::string squeezed;
  for (char c : out)
    if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += c;
  return squeezed;
}

// For each owner whose text an earlier owner has already: who shares it
// with whom (owners named by the caller).
inline std::vector<std::string> sharedtexts(const std::vector<std::pair<std::string, const char *>> &owned) {
  std::map<std::string, std::string> first;
  std::vector<std::string> shared;
  for (const auto &[who, text] : owned) {
    auto [it, fresh] = first.emplace(text, who);
    if (!fresh) shared.push_back(who + " has the text of " + it->second);
  }
  return shared;
}

}  // namespace descrcheck
