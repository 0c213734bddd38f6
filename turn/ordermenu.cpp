/*
 * Builds the list of orders a commander may be offered and carries out the one chosen.
 * ordermenuentries reads the commander, his province and his abilities and emits entries whose id,
 * less 100, is the code changeoneorder works with. applymenuentry makes that conversion and calls
 * changeoneorder for the commander alone or for the selected commanders of the same owner.
 * changeoneorder tests conditions again instead of relying on the menu, and opens screens through
 * ordermenu_hooks, which may be unset. ces and cancallgod serve both halves, so offer and
 * execution agree on sites and gods.
 */
#include "turn/ordermenu.h"

#include <cstdarg>
#include <cstdio>

#include "battle/aftermath.h"
#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_move.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gamedata/vocabulary.h"
#include "frontend/teams.h"
#include "magic/itemritual.h"
#include "turn/buildmenus.h"
#include "turn/movecheck.h"
#include "turn/orderplace.h"
#include "turn/orders.h"
#include "turn/selection.h"

ordermenuhooks ordermenu_hooks;

const char *const menugroupnames[MENUGROUPS] = {"Move", "Sacred", "Magic", "Construction", "Misc"};

namespace {

enum {
  FX_HEAL = 212,
  FX_ASSASSIN = 213,
  FX_SEDUCE = 210,
  FX_SEDUCE2 = 298,
  FX_LURE = 247,
  FX_CORRUPT = 224,
  FX_SUMMONFIRST = 164,
  FX_SUMMONLAST = 168,
  SA_CLAIM = 276,
  NA_PREACHBONUS = 45,
  SA_SCRY = 72,
  NAMEDMERC = -2,
};

const int32_t enterable[] = {18, 22, 57, 72, 192};

void message(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void message(const char *fmt, ...) {
  char b[1000];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(b, sizeof b, fmt, ap);
  va_end(ap);
  // With no hook registered the text goes to the debug log, so callers needn't test for a screen.
  if (ordermenu_hooks.message) ordermenu_hooks.message(b);
  else dbgprintf("order menu: %s\n", b);
}

void noscreen(const char *what) { dbgprintf("order menu: no %s screen\n", what); }

int32_t fx(int32_t cnr, int32_t attr) { return getitemfx(cnr, attr, 1); }
int32_t fxbest(int32_t cnr, int32_t attr) { return getitemfx(cnr, attr, 0); }

bool summoner(int32_t cnr) {
  for (int32_t a = FX_SUMMONFIRST; a <= FX_SUMMONLAST; a++)
    if (fxbest(cnr, a) >= 1) return true;
  return false;
}

// Collects entries in the caller's array. group stays in force until it is set again, so each
// block of the menu sets it once; n is both the next free index and the final count.
struct menubuilder {
  menuentry *out;
  int32_t max, n = 0;
  int32_t group = MG_MOVE;
  void add(int32_t id, const char *text, char key = 0, const char *help = "", int32_t keyid = -1) {
    if (n >= max) return;
    menuentry &e = out[n++];
    e.group = group;
    e.id = id;
    // Copied, because several callers build the text in a buffer that ends with their block.
    mystrcpy(e.text, text, MENUTEXTLEN);
    e.key = key;
    // Entries that differ in id can share one key identity: the Call God entries pass 114, while
    // the others fall back to their own id.
    e.keyid = keyid < 0 ? id : keyid;
    e.help = help;
  }
};

// Writes the code and the first argument only; _a2 and _a3 keep their old values unless the caller
// sets them.
void setorder(comrec &c, int32_t code, int32_t a1) {
  c.host_order = static_cast<uint8_t>(code);
  c._a1 = a1;
}

}  // namespace

int32_t siteentrants(int32_t lnr, int32_t slot) {
  int32_t n = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c))
    if (unit[com[c].unr].lnr == lnr && com[c].host_order == ORD_ENTERSITE && com[c]._a1 == slot) n++;
  return n;
}

// Whether a commander may enter the site in a slot of his province: 1 yes, 0 nothing to enter
// there, -1 he lacks the site's path, -2 the slot is taken, -3 his nation doesn't hold the fort.
// The fort is tested before the slot, so -3 says nothing about whether a site exists.
int32_t ces(int32_t cnr, int32_t slot) {
  quitif(slot > 7, "ces: bad sitenr");
  if (cnr < 0 || cnr >= MAXCOMS || slot < 0) return 0;
  int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return 0;
  int32_t lnr = unit[u].lnr;
  if (lnr < 1 || lnr > MAXLNR) return 0;
  const landrec &l = land[lnr];
  if (l.fortowner != unit[u].owner) return -3;
  int32_t site = l.sites[slot];
  // A site not yet known gives the same answer as an empty slot, so the result doesn't reveal it.
  if (site < 1 || l.siteknown[slot] < 1) return 0;
  bool any = false;
  for (int32_t a : enterable) any = any || siteattr(site, a) != 0;
  if (!any) return 0;
  if (siteentrants(lnr, slot) >= 1) return -2;
  // Sites with attribute 18, 57 or 72 ask for at least level 1 in the site's path; one with only
  // 22 or 192 admits any commander.
  if (siteattr(site, 18) == 0 && siteattr(site, 57) == 0 && siteattr(site, SA_SCRY) == 0) return 1;
  return getpath(cnr, sitedata[site].path) >= 1 ? 1 : -1;
}

// Whether nation n may call back the god of nation k. k's controller must be at least 1, its god's
// unit must have no hp left, godstate must not be above 0, and the two nations must be allied.
int32_t cancallgod(int32_t n, int32_t k) {
  if (n < 0 || n >= MAXKINGDOMS || k < 0 || k >= MAXKINGDOMS) return 0;
  const kingdomrec &kd = kingdom[k];
  if (kd.controller < 1 || kd.god < 0 || kd.god >= MAXCOMS) return 0;
  int32_t u = com[kd.god].unr;
  if (u < 0 || u >= MAXUNITS || unit[u].hp > 0 || orvanes[k].godstate > 0 || !allied(n, k)) return 0;
  if (k == n) return 1;
  // Past this point k is another nation: a disciple may call its team leader's god but not that of
  // a fellow disciple, while a nation that is no disciple may call any that passed the tests
  // above.
  return !isdisciple(n) || k == teamleader(n) ? 1 : 0;
}

// Fills out with the entries that fit the commander now and returns their number, or 0 when he,
// his unit or his province is out of range. Entries come group by group in a fixed order, and once
// max is reached further ones are dropped silently.
int32_t ordermenuentries(int32_t cnr, menuentry *out, int32_t max) {
  menubuilder m{out, max};
  if (cnr < 0 || cnr >= MAXCOMS) return 0;
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr >= MAXUNITS || unit[unr].lnr < 1 || unit[unr].lnr > MAXLNR) return 0;
  const orderplace p = complace(cnr);
  const comrec &c = com[cnr];
  const landrec &l = land[p.lnr];
  const int32_t n = p.n;
  const bool immobile = isimmobile(unr);
  const bool hostile = p.enemy || p.besieged;
  // Guards the land[] index below. What _a1 holds depends on the order: a province for a move, but
  // a slot for a site entry and an amount for pearls.
  auto target = [&](int32_t t) { return t >= 1 && t <= MAXLNR; };

  m.group = MG_MOVE;
  if (p.own || p.friendly) m.add(100, "Defend", 'D', "(D) Defend. This is the default order.");
  if (p.besieged) {
    m.add(100, "Defend Castle");
    if (!immobile) m.add(132, "Break Siege", 'E', "(E) Attack the besieging armies.");
  }
  if (p.besieging) {
    m.add(100, "Maintain Siege", 0, "The more units besieging the faster the castle gates will be breached.");
    if (l.defleft <= 0 && !immobile) m.add(131, "Storm Castle", 'T', "(T) Storm castle in an attempt to conquer it.");
  }
  if (orderok(cnr, ORD_PATROL))
    m.add(103, "Patrol Province", 'X', "(X) Try to find hidden enemy troops and reduce unrest by killing brigands.");
  if (!immobile && !p.enemy)
    m.add(998, "Move", 0, "Select a commander and click on the main map in order to move to another province.");
  // Patrolling after the move is offered only towards a province where the nation holds both the
  // land and a fort.
  if (c.host_order == ORD_MOVE && target(c._a1) && land[c._a1].owner == n && land[c._a1].fortowner == n &&
      land[c._a1].fort >= 1)
    m.add(146, "Move and Patrol");
  if (c.host_order == ORD_SNEAK && c._a1 >= 1 && p.enemy)
    m.add(168, "Sneak and Attack", 0, "(ctrl + click on map) Sneak to another province and conquer it.");
  if (c.host_order == ORD_MOVEPATROL) m.add(101, "Normal Move", 0, "(click on map) Move to another province");
  if (orderok(cnr, ORD_PILLAGE))
    m.add(130, "Pillage", 'L',
          "(L) Pillage the province in order to find food for the army and to find as much gold as possible.");
  // Left out when he is already hiding in place, which is a sneak order with no target province.
  if (maysneak(cnr) >= 1 && !(c.host_order == ORD_SNEAK && c._a1 <= 0))
    m.add(102, "Hide", 0, "Hidden units will not attack the province");
  if (p.enemy) m.add(147, "Attack Current Province");
  if (c.host_order == ORD_MOVE && target(c._a1) && land[c._a1].owner != n && getpillagebonus(cnr) >= 1)
    m.add(165, "Raid", 0,
          "(shift + click on map) Perform a raid into another province to kill and plunder. Fast units will be "
          "less likely to be caught by enemy troops and they will also have more time to plunder.");

  m.group = MG_SACRED;
  static const char *preachhelp =
      "(P) Preaching will increase the orvane strength in the current province. The orvane strength can be "
      "increased to a maximum equal to the level of the priest, plus one if a temple is present.";
  if (orderok(cnr, ORD_PREACH)) m.add(106, "Preach the Teachings of God", 'P', preachhelp);
  if (orderok(cnr, ORD_SNEAKPREACH))
    m.add(143, "Hide and Preach", 'P',
          "(P) Preaching will increase the orvane strength in the current province. The orvane strength can be "
          "increased to a maximum equal to the level of the priest. Preaching will increase the chance of being "
          "found while in enemy territory.");
  if (orderok(cnr, ORD_CALLGOD)) {
    static const char *godhelp =
        "(G) Recalling the god will require the work of many priest for many months. The more and better the "
        "priests are the faster it will go.";
    for (int32_t k = 5; k < MAXKINGDOMS; k++) {
      if (!cancallgod(n, k)) continue;
      char t[MENUTEXTLEN];
      if (isdisciple(k)) snprintf(t, sizeof t, "Call Disciple (%s)", kingdom[k].name);
      else snprintf(t, sizeof t, "Call God");
      // The id itself carries the nation, and changeoneorder subtracts MID_CALLGOD to get it back.
      m.add(MID_CALLGOD + k, t, 'G', godhelp, 114);
    }
  }
  if (orderok(cnr, ORD_SACRIFICE))
    m.add(133, "Perform Blood Sacrifice", 0,
          "Blood sacrifices will help spreading a God's orvane over the world. Only one blood sacrifice can be "
          "performed per temple every month.");
  if (!hostile && priestlvl(cnr) != 0) {
    // Only the first kind of priest that fits gets an entry, so the order of the tests decides for
    // a commander who passes several.
    if (unholypriest(cnr) >= 1) m.add(154, "Call Spirits");
    else if (canbless(cnr) >= 1) m.add(121, "Reanimate", 'A', "(A) Turn the dead into undead.");
    else if (undeadpriest(cnr) >= 1)
      m.add(121, "Awaken Manikins", 'A', "(A) Create manikins from dead beasts and men.");
  }
  const bool pretender = (unit[unr].ben2 & BEN2_PRETENDER) != 0;
  if (!p.enemy && kingdom[n].prophet < 0 && !pretender && !isdisciple(n) && !isteamleader(n))
    m.add(110, "Become Prophet", 0, "A prophet will spread orvane like his pretender god but at a slower rate.");
  if (!p.enemy && (priestlvl(cnr) >= 3 || pretender) && gf2(p.lnr, SA_CLAIM, 0, 0, -1, -1) >= 1 &&
      !allied(l.sitevalue, n) && allied(p.f, n))
    m.add(169, "Claim Throne of Quellaris", 0,
          "It is necessary to claim the thrones in order to get all the benefits from them.");

  m.group = MG_MAGIC;
  if (orderok(cnr, ORD_RESEARCH)) m.add(104, "Research", 'R', "(R) Research new spells");
  if (orderok(cnr, ORD_RITUAL))
    m.add(109, "Cast Ritual Spell", 'C',
          "(C) Ritual spells are powerful spells that require one month of preparation and often a huge amount "
          "of magic gems to be completed.");
  if (orderok(cnr, ORD_FORGE)) {
    m.add(111, "Forge Magic Item", 'F',
          "(F) Forge a magic item. Research in the school of construction in order to gain more powerful magic "
          "items to forge.");
    m.add(95, "Alchemy", 0,
          "Alchemy can be used to turn magic gems into astral pearls or some type of gems into gold. It can also "
          "be used to turn astral pearls into magic gems of all types. Alchemy is instantaneous.");
  }
  if (orderok(cnr, ORD_EMPOWER)) m.add(105, "Empowerment");
  if (!p.enemy)
    for (int32_t i = 0; i < MID_CALLGOD; i++) {
      int32_t s = itemritual(cnr, i);
      // The first answer below 1 ends the list, so itemritual has to number its rituals without
      // gaps.
      if (s < 1) break;
      if (i > 6) break;  // ids 136..142
      char t[MENUTEXTLEN];
      snprintf(t, sizeof t, "Cast Spell: %s", isorderspellrow(s) ? spelldata[s].name : "???");
      m.add(MID_ITEMRITUAL + i, t);
    }
  if (orderok(cnr, ORD_SEARCH)) m.add(107, "Search for Magic Sites", 'S', "(S) Search for magic sites in this province.");
  if (orderok(cnr, ORD_BLOODHUNT))
    m.add(108, "Blood Hunt", 'B',
          "(B) Capture young girls with the special blood required for blood magic. This is a possible but very "
          "difficult task for people without power in this path of magic.");
  if (orderok(cnr, ORD_PEARLS)) {
    char t[MENUTEXTLEN];
    snprintf(t, sizeof t, "Cultivate Pearls (%d)", fx(cnr, FX_PEARLS));
    m.add(170, t, 0,
          "This order will convert water gems into an equal amount of astral pearls. A lab is necessary for this "
          "order and the gems are taken from there as well.");
  }

  m.group = MG_CONSTRUCTION;
  if (p.own) {
    m.add(98, "Construct Building");
    if (l.fort >= 1) m.add(144, "Demolish fort");
  }
  if ((p.own || p.besieged) && l.lab >= 1)
    m.add(145, "Demolish Lab", 0, "Destroy the lab to prevent anyone from using it.");

  m.group = MG_MISC;
  if (hostile) {
    if (fx(cnr, FX_ASSASSIN) >= 1 && !immobile)
      m.add(148, "Assassinate Enemy Commander", 'I',
            "(I) The assassin tries to assassinate a random enemy commander. Only the assassin, the target and his "
            "bodyguards will fight. Assassinations are performed before movement.");
    if (fx(cnr, FX_SEDUCE) >= 1)
      m.add(172, "Seduce Enemy Commander", 0,
            "The succubus tries to seduce and fly away with random enemy commander. If the seduction was "
            "unsuccessful an assassination attempt will follow. Only commanders of the opposite sex can be "
            "seduced.");
    // A second attribute leads to the same order with its own help text; changeoneorder accepts
    // either one for 172.
    if (fx(cnr, FX_SEDUCE2) >= 1)
      m.add(172, "Seduce Enemy Commander", 0,
            "Try to seduce an enemy commander and run away to a neighboring friendly province. If the seduction "
            "was unsuccessful an assassination attempt will follow. Only commanders of the opoosite sex can be "
            "seduced.");
    if (fx(cnr, FX_LURE) >= 1 && iscoastal(p.lnr))
      m.add(161, "Lure Enemy Commander", 0,
            "The siren tries to lure an random enemy commander by singing the most beautiful song. If the lure is "
            "successful the enemy will throw himself into the sea in an attempt to reach her. Only commanders of "
            "the opposite sex can be seduced.");
    if (fx(cnr, FX_CORRUPT) >= 1)
      m.add(158, "Corrupt Enemy Commander", 0,
            "The Lord of Corruption tries to win the soul of a commander and fly away with him.");
    if (fx(cnr, FX_SCOUT) >= 1) m.add(134, "Instill Uprising", 0, "Increase the unrest level of the province.");
    if (fx(cnr, FX_SCOUT) >= 1 && ishomeland(p.lnr))
      m.add(167, "Infiltrate", 0, "Will reveal the score graphs when done in a nation's capital.");
  }
  if (!p.enemy) {
    if (fx(cnr, FX_HEAL) >= 1)
      m.add(116, "Heal Troops", 0,
            "(H) All units in the current province will have a chance of being healed from battle afflictions.");
    if (summoner(cnr))
      m.add(117, "Summon Allies", 0, "(U) Summons some kind of units that can be used in the army");
  }
  if (p.own && fx(cnr, FX_CAPTURESLAVES) >= 1)
    m.add(151, "Capture Slaves", 'W', "(W) Capture and train slaves to be used in the army");
  if (p.own || p.besieged)
    for (int32_t s = 0; s < LANDSITES; s++) {
      if (l.sites[s] < 1 || ces(cnr, s) < 1) continue;
      char t[MENUTEXTLEN];
      snprintf(t, sizeof t, "Enter Site: %s", l.sites[s] < SITEROWS ? sitedata[l.sites[s]].name : "???");
      m.add(MID_SITE + s, t);
    }
  if (findench(38, 0, -1) >= 0 && !immobile && canleavesea(unr))
    m.add(149, "Compete in Arena Death Match", 0,
          "The winner will become very famous and receive the much sought after Champion's Trident. Each nation "
          "may only send one contender to the arena death match, if more are sent only a random one will be "
          "allowed to compete.");
  if (p.own && teamsize(n) > 1)
    m.add(166, "Relinquish Province", 0,
          "Give province to an allied player that has at least one commander present there. The allied commander "
          "must be visible (non hiding/sneaking) in order to receive the province.");
  if (fxbest(cnr, AB_SHAPECHANGE) >= 1) m.add(96, "Change Shape", 0, "Changing shape is instantaneous");
  return m.n;
}

// Applies a menu choice. A commander outside the current selection changes alone; one inside it
// takes along the selected commanders of his owner. Ids under 100 become negative codes, such as
// 95 giving -5, which changeoneorder turns back into ids.
void applymenuentry(int32_t cnr, int32_t id) {
  if (id == MID_MOVEHELP || id == MID_CANCEL || id <= 0 || id == MID_NOTHING) return;
  if (selcomindex(cnr) < 0) {
    changeoneorder(cnr, id - 100);
    return;
  }
  const int32_t n = comowner(cnr);
  for (int32_t i = 0; i <= selcomlast; i++)
    if (comowner(selcoms[i]) == n) changeoneorder(selcoms[i], id - 100);
}

// Gives one commander a new order or runs the action behind a menu entry; c is the menu id less
// 100. orderok has the first say, then rho unless c is one of the exceptions. After that site ids,
// fixed ids, item rituals and gods are handled in turn, and what remains is stored as a plain
// order code.
void changeoneorder(int32_t cnr, int32_t c) {
  if (cnr < 0) return;
  quitif(cnr >= MAXCOMS, "coo: bad unr");
  dbgprintf("changeoneorder %s (%d)\n", comnamestr(cnr), cnr);
  comrec &cm = com[cnr];
  const int32_t unr = cm.unr;
  quitif(unr < 0 || unr >= MAXUNITS, "coo: bad unr");
  const int32_t n = unit[unr].owner;
  quitif(n < 0, "co: bad player");
  const int32_t lnr = unit[unr].lnr;
  quitif(lnr < 1 || lnr > MAXLNR, "coo: bad lnr");
  if (!orderok(cnr, c)) {
    dbgprintf("  invalid order\n");
    return;
  }
  landrec &l = land[lnr];
  kingdomrec &kd = kingdom[n];
  // Handing over slaves is not an order: it happens at once and returns before rho, so the
  // standing order is kept.
  if (c == ORD_HANDSLAVES) {
    if (l.fortowner == n && l.lab >= 1 && unit[unr].home != NAMEDMERC) {
      // Summed in 32 bits and capped, since the result is stored as a 16-bit value: 32760 + 20 is
      // stored as 32767.
      int32_t v = kd.gems[7] + cm.gems[7];
      kd.gems[7] = static_cast<int16_t>(v > 32767 ? 32767 : v);
      cm.gems[7] = 0;
    }
    return;
  }
  // rho can refuse the change by returning 0. Forging is exempt because its case below calls rho
  // itself after asking orderok again; -5 is id 95, alchemy, which opens a screen and sets no
  // order here.
  if (c != ORD_RITUAL && c != ORD_RITUALMONTHLY && c != -5 && c != ORD_FORGE && c != ORD_FORGEMONTHLY && !rho(cnr))
    return;
  const int32_t id = c + 100;
  const orderplace p = placeof(n, lnr);
  if (id >= MID_SITE && id < 90) {
    const int32_t s = id - MID_SITE;
    quitif(s >= LANDSITES, "entsi80");
    const int32_t r = ces(cnr, s);
    if (r >= 1) {
      setorder(cm, ORD_ENTERSITE, s);
      if (siteattr(l.sites[s], SA_SCRY) != 0) {
        int32_t t = ordermenu_hooks.pickprovince ? ordermenu_hooks.pickprovince(n, lnr, "Select target province") : -1;
        // A negative pick, which is also the result without a hook, replaces the order to enter
        // just given with defend.
        if (t < 0) setorder(cm, ORD_DEFEND, 0);
        else cm._a2 = t;
      }
    } else if (r == -1) {
      int32_t path = sitedata[l.sites[s]].path;
      message("Only %s mages can enter this site", path >= 0 && path < NPATHS ? pathnames[path] : "???");
    } else if (r == -2) {
      message("Only one commander can enter a site at once");
    }
    return;
  }
  switch (id) {
    case MID_ALCHEMY:
      if (magicsum(cnr) != 0) {
        if (ordermenu_hooks.alchemy) ordermenu_hooks.alchemy(lnr, cnr);
        else noscreen("alchemy");
      }
      return;
    case MID_SHAPE:
      if (getunitfx(unr, AB_SHAPECHANGE, 0) >= 1) {
        if (!ordermenu_hooks.shapechange) noscreen("shape change");
        else if (!ordermenu_hooks.shapechange(unr)) message("It is not possible to change shape now, it could be fatal");
        else {
          rho(cnr);
          // What the new shape cannot hold goes to the laboratory.
          eir(unr, 2);
          reapply(cnr);
        }
      }
      return;
    case MID_CONSTRUCT:
      if (ordermenu_hooks.construct) ordermenu_hooks.construct(cnr);
      else noscreen("construction");
      return;
    case 121:
    case 154:
      if (id == 121 ? getpath(cnr, 8) >= 1 && l.owner == n : unholypriest(cnr) >= 1) {
        // With fewer than two choices the menu is not shown at all.
        int32_t r = reanimatechoice(cnr);
        // A negative answer means the player has to choose. Without a hook the comma expression
        // logs the lack and yields 0, so no order is set.
        if (r < 0) r = ordermenu_hooks.reanimate ? ordermenu_hooks.reanimate(cnr) : (noscreen("reanimation"), 0);
        if (r >= 1) setorder(cm, r, cm._a1);
      }
      return;
    case 102:
      if (maysneak(cnr) >= 1) setorder(cm, ORD_SNEAK, 0);
      return;
    case 106:
    case 143:
      if (priestlvl(cnr) >= 1 && natattr(n, 169) == 0 && !isundead(unr)) {
        // s is the ceiling l.orvane is compared with: a level 2 priest gives 4, and a temple under
        // an allied fort owner makes it 5. Friendly orvane adds the nation's bonus. At or above
        // the ceiling the player is warned, yet the order is still set.
        int32_t s = 2 * priestlvl(cnr);
        const int32_t orv = friendlyorv(n, lnr);
        if (allied(l.fortowner, n) && l.temple >= 1) s++;
        if (orv >= 1) s += natattr2(n, NA_PREACHBONUS);
        if (orv >= 1 && s <= l.orvane)
          message("%s\n\nPreaching cannot be used to raise the orvane of this province any higher.", cm.name);
        setorder(cm, c, 0);
      }
      return;
    case 147:
      setorder(cm, ORD_ATTACK, lnr);
      return;
    case 133:
      if (l.fortowner != n) message("A temple is required for blood sacrifices.");
      else if (findcom(n, lnr, ORD_SACRIFICE) >= 0) message("Only one priest at once may perform a sacrifice in this temple.");
      else if (priestlvl(cnr) != 0) {
        if (cm.gems[7] <= 0) message("In order to perform a sacrifice %s must be given some blood slaves.", cm.name);
        else setorder(cm, ORD_SACRIFICE, 0);
      }
      return;
    case 103:
      setorder(cm, ORD_PATROL, 0);
      return;
    case 109:
    case 160:
      // Nothing is stored here: the hook gets the commander and whether the id was 160, and any
      // order has to come from it.
      if (l.lab >= 1 && l.fortowner == n && (magicsum(cnr) != 0 || itemritual(cnr, 0) >= 1)) {
        if (ordermenu_hooks.ritual) ordermenu_hooks.ritual(cnr, id == 160, 0);
        else noscreen("ritual");
      }
      return;
    case 111:
    case 171:
      // rho, skipped near the top for forging, runs only once orderok has agreed.
      if (orderok(cnr, ORD_FORGE) && rho(cnr)) {
        if (ordermenu_hooks.forge) ordermenu_hooks.forge(lnr, cnr, id == 171);
        else noscreen("forge");
        if (cm.host_order == ORD_DEFEND) reapply(cnr);
      }
      return;
    case 104:
      if (orderok(cnr, ORD_RESEARCH)) {
        cm.host_order = ORD_RESEARCH;
        cm._a2 = 0;
      }
      return;
    case 114:
      if (orderok(cnr, ORD_CALLGOD) && cancallgod(n, n)) setorder(cm, ORD_CALLGOD, n);
      return;
    case 132:
      // A siege can be broken when the nation holds the fort but not the province. Storming,
      // below, needs a fort held by another nation and waits for defleft to reach 0.
      if (l.fort >= 1 && l.fortowner == n && l.owner != n && !isimmobile(unr)) cm.host_order = ORD_BREAKSIEGE;
      return;
    case 131:
      if (l.fort >= 1 && l.fortowner != n && !isimmobile(unr) && l.defleft <= 0) cm.host_order = ORD_STORM;
      return;
    case 105:
      if (orderok(cnr, ORD_EMPOWER)) {
        if (ordermenu_hooks.empower) ordermenu_hooks.empower(lnr, cnr);
        else noscreen("empowerment");
      }
      return;
    // The number stored is the id less 100, here 48; only host_order changes, so _a1 keeps its
    // value.
    case 148: if (fx(cnr, FX_ASSASSIN) >= 1) cm.host_order = 48; return;
    case 172: if (fx(cnr, FX_SEDUCE) >= 1 || fx(cnr, FX_SEDUCE2) >= 1) cm.host_order = 72; return;
    case 161: if (fx(cnr, FX_LURE) >= 1 && iscoastal(lnr)) cm.host_order = 61; return;
    case 158: if (fx(cnr, FX_CORRUPT) >= 1) cm.host_order = 58; return;
    case 134: if (fx(cnr, FX_SCOUT) >= 1) cm.host_order = ORD_UPRISING; return;
    case 167: if (fx(cnr, FX_SCOUT) >= 1) cm.host_order = 67; return;
    case 116: if (fx(cnr, FX_HEAL) >= 1) cm.host_order = 16; return;
    case 146:
    case 165:
    case 101:
    case 168:
      // These ids only change the manner of a move, so they need a target already in _a1. mapmove
      // checks it again with the dialogs on and may leave units behind.
      if (cm._a1 >= 1 && cm._a1 != lnr && mapmove(cnr, cm._a1, 1)) {
        if (id == 146) cm.host_order = ORD_MOVEPATROL;
        else if (id == 165) cm.host_order = ORD_RAID;
        else if (id == 101) cm.host_order = ORD_MOVE;
        else if (maysneak(cnr) >= 1) cm.host_order = ORD_SNEAKATTACK;
      }
      return;
    case 110:
      if (!(unit[unr].ben2 & BEN2_PRETENDER)) cm.host_order = ORD_PROPHET;
      return;
    case 117:
      if (!p.enemy && summoner(cnr)) cm.host_order = ORD_SUMMONALLIES;
      return;
    case 170: {
      int32_t v = fx(cnr, FX_PEARLS);
      // The order is limited by the gems at hand and paid for at once: with FX_PEARLS at 10 and 4
      // gems in the treasury, v is 4 and the treasury drops to 0.
      if (kd.gems[2] < v) v = kd.gems[2];
      if (v >= 1) {
        setorder(cm, ORD_PEARLS, v);
        kd.gems[2] = static_cast<int16_t>(kd.gems[2] - v);
      } else {
        message("No water gems available");
      }
      return;
    }
    default:
      break;
  }
  if (id >= MID_ITEMRITUAL && id <= 142) {
    // The id carries only the position in the list, so itemritual is asked again for the spell,
    // which goes to the hook as the third argument.
    if (ordermenu_hooks.ritual) ordermenu_hooks.ritual(cnr, 0, itemritual(cnr, id - MID_ITEMRITUAL));
    else noscreen("ritual");
    return;
  }
  if (id >= MID_CALLGOD) {
    const int32_t k = id - MID_CALLGOD;
    // The menu asked orderok and cancallgod; here the nation must also own the province or the
    // fort, and the commander must have a priest level.
    if ((l.owner == n || l.fortowner == n) && priestlvl(cnr) >= 1 && cancallgod(n, k)) setorder(cm, ORD_CALLGOD, k);
    return;
  }
  // Stops leftover ids below 100, whose negative code would wrap in the unsigned byte: id 99 would
  // store 255.
  if (id < 100) return;
  cm.host_order = static_cast<uint8_t>(id - 100);
}
