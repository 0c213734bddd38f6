// The screen registry: every screen entry function with the fixture that
// opens it. Each is opened at four window sizes; every box it shows must lie
// inside the screen, and its leaving key (Esc unless the row says otherwise)
// must bring the entry function back. A screen is added as one row.
#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "foundation/strings.h"
#include "foundation/tga.h"
#include "frontend/screens/credits.h"
#include "frontend/screens/design.h"
#include "frontend/screens/frontmenus.h"
#include "frontend/screens/preferences.h"
#include "frontend/screens/settingsmenu.h"
#include "mods/modfiles.h"
#include "mods/screens/modprefs.h"
#include "frontend/gamesettings.h"
#include "frontend/screens/gamesettings.h"
#include "frontend/screens/participants.h"
#include "foundation/heap.h"
#include "worldmap/mapfile.h"
#include "worldmap/maplist.h"
#include "worldmap/picture.h"
#include "worldmap/screens/choosemap.h"
#include "worldmap/screens/mapeditor.h"
#include "mapgen/mapbunch.h"
#include "mapgen/screens/randommapscreen.h"
#include "worldmap/screens/mapview.h"
#include "frontend/screens/nationscreens.h"
#include "frontend/screens/progressbox.h"
#include "frontend/screens/savedgamescreens.h"
#include "game/dialogs.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "game/records_gameinfo.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "worldmap/bigmap.h"
#include "gui/dialogs.h"
#include "info/screens/browsers.h"
#include "info/screens/console.h"
#include "info/screens/keyhelp.h"
#include "magic/screens/spellchoice.h"
#include "magic/screens/spellinfo.h"
#include "magic/spells.h"
#include "turn/screens/research.h"
#include "game/records_ench.h"
#include "info/screens/infoboxes.h"
#include "turn/screens/nationmenus.h"
#include "worldmap/screens/thrones.h"
#include "game/msgs.h"
#include "info/screens/battlesummary.h"
#include "info/screens/letters.h"
#include "info/screens/msglist.h"
#include "info/screens/abilityhelp.h"
#include "info/screens/abilityicons.h"
#include "info/screens/unitbox.h"
#include "info/screens/gemtransfer.h"
#include "info/screens/itembox.h"
#include "info/screens/unitdetails.h"
#include "info/screens/weapons.h"
#include "magic/screens/giveitem.h"
#include "turn/screens/alchemy.h"
#include "turn/screens/armysetup.h"
#include "turn/screens/batorders.h"
#include "turn/screens/deployment.h"
#include "turn/screens/buildmenus.h"
#include "turn/screens/forge.h"
#include "turn/screens/ordermenu.h"
#include "turn/screens/playnation.h"
#include "turn/screens/recruit.h"
#include "info/screens/mercbox.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/nations.h"
#include "gamedata/weapons.h"
#include "tests/support/game/fixturegame.h"
#include "startup/spritelabels.h"
#include "startup/titlemenu.h"
#include "tests/support/display/programrun.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/vdisplay.h"
#include "tests/screens/registry.h"
#include "tests/screens/battlescreens.h"
#include "battleview/refresh.h"
#include "battleview/screens/battleview.h"
#include "battle/battlestate.h"
#include "tests/support/display/uiscript.h"
#include "net/netclient.h"
#include "net/screens/netmenu.h"
#include "net/screens/netscreens.h"
#include "net/schedule.h"
#include "net/setupphase.h"
#include "game/files_replay.h"
#include "game/guardwords.h"
#include "host/screens/gameover.h"
#include "info/msgstore.h"
#include "magic/screens/castritual.h"
#include "magic/wishes.h"
#include "tests/screens/mapscreens.h"
#include "tests/support/game/testgames.h"
#include "turn/screens/battlelist.h"
#include "turn/screens/replays.h"
#include "turn/turnload.h"
#include "worldmap/screens/picker.h"

namespace {

// These buffers outlive the screens they are handed to: the rows' lambdas capture nothing and
// reach them as globals. They start zeroed and are not cleared between openings, so what a screen
// leaves in one is still there when the row is opened at the next window size. Both input box rows
// share answer.
char answer[INPUTFIELD];
char chosen[100];
char letterbuf[1400];

// A save directory with one game in it (a directory is what the list needs,
// the master file what the exists box looks for).
void onegame() {
  // The paths are relative to the working directory. mkdir makes one level at a time, so saves has
  // to come before saves/g1. Its result is not looked at, because from the second opening on the
  // directories exist already and the call just fails without changing anything.
  mystrcpy(savepath, "saves", PATHSIZE);
  mkdir("saves", 0755);
  mkdir("saves/g1", 0755);
  writefile("saves/g1/vuzizuzu", "x");
}

// The fixture game written as "g", and its tables in memory.
void fixturegamefiles() {
  // The game is made in memory first and then written from there, so a row can open a screen that
  // uses the tables as well as one that is given the folder name "g". Changes a row makes
  // afterwards are in memory only and not in the files.
  resetgeneral();
  mystrcpy(savepath, "saves", PATHSIZE);
  mkdir("saves", 0755);
  makefixturegame();
  writefixturegame("g");
}

// A designer's tables: the game reset, the sprites of the unit types, and
// the first nation leading itself.
void designtables() {
  // The reset comes first, so that the leader set below survives it. Nation 5 is the one the
  // design rows pass on, for example designpretender(5, ...) and nationsummary(5, ...), so a
  // change of the number here has to be made in those rows too.
  cleargame(1);
  spritelabels();
  kingdom[5].teamleader = 5;
  mystrcpy(savepath, "saves", PATHSIZE);
  mkdir("saves", 0755);
  mkdir("saves/newlords", 0755);
}

// The fixture's scout of A made a mage and priest in A's capital, which has
// a lab, and A with gems: the commander of the order menus.
int32_t ordermenutables() {
  // The fixture is made anew on every call, so nothing an earlier row did to the commander or the
  // gems carries over. The commander's number is returned so that a row can build the tables and
  // open the menu in one expression, as in changeorder(ordermenutables()).
  makefixturegame();
  land[FIXCAPA].lab = 1;
  // A reference into the com table: the writes below change the commander himself, not a copy.
  comrec &c = com[FIXSCOUTA];
  setunitlnr(c.unr, FIXCAPA);
  c.paths[0] = c.paths[3] = 2;
  c.paths[8] = 2;
  c.host_order = 0;
  // The rows find their boxes by this name, as in "Construct Building (Registrar)" and "Forge
  // Magic Item (Registrar)". Renaming him makes those boxes impossible to find.
  mystrcpy(c.name, "Registrar", sizeof c.name);
  for (int16_t &g : kingdom[FIXA].gems) g = 20;
  return FIXSCOUTA;
}

// The registrar as an air mage of level 3 with gems for a global enchantment,
// which stands in the world already.
int32_t ritualtables() {
  // This has to run first: it rebuilds the fixture and sets every gem count of A to 20, so the 40
  // gems and the third level in path 1 given below would be lost if they were set before it.
  const int32_t c = ordermenutables();
  com[c].paths[1] = 3;
  kingdom[FIXA].gems[1] = 40;
  clearenchs();
  ench[0] = {};
  // The spell is looked up by name, so the row does not depend on its number. The owner is B while
  // the rows look at the world as A, which gives A a foreign enchantment to view or to dispel.
  ench[0].kind = 10, ench[0].spell = static_cast<int16_t>(spellname2nbr("Foul Air")), ench[0].eowner = FIXB;
  ench[0].elnr = -1, ench[0].caster = -1, ench[0].strength = 500;
  // An index and not a count: with the single entry in slot 0 it is 0.
  highestench = 0;
  return c;
}

// The Reanimate menu needs a nation whose priests raise the dead.
void reanimatewithattr() {
  // The whole row is copied by value before it is changed, because nationdata is shared by every
  // screen that shows this nation. The copy is what gets written back at the end.
  const nationrow saved = nationdata[FIXA];
  nationrow &r = nationdata[FIXA];
  // The scan below stops at the first slot whose featid is not positive. With slots 0 to 3 in use
  // it ends at i = 3 + 1 = 4. If no slot is free it stops at NATIONATTRS - 1, so the last
  // attribute is overwritten for the time of the menu and the index never leaves the array.
  int32_t i = 0;
  while (i < NATIONATTRS - 1 && r.featid[i] > 0) i++;
  r.featid[i] = 122;
  r.featval[i] = 1;
  // The menu returns only when it is left, so the added attribute is in place for as long as the
  // menu is open.
  reanimatemenu(ordermenutables());
  // Without this the attribute would stay, and each further opening would add it again in the next
  // free slot.
  nationdata[FIXA] = saved;
}

// The shipped maps listed, the small one chosen.
void shippedmaps() {
  // ORV4_SOURCE_DIR is a string literal that the compiler joins to "/maps", so the shipped maps
  // are found whatever the working directory is. The second map directory is a relative one of
  // this test's own. Both paths are set before the headers are loaded.
  mystrcpy(mappath, ORV4_SOURCE_DIR "/maps", PATHSIZE);
  mystrcpy(localmappath, "registrymaps", PATHSIZE);
  mkdir("registrymaps", 0755);
  // The call is made for the listing it does; the block it returns is not needed here and is freed
  // at once.
  myfree(loadmapheaders());
  mystrcpy(mapfilename, "small.map", MAPTEXTLEN);
  // The map information row finds its box by this title.
  mystrcpy(maptitle, "Four Shores", MAPTEXTLEN);
  mapdescr[0] = 0;
}

// The shipped small map loaded as the map editor loads it.
void editormap() {
  // The order matters. shippedmaps sets the map paths that the reads depend on, and the game is
  // cleared before the first read. mapimagename is used only after that read. The second read,
  // with 3 as its last argument, comes when the capitals, the zoom and the textures are done.
  shippedmaps();
  cleargame(1);
  readmapfile("", "small.map", 1);
  FindCapitals("", mapimagename);
  CalcAutozoom();
  CreateMapTextures("", mapimagename);
  readmapfile("", "small.map", 3);
}

// The bunch's box with two maps running, until it is cancelled.
void bunchbox() {
  // The box is drawn through the rmb_hooks table, so the screens have to be registered before the
  // first call through it.
  registerbunchscreens();
  rmbframe f{};
  mystrcpy(f.title, "Working on 2 maps, 0/2 completed", sizeof f.title);
  // Both maps count as running and none as finished, which agrees with the "0/2 completed" of the
  // title. The row looks for that same title, so the two texts have to be changed together.
  f.running = f.maps = 2;
  // Each call handles one frame and returns, so the loop is what keeps the box on the screen. Any
  // result but 1 goes on to the next frame; it is the row's Esc that brings the 1.
  while (rmb_hooks.frame(&f) != 1) {
  }
}

// The start of a new game for the settings rows. The reset has to come first, since the era and
// the game type are set on top of it. The rows then open the same state with a different argument,
// such as selectgametype(2) and selectgametype(3).
void newgamesettings() {
  cleargame(1);
  gameinfo.era = 1;
  setgametype(1, 2);
}

// The fixture's scout as a mage with items and gems, and a type with random magic.
void unitboxtables() {
  // The fixture is made first and then decorated, as it would otherwise overwrite the changes. The
  // commander rows show FIXSCOUTA, the ability help row opens unit 3, and the random magic row
  // asks for FIXLEADERTYPE, so each part below serves rows of its own.
  makefixturegame();
  comrec &c = com[FIXSCOUTA];
  c.paths[0] = 2, c.paths[8] = 1;
  c.items[0] = 3, c.items[2] = 5;
  c.gems[0] = 12, c.gems[4] = 9;
  // The bits are added with |=, so the abilities the fixture gave this unit stay.
  unit[3].aff |= 0x1000 | 0x1;
  // Two rows for the same type, so the box has more than one entry of random magic to lay out. The
  // third row holds type -1, which matches no monster type.
  spellab[0] = {static_cast<int16_t>(FIXLEADERTYPE), 0x80 | 0x1000, 150};
  spellab[1] = {static_cast<int16_t>(FIXLEADERTYPE), 51, 1};
  spellab[2] = {-1, -1, 65535};
}

// A blade whose hit unleashes a blast, in spare rows of the weapon table.
void chainedweapons() {
  // Whole rows are copied first, so every field has a plausible value, and then only the name and
  // the few fields that matter are changed. The sources, rows 12 and 4, are left alone, so calling
  // this again gives the same result.
  weapondata[1991] = weapondata[12];
  mystrcpy(weapondata[1991].name, "Blast of Sparks", NAMELEN);
  weapondata[1991].aoe = 2;
  weapondata[1990] = weapondata[4];
  mystrcpy(weapondata[1990].name, "Sparking Blade", NAMELEN);
  // The blade in row 1990 names the blast in row 1991 by its number with the sign turned.
  // weaponbox(1990) therefore opens on a weapon that has a second one behind it.
  weapondata[1990].secondary = -1991;
}

// The fixture game with a known site in A's capital, for the nation screens.
constexpr int32_t NATIONSITE = 5;
// sites and siteknown are parallel arrays: slot 0 of the one holds the site and slot 0 of the
// other says that it is known. The site box row opens the same NATIONSITE in the same province, so
// the site it shows is one that lies there.
void nationtables() {
  resetgeneral();
  makefixturegame();
  land[FIXCAPA].sites[0] = NATIONSITE;
  land[FIXCAPA].siteknown[0] = 1;
}

// A mod directory of one installed mod.
void onemod() {
  mkdir("registrymods", 0755);
  mystrcpy(modpath, "registrymods", PATHSIZE);
  // The file is written before findmods looks through modpath, so the mod is in the list when a
  // row asks for mod 0. The version is shown with a two-digit second part: 1.5 here is the
  // "version 1.05" the mod information row looks for.
  writefile("registrymods/reg.om", "#modname \"Registry mod\"\n#version 1.5\n#description \"A mod.\"\n");
  findmods();
}

// A game with two enabled mods.
void twomodgame() {
  fixturegamefiles();
  // The index of the last mod, not a count: 1 means that entries 0 and 1 are in use. The names are
  // set after the fixture game was written, so they are in memory only.
  gameinfo.lastmod = 1;
  mystrcpy(gameinfo.modfile[0], "first.om", MODFILELEN);
  mystrcpy(gameinfo.modfile[1], "second.om", MODFILELEN);
}

// A running network game as a client sees it: a human nation, one that
// played, a computer nation, the first played here.
void clientgame() {
  // Everything is zeroed first, so a nation not named below has no controller, no turn state and
  // no connection. Nations 5 and 6 are the human ones, with controller 1, and 7 is the computer's,
  // with 2. The name and the turn make up the title the status row looks for, "net1 (turn nbr 3)".
  cinfo = {};
  mystrcpy(cinfo.gname, "net1", sizeof cinfo.gname);
  cinfo.era = 1, cinfo.turn = 3, cinfo.status = 2, cinfo.canstart = 1;
  cinfo.controller[5] = cinfo.controller[6] = 1, cinfo.controller[7] = 2;
  cinfo.turnstate[6] = 2, cinfo.connected[5] = 1;
  // The list is emptied before nation 5 is marked, so nothing from an earlier row counts as played
  // here.
  clearplayed();
  myplayed[5] = 1;
}

// A server's game in set-up of the early era with a god uploaded, and its
// hosting statistics of two turns.
void servergame() {
  // The game is cleared before the two kingdoms are filled in. Nation 5 is human and has its god's
  // name in ng; nation 6 is the computer's, at level 3.
  cleargame(1);
  memset(&ng, 0, sizeof ng);
  ng.era = 1;
  kingdom[5].controller = 1;
  mystrcpy(ng.godname[5], "Registrar", NG_GODNAMELEN);
  kingdom[6].controller = 2, kingdom[6].ailevel = 3;
  // This fills every entry and so has to come before the four that are set next.
  memset(statrow, 0xfe, sizeof statrow);  // -2: not shown
  // The first index is the turn and the second the nation: nation 5 has 1 and then 0, nation 6 has
  // -1 in both turns.
  statrow[0][5] = 1, statrow[1][5] = 0, statrow[0][6] = statrow[1][6] = -1;
  // The index of the last turn with statistics, so turns 0 and 1 are shown. The row without
  // statistics sets it to -1 after calling this function, which leaves no turn at all.
  stathighest = 1;
}

// The fixture game's files with its map picture, a plain field.
void fixturegamewithpicture() {
  // The messages are cleared before the game is written, so that the files hold none either. The
  // picture goes in last, into the folder of the game just written.
  freshgamedirs();
  resetgeneral();
  makefixturegame();
  clearallmsgs();  // no report list on the turn's first frame
  writefixturegame("g");
  // Four bytes for each pixel, 128 * 128 * 4 = 65536 in all, every one of them 90, which gives a
  // single even colour.
  std::vector<uint8_t> pix(128 * 128 * 4, 90);
  savetga32(pix.data(), 128, 128, (std::string("saves/g/") + global_mappic).c_str());
}

// The test game of a battle hosted once, and A's turn of it read in: its
// count of replays, 0 when the hosting failed.
constexpr const char *BATTLEGAME = "battle";
// The battle is hosted once in the whole run, but the turn is read in on every call, because the
// rows in between replace the tables in memory. A failed hosting leaves hosted false, so the next
// call tries it again from the start.
int32_t hostedbattle() {
  static bool hosted = false;
  freshgamedirs();  // the password answer; the game has folders of its own, which other rows leave alone
  mystrcpy(savepath, "battlesaves", PATHSIZE);
  mystrcpy(temppath, "battletmp", PATHSIZE);
  if (!hosted) {
    resetgeneral();
    setguardwords();
    // Both folders are removed before they are made again, so files of an earlier run cannot mix
    // with the new game.
    std::filesystem::remove_all("battlesaves");
    std::filesystem::remove_all("battletmp");
    std::filesystem::create_directories("battlesaves");
    std::filesystem::create_directories("battletmp");
    delvcrs();
    // The && stops at the first failure: the game is written and hosted only if it could be made.
    // The comma runs writetestgame and drops its result, and hosted becomes true only when
    // hostfixed returns 0.
    hosted = maketestgame(BATTLEGAME) && (writetestgame(BATTLEGAME), hostfixed(BATTLEGAME, FIXTURETURN) == 0);
    if (!hosted) return 0;
  }
  loadedturn lt;
  // Any result other than LOAD_PLAYED counts as no battle, so callers have just one value, 0, to
  // test for.
  if (loadturn(FIXA, BATTLEGAME, &lt) != LOAD_PLAYED) return 0;
  // With both names empty the map is drawn without a picture, as in the province view row.
  global_mappic[0] = bigmap.name[0] = 0;
  return lt.replays;
}

// The province of A's first battle report.
int32_t battleprovince() {
  // Messages are searched from the lowest number up, highestmsg included, and the first that fits
  // all conditions wins: listed for A, of the battle kind and with a subject above 0. If none fits
  // the result is -1. It reads the messages in memory, so hostedbattle has to have loaded A's turn
  // before.
  for (int32_t i = 0; i <= highestmsg; i++)
    if (msglisted(FIXA, i) && msg[i].kind == MSG_BATTLE && msg[i].subject > 0) return msg[i].subject2;
  return -1;
}

// The box name is left empty in these helpers, because the test fills in the box of the row before
// it uses the step.
uistep esc() { return uikey("", SDLK_ESCAPE); }
uistep clickon(int32_t action) { return uiclick("", action); }
// For screens that come back by themselves after a few frames. The step has no key, no action and
// no text, which is how the test knows that it must not add a leaving step.
uistep none() { return uistep{}; }

}  // namespace

// The list is built at the first call and kept, and each later call returns the same one. Building
// it opens nothing: a row's lambda, with its set-up, runs only when the test opens that row, and
// so once for each window size.
const std::vector<screenentry> &registry() {
  static const std::vector<screenentry> rows = {
      {"message box", "The registry's message", [] { guimsgbox("The registry's message"); }, esc()},
      {"input box", "Registry question", [] { guiinputbox("Registry question", answer, 20, 1, 1); }, clickon(2)},
      {"masked input box", "Registry password", [] { maskedinputbox("Registry password", answer, 20, 1); },
       clickon(2)},
      {"title menu", "Orvanes 4", [] { titlemenu(); }, uikey("", 'q')},
      {"Game Tools", "Game Tools", [] { gametoolsmenu(); }, esc()},
      {"Choose Game", "Choose Game", [] { onegame(), choosegamemenu(chosen); }, esc()},
      {"credits", "", [] { creditsroll(); }, esc()},
      {"progress box", "Generating new turn",
       [] {
         // The box does not wait for a key, so it is drawn three times in a row and the screen
         // then returns by itself.
         for (int32_t i = 0; i < 3; i++)
           drawwaitbox("Generating new turn", "Please Wait", 0.75f, "A tip of several words that fill a line.");
       },
       none()},
      {"confirmation", "Confirm", [] { confirmcancel("Registry question?"); }, clickon(2)},
      {"delete question", "Registry delete?", [] { deletegamequestion("g1", "Registry delete?"); }, esc()},
      {"game exists", "already exists on your computer", [] { onegame(), gameexistsbox("g1"); }, esc()},
      {"progress bar", "Registry progress",
       [] {
         // Draws the bar at 0, 20, 40, 60 and 80.
         for (int32_t i = 0; i < 5; i++) guishowprogress("Registry progress", i * 20, "step");
       },
       none()},
      {"Play a Nation", "Play a Nation", [] { fixturegamefiles(), playnationscreen("g"); }, esc()},
      {"province view", "End turn",
       [] {
         // The view is given the folder name "g", so the game is written out here and not just
         // made in memory.
         fixturegamefiles();
         global_mappic[0] = bigmap.name[0] = 0;  // the map background without a picture
         viewland(FIXCAPA, FIXA, 0, "g", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY);
       },
       uikey("", 'e')},
      {"confirmbox", "Confirmation", [] { confirmbox("Registry %s?", "question"); }, esc()},
      {"Select Nation", "Select Nation", [] { designtables(), choosenation(1, 1, 0, -1, 0, 1); }, esc()},
      {"nation summary", "Aurelon, Circle of the Four", [] { designtables(), nationsummary(5, 0, 1); }, esc()},
      {"Select Era", "Select Era", [] { selecterawindow(1); }, esc()},
      {"design screen", "The God of Aurelon",
       [] {
         // pw and out are places for the screen to put its results. The row drops them when the
         // screen returns, since only opening and leaving are tested.
         designtables();
         char pw[PASSWORDLEN];
         int32_t out;
         designpretender(5, 1, 1, pw, "unknown", &out, 0);
       },
       esc()},
      {"message list", "Messages", [] { fixturegamefiles(), viewmsgs(FIXA, "g"); }, esc()},
      {"message box", "Registry report",
       [] {
         // The fixture comes first, so the message is added to its fresh tables. The row looks for
         // just the part of the text before the ##.
         makefixturegame();
         const int32_t m = newmsg(-1, FIXA, MSG_GENERAL, 0);
         t2msg(m, "Registry report##EFFgold +10");
         readmsg(m);
       },
       esc()},
      {"battle summary", "Battle Summary",
       [] {
         fixturegamefiles();
         readvcrmsg(FIXA, "g", newmsg(-1, FIXA, MSG_BATTLE, 4242));
       },
       esc()},
      {"letters screen", "Messages", [] { makefixturegame(), msgscreen(FIXA); }, esc()},
      {"letter editor", "Registry letter", [] { inpscroll("Registry letter", letterbuf); }, clickon(2)},
      {"Select Physical Form", "Select Physical Form", [] { designtables(), selectphysicalform(5, 1, 0); }, esc()},
      {"View Pretenders", "View Pretenders",
       [] { designtables(), browsepretenders("View Pretenders", -1, -1, nullptr, 0); }, esc()},
      {"order menu", "Registrar", [] { changeorder(ordermenutables()); }, esc()},
      {"Construct Building", "Construct Building (Registrar)", [] { constructmenu(ordermenutables()); }, esc()},
      {"Reanimate", "Reanimate (Registrar)", [] { reanimatewithattr(); }, esc()},
      {"Empowerment", "Empowerment", [] { train(FIXCAPA, ordermenutables()); }, esc()},
      {"Forge Magic Item", "Forge Magic Item (Registrar)", [] { forge(FIXCAPA, ordermenutables(), 0); }, esc()},
      {"Alchemy", "Alchemy", [] { alch(FIXCAPA, ordermenutables()); }, esc()},
      {"spell information", "Flame Bolt", [] { spellinfo(spellname2nbr("Flame Bolt"), -1); }, esc()},
      {"ritual information", "Raise Fortress", [] { showspell(spellname2nbr("Raise Fortress")); }, esc()},
      {"school spells", "Evocation", [] { makefixturegame(), schoolinfo(FIXA, 2, 3); }, esc()},
      {"Magic Schools", "Magic Schools", [] { magicschools(); }, esc()},
      {"spell choice", "Registry spells", [] { choosespell("Registry spells", ritualtables(), 1); }, esc()},
      {"enchantment choice", "Dispel which enchantment",
       [] {
         // Called for the enchantment it places in the world, which gives the list something to
         // offer; the commander it returns is not needed.
         ritualtables();
         chooseglobench("Dispel which enchantment");
       },
       esc()},
      {"Boost Spell", "Boost Spell", [] { choosevis(ritualtables(), spellname2nbr("Foul Air"), 0); }, esc()},
      {"Magic Research", "Magic Research", [] { makefixturegame(), viewresearch(FIXA); }, esc()},
      {"Global Enchantments", "Global Enchantments", [] { ritualtables(), viewench(FIXA); }, esc()},
      {"army setup", "Ashford, 0 units in garrison", [] { makefixturegame(), tu(FIXA, FIXCAPA, -1, -1); }, esc()},
      {"army setup moving to", "Units moving to Brightwater", [] { makefixturegame(), tu(FIXA, -1, -1, 2); }, esc()},
      {"Position Squad", "Position Squad", [] { makefixturegame(), setpos(FIXPROPHETA, 0, -1); }, esc()},
      {"Position Commander", "Position Commander", [] { makefixturegame(), setpos(FIXPROPHETA, -1, -1); }, esc()},
      {"battle orders of a commander", "Set battle orders for Aldous",
       [] { makefixturegame(), setbatorders(FIXPROPHETA, -1); }, esc()},
      {"battle orders of a squad", "Set battle orders for squad",
       [] { makefixturegame(), setbatorders(FIXPROPHETA, 0); }, esc()},
      {"Province Defence", "Province Defence", [] { makefixturegame(), provdefence(FIXA, FIXCAPA); }, esc()},
      {"Recruitment", "Recruitment", [] { makefixturegame(), buildarmy(FIXCAPA, FIXA); }, esc()},
      {"Hire Mercenaries", "Hire Mercenaries", [] { makefixturegame(), hiremercs(FIXA, FIXCAPA); }, esc()},
      {"mercenary bid box", "The Grey Company", [] { makefixturegame(), mercbox(0, FIXA, FIXCAPA); }, esc()},
      {"Magic Item Treasury", "Magic Item Treasury", [] { makefixturegame(), viewmit(FIXA, FIXCAPA, -1); }, esc()},
      {"Magic Resource Treasury", "Magic Resource Treasury", [] { makefixturegame(), viewrt(FIXA, FIXCAPA); },
       esc()},
      {"key help 0", "Battle Shortcuts", [] { keyhelp(0); }, esc()},
      {"key help 1", "View Spells Shortcuts", [] { keyhelp(1); }, esc()},
      {"key help 2", "Main Screen Shortcuts", [] { keyhelp(2); }, esc()},
      {"key help 3", "Army Setup Shortcuts", [] { keyhelp(3); }, esc()},
      {"key help 4", "Recruitment Shortcuts", [] { keyhelp(4); }, esc()},
      {"key help 5", "Start Menu Shortcuts", [] { keyhelp(5); }, esc()},
      {"key help 6", "Map Editor Controls", [] { keyhelp(6); }, esc()},
      {"key help 7", "Position Squads", [] { keyhelp(7); }, esc()},
      {"key help 8", "Choose Participants", [] { keyhelp(8); }, esc()},
      {"key help 9", "Nation Overview", [] { keyhelp(9); }, esc()},
      {"Choose Map", "Choose Map", [] { shippedmaps(), choosemapscreen(1); }, esc()},
      {"map information box", "Four Shores",
       [] {
         // No map file is read here, so the picture's name is given outright and not taken from
         // mapimagename.
         shippedmaps();
         clearlands();
         FindCapitals("", "small.tga");
         mapinfobox();
       },
       esc()},
      {"Choose Participants", "Choose Participants", [] { designtables(), chooseparticipants(1); }, esc()},
      {"Game Settings", "Game Settings", [] { newgamesettings(), selectgametype(2); }, esc()},
      {"Game Settings of a server", "Game Settings", [] { newgamesettings(), selectgametype(3); },
       uikey("", SDLK_RETURN)},
      {"Set Victory Condition", "Set Victory Condition", [] { newgamesettings(), setvictorycond(); }, esc()},
      {"Select Your Nation(s)", "Select Your Nation(s)", [] { designtables(), selectmynations(); }, esc()},
      {"battle view", "The registry's battle", [] { shownbattle(), battleview(), bgvisible = 0; }, uikey("", 'p')},
      {"battle view with a fire spell", "The registry's battle",
       [] { shownbattle(), fireturn(), battleview(), bgvisible = 0; }, uikey("", 'p')},
      {"replay menu", "Team colored squares", [] { replaymenu(); }, esc()},
      {"unit box", "Stats", [] { unitboxtables(), ustatbox(2, 0, 0, 0); }, esc()},
      {"unit box of a commander", "Leadership", [] { unitboxtables(), ustatbox(com[FIXSCOUTA].unr, 0, 1, 0); },
       esc()},
      {"unit box of a pretender", "Stats", [] { unitboxtables(), ustatbox(com[FIXGODA].unr, 0, 0, 3); }, esc()},
      {"unit box of a recruit", "Gold", [] { unitboxtables(), mnrstatbox(FIXLEADERTYPE, 2); }, esc()},
      {"ability help", "Battle Wounds", [] { unitboxtables(), abilityhelp(3, 0); }, esc()},
      {"random magic box", "Random magic", [] { unitboxtables(), randommagicbox(FIXLEADERTYPE); }, esc()},
      {"monster number screen", "Monster number: 6991", [] { unitboxtables(), monsternumber(2); }, esc()},
      {"detailed statistics", "Magic Resistance", [] { makefixturegame(), ds(0, unit[0].mnr, 4); }, esc()},
      {"Weapon Stats", "Weapon Stats", [] { chainedweapons(), weaponbox(1990); }, esc()},
      {"Armor Stats", "Armor Stats", [] { armorbox(1); }, esc()},
      {"magic item box", "Greenstone Armor", [] { mibox(3); }, esc()},
      {"Transfer Magic Resources", "Transfer Magic Resources", [] { makefixturegame(), tgems(FIXGODA, FIXPROPHETA); },
       esc()},
      {"Select Commander", "Select Commander",
       [] { makefixturegame(), choosecom("Select Commander", FIXA, FIXCAPA, 1, -1, 1, 1, 1, 1, 1, 1); }, esc()},
      {"get-ready screen", "Attackers attacking Defenders in Plainfield",
       [] { shownbattle(), getreadyscreen(5, 6, -1), bgvisible = 0, battlepaused = 0; }, esc()},
      {"Nation Overview", "Nation Overview", [] { nationtables(), nationoverview(FIXA); }, esc()},
      {"Orvane Info", "Orvane Info", [] { nationtables(), orvaneinfo(FIXA, FIXCAPA); }, esc()},
      {"Map Filters", "Map Filters", [] { nationtables(), mapfilters(FIXA); }, esc()},
      {"Statistics", "Statistics", [] { nationtables(), statsmenu(FIXA); }, esc()},
      {"Hall of Fame", "Hall of Fame", [] { nationtables(), halloffame(FIXA); }, esc()},
      {"Pretenders of the World", "Pretenders of the World", [] { nationtables(), pretenders(); }, esc()},
      {"Temple", "Temple", [] { nationtables(), vt(FIXA); }, esc()},
      {"score graphs", "Provinces", [] { nationtables(), graphscreen(FIXA); }, esc()},
      {"score graphs without statistics", "No statistics available yet", [] { nationtables(), graphscreen(FIXB); },
       esc()},
      {"site box", "Exit", [] { nationtables(), featbox(NATIONSITE, FIXCAPA); }, esc()},
      {"fort box", "Stats", [] { nationtables(), castlebox(FIXA, FIXCAPA, land[FIXCAPA].fort); }, esc()},
      {"Network", "Network", [] { mystrcpy(confpath, ".", PATHSIZE), networkmenu(); }, esc()},
      {"Connecting to Server", "Connecting to Server",
       [] {
         // Each call handles one frame and returns, so three of them are enough for the script to
         // see the box.
         for (int32_t i = 0; i < 3; i++) netconnecting();
       },
       none()},
      {"Waiting for game info", "Waiting for game info",
       [] {
         for (int32_t i = 0; i < 3; i++) netwaitinginfo();
       },
       none()},
      {"Connection Failed", "Connection Failed", [] { netconnectfailed(); }, esc()},
      {"network password", "Enter password for Aurelon",
       [] {
         char pw[CL_PWLEN];
         netpassword(5, pw, 21);
       },
       clickon(1)},
      {"Conflict", "Conflict", [] { netconflict(5); }, clickon(1)},
      {"Play the following nation(s)", "Play the following nation(s)",
       [] { clientgame(), netconfirmnations(); }, uikey("", 'n')},
      {"network status", "net1 (turn nbr 3)",
       [] {
         clientgame();
         // The frame functions do not loop, so the row does it, until the result that stands for
         // leaving comes back. That number differs from screen to screen: 2 here, 3 for the choice
         // of nations, 9 for the server status.
         while (netstatusframe() != 2) {
         }
       },
       esc()},
      {"Select which nation to play", "Select which nation to play",
       [] {
         designtables();
         clientgame();
         // Has to follow clientgame, which sets the status of a running game, 2.
         cinfo.status = 1;
         timeleft = INT32_MAX;  // the longest set-up time a server sends
         while (netchooseframe() != 3) {
         }
         // timeleft is a global, so it is set back for the rows that follow, which would otherwise
         // inherit the long set-up time.
         timeleft = -1;
       },
       esc()},
      {"Waiting for Participants", "Waiting for Participants (net1)",
       [] {
         servergame();
         while (netsetupframe("net1") != NGA_CANCEL) {
         }
       },
       esc()},
      {"server status", "net1 (turn nbr 2)",
       [] {
         servergame();
         // The 9 that ends the loop is the action the row clicks on, and the 2 is the turn shown
         // in "net1 (turn nbr 2)".
         while (netserverframe("net1", 2) != 9) {
         }
       },
       clickon(9)},
      {"Host Schedule", "Host Schedule", [] { nethostschedule(); }, esc()},
      {"Recent Game Activity", "Recent Game Activity", [] { servergame(), netshowstats(3); }, esc()},
      {"Recent Game Activity without statistics", "No statistics collected yet",
       [] { servergame(), stathighest = -1, netshowstats(3); }, esc()},
      {"Thrones of Quellaris", "Thrones of Quellaris", [] { nationtables(), thronescreen(FIXA); }, esc()},
      {"Map Editor", "Map Editor", [] { mapeditormenu(); }, esc()},
      {"map editor", "Advanced commands", [] { editormap(), mapeditor(); }, clickon(999)},
      {"Advanced Map Editor Commands", "Advanced Map Editor Commands", [] { editormap(), advmapeditor(6); }, esc()},
      {"Battle Ground Look", "Battle Ground Look", [] { editormap(), battlegroundlook(6); }, esc()},
      {"Random Map Creator", "Random Map Creator", [] { randommapscreen(); }, esc()},
      {"bunch of random maps", "Working on 2 maps, 0/2 completed", [] { bunchbox(); }, esc()},
      {"bunch pick screen", "Save Map",
       [] { registerbunchscreens(), rmb_hooks.pick(0, ORV4_SOURCE_DIR "/maps/small.tga"); }, esc()},
      {"Preferences", "Preferences", [] { prefsmenu(); }, esc()},
      {"Fullscreen Resolution", "Fullscreen Resolution", [] { fullresmenu(); }, esc()},
      {"Battle Graphics Quality", "Battle Graphics Quality", [] { qualitytest(); }, esc()},
      {"Mod Preferences", "Mod Preferences", [] { onemod(), modprefs(); }, esc()},
      {"mod information", "Registry mod, version 1.05", [] { onemod(), modinfo(0); }, esc()},
      {"Settings", "Settings",
       [] { twomodgame(), settingsmenu(FIXA, "g", FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY); }, esc()},
      {"Game Settings of the game", "Game Settings", [] { twomodgame(), gamesettingsbox(); }, esc()},
      {"Active Mods", "Active Mods", [] { twomodgame(), activemods(); }, esc()},
      {"Play Tutorial", "Play Tutorial", [] { starttutorial(); }, esc()},
      {"debug console", "Debug Console (-1)", [] { makefixturegame(), debugconsole(-1); }, clickon(999)},
      {"nation browser", "Aurelon, Circle of the Four", [] { designtables(), browsenations(); }, esc()},
      {"flag browser", "Exit", [] { designtables(), browseflags(); }, esc()},
      {"hero browser", "", [] { designtables(), browseheroes(); }, esc()},
      {"pretender browser", "", [] { designtables(), browsegods(); }, esc()},
      {"monster browser", "", [] { designtables(), browsemonsters(0, 9999); }, esc()},
      {"warmatrix", "Exit", [] { makefixturegame(), warmatrixbox(); }, esc()},
      {"Load Pretender God", "Load Pretender God",
       [] {
         designtables();
         char pw[PASSWORDLEN];
         loadpretender(5, 1, "g", pw, 0);
       },
       esc()},
      {"god design from the nations", "Select Nation", [] { designtables(), dg(-1, 1, 1, "unknown", 2); }, esc()},
      {"left message box", "The registry's left message", [] { msgboxleft("The registry's %s", "left message"); },
       esc()},
      {"big message box", "The registry's big message", [] { bigmsgbox(1, "The registry's big message"); },
       uiclicktext("", "The registry's big message")},
      {"cancel box", "The registry's choice",
       [] { cancelbox("Registry", "The registry's choice", "One", "Two", "Three", 1); }, clickon(9)},
      {"bid panel", "The registry's bid", [] { bidpanel("Registry", "The registry's bid", "A bid", 10, 1, 1); },
       esc()},
      {"recipient choice", "Select Nation", [] { makefixturegame(), askrecipient(FIXA, 1, 1); }, esc()},
      {"Cast Ritual Spell", "Cast Ritual Spell (Registrar)", [] { castritualmenu(ritualtables(), 0, 0); }, esc()},
      {"Give Item", "", [] { makefixturegame(), giveitem(FIXGODA, FIXCAPA, 0, 0); }, esc()},
      {"movement dialog", "Registry movement", [] { movedialog("Registry movement", 1); }, esc()},
      {"province picker", "Select target province",
       [] { fixturemap(), selectland(FIXA, FIXCAPA, 0, 10, 0x300, "Select target province"); }, esc()},
      {"order menu's province picker", "Select target province",
       [] { fixturemap(), pickprovince(FIXA, FIXCAPA, "Select target province"); }, esc()},
      {"turn already played", "You have already played this turn",
       [] { registerturnscreens(), turnload_hooks.played(); }, esc()},
      {"a nation's turn", "End turn", [] { fixturegamewithpicture(), ppt(FIXA, "g"); }, uikey("", 'e')},
      {"battle replay", "",
       [] {
         // The commas keep all three calls under the one if, so the view is opened and closed as a
         // whole, or not at all when there is no replay.
         if (hostedbattle()) nearbattleview(), Playvcr(FIXA, BATTLEGAME, 0), farbattleview();
       },
       uikey("", 'q')},
      {"battles of a province", "",
       [] {
         // The count is taken in a statement of its own, because battleprovince reads the messages
         // that hostedbattle loads. Inside one argument list the order of the two calls would not
         // be fixed.
         const int32_t n = hostedbattle();
         if (n) nearbattleview(), viewvcrs(FIXA, battleprovince(), n, BATTLEGAME), farbattleview();
       },
       uikey("", 'q')},
      {"battle summaries of a province", "Battle Summary",
       [] {
         // Here too the turn has to be loaded before battleprovince is called.
         const int32_t n = hostedbattle();
         if (n) viewvcrsums(FIXA, battleprovince(), n, BATTLEGAME);
       },
       esc()},
      {"network number question", "Registry number",
       [] {
         int32_t v;
         netinputnumber("Registry number", 1, 9, 5, &v);
       },
       clickon(2)},
      {"network text question", "Registry text",
       [] {
         char s[20] = "";
         netinputtext("Registry text", s, sizeof s);
       },
       clickon(2)},
      {"network message", "The registry's network message", [] { netmessage("The registry's network message"); },
       esc()},
      {"network nation choice", "Select Your Nation(s)",
       [] {
         designtables();
         // Every nation starts at 0 and only 5 and 6 are marked, so the screen has two nations to
         // choose from.
         uint16_t ctrl[MAXKINGDOMS] = {};
         ctrl[5] = ctrl[6] = 1;
         netselectnations(ctrl);
       },
       esc()},
      {"network god choice", "Select Pretender",
       [] {
         designtables();
         char god[60];
         netchoosegod(5, 0, god, sizeof god);
       },
       esc()},
      {"network confirmation", "Confirm", [] { netconfirm("Registry question?"); }, clickon(2)},
      {"wish question", "what do you wish for",
       [] {
         registermagicscreens();
         // One more than WISHLEN, for the closing zero of a wish of full length.
         char w[WISHLEN + 1];
         wishprompt("what do you wish for", w, sizeof w);
       },
       uikey("", SDLK_RETURN)},
      {"Game Over!", "Game Over!", [] { nationtables(), gameoverscreen(); }, uikey("", 'q')},
      {"network progress", "Registry progress",
       [] {
         // Draws the bar at 0, 40 and 80.
         for (int32_t i = 0; i < 3; i++) netprogress("Registry progress", i * 40, "step");
       },
       none()},
  };
  return rows;
}

// The base class is set up by an explicit call, as an override replaces it. The result of
// hostedbattle is not checked here: a failure is met again by the battle rows, which ask for the
// count themselves.
void RegistryTest::SetUp() {
  ScreenTest::SetUp();
  animback = 0;  // the title menu over black: its boxes are what counts
  hostedbattle();  // before the rows change the tables the test game is made from
}

namespace {

using Registry = RegistryTest;

// Every row is opened at each of the four sizes by a script of one or two steps: look at the box,
// then leave it. Screen failures are only expected and not asserted, so one bad screen does not
// hide the results of those after it. A window that cannot take the size ends the test, since no
// result at that size would mean anything.
TEST_F(Registry, EveryScreenFitsEverySizeAndLeaves) {
  const int32_t sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1600, 1200}};
  for (auto &sz : sizes) {
    ASSERT_EQ(windowsize(sz[0], sz[1]), "");
    // The object needs its name: it lasts until the end of this size's pass, while an unnamed one
    // would be gone before the first row was opened.
    const unrastered areasonly;
    for (const screenentry &e : registry()) {
      // Names the row and the size in a failure, as in "unit box at 640 x 480".
      const std::string at = std::string(e.name) + " at " + std::to_string(sz[0]) + " x " + std::to_string(sz[1]);
      // Filled while the script runs and compared after it. It is declared inside the loop, so
      // each row starts with an empty one.
      std::string outside;
      uiscript s;
      s.name = "registry_" + std::to_string(sz[0]);
      s.shots = false;
      // The check only notes what it finds, so the script can go on and still leave the screen. If
      // it is called more than once, the first finding is kept. It holds outside by reference,
      // which is why outside has to live longer than the script.
      uistep look = uicheck(e.box, [&] {
        if (outside.empty()) outside = boxesinside();
      });
      s.steps.push_back(look);
      if (e.leave.key || e.leave.action || !e.leave.text.empty()) {
        // The rows are const, so the step is copied before its box is filled in. With the row's
        // own box set, the key or click is meant for the screen that was just looked at.
        uistep leave = e.leave;
        leave.box = e.box;
        s.steps.push_back(leave);
      }
      // Passing takes an empty text from the script and an empty text from the box check; the two
      // are tested apart, so a failure tells whether the steps or the layout went wrong.
      EXPECT_EQ(uirun(s, e.open), "") << at;
      EXPECT_EQ(outside, "") << at;
    }
  }
  // The last size tried was 1600 x 1200; this gives tests that run later in the same program a
  // window of 1024 x 768.
  ASSERT_EQ(windowsize(1024, 768), "");
}

}  // namespace
