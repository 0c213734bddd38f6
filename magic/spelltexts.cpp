/*
 * Builds the lines that describe a spell or an enchantment, decides which spells a list shows, and
 * works out the gem amounts a cast may take. spellinfotext fills a spelltext through stline, so
 * the order of its calls is the order of the lines. The lists read a spellfilter that
 * spellfilteraction changes; choicelisted decides whether a spell appears for a commander, and
 * choicedimmed whether it is out of reach there. For amounts, visdialog must fill the bounds
 * before visstep moves inside them.
 */
#include "magic/spelltexts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "battle/fieldquery.h"
#include "foundation/fatal.h"
#include "game/items_fx.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_paths.h"
#include "gamedata/descriptions.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/spells.h"
#include "gamedata/vocabulary.h"
#include "magic/levelvalue.h"
#include "magic/ritualchecks.h"
#include "magic/ritualorders.h"
#include "magic/spells.h"

namespace spelltexts_file {
namespace {

enum : uint64_t {
  ST_UNDERWATER = 0x800000,       // may be cast under water
  ST_ONLYUNDERWATER = 0x2000000,
  ST_TARGETWATER = 0x10000000,    // may target an underwater province
  // Bit 50 of spec. It suppresses the number of effects as well as the damage lines.
  ST_NODAMAGELINES = 0x40000ull << 32,
};

enum { ST_NATIONSPELL = 278, ST_GLOBALENCH = 10081, ST_WHOLEFIELD = 660 };

spellline &stline(spelltext *t, int32_t kind, const char *help, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));
// The returned line may be filled in further by the caller. When the text is full, a blank static
// spare is handed out, so such writes stay harmless and the line is lost. Long texts are cut to
// the size of the field.
spellline &stline(spelltext *t, int32_t kind, const char *help, const char *fmt, ...) {
  static spellline spare;
  if (t->n >= MAXSPELLLINES) return spare = {};
  spellline &l = t->line[t->n++];
  l = {};
  l.kind = kind;
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(l.text, sizeof l.text, fmt, ap);
  va_end(ap);
  snprintf(l.help, sizeof l.help, "%s", help ? help : "");
  return l;
}

// The terrain words of the terrain attributes, or null for another value.
const char *stterrain(int32_t mask) {
  // Compares whole values, not single bits, so a mask combining two of these terrains gives null
  // and the caller leaves the line out.
  switch (mask) {
    case 64: return "wastelands";
    case 128: return "forests";
    case 32: return "swamps";
    case 0x400010: return "mountains & border mountains";
    default: return nullptr;
  }
}

// These effects get a damage line followed by a flags line. Ritual numbers must have SPELL_RITUAL
// taken off before they are looked up here.
bool stdamageeffect(int32_t e) {
  static const int32_t list[] = {2, 3, 24, 66, 73, 74, 96, 99, 103, 105, 106, 107, 109};
  return std::find(std::begin(list), std::end(list), e) != std::end(list);
}

const char *stspellname(int32_t s) { return s >= 0 && s < SPELLROWS ? spelldata[s].name : "???"; }

}  // namespace
}  // namespace spelltexts_file

using namespace spelltexts_file;

// Shows the value as it is for a caster with just the required level of the first path. The mark
// is '+' for raw values from 1000 up, and the result is clamped because the 64-bit value may not
// fit the return type.
int32_t shownlevelvalue(int32_t spell, int64_t value, char *mark) {
  if (mark) *mark = value >= 1000 ? '+' : ' ';
  const int32_t level = spell >= 0 && spell < SPELLROWS ? spelldata[spell].pathlevel[0] : 0;
  const int64_t v = levelvalue(value, level);
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A negative s takes the spell from enchantment e. When no valid row results, the text stays empty
// with spell at -1 and 0 is returned.
int32_t spellinfotext(int32_t s, int32_t e, spelltext *t) {
  *t = {};
  t->spell = -1;
  if (s < 0 && e >= 0 && e < MAXENCH) s = ench[e].spell;
  if (s < 0 || s >= SPELLROWS) return 0;
  t->spell = s;
  const spellrow &sp = spelldata[s];
  int32_t effect = sp.effect, rounds = 0;
  // A delayed cloud: its turns in the thousands, the effect in the rest.
  if (effect >= 1000 && effect <= 9999) rounds = effect / 1000, effect %= 1000;
  // An effect of 3013 has by now become effect 13 with 3 rounds, so it counts as a battle spell.
  // Numbers from 10000 up were not split and are still whole here.
  const bool ritual = effect >= SPELL_RITUAL;
  char rmark, amark, nmark;
  const int32_t range = shownlevelvalue(s, sp.range, &rmark);
  // An offset of 10000 is taken off first, so a stored 10005 is shown like 5.
  const int32_t area = shownlevelvalue(s, sp.aoe >= 10000 ? sp.aoe - 10000 : sp.aoe, &amark);
  const int32_t number = shownlevelvalue(s, sp.nreff, &nmark);
  const int32_t precision = shownlevelvalue(s, sp.precision, nullptr);
  const int32_t damage = shownlevelvalue(s, sp.damage, nullptr);
  // The thousands of the raw damage are the gain per extra level: 2010 gives 2.
  const int32_t perlevel = sp.damage >= 1000 ? static_cast<int32_t>(std::min<int64_t>(sp.damage / 1000, INT32_MAX)) : 0;
  const uint32_t low = static_cast<uint32_t>(sp.spec), high = static_cast<uint32_t>(sp.spec >> 32);
  const bool nodamage = (sp.spec & ST_NODAMAGELINES) != 0;

  // An enchantment slot that is not in use falls back to the plain spell view. Setting e to -1
  // keeps the caster and month lines below from reading it.
  if (e >= 0 && e < MAXENCH && ench[e].kind > 0) {
    snprintf(t->title, sizeof t->title, "Enchantment");
  } else {
    e = -1;
    snprintf(t->title, sizeof t->title, "%s", sp.name);
  }
  stline(t, SL_HEADING, "", "Stats");
  if (e >= 0) {
    const int32_t caster = ench[e].caster;
    if (caster >= 0 && caster < MAXUNITS) stline(t, SL_TEXT, "", "Cast by: %s", unitname(caster));
    // A strength of 500 or more prints no month count.
    if (ench[e].strength < 500) stline(t, SL_TEXT, "", "Months left: %d", ench[e].strength);
    stline(t, SL_TEXT, "", "%s", sp.name);
  }
  if (ritual) {
    if (sp.effect == ST_GLOBALENCH)
      stline(t, SL_TEXT,
              "Global enchantments are very powerful rituals that can affect the entire world. There can only be "
              "five global enchantments active in the world at any one time.",
              "Ritual (Global Enchantment)");
    else
      stline(t, SL_TEXT, "", "Ritual");
    const int32_t provrange = getspellattr(s, FX_PROVRANGE);
    if (provrange > 0) {
      if (getspellattr(s, FX_NOWATERTRACE) > 0)
        stline(t, SL_TEXT, "", "Range: %d provinces (not through seas)", provrange);
      else
        stline(t, SL_TEXT, "", "Range: %d provinces", provrange);
    }
  } else if (effect == 81) {
    stline(t, SL_TEXT, "", "Battle Enchantment");
  } else if (range > 0) {
    stline(t, SL_TEXT, "", "Range: %d%c", range, rmark);
  }
  if (getspellattr(s, FX_ONLYOWNDST) > 0) stline(t, SL_TEXT, "", "Can only target provinces that you control");
  else if (getspellattr(s, FX_ONLYFRIENDLYDST) > 0) stline(t, SL_TEXT, "", "Can only target friendly provinces");
  // Summons (1 and 21) and battle enchantments (81) are left out, so they get no area, precision
  // or fatigue lines.
  const bool battle = !ritual && effect != 1 && effect != 21 && effect != 81;
  if (battle) {
    if (area >= ST_WHOLEFIELD) stline(t, SL_TEXT, "", "Area of Effect: The entire battlefield");
    else if (area != 0) stline(t, SL_TEXT, "", "Area of Effect: %d%c", area, amark);
    else if (range != 0) stline(t, SL_TEXT, "", "Area of Effect: One person");
    else stline(t, SL_TEXT, "", "Area of Effect: Caster");
  }
  if ((number > 1 || nmark == '+') && sp.effect != 10037 && sp.effect != 10038 && !nodamage)
    stline(t, SL_TEXT, "", "Number of Effects: %d%c", number, nmark);
  if (battle) {
    if (range > 1 && area < 666) stline(t, SL_TEXT, "", "Precision: %d", precision);
    stline(t, SL_TEXT, "", "Fatigue Cost: %d-", sp.fatiguecost);
  }
  // Gems are whole hundreds of the fatigue cost, rounded down: 250 shows 2.
  if (sp.fatiguecost >= 100 && sp.path[0] >= 0 && sp.path[0] < 9)
    stline(t, SL_TEXT, "", "%s Required: %d", gemnames[sp.path[0]], sp.fatiguecost / 100);
  bool damageshown = false;
  if (!nodamage) {
    // Taking the offset off lets rituals share the battle numbers, so 10001 prints the same summon
    // line as effect 1.
    const int32_t de = ritual ? effect - SPELL_RITUAL : effect;
    if (stdamageeffect(de)) {
      // Damage and flags travel as numbers in the line's fields, with both halves of spec, while
      // the text holds a label or nothing.
      spellline &d = stline(t, SL_DAMAGE, "", "Damage:");
      d.dmgtype = de, d.damage = damage, d.low = low, d.high = high;
      if (perlevel > 0) {
        d.perlevel = perlevel;
        snprintf(d.help, sizeof d.help, "Damage is increased by %d for every extra level the caster is", perlevel);
      }
      spellline &f = stline(t, SL_FLAGS, "", "%s", "");
      f.dmgtype = de, f.low = low, f.high = high;
      damageshown = true;
    } else if (de == 13) {
      stline(t, SL_TEXT, "", "Heal: %d", damage);
      damageshown = true;
    } else if (de == 29) {
      stline(t, SL_TEXT, "", "Damage: Charm");
      damageshown = true;
    } else if (de == 28) {
      stline(t, SL_TEXT, "", "Damage: Enslave");
      damageshown = true;
    } else if ((de == 1 || de == 21) && sp.damage >= 0 && sp.damage < MONROWS) {
      // For summons the raw damage is a monster number, so it is used without level scaling and
      // needs the range check above.
      const char *mon = mondata[sp.damage].name;
      if (de == 1) stline(t, SL_TEXT, "", "Summons %s", mon);
      else stline(t, SL_TEXT, "", "Summons %s commander", mon);
      damageshown = true;
    }
  }
  if (rounds > 0) stline(t, SL_TEXT, "", "Effect remains for %d battle rounds", rounds);
  // A source terrain replaces both water lines, even when stterrain has no words for it.
  if (const int32_t src = getspellattr(s, FX_ONLYGEOSRC); src != 0) {
    if (const char *w = stterrain(src)) stline(t, SL_TEXT, "", "Can only be cast in %s", w);
  } else {
    if (!(sp.spec & ST_UNDERWATER)) stline(t, SL_TEXT, "", "Cannot be cast under water");
    if (sp.spec & ST_ONLYUNDERWATER) stline(t, SL_TEXT, "", "Can only be cast under water");
  }
  if (const int32_t dst = getspellattr(s, FX_ONLYGEODST); dst != 0) {
    if (const char *w = stterrain(dst)) stline(t, SL_TEXT, "", "Can only target %s", w);
  } else if (getspellattr(s, FX_PROVRANGE) > 0 && !(sp.spec & ST_TARGETWATER)) {
    stline(t, SL_TEXT, "", "Cannot target underwater provinces");
  }
  // The follow-up spell is named only after a damage, heal, charm, enslave or summon line.
  if (sp.nextspell > 0 && damageshown) stline(t, SL_TEXT, "", "Extra effect: %s", stspellname(sp.nextspell));
  if (dbglevel >= 1)
    for (int32_t i = 0; i < SPELLFX && sp.fxid[i]; i++) {
      if (sp.fxid[i] != ST_NATIONSPELL) continue;
      // The value is the nation number plus 100, as in restrictedspell: 105 means nation 5.
      const int32_t n = sp.fxval[i] - 100;
      stline(t, SL_TEXT, "", "nation: %s", n >= 0 && n < MAXKINGDOMS ? nationdata[n].name : "???");
    }
  t->descr = getspldscr(s);
  return 1;
}

const char spellfilterkeys[8] = {'f', 'a', 'w', 'e', 's', 'd', 'n', 'b'};

void resetspellfilter(spellfilter &f) {
  for (int32_t &p : f.path) p = 1;
  f.rituals = f.battle = 1;
}

// From a full list, pressing path 3 finds paths 0 and 1 both on, so the press narrows the list to
// path 3. Pressing it again finds at least one of them off, which proves the list is narrowed, and
// restores everything. The battle and ritual switches force the other kind on, so the two are
// never both hidden by a press.
void spellfilteraction(spellfilter &f, int32_t a) {
  if (a >= SF_FIRSTPATH && a < SF_FIRSTPATH + 8) {
    const int32_t p = a - SF_FIRSTPATH;
    // A second press on the only path shown brings all paths back.
    if (f.path[p] && (!f.path[0] || !f.path[1])) {
      for (int32_t &x : f.path) x = 1;
    } else {
      for (int32_t &x : f.path) x = 0;
      f.path[p] = 1;
    }
    f.rituals = f.battle = 1;
  } else if (a == SF_ALL) {
    resetspellfilter(f);
  } else if (a == SF_BATTLE) {
    for (int32_t &x : f.path) x = 1;
    f.rituals = 1;
    f.battle = !f.battle;
  } else if (a == SF_RITUALS) {
    for (int32_t &x : f.path) x = 1;
    f.battle = 1;
    f.rituals = !f.rituals;
  }
}

// A negative k skips the nation restriction.
int32_t schoollisted(int32_t s, int32_t k, const spellfilter &f) {
  if (!isspellrow(s)) return 0;
  const spellrow &sp = spelldata[s];
  const int32_t p = sp.path[0];
  if (p < 0 || p > 9 || !f.path[p]) return 0;
  if (k >= 0 && restrictedspell(s, k)) return 0;
  const bool ritual = sp.effect >= SPELL_RITUAL;
  if (ritual ? !f.rituals : !f.battle) return 0;
  return 1;
}

// Schools without a section of their own, negative ones included, share the last section.
int32_t choicesection(int32_t s) {
  const int32_t school = s >= 0 && s < SPELLROWS ? spelldata[s].school : -1;
  return school >= 0 && school < CHOICESECTIONS - 1 ? school : CHOICESECTIONS - 1;
}

// Asks merely for some skill in both paths; too low a level is left to choicedimmed. Only paths 0
// to 7 obey the filter, so holy spells stay listed whichever path is chosen.
int32_t choicelisted(int32_t cnr, int32_t s, int32_t ritual, const spellfilter &f) {
  if (!isspellrow(s)) return 0;
  const spellrow &sp = spelldata[s];
  if ((sp.effect >= SPELL_RITUAL) != (ritual != 0)) return 0;
  if (sp.range == -1) return 0;
  for (int32_t i = 0; i < 2; i++)
    if (sp.path[i] >= 0 && getpath(cnr, sp.path[i]) <= 0) return 0;
  if (sp.path[0] >= 0 && sp.path[0] < 8 && !f.path[sp.path[0]]) return 0;
  return 1;
}

int32_t ritualbonus(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "choosespell: bad cnr");
  return getitemfx(cnr, FX_MASTERRIT, 1);
}

// The bonus counts for each of the two paths: with a bonus of 1, level 3 satisfies a requirement
// of 4. An unused path is negative and sets no demand.
int32_t ritualwithinreach(int32_t cnr, int32_t s) {
  if (!isspellrow(s)) return 0;
  const spellrow &sp = spelldata[s];
  const int32_t b = ritualbonus(cnr);
  for (int32_t i = 0; i < 2; i++)
    if (sp.path[i] >= 0 && getpath(cnr, sp.path[i]) + b < sp.pathlevel[i]) return 0;
  return 1;
}

// The reach test must come first, since for a real spell it also quits on a bad commander number
// before com is read. A commander in no valid province is treated as being on land.
int32_t choicedimmed(int32_t cnr, int32_t s) {
  if (!ritualwithinreach(cnr, s)) return 1;
  const int32_t unr = com[cnr].unr;
  const int32_t lnr = unr >= 0 && unr < MAXUNITS ? unit[unr].lnr : -1;
  const bool sea = lnr >= 0 && lnr < MAXLANDS && (landgeo[lnr].terrain & TER_SEA);
  const uint64_t spec = spelldata[s].spec;
  if (sea && !(spec & ST_UNDERWATER)) return 1;
  if (!sea && (spec & ST_ONLYUNDERWATER)) return 1;
  return 0;
}

// The bounds are filled step by step, so an early return leaves the later ones at 0. Holy spells
// leave before the gem stores are touched, as these cover only paths below NGEMS. Paying from the
// commander allows up to his level in gems, from the kingdom a hundred times that.
int32_t visdialog(int32_t cnr, int32_t s, int32_t fromcom, visbounds *v) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "choosevis: bad cnr");
  *v = {-1, 0, 0, 0, ""};
  if (!isspellrow(s)) return VIS_SHORT;
  const spellrow &sp = spelldata[s];
  const int32_t path = sp.path[0];
  v->path = path;
  if (sp.effect >= SPELL_RITUAL) ccls(cnr, s, &v->cost);
  else v->cost = sp.fatiguecost / 100 + (getpath(cnr, path) < sp.pathlevel[0] ? 1 : 0);
  if (path == P_HOLY) return VIS_HOLY;
  if (path < 0 || path >= NGEMS) return VIS_SHORT;
  const int32_t level = getpath(cnr, path);
  v->most = fromcom ? level : 100 * level;
  const int32_t owner = unit[com[cnr].unr].owner;
  if (fromcom) v->available = path == P_BLOOD ? nofslaves(cnr) : com[cnr].gems[path];
  else v->available = owner >= 0 && owner < MAXKINGDOMS ? kingdom[owner].gems[path] : 0;
  if (v->available < v->cost) return VIS_SHORT;
  const int32_t e = sp.effect - SPELL_RITUAL;
  // Just these ritual effects gain from extra gems; others take the exact cost.
  if (sp.effect < SPELL_RITUAL || (e != 81 && e != 85 && e != 30 && e != 82 && e != 117)) return VIS_EXACT;
  if (e == 81) v->explain = "Extra magic gems will make the enchantment harder to dispel";
  else if (e == 117) v->explain = "All extra gems put into the ritual will be converted into gold";
  else if (e == 85 || e == 82) v->explain = "Extra magic gems will make the enchantment last longer (one month per gem)";
  else v->explain = "Extra magic gems will increase the chance of a successful dispel";
  return VIS_BOOST;
}

int32_t visstep(const visbounds &v, int32_t amount, int32_t step) {
  // The top is never below the cost, because std::clamp needs ordered bounds. With cost 5, most 3
  // and 10 available, both bounds are 5 and the amount stays there.
  const int32_t top = std::max(v.cost, std::min(v.most, v.available));
  return std::clamp(amount + step, v.cost, top);
}

// The text sits in one static buffer, so the next call overwrites it; two results cannot be used
// in the same print.
const char *gemword(int32_t path, int32_t count) {
  static char buf[40];
  if (path < 0 || path > 8) return "gems";
  snprintf(buf, sizeof buf, "%s%s", gemnouns[path], count == 1 ? "" : "s");
  return buf;
}
