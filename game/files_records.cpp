// The records an orders file carries: units, commanders, kingdoms, spell
// blocks and provinces, with the host-mode rules of what a player may change.
#include "game/files_records.h"
#include "game/msgs.h"

#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/rules_abilities.h"
#include "game/files_header.h"
#include "game/files_keyed.h"
#include "game/landunits.h"
#include "game/mercbands.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_hp.h"

int32_t filecheckonly = 0;

namespace {

bool ended(FILE *f) { return feof(f) || ferror(f); }

// Host mode always names the nation whose file it is.
void hostcheck(int32_t duringhost, int32_t player, const char *who) {
  failif(duringhost && (player < 0 || player >= MAXKINGDOMS), "%s: host mode needs the sending nation", who);
}

template <typename T>
bool take(T &dst, const T &src) {
  if (!filecheckonly) dst = src;
  return true;
}

// A squad of the player's own, or none: a unit or commander the host takes
// from an orders file never joins another nation's squad.
bool ownsquad(int32_t snr, int32_t player) {
  return snr == -1 || (snr >= player * SQUADSPERKDM && snr < (player + 1) * SQUADSPERKDM);
}

// A record that host mode does not take; the file has been read past it.
template <typename... A>
bool refuse(const char *fmt, A... args) {
  if (!filecheckonly) dbgprintf(fmt, args...);
  return true;
}

}  // namespace

// The unit form (UNITFORM bytes) is built whole: a full game has 150000 of them.

namespace {

void set64(uint8_t *p, uint64_t v) {
  setle32(p, static_cast<uint32_t>(v));
  setle32(p + 4, static_cast<uint32_t>(v >> 32));
}

uint64_t le64(const uint8_t *p) { return le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32; }

}  // namespace

void packunit(int32_t unr, uint8_t *b) {
  quitif(static_cast<uint32_t>(unr) >= MAXUNITS, "put_unit");
  const unitrec &u = unit[unr];
  set64(b, u.aff);
  set64(b + 8, u.ben);
  set64(b + 16, u.ben2);
  setle32(b + 24, static_cast<uint32_t>(u.snr));
  setle16(b + 28, static_cast<uint16_t>(u.mnr));
  setle16(b + 30, static_cast<uint16_t>(u.hp));
  setle16(b + 32, static_cast<uint16_t>(u.lnr));
  setle16(b + 34, static_cast<uint16_t>(u.home));
  setle16(b + 36, static_cast<uint16_t>(u.xp));
  for (int32_t i = 0; i < 4; i++) {
    setle16(b + 38 + 2 * i, u.fxid[i]);
    setle16(b + 46 + 2 * i, static_cast<uint16_t>(u.fxval[i]));
  }
  setle16(b + 54, static_cast<uint16_t>(u.age));
  setle16(b + 56, static_cast<uint16_t>(u.owner));
  b[58] = u.order;
  setle32(b + 59, static_cast<uint32_t>(u.a1));
  b[63] = static_cast<uint8_t>(u.tmp);
}

void put_unit(int32_t unr, FILE *f) {
  uint8_t b[UNITFORM];
  packunit(unr, b);
  fwrite(b, 1, UNITFORM, f);
}

namespace {

// The fields that live for one battle, as every reader leaves them (all but mc).
void resetbattletime(unitrec &r) {
  r.a2 = r.a3 = 0;
  r.x = r.y = -1;
  r.morbns = 0;
  r.atk = 0;
  r.facing = 0;
  r.ap = 0;
  r.fatigue = 0;
  memset(r.am, 0, sizeof r.am);
  memset(r.bscratch, 0, sizeof r.bscratch);
  r.psn = 0;
  r.acted = 0;
  r.path = 0;
  r.pose = 0;
  r.posetimer = 0;
}

}  // namespace

// The form's fields onto r, the rest of r as it was.
void unpackunit(unitrec &r, const uint8_t *b) {
  r.aff = le64(b);
  r.ben = le64(b + 8);
  r.ben2 = le64(b + 16);
  r.snr = static_cast<int32_t>(le32(b + 24));
  r.mnr = static_cast<int16_t>(le16(b + 28));
  r.hp = static_cast<int16_t>(le16(b + 30));
  r.lnr = static_cast<int16_t>(le16(b + 32));
  r.home = static_cast<int16_t>(le16(b + 34));
  r.xp = static_cast<int16_t>(le16(b + 36));
  for (int32_t i = 0; i < 4; i++) {
    r.fxid[i] = le16(b + 38 + 2 * i);
    r.fxval[i] = static_cast<int16_t>(le16(b + 46 + 2 * i));
  }
  r.age = static_cast<int16_t>(le16(b + 54));
  r.owner = static_cast<int16_t>(le16(b + 56));
  r.order = b[58];
  r.a1 = static_cast<int32_t>(le32(b + 59));
  r.tmp = static_cast<int8_t>(b[63]);
}

void takeunitform(unitrec &dst, const uint8_t *form) {
  unpackunit(dst, form);
  dst.cnr = -1;
  resetbattletime(dst);
}

bool get_unit(int32_t unr, FILE *f, int32_t duringhost, int32_t player) {
  hostcheck(duringhost, player, "get_unit");
  if (static_cast<uint32_t>(unr) >= MAXUNITS) return gamefilefail("get_unit: bad unr %d", unr);
  uint8_t b[UNITFORM];
  if (fread(b, 1, UNITFORM, f) != UNITFORM) return gamefilefail("get_unit: file ends inside unit %d", unr);
  unitrec r = unit[unr];
  unpackunit(r, b);

  const unitrec &host = unit[unr];
  if (duringhost) {
    if (host.owner != player || unr > highestunit)
      return refuse("***** get_unit: for bad player %d %d (unr %d/%d)\n", player, host.owner, unr, highestunit);
    // Orders carry living units only; a dead one is not brought back.
    if (host.hp <= 0) return refuse("***** get_unit: dead unit %d for player %d\n", unr, player);
    if (!ownsquad(r.snr, player)) return gamefilefail("get_unit: unit %d in foreign squad %d", unr, r.snr);
    // Orders change the battle order, wounds, squad and the status bits the
    // order screens set; a shape changer may also have changed its form.
    const unitrec file = r;
    r = host;
    r.order = file.order;
    r.hp = file.hp;
    r.snr = file.snr;
    // Of the second status word a player's orders set only the caster's
    // gem use; pretender marks, blessings and battle states are the host's.
    r.ben2 = (file.ben2 & BEN2_ORDERBITS) | (host.ben2 & ~BEN2_ORDERBITS);
    if (host.mnr < 0) {
      r.mnr = file.mnr;
    } else if (file.mnr != host.mnr && getmonfx(host.mnr, AB_SHAPECHANGE)) {
      // A shape changer takes its other shape, not any type the file names.
      if (file.mnr == getmonfx(host.mnr, AB_SHAPECHANGE))
        r.mnr = file.mnr;
      else
        dbgprintf("***** get_unit: unit %d of type %d cannot take type %d\n", unr, host.mnr, file.mnr);
    }
  } else {
    r.cnr = -1;  // the commander reader links it again
  }
  resetbattletime(r);
  if (r.mnr < 0 || r.mnr > MAXMNR) return gamefilefail("gu 1: unit %d of type %d", unr, r.mnr);
  if (r.owner < -1 || r.owner >= MAXKINGDOMS) return gamefilefail("gu 2: unit %d of owner %d", unr, r.owner);
  take(unit[unr], r);
  // Orders may carry wounds, never more hit points than the unit can have.
  if (duringhost && !filecheckonly && unit[unr].hp > 0) {
    int32_t most = getmaxhp(unr);
    if (unit[unr].hp > most) unit[unr].hp = static_cast<int16_t>(most);
  }
  // Orders may kill or reshape one of the host's units; whole tables read
  // otherwise are listed once they are in.
  if (duringhost && !filecheckonly) relistunit(unr);
  return true;
}

// Commander form: the name, then 143 bytes.
void put_com(int32_t cnr, FILE *f) {
  quitif(static_cast<uint32_t>(cnr) >= MAXCOMS, "put_com");
  const comrec &c = com[cnr];
  put_string(c.name, f);
  putint(c.unr, f);
  putmany(c.snr, 4, COMSQUADS, f);
  putmany(c.items, 2, COMITEMS, f);
  putint(c._a1, f);
  putint(c._a2, f);
  putint(c._a3, f);
  putint(c._a4, f);
  putshort(c.kills, f);
  putmany(c.script, 2, SCRIPTLEN, f);
  putshort(c.heroab, f);
  putshort(c.herolvl, f);
  putshort(c.follow, f);
  // The host skips these 11 bytes of an orders file: its path levels stand.
  putbyte(c.spare, f);
  putbyte(c.orvanestr, f);
  putmany(c.paths, 1, NPATHS, f);
  // The remaining 35 bytes of the set-up block.
  putbyte(c.host_order, f);
  putmany(c.gems, 1, NPATHS, f);
  putbyte(c.deaths, f);
  putmany(c.sxpos, 1, COMSQUADS, f);
  putmany(c.sypos, 1, COMSQUADS, f);
  putmany(c.sord, 1, COMSQUADS, f);
  putmany(c.starg, 1, COMSQUADS, f);
  putbyte(c.cxpos, f);
  putbyte(c.cypos, f);
  putbyte(c.cord, f);
  putbyte(c.ctarg, f);
  putmany(c.sqstate, 1, COMSQUADS, f);
  putshort(c.meleekills, f);
}

namespace {

// The commander form into r; without paths the 11 bytes of spare, orvane
// strength and path levels are read and dropped.
bool readcom(comrec &r, FILE *f, bool paths) {
  if (!trygetstring(r.name, f, COMNAMELEN)) return false;
  r.unr = fgetint(f);
  getmany(r.snr, 4, COMSQUADS, f);
  getmany(r.items, 2, COMITEMS, f);
  r._a1 = fgetint(f);
  r._a2 = fgetint(f);
  r._a3 = fgetint(f);
  r._a4 = fgetint(f);
  r.kills = fgetshort(f);
  getmany(r.script, 2, SCRIPTLEN, f);
  r.heroab = fgetshort(f);
  r.herolvl = fgetshort(f);
  r.follow = fgetshort(f);
  if (paths) {
    r.spare = static_cast<uint8_t>(getuchar(f));
    r.orvanestr = getschar(f);
    getmany(r.paths, 1, NPATHS, f);
  } else {
    uint8_t skip[11];
    getmany(skip, 1, sizeof skip, f);
  }
  r.host_order = static_cast<uint8_t>(getuchar(f));
  getmany(r.gems, 1, NPATHS, f);
  r.deaths = getschar(f);
  getmany(r.sxpos, 1, COMSQUADS, f);
  getmany(r.sypos, 1, COMSQUADS, f);
  getmany(r.sord, 1, COMSQUADS, f);
  getmany(r.starg, 1, COMSQUADS, f);
  r.cxpos = getschar(f);
  r.cypos = getschar(f);
  r.cord = static_cast<uint8_t>(getuchar(f));
  r.ctarg = static_cast<uint8_t>(getuchar(f));
  getmany(r.sqstate, 1, COMSQUADS, f);
  r.meleekills = fgetshort(f);
  r.spellpos = 0;
  r.viewmark = 0;
  memset(r.battlefx, 0, sizeof r.battlefx);
  return !ended(f);
}

// Item slots hold item numbers or 0, which later rules use as table indexes.
bool itemsok(const comrec &r, int32_t cnr) {
  for (int16_t item : r.items)
    if (item < 0 || item >= MAXITEMS) return gamefilefail("get_com: commander %d carries bad item %d", cnr, item);
  return true;
}

// Gods, prophets, heroes and named mercenaries keep their names, and every
// commander does unless the game allows renaming.
bool renamable(int32_t cnr, int32_t player) {
  if (!(gameinfo.gflags & GF_RENAMING)) return false;
  const comrec &c = com[cnr];
  const unitrec &u = unit[c.unr];
  if (kingdom[player].god == cnr || kingdom[player].prophet == cnr) return false;
  if ((u.ben2 & BEN2_PRETENDER) || (u.ben & BEN_PROPHET) || c.heroab != 0 || u.home == MERCHOME) return false;
  return true;
}

// The host's commander belongs to the player when his unit does.
bool comowned(int32_t cnr, int32_t player) {
  if (cnr > highestcom) return false;
  int32_t u = com[cnr].unr;
  return u >= 0 && u <= highestunit && unit[u].owner == player;
}

}  // namespace

void takecomform(comrec &dst, const comrec &src) {
  // The name as the string reader leaves it: the text, its end, and past
  // that what the slot held.
  const size_t n = strnlen(src.name, COMNAMELEN - 1);
  memcpy(dst.name, src.name, n);
  dst.name[n] = 0;
  const comrec keep = dst;
  dst = src;
  memcpy(dst.name, keep.name, sizeof dst.name);
  dst.castround = keep.castround;
  dst.spellpos = 0;
  dst.viewmark = 0;
  memset(dst.battlefx, 0, sizeof dst.battlefx);
}

bool get_com(int32_t cnr, FILE *f, int32_t duringhost, int32_t player) {
  hostcheck(duringhost, player, "get_com");
  if (static_cast<uint32_t>(cnr) >= MAXCOMS) return gamefilefail("get_com: bad cnr %d", cnr);
  comrec r = com[cnr];
  int32_t hostunr = r.unr;
  if (!readcom(r, f, !duringhost)) return gamefilefail("get_com: file ends inside commander %d", cnr);
  if (r.spare > 100) return gamefilefail("gc1: commander %d", cnr);
  if (!itemsok(r, cnr)) return false;
  for (uint8_t p : r.paths)
    if (p > 100) return gamefilefail("gc2: commander %d", cnr);
  if (duringhost) {
    int32_t fileunr = r.unr;
    r.unr = hostunr;  // a player never moves a commander into another body
    if (!comowned(cnr, player))
      return refuse("***** get_com: for bad player %d (cnr %d, unr %d/%d)\n", player, cnr, hostunr, fileunr);
    for (int32_t s : r.snr)
      if (!ownsquad(s, player)) return gamefilefail("get_com: commander %d leads foreign squad %d", cnr, s);
    // What battles and the hall of fame gave him is the host's.
    const comrec &host = com[cnr];
    r.kills = host.kills;
    r.meleekills = host.meleekills;
    r.deaths = host.deaths;
    r.heroab = host.heroab;
    r.herolvl = host.herolvl;
    if (strcmp(r.name, host.name) != 0 && !renamable(cnr, player)) {
      if (!filecheckonly) dbgprintf("***** get_com: commander %d may not be renamed\n", cnr);
      memcpy(r.name, host.name, sizeof r.name);
    }
    return take(com[cnr], r);
  }
  if (r.unr >= MAXUNITS) return gamefilefail("get_com: commander %d has bad unr %d", cnr, r.unr);
  take(com[cnr], r);
  if (r.unr >= 0 && !filecheckonly) unit[r.unr].cnr = cnr;
  return true;
}

bool get_com_nu(int32_t cnr, FILE *f) {
  if (static_cast<uint32_t>(cnr) >= MAXCOMS) return gamefilefail("get_com_nu: bad cnr %d", cnr);
  comrec r = com[cnr];
  if (!readcom(r, f, true)) return gamefilefail("get_com_nu: file ends inside commander %d", cnr);
  if (!itemsok(r, cnr)) return false;
  r.unr = -1;  // the caller links it
  return take(com[cnr], r);
}

// Kingdom form.
void put_kingdom(int32_t knr, FILE *f) {
  quitif(static_cast<uint32_t>(knr) >= MAXKINGDOMS, "put_kingdom: bad knr");
  const kingdomrec &k = kingdom[knr];
  putshort(CHECKWORD, f);
  putint(k.gold, f);
  putshort(k.god, f);
  putshort(k.teamleader, f);
  putshort(k.callgod, f);
  putshort(k.prophet, f);
  putshort(k.capital, f);
  putshort(k.designnation, f);
  putshort(k.controller, f);
  putmany(k.gems, 2, NGEMS, f);
  putmany(k.reserved, 2, 13, f);
  putint(LABITEMS, f);
  putmany(k.labitems, 2, LABITEMS, f);
  putmany(k.scores, 2, NSCORES, f);
  putshort(k.ailevel, f);
  putmany(k.aistate, 2, 3, f);
  putshort(k.aitype, f);
  putmany(k.aistate2, 2, 3, f);
  putshort(k.mapfilter, f);
  putshort(k.canwin, f);
  putmany(k.mercbid, 2, MAXMERCS, f);
  putmany(k.mercland, 2, MAXMERCS, f);
  put_string(k.name, f);
  putmany(k.godpaths, 1, NPATHS, f);
  putmany(k.presets, 2, NPRESETS * 8, f);
  putshort(k.cumvp, f);
  putshort(k.cumvp, f);  // twice; the second copy is the one read
  putmany(k.natinfo, 2, static_cast<int32_t>(sizeof k.natinfo / 2), f);
  putint(static_cast<int32_t>(k.flags), f);
}

bool get_kingdom(int32_t knr, FILE *f, int32_t duringhost, int32_t player) {
  hostcheck(duringhost, player, "get_kingdom");
  if (static_cast<uint32_t>(knr) >= MAXKINGDOMS) return gamefilefail("get_kingdom: bad knr %d", knr);
  if (getushort(f) != CHECKWORD) return gamefilefail("get_kingdom: corrupted file");
  kingdomrec r = kingdom[knr];
  r.gold = fgetint(f);
  r.god = fgetshort(f);
  r.teamleader = fgetshort(f);
  r.callgod = fgetshort(f);
  r.prophet = fgetshort(f);
  r.capital = fgetshort(f);
  r.designnation = fgetshort(f);
  r.controller = getushort(f);
  getmany(r.gems, 2, NGEMS, f);
  getmany(r.reserved, 2, 13, f);
  int32_t pool = fgetint(f);
  if (pool < 0 || pool > LABITEMS) return gamefilefail("get_kingdom: bad item pool count %d", pool);
  getmany(r.labitems, 2, pool, f);
  getmany(r.scores, 2, NSCORES, f);
  r.ailevel = fgetshort(f);
  getmany(r.aistate, 2, 3, f);
  r.aitype = fgetshort(f);
  getmany(r.aistate2, 2, 3, f);
  r.mapfilter = fgetshort(f);
  r.canwin = fgetshort(f);
  getmany(r.mercbid, 2, MAXMERCS, f);
  getmany(r.mercland, 2, MAXMERCS, f);
  if (!trygetstring(r.name, f, KDMNAMELEN)) return gamefilefail("get_kingdom: file ends inside kingdom %d", knr);
  getmany(r.godpaths, 1, NPATHS, f);
  getmany(r.presets, 2, NPRESETS * 8, f);
  r.cumvp = getushort(f);
  r.cumvp = getushort(f);
  getmany(r.natinfo, 2, static_cast<int32_t>(sizeof r.natinfo / 2), f);
  r.flags = static_cast<uint32_t>(fgetint(f));
  r.aibonus = 0;
  if (ended(f)) return gamefilefail("get_kingdom: file ends inside kingdom %d", knr);
  // A player's orders: negative numbers mean none; numbers past the tables
  // would be read as commanders and provinces by every later rule.
  if (duringhost && (r.god >= MAXCOMS || r.prophet >= MAXCOMS || r.capital >= MAXLANDS))
    return gamefilefail("get_kingdom: kingdom %d has god %d, prophet %d, capital %d", knr, r.god, r.prophet,
                        r.capital);
  if (duringhost && knr != player) return refuse("***** get_kingdom: for bad player %d (knr %d)\n", player, knr);
  if (duringhost) {
    // What decides the game is the host's own: a player's program changes
    // gold, gems, items, bids and presets, never who plays, wins or scores.
    const kingdomrec &own = kingdom[knr];
    r.cumvp = own.cumvp;
    r.canwin = own.canwin;
    r.teamleader = own.teamleader;
    r.controller = own.controller;
    r.god = own.god;
    r.capital = own.capital;
    memcpy(r.scores, own.scores, sizeof r.scores);
    // Nor what the host phases keep: the call for a dead god, what the
    // nation knows of others, its god's design, its computer level and
    // type, the unused words and the flags but the unfinished mark.
    r.callgod = own.callgod;
    r.designnation = own.designnation;
    memcpy(r.reserved, own.reserved, sizeof r.reserved);
    memcpy(r.natinfo, own.natinfo, sizeof r.natinfo);
    memcpy(r.name, own.name, sizeof r.name);
    memcpy(r.godpaths, own.godpaths, sizeof r.godpaths);
    r.ailevel = own.ailevel;
    // A computer player picks its personality once, in its own process.
    if (own.aitype != 0 || own.controller != CTRL_AI) r.aitype = own.aitype;
    if (own.controller != CTRL_AI) {
      memcpy(r.aistate, own.aistate, sizeof r.aistate);
      memcpy(r.aistate2, own.aistate2, sizeof r.aistate2);
    }
    r.flags = (own.flags & ~KDMFLAG_UNFINISHED) | (r.flags & KDMFLAG_UNFINISHED);
    // A prophet is appointed by the host through the prophet order; no
    // player's program names one itself.
    if (r.prophet != own.prophet) {
      if (!filecheckonly) {
        dbgprintf("***** get_kingdom: prophet %d of %d refused\n", r.prophet, knr);
        if (own.controller == CTRL_HUMAN)
          t2msg(newmsg(-1, knr, MSG_GENERAL, 0),
                "Message from Host\n\nA prophet named without the prophet order was refused. A prophet is appointed "
                "through the order Appoint Prophet.");
      }
      r.prophet = own.prophet;
    }
  }
  return take(kingdom[knr], r);
}

// Spell block: 1000 spellbook entries, then the research as 24 words.
void put_spellstuff(int32_t knr, FILE *f) {
  quitif(static_cast<uint32_t>(knr) >= MAXKINGDOMS, "put_spellstuff");
  putmany(spellbook[knr], 2, SPELLBOOKLEN, f);
  putmany(research[knr].level, 2, NSCHOOLS, f);
  putmany(research[knr].points, 2, NSCHOOLS, f);
  putmany(research[knr].alloc, 2, NSCHOOLS, f);
}

bool get_splstf(int32_t knr, FILE *f, int32_t duringhost, int32_t player) {
  hostcheck(duringhost, player, "get_splstf");
  if (static_cast<uint32_t>(knr) >= MAXKINGDOMS) return gamefilefail("get_splstf: bad knr %d", knr);
  struct spellblock {
    uint16_t book[SPELLBOOKLEN];
    researchrec res;
  } b;
  getmany(b.book, 2, SPELLBOOKLEN, f);
  getmany(b.res.level, 2, NSCHOOLS, f);
  getmany(b.res.points, 2, NSCHOOLS, f);
  getmany(b.res.alloc, 2, NSCHOOLS, f);
  if (ended(f)) return gamefilefail("get_splstf: file ends inside the spells of %d", knr);
  if (duringhost && knr != player) return refuse("***** get_splstf: for bad player %d (knr %d)\n", player, knr);
  if (filecheckonly) return true;
  if (duringhost) {
    // A player only shares out his research: the levels, the points and the
    // book are the host's.
    memcpy(research[knr].alloc, b.res.alloc, sizeof b.res.alloc);
    return true;
  }
  memcpy(spellbook[knr], b.book, sizeof b.book);
  research[knr] = b.res;
  return true;
}

namespace {

// What a player's orders may change in a province he holds: the recruitment
// queues with their payments and marks, the defence, the tax and the fort
// under construction. Everything else, the map record above all, stays the
// host's.
landrec ordersfields(const landrec &host, const landrec &file, int32_t lnr) {
  landrec r = host;
  bool typesok = true;
  for (int32_t i = 0; i < file.cqlen; i++) typesok = typesok && file.cqueue[i] >= 0 && file.cqueue[i] <= MAXMNR;
  for (int32_t i = 0; i < file.uqlen; i++) typesok = typesok && file.uqueue[i] >= 0 && file.uqueue[i] <= MAXMNR;
  if (typesok) {
    r.cqlen = file.cqlen;
    r.uqlen = file.uqlen;
    memcpy(r.cqueue, file.cqueue, sizeof r.cqueue);
    memcpy(r.uqueue, file.uqueue, sizeof r.uqueue);
    r.cpaid = file.cpaid;
    r.upaid = file.upaid;
    r.crepeat = file.crepeat;
    r.urepeat = file.urepeat;
  } else if (!filecheckonly) {
    dbgprintf("getland: queue of province %d names no monster type, kept\n", lnr);
  }
  // Removing the first queue entries ends the months a slow recruit has had.
  constexpr uint16_t slow = LF_CSLOW | LF_USLOW;
  r.lflags = static_cast<uint16_t>((host.lflags & ~slow) | (file.lflags & slow));
  // Emptying the queues empties the resources gathered for them.
  if (file.respool == 0) r.respool = 0;
  r.defence = file.defence;
  r.tax = file.tax < 0 ? int16_t{0} : file.tax > 100 ? int16_t{100} : file.tax;
  if (r.tax != file.tax && !filecheckonly) dbgprintf("getland: tax %d of province %d cut to %d\n", file.tax, lnr, r.tax);
  r.fortinconstr = file.fortinconstr;
  return r;
}

}  // namespace

// Province form: the game and the map record interleaved.
void put_land(int32_t lnr, FILE *f) {
  quitif(static_cast<uint32_t>(lnr) >= MAXLANDS, "put_land: bad lnr");
  const landrec &l = land[lnr];
  const landgeorec &g = landgeo[lnr];
  failif(l.cqlen < 0 || l.cqlen > CQUEUELEN || l.uqlen < 0 || l.uqlen > UQUEUELEN,
         "put_land: bad queue in %d", lnr);
  put_string(l.name, f);
  putshort(l.reserved, f);
  putmany(l.sites, 2, LANDSITES, f);
  putshort(l.orvane, f);
  putshort(l.unrest, f);
  putshort(l.cqlen, f);
  putshort(l.uqlen, f);
  putshort(l.baseinc, f);
  putshort(l.baseres, f);
  putshort(l.owner, f);
  putshort(l.fortowner, f);
  putshort(l.orvowner, f);
  putbyte(l.supplysplit, f);
  putbyte(l.lab, f);
  putbyte(l.temple, f);
  putbyte(l.fort, f);
  putbyte(l.defence, f);
  putmany(l.scales, 1, NSCALES, f);
  putbyte(l.poptype, f);
  putmany(l.siteknown, 1, LANDSITES, f);
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    for (int32_t p = 0; p < NPATHS; p++) {
      if (!l.searched[k][p]) continue;
      putbyte(k, f);
      putbyte(p, f);
      putbyte(l.searched[k][p], f);
    }
  putbyte(255, f);
  putmany(l.cqueue, 2, l.cqlen, f);
  putmany(l.uqueue, 2, l.uqlen, f);
  putshort(l.respool, f);
  putshort(l.tax, f);
  putshort(0, f);
  putshort(0, f);
  putshort(l.population, f);
  putshort(l.defleft, f);
  putshort(l.lflags, f);
  putmany(l.corpses, 2, 2, f);
  putbyte(l.fortinconstr, f);
  putbyte(l.defence2, f);
  putint(static_cast<int32_t>(g.terrain), f);
  putshort(g.x, f);
  putshort(g.y, f);
  putmany(g.nbr, 2, MAXNBR, f);
  putmany(l.turnwork, 4, 8, f);
  put_string(g.skybox, f);
  put_string(g.batmap, f);
  putmany(g.groundcol, 2, 3, f);
  putmany(g.rockcol, 2, 3, f);
  putmany(g.fogcol, 2, 3, f);
  putint(g.hfseed, f);
  putshort(l.cpaid, f);
  putshort(l.upaid, f);
  putbyte(l.crepeat, f);
  putbyte(l.urepeat, f);
  putbyte(l.constrturns, f);
  putmany(l.supplyuse, 4, 2, f);
  putmany(l.fortopts, 2, 8, f);
  putmany(g.nbrspec, 2, MAXNBR, f);
  putshort(l.sitevalue, f);
  putsparse8(l.scouted, MAXKINGDOMS, f);
  putshort(l.evtcode, f);
}

bool getland(int32_t lnr, FILE *f, int32_t duringhost, int32_t player) {
  hostcheck(duringhost, player, "getland");
  if (static_cast<uint32_t>(lnr) >= MAXLANDS) return gamefilefail("getland: bad lnr %d dh%d", lnr, duringhost);
  landrec r = land[lnr];
  landgeorec g = landgeo[lnr];
  char name[LANDNAMELEN];
  if (!trygetstring(name, f, sizeof name)) return gamefilefail("getland: file ends inside province %d", lnr);
  uint16_t w[15];
  getmany(w, 2, 15, f);
  // A player's file does not rename the province or change its sites,
  // orvane and unrest; the host keeps its own.
  if (!duringhost) {
    mystrcpy(r.name, name, LANDNAMELEN);
    r.reserved = w[0];
    memcpy(r.sites, &w[1], sizeof r.sites);
    r.orvane = static_cast<int16_t>(w[9]);
    r.unrest = static_cast<int16_t>(w[10]);
  }
  r.cqlen = static_cast<int16_t>(w[11]);
  r.uqlen = static_cast<int16_t>(w[12]);
  r.baseinc = static_cast<int16_t>(w[13]);
  r.baseres = static_cast<int16_t>(w[14]);
  if (r.cqlen < 0 || r.cqlen > CQUEUELEN) return gamefilefail("getland: bad cqlen %d in %d", r.cqlen, lnr);
  if (r.uqlen < 0 || r.uqlen > UQUEUELEN) return gamefilefail("getland: bad uqlen %d in %d", r.uqlen, lnr);

  int16_t owners[3];
  uint8_t buildings[4];
  getmany(owners, 2, 3, f);
  getmany(buildings, 1, 4, f);
  if (!duringhost) {
    r.owner = owners[0];
    r.fortowner = owners[1];
    r.orvowner = owners[2];
    r.supplysplit = buildings[0];
    r.lab = buildings[1];
    r.temple = buildings[2];
    r.fort = buildings[3];
  }
  int8_t def = getschar(f);
  getmany(r.scales, 1, NSCALES, f);
  r.poptype = static_cast<uint8_t>(getuchar(f));
  getmany(r.siteknown, 1, LANDSITES, f);
  // Too strong a defence is cut to the limit rather than refused.
  int8_t cut = def < 0 ? int8_t{0} : def > MAXDEFENCE ? static_cast<int8_t>(MAXDEFENCE) : def;
  if (cut != def && !filecheckonly) dbgprintf("getland: defence %d of province %d cut to %d\n", def, lnr, cut);
  r.defence = static_cast<uint8_t>(cut);

  for (;;) {
    int32_t k = getuchar(f);
    if (ended(f)) return gamefilefail("getland: file ends inside province %d", lnr);
    if (k == 255) break;
    int32_t p = getuchar(f);
    int32_t level = getuchar(f);
    if (k >= MAXKINGDOMS) return gamefilefail("getland: bad p %d", k);
    if (p >= NPATHS) return gamefilefail("getland: bad a %d", p);
    r.searched[k][p] = static_cast<uint8_t>(level);
  }
  getmany(r.cqueue, 2, r.cqlen, f);
  getmany(r.uqueue, 2, r.uqlen, f);
  r.respool = fgetshort(f);
  r.tax = fgetshort(f);
  getmany(r.reserved2, 2, 2, f);
  int16_t counts[5];
  getmany(counts, 2, 5, f);
  r.lflags = static_cast<uint16_t>(counts[2]);
  if (!duringhost) {
    r.population = counts[0];
    r.defleft = counts[1];
    r.corpses[0] = counts[3];
    r.corpses[1] = counts[4];
  }
  r.fortinconstr = getschar(f);
  r.defence2 = getschar(f);
  g.terrain = static_cast<uint32_t>(fgetint(f));
  g.x = fgetshort(f);
  g.y = fgetshort(f);
  getmany(g.nbr, 2, MAXNBR, f);
  getmany(r.turnwork, 4, 8, f);
  if (!trygetstring(g.skybox, f, LANDPICNAMELEN) || !trygetstring(g.batmap, f, LANDPICNAMELEN))
    return gamefilefail("getland: file ends inside province %d", lnr);
  getmany(g.groundcol, 2, 3, f);
  getmany(g.rockcol, 2, 3, f);
  getmany(g.fogcol, 2, 3, f);
  g.hfseed = fgetint(f);
  r.cpaid = getushort(f);
  r.upaid = getushort(f);
  r.crepeat = static_cast<uint8_t>(getuchar(f));
  r.urepeat = static_cast<uint8_t>(getuchar(f));
  r.constrturns = static_cast<uint8_t>(getuchar(f));
  r.supplyuse[0] = static_cast<uint32_t>(fgetint(f));
  r.supplyuse[1] = fileversion >= 393 ? static_cast<uint32_t>(fgetint(f)) : 0;
  getmany(r.fortopts, 2, 8, f);
  getmany(g.nbrspec, 2, MAXNBR, f);
  r.sitevalue = getushort(f);
  getsparse8(r.scouted, MAXKINGDOMS, f);
  r.evtcode = fileversion >= 392 ? fgetshort(f) : 0;
  if (ended(f)) return gamefilefail("getland: file ends inside province %d", lnr);

  if (duringhost && land[lnr].owner != player)
    return refuse("***** getland: for bad player %d %d (lnr %d)\n", player, land[lnr].owner, lnr);
  if (duringhost) {
    r = ordersfields(land[lnr], r, lnr);
    g = landgeo[lnr];
  }
  take(land[lnr], r);
  return take(landgeo[lnr], g);
}
