// The texts of the long help box of one ability icon: the headline with the
// unit's value and the description, or for icon 0 the unit's battle wounds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct abilityhelptext {
  bool found = false;     // the icon has an entry
  std::string head;       // tidied where the entry says so
  std::string descr;      // shown as it is
  std::vector<std::string> lines;  // the battle wounds, or the hero's sentences
  std::string note;       // a second paragraph after space 2 (heroes), or a second line
};

// The row of the help table for an icon (87 and 111 share one), nullptr none.
const struct abilityhelprow *abilityhelpentry(int32_t icon);
// Every icon number that has an entry: 194 keys.
int32_t abilityhelpkeys(int32_t *keys, int32_t max);
void abilityhelptexts(int32_t unr, int32_t icon, abilityhelptext &out);
