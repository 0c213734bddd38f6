/*
 * Builds a small fixed game in the program's global tables and can write it out as game files.
 * makefixturegame clears the tables, then fills them in stages: settings, provinces, kingdoms,
 * armies, magic and messages. The stages refer to one another by number, so a kingdom names its
 * god's commander and a mercenary company its leader, and a change in one stage often needs its
 * match in another. writefixturegame stores what the tables hold when it is called, so a test may
 * alter the game between the two calls.
 */
#include "tests/support/game/fixturegame.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/sitelists.h"
#include "game/msgs.h"
#include "game/passwords.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "game/squadunits.h"

// The plain text of A's password; makekingdoms stores only its hash.
const char *const FIXAPASSWORD = "alpha";

namespace {

// Provinces count from 1, so province p has the name at p - 1.
const char *const PROVNAMES[FIXTUREPROVS] = {
    "Ashford", "Brightwater", "Cinderfell", "Dunmore",  "Eastmarch", "Fallowmere", "Greystone",
    "Hollowell", "Ironmoss",  "Juniper",    "Kestrel",  "Lowmarsh",  "Mirewood",   "Northcairn",
    "Oakenshaw", "Pinecrest", "Queensholm", "Ravenhill", "Saltcliff", "The Grey Sea"};

// One nation of the fixture. The name also becomes the kingdom's name and part of its god's title;
// the stem is used only for a nation row without one.
struct fixnation {
  int32_t k;
  const char *name;  // for nation rows that have none
  const char *stem;
};
const fixnation NATIONS[3] = {{FIXA, "Avalor", "avalor"}, {FIXB, "Brenmoor", "brenmoor"}, {FIXC, "Corvath", "corvath"}};

// Overwrites the whole row of the monster table, so whatever is not set here is zero for the
// fixture's types.
void maketype(int32_t row, const char *name, int16_t hp, int16_t size) {
  monrow &m = mondata[row];
  memset(&m, 0, sizeof m);
  mystrcpy(m.name, name, NAMELEN);
  m.spr = 1;
  m.size = size;
  m.hp = hp;
}

// Lays the provinces out as a grid five wide and four high, numbered row by row from 1. The
// geography record is zeroed here, but the land record only gets single fields on top of what
// cleargame left.
void makeprovinces() {
  landcount = FIXTUREPROVS;
  for (int32_t p = 1; p <= FIXTUREPROVS; p++) {
    landrec &l = land[p];
    landgeorec &g = landgeo[p];
    memset(&g, 0, sizeof g);
    // Province 7 gets row 1 and column 1, so it lies at 150, 150 and its neighbours are 6, 8, 2
    // and 12, in that order.
    int32_t row = (p - 1) / 5, col = (p - 1) % 5;
    mystrcpy(l.name, PROVNAMES[p - 1], LANDNAMELEN);
    g.x = static_cast<int16_t>(50 + col * 100);
    g.y = static_cast<int16_t>(50 + row * 100);
    int32_t n = 0;
    if (col > 0) g.nbr[n++] = static_cast<int16_t>(p - 1);
    if (col < 4) g.nbr[n++] = static_cast<int16_t>(p + 1);
    if (row > 0) g.nbr[n++] = static_cast<int16_t>(p - 5);
    if (row < 3) g.nbr[n++] = static_cast<int16_t>(p + 5);
    // Slot 0 of province 12 is its left neighbour, 11, so the river runs between these two.
    g.nbrspec[0] = p == 12 ? 2 : 0;  // a river
    // The first test that fits wins: 8 divides by 4 and also leaves 3 when divided by 5, and
    // becomes forest, while 3 and 13 become mountains.
    g.terrain = p == FIXSEA ? TER_SEA : p % 4 == 0 ? TER_FOREST : p % 5 == 3 ? TER_MOUNTAIN : TER_FARM;
    g.hfseed = 1000 + p;
    mystrcpy(g.skybox, "sky1", LANDPICNAMELEN);
    mystrcpy(g.batmap, p % 2 ? "random" : "empty", LANDPICNAMELEN);
    for (int32_t c = 0; c < 3; c++) {
      g.groundcol[c] = static_cast<uint16_t>(100 + 10 * c + p);
      g.rockcol[c] = static_cast<uint16_t>(50 + c);
      g.fogcol[c] = static_cast<uint16_t>(200 - c);
    }
    l.owner = l.fortowner = 0;
    l.population = static_cast<int16_t>(p == FIXSEA ? 0 : 500 + 37 * p);
    // Unrest cycles through 0, 5 and 10, and defence through 0, 5, 10 and 15, so neighbours in a
    // row differ.
    l.unrest = static_cast<int16_t>(p % 3 * 5);
    l.defence = static_cast<uint8_t>(p % 4 * 5);
    l.poptype = 25;
    l.baseinc = static_cast<int16_t>(10 + p);
    l.baseres = static_cast<int16_t>(5 + p);
    l.lflags = static_cast<uint16_t>(p % 7 == 0 ? 2 : 1);
    l.scales[0] = static_cast<int8_t>(p % 3 - 1);
    l.scales[2] = static_cast<int8_t>(row - 1);
  }
  struct holding {
    int32_t p, owner, fort;
  } held[] = {{1, FIXA, 3},  {2, FIXA, 0}, {6, FIXA, 0},  {4, FIXB, 0},  {5, FIXB, 3},
              {10, FIXB, 0}, {11, FIXC, 0}, {16, FIXC, 3}, {17, FIXC, 0}, {FIXBESIEGED, FIXC, 1}};
  // Gives the land and its fort to the same nation; the one split holding is made after this loop,
  // which would otherwise overwrite it.
  for (const holding &h : held) {
    land[h.p].owner = land[h.p].fortowner = static_cast<int16_t>(h.owner);
    land[h.p].fort = static_cast<uint8_t>(h.fort);
  }
  land[FIXBESIEGED].fortowner = FIXA;  // C holds the countryside around A's fort
  land[FIXBESIEGED].defleft = 40;
  for (int32_t p : {FIXCAPA, FIXCAPB, FIXCAPC}) {
    land[p].temple = 1;
    land[p].lab = 1;
  }
  // The lengths must match the entries filled: two in uqueue, one in cqueue.
  land[FIXCAPA].uqlen = 2;
  land[FIXCAPA].uqueue[0] = FIXTROOPTYPE;
  land[FIXCAPA].uqueue[1] = FIXTROOPTYPE;
  land[FIXCAPA].cqlen = 1;
  land[FIXCAPA].cqueue[0] = FIXLEADERTYPE;
  land[FIXCAPA].upaid = 20;
  setlandsite(3, 0, 5);
  // siteknown goes by site slot, here the slot 0 just set, while searched and scouted go by
  // nation.
  land[3].siteknown[0] = 1;
  land[3].searched[FIXA][2] = 2;
  land[3].scouted[FIXA] = 3;
  land[8].orvane = 2;
  land[8].orvowner = FIXC;
  // A's orvane, which its team shares: no nation of the game has lost it all.
  land[2].orvane = 1;
  land[2].orvowner = FIXA;
  land[12].supplyuse[0] = 30;
  land[12].supplyuse[1] = 4;
  land[12].evtcode = 9;
  land[14].fortopts[2] = 1;
  land[14].turnwork[1] = 77;
  // The loop above starts at province 1 and does not touch record 0.
  land[0].population = 0;
}

void makekingdoms() {
  for (const fixnation &n : NATIONS) {
    kingdomrec &k = kingdom[n.k];
    mystrcpy(k.name, n.name, KDMNAMELEN);
    k.gold = 300 + 100 * (n.k - FIXA);
    // B has A as its leader, and A and C lead themselves. This goes with the war matrix below,
    // where A and B have -1 and A and C have 1.
    k.teamleader = static_cast<int16_t>(n.k == FIXB ? FIXA : n.k);
    k.gems[0] = 5;
    k.gems[5] = static_cast<int16_t>(n.k);
    k.labitems[0] = 3;
    k.scores[0] = static_cast<uint16_t>(10 * n.k);
    k.mercbid[0] = n.k == FIXA ? 40 : 0;
    // Only A bids, and its 40 equals the minpay of merc[0] in makemagic; the others get -1 as the
    // province.
    k.mercland[0] = static_cast<int16_t>(n.k == FIXA ? FIXCAPA : -1);
    k.presets[0][0] = 1;
    k.cumvp = static_cast<uint16_t>(n.k);
    k.godpaths[0] = 2;
  }
  kingdom[FIXA].controller = CTRL_HUMAN;
  kingdom[FIXB].controller = CTRL_HUMAN;
  kingdom[FIXC].controller = CTRL_AI;
  kingdom[FIXC].ailevel = 3;
  kingdom[FIXC].aitype = 2;
  kingdom[FIXA].capital = FIXCAPA;
  kingdom[FIXB].capital = FIXCAPB;
  kingdom[FIXC].capital = FIXCAPC;
  kingdom[FIXA].god = FIXGODA;
  kingdom[FIXB].god = FIXGODB;
  kingdom[FIXC].god = FIXGODC;
  kingdom[FIXA].prophet = FIXPROPHETA;
  kingdom[FIXA].flags = KDMFLAG_UNFINISHED;
  // A sees the mundane history of its team up to the last turn.
  kingdom[FIXA].natinfo[0][FIXA] = kingdom[FIXA].natinfo[0][FIXB] = FIXTURETURN - 1;
  // Both directions are set, so the matrix stays symmetric. B and C keep the 0 that
  // makefixturegame wrote before this stage.
  warmatrix[FIXA][FIXC] = warmatrix[FIXC][FIXA] = 1;
  warmatrix[FIXA][FIXB] = warmatrix[FIXB][FIXA] = -1;

  // Static, so that later games built in the same process reuse one hash for A.
  static char hashed[PASSWORDLEN];
  if (!hashed[0]) hashpassword(FIXAPASSWORD, hashed, sizeof hashed);  // once: hashing is slow on purpose
  mystrcpy(natpassword[FIXA], hashed, PASSWORDLEN);

  for (const fixnation &n : NATIONS) {
    orvanesrec &o = orvanes[n.k];
    o.godscales[0] = static_cast<int8_t>(n.k - FIXB);
    o.godscales[3] = 1;
    snprintf(o.title, TITLELEN, "the %s Flame", n.name);
    o.godstate = n.k == FIXC ? GOD_DORMANT : GOD_AWAKE;
    o.effid[0] = 12;
    o.effval[0] = n.k;
    o.effid[1] = 40;
    o.effval[1] = -2;
    spellbook[n.k][0] = static_cast<uint16_t>(n.k);
    spellbook[n.k][1] = 100;
    research[n.k].level[0] = 2;
    research[n.k].points[0] = 55;
    research[n.k].alloc[0] = 100;
  }
}

// One unit record; commanders are linked by makecom.
void makeunit(int32_t u, int32_t owner, int32_t mnr, int32_t hp, int32_t lnr, int32_t snr) {
  // The record is cleared before anything is set. A place of -1, used for the dead, also gives a
  // home of -1. Age and xp follow from the number: unit 8 gets 28 and 24. highestunit only ever
  // rises here, so units can be made in any order.
  unitrec &r = unit[u];
  clearunit(u);
  r.owner = static_cast<int16_t>(owner);
  setunitmnr(u, mnr);
  setunithp(u, hp);
  setunitlnr(u, lnr);
  r.home = static_cast<int16_t>(lnr > 0 ? lnr : -1);
  setunitsnr(u, snr);
  r.age = static_cast<int16_t>(20 + u);
  r.xp = static_cast<int16_t>(u * 3);
  r.order = 1;
  if (u > highestunit) highestunit = u;
}

// Links commander and unit in both directions. The unit must be made first, because makeunit
// clears its record.
void makecom(int32_t c, int32_t u, const char *name) {
  comrec &r = com[c];
  clearcom(c);
  mystrcpy(r.name, name, COMNAMELEN);
  unit[u].cnr = c;
  setcomunr(c, u);
  r.paths[0] = 1;
  r.script[0] = -2;
  if (c > highestcom) highestcom = c;
}

void makearmies() {
  // A squad number is the owner's number times SQUADSPERKDM plus a slot. The troops carry it in
  // their own record and their commander in snr[0], and the two must agree.
  const int32_t squadA = FIXA * SQUADSPERKDM + 1, squadB = FIXB * SQUADSPERKDM + 1,
                squadC = FIXC * SQUADSPERKDM + 2;
  makeunit(0, FIXA, FIXGODTYPE, 40, FIXCAPA, -1);
  unit[0].ben2 = BEN2_PRETENDER;
  makecom(FIXGODA, 0, "Solace");
  com[FIXGODA].orvanestr = 5;
  com[FIXGODA].paths[4] = 3;
  com[FIXGODA].items[0] = 3;
  makeunit(1, FIXA, FIXLEADERTYPE, 12, FIXCAPA, -1);
  unit[1].ben = BEN_PROPHET;
  makecom(FIXPROPHETA, 1, "Aldous");
  com[FIXPROPHETA].snr[0] = squadA;
  com[FIXPROPHETA].host_order = 4;
  com[FIXPROPHETA]._a1 = 2;
  for (int32_t u = 2; u <= 6; u++) makeunit(u, FIXA, FIXTROOPTYPE, 10, FIXCAPA, squadA);
  // Dead units keep an owner but have no place and no squad. Their hp differ, 0 here and -2 and -3
  // for the other nations, so both zero and negative values occur.
  makeunit(FIXDEADA, FIXA, FIXTROOPTYPE, 0, -1, -1);
  makeunit(8, FIXA, FIXLEADERTYPE, 9, 2, -1);
  makecom(FIXSCOUTA, 8, "Wren");

  makeunit(9, FIXB, FIXGODTYPE, 35, FIXCAPB, -1);
  unit[9].ben2 = BEN2_PRETENDER;
  makecom(FIXGODB, 9, "Marrow");
  for (int32_t u = 10; u <= 13; u++) makeunit(u, FIXB, FIXTROOPTYPE, 10, FIXCAPB, squadB);
  makeunit(14, FIXB, FIXLEADERTYPE, 11, FIXCAPB, -1);
  makecom(5, 14, "Bertil");
  com[5].snr[0] = squadB;
  makeunit(FIXDEADB, FIXB, FIXTROOPTYPE, -2, -1, -1);

  makeunit(16, FIXC, FIXGODTYPE, 50, FIXCAPC, -1);
  unit[16].ben2 = BEN2_PRETENDER;
  makecom(FIXGODC, 16, "Thorn");
  // C's squad stands in the province whose land C owns while the fort belongs to A.
  for (int32_t u = 17; u <= 20; u++) makeunit(u, FIXC, FIXTROOPTYPE, 10, FIXBESIEGED, squadC);
  makeunit(21, FIXC, FIXLEADERTYPE, 14, FIXBESIEGED, -1);
  makecom(FIXLEADERC, 21, "Kael");
  com[FIXLEADERC].snr[0] = squadC;
  com[FIXLEADERC].kills = 31;
  // A lone soldier of C in province 2, which A owns, without squad or commander.
  makeunit(FIXCINAPROV, FIXC, FIXTROOPTYPE, 10, 2, -1);

  // Owner 0 marks independents: units 23 and 24 stand in province 3, 25 and 26 in province 8.
  for (int32_t u = 23; u <= 26; u++) makeunit(u, 0, FIXMONSTERTYPE, 15, u < 25 ? 3 : 8, -1);
  unit[24].aff = AFF_DISEASED;
  makeunit(27, 0, FIXMONSTERTYPE, 0, -1, -1);  // a dead independent

  // Company 0 waits for hire in the holding province.
  makeunit(28, 0, FIXLEADERTYPE, 13, MAXLNR, -1);
  // Replaces the MAXLNR that makeunit stored as the home.
  unit[28].home = -2;
  makecom(FIXMERCLEADER, 28, "Grimwald");
  // Owner 0 makes the squad number plain 77, which is what the three troops below are given.
  com[FIXMERCLEADER].snr[0] = 0 * SQUADSPERKDM + 77;
  for (int32_t u = 29; u <= 31; u++) makeunit(u, 0, FIXTROOPTYPE, 10, MAXLNR, 77);
  makeunit(FIXDEADC, FIXC, FIXTROOPTYPE, -3, -1, -1);

  scorelist[0] = FIXSCOUTA;
  scorelist[1] = FIXLEADERC;
  com[FIXSCOUTA].heroab = 2;
  com[FIXSCOUTA].herolvl = 1;
  com[FIXGODA].items[1] = 5;
  // Items 3 and 5 are the two A's god carries, so this table agrees with the commanders' items.
  itemsinplay[3] = 1;
  itemsinplay[5] = 1;
  // The index of the last entry, not a count: 0 means one hero, the one set in the next line.
  usedheroes.last = 0;
  usedheroes.mnr[0] = FIXLEADERTYPE;
}

void makemagic() {
  ench[0].kind = 15;
  ench[0].elnr = -1;
  ench[0].eowner = FIXA;
  ench[0].caster = 1;
  ench[0].strength = 500;
  ench[0].spell = 30;
  ench[0].eaux2 = -1;
  ench[2].kind = 4;
  ench[2].elnr = 3;
  ench[2].eowner = FIXC;
  ench[2].caster = 16;
  ench[2].strength = 3;
  ench[2].edata[1] = 9;
  ench[2].eaux2 = -1;
  // Record 1 is left unused between 0 and 2. Nothing raises this mark by itself, so another
  // enchantment with a higher number must raise it here.
  highestench = 2;

  mercrec &m = merc[0];
  mystrcpy(m.name, "The Grey Company", MERCNAMELEN);
  // The commander made in makearmies; nrunits below likewise matches the three troops made there,
  // units 29 to 31.
  m.leader = FIXMERCLEADER;
  m.employer = -1;
  m.minpay = 40;
  m.prices[0] = FIXA;
  m.prices[1] = 120;
  m.minmen = 2;
  m.trooptype = FIXTROOPTYPE;
  m.nrunits = 3;
  m.recrate = 10;
  usedbands[4] = 1;
}

// Writes message n afresh. A message about a commander gets C's capital as its second subject,
// which fits the only one made, about C's god. data[0] repeats the number, so records can be told
// apart.
void message(int32_t n, int32_t receiver, uint8_t kind, int32_t subject, const char *text) {
  msgrec &m = msg[n];
  memset(&m, 0, sizeof m);
  m.receiver = static_cast<int16_t>(receiver);
  m.sender = -1;
  m.kind = kind;
  m.subject = subject;
  m.subject2 = kind == MSG_COMMANDER ? FIXCAPC : 0;
  m.data[0] = n;
  mystrcpy(m.text, text, MSGTEXTLEN);
  if (n > highestmsg) highestmsg = n;
}

// Each sender has its own block of LETTERSPERKDM records, and slot counts within that block.
// Unlike message, this does not zero the record first.
void letter(int32_t sender, int32_t slot, int32_t receiver, uint8_t gift, int32_t amount, const char *text) {
  pmessrec &p = pmess[sender * LETTERSPERKDM + slot];
  p.receiver = static_cast<int16_t>(receiver);
  p.gift = gift;
  p.amount = amount;
  mystrcpy(p.text, text, MSGTEXTLEN);
}

void makemessages() {
  // The receivers cover the three forms: one nation, everybody, and the allies of a nation, once
  // for a nation with an ally and once for C, which has none.
  message(0, FIXA, MSG_PROVINCE, FIXCAPA, "Ashford prospers.");
  message(1, FIXB, MSG_GENERAL, 0, "Brenmoor hears rumours.");
  message(2, RCV_ALL, MSG_GENERAL, 0, "A comet is seen in the sky.");
  message(3, RCV_ALLIES + FIXA, MSG_GENERAL, 0, "The team of Avalor is warned.");
  message(4, RCV_ALLIES + FIXC, MSG_GENERAL, 0, "Corvath alone hears this.");
  message(5, FIXC, MSG_COMMANDER, FIXGODC, "Thorn broods.");
  letter(FIXA, FIXLETTERA, FIXB, GIFT_GOLD, 50, "For your troubles.");
  letter(FIXC, FIXLETTERC, FIXA, GIFT_NONE, 0, "Yield, Avalor.");
}

void makesettings() {
  gameturn = FIXTURETURN;
  mapzoom = 1.5f;
  gameinfo.gametype = 1;
  gameinfo.replays = 1;
  gameinfo.hofsize = 5;
  gameinfo.era = 2;
  gameinfo.richness = 100;
  gameinfo.resources = 100;
  gameinfo.supplies = 100;
  gameinfo.victory = VIC_CONQUER;
  // As with usedheroes, the last index: 0 stands for the one entry filled below.
  gameinfo.selast = 0;
  gameinfo.sepair[0][0] = 3;
  gameinfo.sequad[0][1] = 7;
  mystrcpy(gameinfo.setext[0], "reserved entry", SETEXTLEN);
  // No mods: a game naming a mod that is not installed is not hosted.
  gameinfo.lastmod = -1;
  mystrcpy(global_mappic, "fixture.tga", MAPPICLEN);
  const float col[4] = {1.0f, 0.9f, 0.5f, 1.0f};
  memcpy(maptextcol, col, sizeof col);
  // Indexed by turn, so the event lies two turns after the current one.
  eventcal.event[FIXTURETURN + 2] = 7;
  eventcal.lnr[FIXTURETURN + 2] = 3;
  evthappen[3] = 2;
  evthappen[1500] = 1;
  endstats.last = 2;
  for (int32_t t = 0; t <= 2; t++)
    for (const fixnation &n : NATIONS) {
      // Series 0 is the same for the three nations, 3, 4 and 5 over the turns; series 2 also
      // depends on the nation, 120 plus its number on turn 2.
      endstats.series[0][t][n.k] = static_cast<uint16_t>(3 + t);
      endstats.series[2][t][n.k] = static_cast<uint16_t>(100 + 10 * t + n.k);
    }
}

}  // namespace

void makefixturegame() {
  cleargame(1);
  for (const fixnation &n : NATIONS) {
    nationrow &row = nationdata[n.k];
    // Fills only what is empty, so nation data that is already loaded keeps its own stem and name.
    if (!row.stem[0]) mystrcpy(row.stem, n.stem, sizeof row.stem);
    if (!row.name[0]) mystrcpy(row.name, n.name, sizeof row.name);
  }
  maketype(FIXGODTYPE, "Fixture God", 40, 4);
  maketype(FIXTROOPTYPE, "Fixture Spearman", 10, 2);
  maketype(FIXLEADERTYPE, "Fixture Captain", 12, 2);
  maketype(FIXMONSTERTYPE, "Fixture Wolf", 15, 2);
  // These are emptied before the stages below, which set only single entries: makekingdoms in the
  // war matrix, makearmies in the items and makesettings in the end statistics.
  memset(warmatrix, 0, sizeof warmatrix);
  memset(itemsinplay, 0, sizeof itemsinplay);
  clearendstats();
  makesettings();
  makeprovinces();
  makekingdoms();
  makearmies();
  makemagic();
  makemessages();
}

// Writes the master file first, then for each nation played by a human a turn file and what save2h
// writes. As the fixture is built that means A and B, since C is run by the computer. A file that
// cannot be closed properly ends the program through quitif.
void writefixturegame(const char *gname, int32_t turn) {
  // An empty filler: any other text would be stored as a fresh salted hash.
  FILE *f = createfileheader(gname, FIXTUREGAMENBR, turn, 1, -1, "", 0, FIXTUREKEY);
  putfatherland(f);
  quitif(!closegamefile(f), "writefixturegame: master file");
  for (int32_t k : {FIXA, FIXB, FIXC}) {
    if (kingdom[k].controller != CTRL_HUMAN) continue;  // the scenarios may change who plays
    f = createfileheader(gname, FIXTUREGAMENBR, turn, 1, k, natpassword[k], 0, FIXTUREKEY);
    putturndata(k, f);
    quitif(!closegamefilecrc(f), "writefixturegame: turn file");
    save2h(k, gname, turn, FIXTUREGAMENBR, 0, FIXTUREKEY);
  }
}
