/*
 * Runs the map editor as a set of loops that rebuild their box each frame, draw it and act on the
 * code that drawframe returns. The menu prepares a map, either from a bare picture or from a map
 * file, and then enters the editor loop. There the selection and mouse latch live in one
 * editorpointer, which the actions and the mouse handling both change, while edits go straight
 * into land, landgeo and gameinfo. Nothing reaches a map file until the save command writes it.
 */
#include "worldmap/screens/mapeditor.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "frontend/screens/waitcue.h"
#include "game/dialogs.h"
#include "game/names.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/keyhelp.h"
#include "worldmap/bigmap.h"
#include "worldmap/landsetup.h"
#include "worldmap/mapedit.h"
#include "worldmap/mapfile.h"
#include "worldmap/maplist.h"
#include "worldmap/mapwrite.h"
#include "worldmap/nbors.h"
#include "worldmap/picture.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/overlay.h"
#include "worldmap/screens/provmark.h"

namespace {

// The ED_ values are the codes that editorbox gives its lines and keys and editoraction answers.
// The terrain toggles bring their own codes from terraintoggles and share the same number space,
// so a new code must not collide with one of those. The ARROW_ values are sprite numbers for
// nborarrows.
enum {
  NAMEFIELD = 35,
  ED_NAME = 10,
  ED_RANDOMNAME = 11,
  ED_GOTO = 25,
  ED_SAVE = 26,
  ED_LOOK = 29,
  ED_KEYHELP = 30,
  ED_KNOWNSITE = 31,
  ED_ADVANCED = 33,
  ED_EXIT = 999,
  ARROW_PASS = 27,
  ARROW_RIVER = 47,
  ARROW_PLAIN = 29,
};

const char *const sitewords[9] = {"fire", "air", "water", "earth", "astral", "death", "nature", "blood", "sacred"};

// The screen size is brought up to date first, because the view is set from it.
void wholescreen() {
  syncmapscreen();
  setmapview(0, 0, static_cast<float>(mapscreenw), static_cast<float>(mapscreenh));
}

bool onmap(int32_t p) { return p >= 1 && p <= landcount; }

// Saves under a typed name in the local map folder. An empty answer, a name that editorsavename
// refuses and a file that cannot be written each end in a message, and the editor goes on with the
// map still loaded.
void savemap() {
  char answer[INPUTFIELD] = "";
  inputbox("Save map as", answer, NAMEFIELD + 1, 1, 1);
  if (!answer[0]) {
    msgbox("Map not saved");
    return;
  }
  char name[100];
  if (!editorsavename(answer, name, sizeof name)) {
    refusedmapname(answer);
    return;
  }
  // Room for the folder, the slash and the name buffer of 100 characters.
  char path[PATHSIZE + 110];
  snprintf(path, sizeof path, "%s/%s", localmappath, name);
  // The folder is made before writing, since it may not exist yet.
  mkdirs(localmappath);
  if (!trycmf(path, bigmap.name)) msgbox("Map not saved: %s cannot be written", path);
}

// Centres the camera on the province and selects it. A number outside 1..landcount leaves both as
// they were, which also keeps landgeo from being read with a bad index.
void gotoprovince(editorpointer *e) {
  const int32_t v = inputnumber(1, landcount, "Goto province number");
  if (!onmap(v)) return;
  mapcamx = landgeo[v].x;
  mapcamy = landgeo[v].y;
  e->selected = v;
}

// Fills the editor's box for the current frame. Without a selection only the general commands
// appear; with one, the name, terrain toggles and known sites of that province come first. The
// codes set here come back through drawframe to editoraction.
void editorbox(int32_t sel) {
  setfontscale(0.85f);
  if (sel > 0) {
    const uint32_t t = landgeo[sel].terrain;
    boxtext(0, "%d", sel);
    boxtext(ED_NAME, "%s", land[sel].name);
    boxmarker(IT_LEFT);
    boxtext(ED_RANDOMNAME, "Randomize name");
    addshortcut(ED_RANDOMNAME, 'R');
    boxhelp("(R) Get a random name for this province.");
    // The toggles are given addresses of these copies, which are static so that they outlive this
    // call and are still there when the frame is drawn. They are refilled from the terrain bits
    // each frame; the terrain itself is changed by editterrain.
    static int32_t shown[TERRAINTOGGLES];
    for (int32_t i = 0; i < TERRAINTOGGLES; i++) {
      const terraintoggle &k = terraintoggles[i];
      shown[i] = (t & k.bit) != 0;
      boxtoggle(k.action, &shown[i], "%s", k.label);
      boxhelp("%s", k.help);
      addshortcut(k.action, k.key);
      if (k.gapafter) boxvspace(1);
    }
    // A key without a line of its own in the box, as are '#' and '?' below.
    addshortcut(ED_LOOK, 'x');
    for (int32_t i = 0; i < 9; i++)
      if (t & (TER_KNOWNSITE << i)) {
        // Each known site line carries the same code, so the action cannot tell which line was
        // clicked and hands the whole province to clearknownsites.
        boxtext(ED_KNOWNSITE, "Known %s site", sitewords[i]);
        boxhelp("There will be a known %s site in this province. Click to clear this", sitewords[i]);
      }
  }
  boxmarker(IT_CENTRE);
  addshortcut(ED_GOTO, '#');
  boxtext(ED_ADVANCED, "Advanced commands");
  boxvspace(2);
  boxtext(ED_SAVE, "Save map");
  addshortcutctrl(ED_SAVE, 's');
  boxtext(ED_EXIT, "Exit");
  addshortcut(ED_KEYHELP, '?');
  showbox(10, -1);
}

// The arrows from the selected province to its neighbours, by border kind.
void nborarrows(int32_t sel) {
  // The selection is checked against the array limit before it is used as an index.
  quitif(sel > MAPMAXLNR, "L2Sx: bad lnr");
  const landgeorec &g = landgeo[sel];
  // The neighbour list ends at the first entry below 1 or after MAXNBR entries, so an entry behind
  // a zero is not seen.
  for (int32_t i = 0; i < MAXNBR && g.nbr[i] >= 1; i++) {
    const int32_t kind = g.nbrspec[i];
    // Bit 1 is tested before bit 2, so a border of kind 3 gets the pass arrow, kind 2 the river
    // arrow and kind 0 the plain one.
    const int32_t sprite = (kind & 1) ? ARROW_PASS : (kind & 2) ? ARROW_RIVER : ARROW_PLAIN;
    drawmovearrow(sel, g.nbr[i], sprite, 0, 1, 1, 1, 1, 10);
  }
}

// Terrain codes are tried first, and the switch is reached only when editterrain did not take the
// code. Since sel is read at the start, the action applies to the province that was selected when
// the box was drawn.
void editoraction(int32_t code, editorpointer *e) {
  const int32_t sel = e->selected;
  if (editterrain(sel, code)) return;
  switch (code) {
    case ED_NAME:
      if (sel > 0) {
        char name[INPUTFIELD];
        // The name is edited in a copy, cut to 35 characters and passed through percent2blank
        // before it replaces the province's own.
        mystrcpy(name, land[sel].name, sizeof name);
        inputbox("Enter new name", name, NAMEFIELD + 1, 0, 1);
        name[NAMEFIELD] = 0;
        percent2blank(name);
        mystrcpy(land[sel].name, name, sizeof land[sel].name);
        waitrelease();
      }
      break;
    case ED_RANDOMNAME:
      if (sel > 0) setlandname(sel);
      break;
    case ED_KNOWNSITE: clearknownsites(sel); break;
    case ED_GOTO: gotoprovince(e); break;
    case ED_ADVANCED:
      advmapeditor(sel);
      // The advanced box runs frames of its own, so the latch is zeroed before editormouse is
      // called again later in this frame.
      e->latch = 0;
      break;
    case ED_SAVE: savemap(); break;
    case ED_KEYHELP: keyhelp(6); break;
    case ED_LOOK: battlegroundlook(sel); break;
    default: break;
  }
}

// Carries out one command of the advanced box; the case numbers must match the action numbers in
// the rows of advmapeditor. Codes 3, 4 and 7 touch the whole world, while 5, 6 and 8 work on the
// selected province.
void advancedaction(int32_t code, int32_t sel, int32_t wrap[2]) {
  switch (code) {
    // Horizontal wrap is bit 1 and vertical wrap bit 2: vertical alone gives 2, both give 3.
    case 2: gameinfo.wrapmap = static_cast<uint8_t>(wrap[1] * 2 + wrap[0]); break;
    case 3:
      // A zero in the first place ends the list for readers such as nborarrows, so the later
      // entries need not be cleared.
      for (int32_t p = 1; p <= landcount; p++) landgeo[p].nbr[0] = 0;
      break;
    case 4:
      for (int32_t p = 1; p <= landcount; p++) setlandname(p);
      break;
    case 7:
      for (int32_t p = 1; p <= landcount; p++) land[p].name[0] = 0;
      break;
    case 5: insertprovince(sel); break;
    case 6: removeprovince(sel); break;
    case 8: battlegroundlook(sel); break;
    case 9: markthrone = !markthrone; break;
    case 10: markmanysites = !markmanysites; break;
    case 11: markstart = !markstart; break;
    case 12: markterrain = !markterrain; break;
    default: break;
  }
}

const char *colourword(int32_t i) { return i == 0 ? "groundcol" : i == 1 ? "rockcol" : "fogcol"; }

// Starts a map from a picture alone: the provinces are found in the image, then their neighbours,
// and the editor opens on the result. An empty name returns quietly, while a missing or unusable
// picture gives a message.
void newmap() {
  cleargame(1);
  char name[INPUTFIELD] = "";
  inputbox("Enter name of RGB or TGA file", name, NAMEFIELD + 1, 0, 1);
  if (!name[0]) return;
  char path[PATHSIZE + 60] = "";
  // The general map folder is searched before the local one, and within each the name as typed
  // before the two extensions. Typing "isle" with only isle.tga present finds it on the third try,
  // and name becomes "isle.tga".
  const char *dirs[2] = {mappath, localmappath};
  const char *exts[3] = {"", ".rgb", ".tga"};
  bool found = false;
  for (int32_t d = 0; d < 2 && !found; d++)
    for (int32_t x = 0; x < 3 && !found; x++) {
      snprintf(path, sizeof path, "%s/%s%s", dirs[d], name, exts[x]);
      if (fileexists(path)) {
        found = true;
        // The extension is added to name as well as path, because FindCapitals and
        // CreateMapTextures are given the name and not the path. It can happen only once, as found
        // ends both loops.
        strncat(name, exts[x], sizeof name - strlen(name) - 1);
      }
    }
  dbgprintf("Mapeditor load: %s (%s)\n", path, name);
  if (!found || FindCapitals("", name) != 1) {
    msgbox("Cannot open file");
    return;
  }
  // Neighbours are sought only after FindCapitals has succeeded. The picture's textures are made
  // last, before the editor's first frame.
  FindNbors();
  CalcAutozoom();
  CreateMapTextures("", name);
  mapeditor();
}

// Loads a map file in three passes, numbered 1, 3 and 2 in running order. The picture named in
// mapimagename is searched for provinces after the first pass, and its textures are made before
// the other two. Each step runs only if the one before it succeeded, and the editor opens only
// when all of them did.
void loadmap() {
  char mapname[MAPTEXTLEN] = "", picname[MAPTEXTLEN] = "";
  if (choosemap(0, mapname, picname) != 1) return;
  cleargame(1);
  // A missing or damaged file is refused by the first pass: the menu stays.
  bool ok = readmapfile("", mapname, 1) == 1 && FindCapitals("", mapimagename) == 1;
  if (ok) {
    CalcAutozoom();
    CreateMapTextures("", mapimagename);
    ok = readmapfile("", mapname, 3) == 1 && readmapfile("", mapname, 2) == 1;
  }
  if (!ok) {
    msgbox("Bad map file");
    return;
  }
  mapeditor();
}

}  // namespace

void mapeditormenu() {
  enum { NEWMAP = 1, LOADMAP = 2, MENUEXIT = 9 };
  for (;;) {
    cleargui();
    boxtitle("Map Editor");
    setfontscale(0.9f);
    boxtext(NEWMAP, "New map");
    boxtext(LOADMAP, "Load map");
    boxvspace(3);
    setfontscale(1.0f);
    boxtext(MENUEXIT, "Exit");
    addshortcut(MENUEXIT, 27);
    showbox(-1, -1);
    const int32_t code = drawframe(1, BG_TITLE);
    // Code 0 means nothing was chosen in this frame, so the box is built and drawn again.
    if (code == 0) continue;
    // Whatever was done, the menu goes back to the tools.
    if (code == NEWMAP) newmap();
    if (code == LOADMAP) loadmap();
    return;
  }
}

// Runs the editor until Exit, starting with the camera in the middle of the picture. Each frame is
// built from the current selection and drawn, and then the box's code and the mouse are handled,
// so that a change shows from the next frame on.
void mapeditor() {
  wholescreen();
  mapcamx = bigmap.w / 2.0f, mapcamy = bigmap.h / 2.0f;
  editorpointer e{6, 0};
  checkcentres();
  for (int32_t code = 0; code != ED_EXIT;) {
    cleargui();
    const int32_t sel = e.selected;
    if (sel > 0) markprovince(sel);
    // The selected province's symbols are drawn on their own with the last argument set; the loop
    // below skips it so that they are not drawn twice. With nothing selected this call is made for
    // province 0.
    drawlandsymbols(0, sel, OVERLAY_EDITOR, 1);
    if (sel > 0) nborarrows(sel);
    for (int32_t p = 1; p <= landcount; p++)
      if (p != sel) drawlandsymbols(0, p, OVERLAY_EDITOR, 0);
    editorbox(sel);
    // Repeated each frame, so the view follows a change of window size.
    wholescreen();
    code = drawframe(0, BG_MAP);
    editoraction(code, &e);
    // Uses e.selected rather than sel, because the goto command may just have changed the
    // selection.
    searule(e.selected);
    const int32_t buttons = framebuttons & (EDIT_LEFT | EDIT_RIGHT);
    const int32_t ctrl = keydowntab[k_lctrl] || keydowntab[k_rctrl];
    const int32_t shift = keydowntab[k_lshift] || keydowntab[k_rshift];
    // The mouse comes after the box's action and is told whether the pointer is over a box.
    editormouse(&e, landatpos(vmousex, vmousey, gameinfo.wrapmap), buttons, mouseinbox(vmousex, vmousey), ctrl,
                shift);
  }
}

// Shows the advanced commands until Exit. The box stays open after a command, so several can be
// given in turn. Codes 1 and 2 are taken by Exit and the wraparound toggles; the table's actions
// start at 3.
void advmapeditor(int32_t sel) {
  enum { ADV_EXIT = 1 };
  static const struct {
    int32_t action;
    const char *label, *help;
    int32_t *flag;  // a display switch shown as a toggle
  } rows[] = {
      {3, "Remove neighbors", "Remove all neighbors in the world", nullptr},
      {4, "Randomize names",
       "Random names for all provinces in the world. This is not necessary as any unnamed province will get a "
       "random name when creating a new game.",
       nullptr},
      {7, "Remove all names", "Removes any fixed names for all provinces in the world.", nullptr},
      {5, "Province inserted",
       "Use this if you have inserted a new province in your map and don't want to recreate all neighbors and "
       "terrains. First select your new province, then click this once.",
       nullptr},
      {6, "Province removed",
       "Use this before you remove the province from your map and most neighbors will still be correct "
       "afterwards. Select the province you are about to remove and click this once, then remove the white dot "
       "in the map image and restart Orvanes.",
       nullptr},
      {8, "Battle Ground", "(x) Alter the battle ground appearance. Normally there is no need for this.", nullptr},
      {9, "Mark throne sites",
       "An icon will be shown in the map editor for provinces tagged as suitable throne sites", &markthrone},
      {10, "Mark many sites",
       "An icon will be shown in the map editor for provinces tagged with high site frequency", &markmanysites},
      {11, "Mark start positions",
       "An icon will be shown in the map editor for provinces tagged as suitable start provinces", &markstart},
      {12, "Mark terrain type", "Icons will be shown in the map editor indicating the terrain of a province",
       &markterrain},
  };
  // A working copy of the two wrap bits: a wrapmap of 2 gives {0, 1}. The toggles work on this
  // copy, and advancedaction packs it back.
  int32_t wrap[2] = {gameinfo.wrapmap & 1, (gameinfo.wrapmap >> 1) & 1};
  guifadein();
  for (;;) {
    cleargui();
    boxtitle("Advanced Map Editor Commands");
    // Both toggles share code 2, since the whole wrapmap value is rebuilt from the pair whichever
    // one was clicked.
    boxtoggle(2, &wrap[0], "Horizontal wraparound");
    boxtoggle(2, &wrap[1], "Vertical wraparound");
    // One place for each row with a flag, four at present; a fifth such row needs a larger array.
    // The toggles get copies because advancedaction flips the real switch itself, and the copies
    // are refreshed from it each frame.
    static int32_t shown[4];
    int32_t k = 0;
    for (const auto &r : rows) {
      if (r.flag) {
        shown[k] = *r.flag;
        boxtoggle(r.action, &shown[k++], "%s", r.label);
      } else {
        boxtext(r.action, "%s", r.label);
      }
      boxhelp("%s", r.help);
      if (r.action == 8) addshortcut(8, 'x');
    }
    boxvspace(5);
    boxtext(ADV_EXIT, "Exit");
    addshortcut(ADV_EXIT, 27);
    addshortcut(ADV_EXIT, 13);
    showbox(-1, -1);
    wholescreen();
    const int32_t code = drawframe(0, BG_MAP);
    if (code == ADV_EXIT) return;
    advancedaction(code, sel, wrap);
  }
}

// Edits the battle look of one province until Ok, writing changes straight into landgeo, so there
// is no way to cancel them. Province 0 is accepted, which is what the editor passes when nothing
// is selected.
void battlegroundlook(int32_t p) {
  if (p < 0 || p > landcount) return;
  enum { LOOK_OK = 1, LOOK_SKY = 2, LOOK_BATMAP = 3, LOOK_COLOUR = 4 };
  landgeorec &g = landgeo[p];
  uint16_t *cols[3] = {g.groundcol, g.rockcol, g.fogcol};
  for (;;) {
    cleargui();
    boxtitle("Battle Ground Look");
    for (int32_t i = 0; i < 3; i++) {
      const uint16_t *c = cols[i];
      // 0xffff marks a colour as unaltered. Testing the first part is enough here, as the code
      // below sets or resets all three together.
      if (c[0] == 0xffff) {
        boxtext(LOOK_COLOUR + i, "%s is unaltered", colourword(i));
      } else {
        boxtextc(LOOK_COLOUR + i, static_cast<int16_t>(c[0]) / 255.0f, static_cast<int16_t>(c[1]) / 255.0f,
                 static_cast<int16_t>(c[2]) / 255.0f, 1, "%s", colourword(i));
      }
      boxhelp("(%d) Left click to randomize, right click to reset", i + 1);
      addshortcut(LOOK_COLOUR + i, '1' + i);
    }
    boxtext(LOOK_SKY, "Skybox: %s", g.skybox);
    boxhelp("This is the picture shown in the background of the battlefield. I.e. the sky. It should be 512*512 or "
            "1024*1024 pixels large");
    boxtext(LOOK_BATMAP, "Batmap: %s", g.batmap);
    boxhelp("Enter 'empty' to get a translucent battle ground floor otherwise a randomly generated battlefield will "
            "be used.");
    boxvspace(4);
    boxtext(LOOK_OK, "Ok");
    addshortcut(LOOK_OK, 13);
    addshortcut(LOOK_OK, 27);
    showbox(-1, -1);
    const int32_t code = drawframe(0, BG_MAP);
    if (code == LOOK_OK) return;
    if (code == LOOK_SKY || code == LOOK_BATMAP) {
      char *field = code == LOOK_SKY ? g.skybox : g.batmap;
      char text[INPUTFIELD];
      mystrcpy(text, field, sizeof text);
      // The input is limited to the size of the field, which is smaller in meaning than the
      // general input buffer used for typing.
      inputbox(code == LOOK_SKY ? "Skybox" : "Batmap", text, LANDPICNAMELEN, 0, 1);
      mystrcpy(field, text, LANDPICNAMELEN);
    }
    // Codes 4, 5 and 6 are left clicks on the ground, rock and fog colours; each part gets a
    // random value from 0 to 255.
    if (code >= LOOK_COLOUR && code < LOOK_COLOUR + 3)
      for (int32_t k = 0; k < 3; k++) cols[code - LOOK_COLOUR][k] = static_cast<uint16_t>(random(256));
    // A right click comes back as the negated code: -5 resets cols[1], the rock colour.
    if (code <= -LOOK_COLOUR && code > -LOOK_COLOUR - 3)
      for (int32_t k = 0; k < 3; k++) cols[-code - LOOK_COLOUR][k] = 0xffff;
  }
}
