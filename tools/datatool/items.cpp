// The magic item sheet: each item of the item table (gamedata/items.txt,
// read at build time) gets the art package's picture of a thing of its
// kind, chosen by the words of its name and then by its slot: a sword, an
// axe, a ring, a helmet and so on. Frames no item names keep a plain symbol.
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/datatool/datatool.h"

namespace {

struct rule {
  const char *word;  // in the name, lower case
  const char *rel;   // the picture
};

// First match wins: the more telling words first.
const rule byname[] = {
    {"wraith", "items/sword-wraith.png"}, {"holy", "items/sword-holy.png"},   {"flam", "items/flame-sword.png"},
    {"fire", "items/flame-sword.png"},    {"sword", "items/sword.png"},       {"blade", "items/sword-2.png"},
    {"brand", "items/sword-2.png"},       {"bane", "items/sword-short.png"},  {"axe", "items/axe.png"},
    {"hammer", "items/hammer-runic.png"}, {"smasher", "items/hammer.png"},    {"shaker", "items/hammer.png"},
    {"maul", "items/hammer.png"},         {"lance", "items/spear-fancy.png"}, {"spear", "items/spear.png"},
    {"trident", "items/storm-trident.png"}, {"rod", "items/staff-magic-wand.png"}, {"wand", "items/staff-magic-wand.png"},
    {"staff", "items/staff-magic.png"},   {"sceptre", "items/sceptre-of-fire.png"}, {"bow", "items/bow.png"},
    {"mace", "items/mace.png"},           {"club", "items/club.png"},         {"dagger", "items/dagger.png"},
    {"knife", "items/dagger.png"},        {"sling", "items/sling.png"},       {"crown", "icons/circlet_winged.png"},
    {"helm", "icons/helmet_crested.png"}, {"hat", "icons/hat-huntsman.png"},  {"boots", "icons/boots_elven.png"},
    {"ring", "items/ring-gold.png"},      {"amulet", "items/ankh-necklace.png"}, {"pendant", "items/necklace-stone.png"},
    {"necklace", "items/necklace-bone.png"}, {"talisman", "items/talisman-stone.png"}, {"charm", "items/talisman-bone.png"},
    {"skull", "icons/skull_ring.png"},    {"bone", "items/bonestack.png"},    {"pearl", "items/ball-blue.png"},
    {"orb", "items/ball-magenta.png"},    {"heart", "items/ball-green.png"},  {"crystal", "items/ball-blue.png"},
    {"stone", "items/rock.png"},          {"book", "items/book3.png"},        {"tome", "items/book2.png"},
    {"scroll", "icons/scroll_red.png"},   {"potion", "items/potion-red.png"}, {"elixir", "items/potion-green.png"},
    {"girdle", "icons/bag.png"},          {"belt", "icons/bag.png"},          {"pelt", "icons/cloak_leather_brown.png"},
    {"hide", "icons/cloak_leather_brown.png"}, {"cloak", "items/cloak-green.png"}, {"robe", "icons/dress_silk_green.png"},
    {"key", "items/key.png"},             {"horn", "items/ornate1.png"},      {"torch", "items/torch.png"},
};

// By the item's slot when its name tells nothing.
const std::map<std::string, const char *> bytype = {
    {"onehanded", "items/sword.png"},      {"twohanded", "items/axe-2.png"},       {"shield", "icons/shield_steel.png"},
    {"body", "icons/breastplate.png"},     {"helmet", "icons/helmet_conical.png"}, {"boots", "icons/greaves.png"},
    {"misc", "items/ornate2.png"},
};

// The item table's sprite numbers with the picture of each.
const std::map<int32_t, std::string> &pictures() {
  static std::map<int32_t, std::string> m;
  static bool read = false;
  if (read) return m;
  read = true;
  std::ifstream in(ORV4_ITEMTABLE);
  std::string line;
  auto field = [&](const char *key) -> std::string {
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    size_t from = at + strlen(key), to;
    if (from < line.size() && line[from] == '"') to = line.find('"', ++from);
    else to = line.find_first_of(" \t", from);
    return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
  };
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '%') continue;
    const std::string name = field(" name="), spr = field(" spr="), type = field(" type=");
    if (name.empty() || spr.empty()) continue;
    const int32_t nr = atoi(spr.c_str());
    if (nr < 0 || nr >= 256 || m.count(nr)) continue;
    std::string low = name;
    for (char &c : low) c = (char)tolower((unsigned char)c);
    const char *rel = nullptr;
    for (const rule &r : byname)
      if (low.find(r.word) != std::string::npos) {
        rel = r.rel;
        break;
      }
    if (!rel) {
      const auto t = bytype.find(type);
      rel = t != bytype.end() ? t->second : "items/ornate2.png";
    }
    m[nr] = rel;
  }
  return m;
}

}  // namespace

dtpic dt_item(int32_t nr) {
  const auto &m = pictures();
  const auto it = m.find(nr);
  if (it == m.end()) return dt_symbol(nr, 24);
  // The art's item pictures stand in a hex of 72 with room around them.
  return dt_fitted(it->second, 24, it->second.compare(0, 6, "items/") == 0 ? 10 : 0, false);
}
