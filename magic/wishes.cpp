/*
 * Turns a player's typed wish into an effect on the game, in two stages. First askwish reads the
 * text and wish runs wishrules over it, which leaves a wish code in the commander's _a3 and an
 * amount in _a4. When the ritual is resolved, fulfilwish reads both fields back, has wishstorable
 * check them and branches by code to a helper or to a few lines of its own. Those fields are all
 * that joins the stages, so a new kind of wish needs a rule in wishrules, a line in wishstorable
 * and a case in fulfilwish.
 */
#include "magic/wishes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/armies.h"
#include "game/dialogs.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/unitfx.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "host/horrors.h"
#include "host/planes.h"
#include "magic/hitunit.h"
#include "magic/items.h"
#include "magic/summon.h"
#include "magic/wealthrituals.h"

uint16_t arenawish = 0;

namespace {

enum {
  // A type with this above 0 is first looked for among the units; wishmonster makes a new one only
  // when none is found alive with a commander.
  FX_WISHUNIQUE = 275,
  FX_WISHHORROR = 391,   // horror class of a type; 3 and more a doom horror
  FX_WISHPHYSICAL = 291,
  MON_WISHMILITIA = 30,
  // Bounds both draw loops of wishpopulation, which might otherwise never end when no province
  // qualifies.
  WISHDRAWS = 5000,      // province draws of the population wish
  WISHMINPOP = 25,       // 250 people
};

// Fallback of wishask while wishprompt is unset. It returns 0 only at the end of input with
// nothing read, so a last line without a newline still counts. An empty line returns 1 with an
// empty buf, which askwish takes as giving up.
int32_t wishstdin(const char *question, char *buf, int32_t size) {
  printf("%s\n", question);
  fflush(stdout);
  std::string line;
  int ch;
  while ((ch = getchar()) != EOF && ch != '\n') line += (char)ch;
  if (ch == EOF && line.empty()) return 0;
  // Lines ending in CR LF leave a carriage return here, and with it no whole-text match such as
  // "army" could succeed.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  mystrcpy(buf, line.c_str(), size);
  return 1;
}

// A result of 0 from strcaseeq means the texts are equal, as with strcmp.
bool wishis(const char *text, const char *word) { return strcaseeq(text, word) == 0; }

// A substring test: "die" is also found in "soldier", so a rule can catch more than its words
// suggest, and its place in wishrules matters.
bool wishany(const char *text, std::initializer_list<const char *> words) {
  for (const char *w : words)
    if (containstext(text, w)) return true;
  return false;
}

// A whole-text test, for words that also turn up inside other wishes.
bool wishanyis(const char *text, std::initializer_list<const char *> words) {
  for (const char *w : words)
    if (wishis(text, w)) return true;
  return false;
}

// With keep set, _a4 holds on to its old value. That is done for codes whose amount neither
// wishstorable nor fulfilwish makes use of.
void wishstore(int32_t cnr, int32_t code, int32_t amount, bool keep = false) {
  com[cnr]._a3 = code;
  if (!keep) com[cnr]._a4 = amount;
}

// The rules in their order; true with the code and amount stored.
bool wishrules(int32_t cnr, const char *t) {
  if (wishany(t, {"nothing", "exit", "cancel"})) return wishstore(cnr, WISH_NOTHING, 0, true), true;
  // The whole text must match, so "death match" goes on to the arena rule and "death to everyone"
  // to the armageddon rule.
  if (wishanyis(t, {"death", "to die", "a swift death"})) return wishstore(cnr, WISH_DEATH, 1), true;
  if (const int32_t item = mitemnr(t); item > 0) return wishstore(cnr, WISH_ITEM, item), true;
  if (wishany(t, {"death match", "arena match", "arena game", "death game"})) return wishstore(cnr, WISH_ARENA, 1), true;
  if (wishany(t, {"orvane", "divine power", "divine authority"})) return wishstore(cnr, WISH_ORVANE, 20), true;
  // "power" counts only when it stands alone; as a substring it would take "magic power" away from
  // the next rule.
  if (wishany(t, {"strength", "physic", "hitpoint", "hit point", "defense", "defence", "attack", "stronger"}) ||
      wishis(t, "power"))
    return wishstore(cnr, WISH_PHYSICAL, 0, true), true;
  if (wishany(t, {"magical power", "magic power", "magic skill", "magic master", "magic might", "ultimate power"}))
    return wishstore(cnr, WISH_MAGIC, 0, true), true;
  if (wishany(t, {"armageddon", "genocide"}) ||
      (wishany(t, {"death", "end"}) && wishany(t, {"world", "everyone", "everything"})))
    return wishstore(cnr, WISH_ARMAGEDDON, 0, true), true;
  if (containstext(t, "blood slave") || wishanyis(t, {"slaves", "blood"})) return wishstore(cnr, WISH_SLAVES, 250), true;
  if (containstext(t, "horror") || wishis(t, "scary monster")) return wishstore(cnr, WISH_HORROR, 0, true), true;
  // Monster names are tried before the general words below, so a type whose name contains "gold"
  // or "sword" is still found by its name.
  if (const int32_t m = monnr(t); m >= 0 && m <= MAXMNR) {
    if (getmonfx(m, FX_WISHHORROR) >= 3) return wishstore(cnr, WISH_HORROR, m), true;
    return wishstore(cnr, WISH_MONSTER, m), true;
  }
  if (wishany(t, {"gems", "vis"})) return wishstore(cnr, WISH_GEMS, 25), true;
  if (wishany(t, {"troops", "military", "units"}) || wishanyis(t, {"army", "militia"}))
    return wishstore(cnr, WISH_TROOPS, 300), true;
  if (wishany(t, {"provinces", "lands"}) || (wishany(t, {"large", "huge"}) && containstext(t, "nation")))
    return wishstore(cnr, WISH_PROVINCES, 20), true;
  if (wishany(t, {"food", "supply", "supplies", "broth", "wine"}) ||
      (wishany(t, {"no", "stop", "end"}) && containstext(t, "starv")))
    return wishstore(cnr, WISH_FOOD, 1), true;
  if (wishany(t, {"population", "people", "populace", "enemies", "friends", "peasants", "commoners"}))
    return wishstore(cnr, WISH_POPULATION, 1), true;
  if (wishany(t, {"death", "kill", "die"}) && wishany(t, {"pretender", "god", "leader"})) {
    // Rows with an empty name must be skipped: containstext finds an empty word in every text, so
    // the first such row would win. When no nation is named, the text falls through to the rules
    // below.
    for (int32_t n = 0; n < MAXKINGDOMS && n < NATIONROWS; n++)
      if (nationdata[n].name[0] && containstext(t, nationdata[n].name)) return wishstore(cnr, WISH_GODDEATH, n), true;
  }
  if (wishany(t, {"fame", "experience", "combat skill", "fighting skill"})) return wishstore(cnr, WISH_FAME, 500), true;
  // The item is drawn now and its number stored, so the later grant hands out this very item. The
  // "item" and "something" rules work the same way.
  if (wishany(t, {"artefact", "artifact"})) return wishstore(cnr, WISH_ITEM, randmitemlvl(4)), true;
  if (containstext(t, "sword")) return wishstore(cnr, WISH_ITEM, mitemnr("Enchanted Sword")), true;
  if (containstext(t, "staff")) return wishstore(cnr, WISH_ITEM, mitemnr("Staff of Storms")), true;
  if (containstext(t, "weapon")) return wishstore(cnr, WISH_ITEM, mitemnr("Sword of Sharpness")), true;
  if (wishany(t, {"gold", "money", "wealth", "riches"})) return wishstore(cnr, WISH_GOLD, 3000), true;
  if (wishany(t, {"silver", "copper", "dough"})) return wishstore(cnr, WISH_GOLD, 1500), true;
  if (containstext(t, "item")) return wishstore(cnr, WISH_ITEM, randmitemlvl(random(3))), true;
  // The second draw is made only when the first fails: 33 percent an item, half of the remaining
  // 67, so 33.5 percent, 3500 gold, and the last 33.5 percent death.
  if (wishany(t, {"something", "anything", "whatever"})) {
    if (random(100) < 33) return wishstore(cnr, WISH_ITEM, randmitemlvl(random(5))), true;
    if (random(100) < 50) return wishstore(cnr, WISH_GOLD, 3500), true;
    return wishstore(cnr, WISH_DEATH, 1), true;
  }
  return false;
}

// Empties buf before asking and again when there is no answer, so a caller need only test buf[0].
// The limit n is at most 46: the 45 characters of WISHLEN and the terminator.
int32_t wishask(const char *question, char *buf, int32_t size) {
  buf[0] = 0;
  const int32_t n = std::min<int32_t>(size, WISHLEN + 1);
  const int32_t ok = wishprompt ? wishprompt(question, buf, n) : wishstdin(question, buf, n);
  if (!ok) buf[0] = 0;
  dbgprintf("wish for: %s\n", buf);
  return ok;
}

// Only what wish can store is granted: an orders file may hold anything.
bool wishstorable(int32_t code, int32_t a) {
  // The amounts must mirror those in wishrules: with 300 troops changed there but not here,
  // fulfilwish would refuse the wish. The range tests also guard the arrays that a is later used
  // to index.
  switch (code) {
    case WISH_NOTHING: case WISH_MAGIC: case WISH_PHYSICAL: case WISH_ARMAGEDDON: case WISH_HORROR: return true;
    case WISH_ITEM:
      return a >= 1 && a < ITEMROWS && itemdata[a].name[0] && itemdata[a].constlevel != CL_DELETED &&
             itemdata[a].constlevel != CL_END;
    case WISH_MONSTER: return a >= 1 && a <= highestmon && a <= MAXMNR;
    case WISH_GODDEATH: return a >= 0 && a < MAXKINGDOMS;
    case WISH_GOLD: return a == 3000 || a == 1500 || a == 3500;
    case WISH_SLAVES: return a == 250;
    case WISH_GEMS: return a == 25;
    case WISH_ORVANE: case WISH_PROVINCES: return a == 20;
    case WISH_TROOPS: return a == 300;
    case WISH_FAME: return a == 500;
    case WISH_FOOD: case WISH_POPULATION: case WISH_DEATH: case WISH_ARENA: return a == 1;
    default: return false;
  }
}

// Added in 32 bits, then clamped: 32700 + 250 gives 32767 instead of wrapping round to a negative
// number.
int16_t wishadd16(int32_t v, int32_t a) { return (int16_t)std::clamp(v + a, (int32_t)INT16_MIN, (int32_t)INT16_MAX); }

// The living units standing in the province, ascending.
std::vector<int32_t> wishlandunits(int32_t lnr) {
  // The numbers are copied out first, so a caller such as wishpopulation can move the units while
  // it loops over them.
  std::vector<int32_t> v;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
    if (unit[u].hp > 0) v.push_back(u);
  std::sort(v.begin(), v.end());
  return v;
}

// The text must hold exactly one %s, which takes the name.
void wishtoall(const char *fmt, const char *name) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    const int32_t m = newmsg(-1, k, MSG_GENERAL, 0);
    if (m >= 0) t2msg(m, fmt, name);
  }
}

void wishitem(int32_t cnr, int32_t k, int32_t a) {
  vanishitem(a, 1);
  // A negative result means the commander did not get the item, so it goes to the laboratory of
  // kingdom k.
  if (getitemf(cnr, a, 1) < 0) puttolab(k, a, 1);
}

void wishmonster(int32_t k, int32_t lnr, int32_t a, int32_t m) {
  if (getmonfx(a, FX_WISHUNIQUE) > 0) {
    const int32_t u = findunittype(a);
    // A living unique with a commander is moved here and its present owner is told. If it is dead,
    // absent or without a commander, the code goes on to popgang as for an ordinary type.
    if (u >= 0 && unit[u].hp > 0 && unit[u].cnr >= 0) {
      const int32_t h = unit[u].cnr;
      const int32_t n = newmsg(-1, unit[u].owner, MSG_COMMANDER, h);
      t2msg(n, "Suddenly %s the %s was teleported to %s (%d).", com[h].name, mondata[a].name, land[lnr].name, lnr);
      t2msg(m, "Suddenly %s the %s appeared outside.", com[h].name, mondata[a].name);
      movetoland(h, unit[u].lnr, lnr, 1);
      return;
    }
  }
  popgang(a, -1, 1, k, lnr);
  t2msg(m, "Suddenly a %s appeared in the laboratory.", mondata[a].name);
}

void wisharmageddon() {
  // Whole-number arithmetic rounds the remaining four fifths down: 128 becomes 102, and 1 becomes
  // 0.
  for (int32_t p = 1; p <= landcount && p < MAXLANDS; p++) land[p].population = (int16_t)(land[p].population * 8 / 10);
  // Gathered by owner in one pass; each is checked again when its turn comes.
  std::vector<std::vector<int32_t>> byowner(MAXKINGDOMS);
  for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++)
    if (unit[u].hp > 0 && unit[u].owner >= 0 && unit[u].owner < MAXKINGDOMS && unit[u].lnr > 0)
      byowner[unit[u].owner].push_back(u);
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    int32_t dead = 0;
    for (int32_t u : byowner[k]) {
      if (unit[u].hp <= 0 || unit[u].owner != k || unit[u].lnr <= 0) continue;
      // One unit in five is struck. The report counts only those that die of it, not the wounded.
      if (random(100) >= 20) continue;
      hitunit(-1, u, 15, 2, 0x40, 0, 1, P_EARTH, 0);
      if (unit[u].hp <= 0) dead++;
    }
    const int32_t m = newmsg(-1, k, MSG_GENERAL, 0);
    t2msg(m,
          "The entire earth trembled in the most powerful earthquake ever seen. After the earthquake meteors fell "
          "from the skies, surely hundreds of thousands of people must have died. %d of our military units died.",
          dead);
  }
}

void wishorvane(int32_t k, int32_t a, const char *god) {
  for (int32_t p = 1; p <= landcount && p < MAXLANDS; p++) {
    if (random(100) >= a) continue;
    landrec &l = land[p];
    // A province friendly to k gains 1 and another loses 1, kept within 0 to 10. A loss at 1 gives
    // 0 and clears orvowner; a gain at 10 stays at 10. With a at 20, about one province in five is
    // touched.
    l.orvane = (int16_t)(l.orvane + (friendlyorv(k, p) > 0 ? 1 : -1));
    if (l.orvane <= 0) {
      l.orvane = 0;
      l.orvowner = -1;
    }
    if (l.orvane > 10) l.orvane = 10;
  }
  wishtoall("There has been a major disturbance in the divine orvanes of the world. %s's orvane has grown stronger at "
            "the cost of all other pretender gods.",
            god);
}

void wishpopulation(int32_t k, int32_t m) {
  // With fewer than two provinces, random(landcount - 1) would have no range to draw from.
  if (landcount < 2) return;
  int32_t src = -1, dst = -1;
  for (int32_t i = 0; i < WISHDRAWS && src < 0; i++) {
    const int32_t p = random(landcount - 1) + 1;
    if (land[p].owner != k && land[p].fortowner != k && land[p].population >= WISHMINPOP) src = p;
  }
  // Nobody left to take: the wish does nothing.
  if (src < 0) return;
  // When no draw finds a province whose land and fort both belong to k, the last one drawn stands.
  // It may then be src itself, hence the src != dst test below, without which the people would be
  // added to themselves and then wiped out.
  for (int32_t i = 0; i < WISHDRAWS; i++) {
    dst = random(landcount - 1) + 1;
    if (land[dst].owner == k && land[dst].fortowner == k) break;
  }
  landrec &s = land[src], &d = land[dst];
  if (src != dst) {
    d.population = wishadd16(d.population, s.population);
    s.population = 0;
  }
  s.unrest = 0;
  s.defence = 0;
  d.unrest = (int16_t)std::min(500, d.unrest + ndn(100, 2));
  for (int32_t u : wishlandunits(src)) setunitlnr(u, dst);
  const int32_t n = newmsg(-1, s.owner, MSG_PROVINCE, src);
  t2msg(n, "Suddenly everyone in %s was teleported away.", s.name);
  t2msg(m, "Suddenly a whole bunch of people appeared in %s.", d.name);
  ritreportabout(m, dst);
}

// Strikes the wisher for WISH_DEATH and the god of kingdom a for WISH_GODDEATH, where a serves as
// both kingdom number and nation row. Without a living victim in a province it returns before any
// text is written.
void wishsmite(int32_t cnr, int32_t code, int32_t k, int32_t lnr, int32_t a, int32_t m) {
  const int32_t vc = code == WISH_DEATH ? cnr : kingdom[a].god;
  if (vc < 0 || vc >= MAXCOMS) return;
  const int32_t vu = com[vc].unr;
  if (vu < 0 || vu >= MAXUNITS || unit[vu].hp <= 0 || unit[vu].lnr < 1) return;
  const int32_t vlnr = unit[vu].lnr;
  // The victim's kingdom gets a report of its own only when it is not the wisher's, which already
  // reads the story in m.
  const bool other = code == WISH_GODDEATH && a != k;
  int32_t n = -1;
  if (code == WISH_DEATH) {
    t2msg(m, "Suddenly %s was hit by a giant thunder bolt followed by a hundred spears and a soul slay from hell.",
          com[vc].name);
  } else {
    const char *fmt =
        "%s the god of %s was hit by a giant thunder bolt followed by a hundred spears and a soul slay from hell.";
    t2msg(m, fmt, com[vc].name, nationdata[a].name);
    if (other) {
      n = newmsg(-1, a, MSG_PROVINCE, vlnr);
      t2msg(n, fmt, com[vc].name, nationdata[a].name);
    }
  }
  hitunit(-1, vu, 50, 2, 0x880, 0, 1, P_AIR, 0);
  for (int32_t i = 0; i < 25; i++) hitunit(-1, vu, 12, 2, 0x300000, 0, 0, P_FIRE, 0);
  hitunit(-1, vu, 999, 2, 0x21000, 0, 5, P_ASTRAL, 0);
  if (unit[vu].hp <= 0) {
    if (vc == cnr) ritreportabout(m, lnr);
    return;
  }
  t2msg(m, "\n\nBut what the...  %s survived....", com[vc].name);
  if (other && n >= 0) {
    t2msg(n, "\n\nBut what the...  %s survived....", com[vc].name);
    // The report was opened about a province. Kind and subject have to change together, since the
    // subject now holds a commander number.
    msg[n].kind = MSG_COMMANDER;
    msg[n].subject = vc;
  }
}

void wishprovinces(int32_t k, int32_t a, const char *god) {
  for (int32_t p = 1; p <= landcount && p < MAXLANDS; p++) {
    if (random(100) >= a) continue;
    landrec &l = land[p];
    // Only provinces with defence below 10 and no living unit change hands. The fort goes over
    // together with the land.
    if (l.owner == k || l.defence >= 10 || !wishlandunits(p).empty()) continue;
    l.owner = l.fortowner = (int16_t)k;
    l.temple = 0;
    l.defence = 0;
    l.unrest = 0;
  }
  wishtoall("There has been a major disturbance in ownership of the world's provinces. %s suddenly owns provinces "
            "that had other rulers just a few minutes ago.",
            god);
}

void wishhorror(int32_t cnr, int32_t k, int32_t lnr, int32_t m) {
  const int32_t type = rndfxmnr();
  // A number outside 1 to MAXMNR is taken as no type found; the wish then has no effect and m gets
  // no text.
  if (type < 1 || type > MAXMNR) {
    dbgprintf("  no horror to wish for\n");
    return;
  }
  if (random(100) < 50) {
    monsterassassination(cnr, type, 1, "", 1, 0);
    t2msg(m, "A horror appeared and attacked without hesitation.");
  } else {
    popgang(-1, type, 0, k, lnr);
    t2msg(m, "Suddenly a horror appeared in the laboratory.");
  }
}

}  // namespace

int32_t (*wishprompt)(const char *question, char *buf, int32_t size);

// A null text or word gives 0, while an empty word is found in every text. Bytes other than A-Z
// must match exactly.
int32_t containstext(const char *text, const char *word) {
  if (!text || !word) return 0;
  const size_t n = strlen(text), w = strlen(word);
  if (w > n) return 0;
  auto fold = [](char ch) { return ch >= 'A' && ch <= 'Z' ? (char)(ch - 'A' + 'a') : ch; };
  for (size_t i = 0; i + w <= n; i++) {
    size_t j = 0;
    while (j < w && fold(text[i + j]) == fold(word[j])) j++;
    if (j == w) return 1;
  }
  return 0;
}

// Makes one attempt at a text. On -1 the fields _a3 and _a4 are untouched, so askwish can try
// again with another wording.
int32_t wish(int32_t cnr, const char *text) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "wish: bad cnr");
  dbgprintf("wish: %s\n", text);
  return wishrules(cnr, text) ? 1 : -1;
}

int32_t askwish(int32_t cnr) {
  char answer[WISHLEN + 1];
  wishask("what do you wish for", answer, sizeof answer);
  if (wishis(answer, "nothing")) return -1;
  while (true) {
    // An empty answer includes the case of no answer at all; without this test, closed input would
    // be asked for ever.
    if (!answer[0] || wishis(answer, "nil") || wishis(answer, "exit")) return -1;
    const char *t = answer;
    // Lead words are cut, in lower case only, so that the whole-text rules can match: "an army"
    // becomes "army".
    for (const char *lead : {"a ", "an ", "many ", "lots of ", "a lot of "})
      if (!strncmp(t, lead, strlen(lead))) t += strlen(lead);
    if (wish(cnr, t) >= 0) return 1;
    // A name may be listed with or without its article, so a text that failed is tried once with
    // "the " removed and once with it put in front.
    if (!strncmp(t, "the ", 4) && wish(cnr, t + 4) >= 0) return 1;
    if (wish(cnr, (std::string("the ") + t).c_str()) >= 0) return 1;
    msgbox("I cannot give you that");
    wishask("what do you wish for", answer, sizeof answer);
    if (wishis(answer, "nothing")) return -1;
  }
}

// A bad commander number is the caller's error and goes to quitif. A commander without a unit, or
// whose unit has no valid province or kingdom, merely gets no wish.
void fulfilwish(int32_t cnr, int32_t m) {
  quitif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "fulfilwish: bad cnr");
  dbgprintf("Fulfilling wish for %s\n", com[cnr].name);
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return;
  const int32_t lnr = unit[u].lnr, k = unit[u].owner;
  if (lnr < 1 || lnr > landcount || k < 0 || k >= MAXKINGDOMS) return;
  const int32_t code = com[cnr]._a3, a = com[cnr]._a4;
  if (!wishstorable(code, a)) {
    dbgprintf("  no wish can be %d with %d\n", code, a);
    return;
  }
  // The string must live as long as the switch below, because god points into it.
  const std::string godname = comnamestr(kingdom[k].god);
  const char *god = godname.c_str();
  switch (code) {
    case WISH_ITEM: wishitem(cnr, k, a); break;
    case WISH_FOOD:
      // Makes two cauldrons and five wine bags; a name that mitemnr does not find is passed over.
      for (int32_t i = 0; i < 7; i++)
        if (const int32_t item = mitemnr(i < 2 ? "Enormous Cauldron of Broth" : "Endless Bag of Wine"); item > 0)
          puttolab(k, item, 1);
      t2msg(m, "Suddenly the laboratory was filled with large cauldrons and wine bags.");
      break;
    case WISH_MONSTER: wishmonster(k, lnr, a, m); break;
    case WISH_TROOPS:
      popgang(MON_WISHMILITIA, -1, a, k, lnr);
      t2msg(m, "Suddenly an army of %d militias appeared in the laboratory.", a);
      break;
    case WISH_GEMS:
      for (int32_t g = 0; g < 7; g++) kingdom[k].gems[g] = wishadd16(kingdom[k].gems[g], a);
      t2msg(m, "Suddenly huge amounts of magic gems appeared in the laboratory.");
      break;
    case WISH_SLAVES:
      kingdom[k].gems[P_BLOOD] = wishadd16(kingdom[k].gems[P_BLOOD], a);
      t2msg(m, "Suddenly a huge amount of girls appeared in the laboratory.");
      break;
    case WISH_MAGIC:
      // Each path below 10 rises by one, so 0 becomes 1, 9 becomes 10, and 10 stays.
      for (int32_t p = P_FIRE; p <= P_BLOOD; p++)
        if (com[cnr].paths[p] < 10) com[cnr].paths[p]++;
      break;
    case WISH_PHYSICAL: addunitfx(u, FX_WISHPHYSICAL, getitemfx(cnr, FX_WISHPHYSICAL, 1) <= 0 ? 10 : 5, 1); break;
    case WISH_FAME: unit[u].xp = wishadd16(unit[u].xp, a); break;
    // Added in 64 bits and cut at GOLDCAP: 1999999000 + 3000 ends as 2000000000.
    case WISH_GOLD: kingdom[k].gold = std::min<int64_t>((int64_t)kingdom[k].gold + a, GOLDCAP); break;
    case WISH_ARMAGEDDON: wisharmageddon(); break;
    case WISH_ORVANE: wishorvane(k, a, god); break;
    case WISH_POPULATION: wishpopulation(k, m); break;
    case WISH_DEATH: case WISH_GODDEATH: wishsmite(cnr, code, k, lnr, a, m); break;
    case WISH_PROVINCES: wishprovinces(k, a, god); break;
    case WISH_ARENA: arenawish = 1; break;
    case WISH_HORROR: wishhorror(cnr, k, lnr, m); break;
    default: break;
  }
}
