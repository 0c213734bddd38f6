/*
 * Lists the map files, reads their headers into entries, lets a preselection, the text menu or a
 * screen choose one, and deletes a user's map. loadmapheaders joins the prepared start of each
 * file into one text; an entry holds its index in maplist and its offsets in that text, so list,
 * entries and text belong together and must come from the same load. choosemap resets the
 * settings, loads the headers, settles on a code and runs mapsettingspass for the chosen entry
 * before it frees the text.
 */
#include "worldmap/maplist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/dialogs.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "mods/modtext.h"
#include "worldmap/mapfile.h"
#include "worldmap/mapread.h"

char maplist[MAXMAPS][MAPNAMELEN];
int32_t highmaplist = -1;
// Numbered apart from maplist, because files without a usable header get no entry. Go through an
// entry's file field to reach its name.
mapentry mapentries[MAXMAPS];
int32_t highmapentry = -1;
choosemaphooks choosemap_hooks;

static int32_t inlist(const char *name) {
  for (int32_t i = 0; i <= highmaplist; i++)
    if (strcmp(maplist[i], name) == 0) return 1;
  return 0;
}

// Appends to maplist and stops when it is full. The directory's handle is closed on that way out
// too, as the loop is left with break.
static void listdir(const char *dir, int32_t includerandom, int32_t local) {
  int32_t h = myopendir(dir);
  if (!h) return;
  while (const char *name = myreaddir(h)) {
    if (highmaplist >= MAXMAPS - 1) break;
    if (local) dbgprintf2("findlocalmaps: %s\n", name);
    else dbgprintf2("findmaps: %s\n", name);
    const int32_t n = (int32_t)strlen(name);
    // Five characters are the least that leaves a name before the ending, as in a.map. strcaseeq
    // answers 0 for equal, like strcmp.
    if (n < 5 || strcaseeq(name + n - 4, ".map") != 0) continue;
    if (!includerandom && strncmp(name, "__randommap", 11) == 0) continue;
    // Names with this beginning are left out even when includerandom is set.
    if (strncmp(name, "__rmb", 5) == 0) continue;
    // A cut name would name another file.
    if (n >= MAPNAMELEN) continue;
    // A name present in the user's directory is not listed a second time from the data's
    // directory, in line with the order in which mappath_of looks for the file.
    if (!local && (inlist(name) || fileexistsf("%s/%s", localmappath, name))) {
      dbgprintf("  %s already loaded from local path, skip\n", name);
      continue;
    }
    mystrcpy(maplist[++highmaplist], name, MAPNAMELEN);
  }
  myclosedir(h);
}

void findmaps(int32_t includerandom) {
  dbgprintf2("findmaps\n");
  highmaplist = -1;
  listdir(localmappath, includerandom, 1);
  // The user's directory has to be listed first for the duplicate test to work. If both paths are
  // the same, one listing is enough.
  if (strcmp(mappath, localmappath) != 0) listdir(mappath, includerandom, 0);
}

// The user's copy first, as the listing and the loader prefer it. The
// buffers hold a whole path and a list name, so nothing is cut.
static void mappath_of(const char *name, char *path, int32_t size) {
  if (snprintf(path, size, "%s/%s", localmappath, name) < size && fileexists(path)) return;
  // Not tested for existence; a missing file shows when it is opened. A path that does not fit is
  // emptied, so the opening fails instead of reaching another file.
  if (snprintf(path, size, "%s/%s", mappath, name) >= size) path[0] = 0;
}

// ---- header pass ----

namespace {

enum { H_TITLE, H_OLDTITLE, H_SCENARIO, H_IMAGE, H_SCENARIO7, H_AI, H_NBOR, H_TERRAIN, H_HWRAP, H_VWRAP, H_WRAP };
// The words match by prefix, so neighbour also takes #neighbourspec lines, whose first two numbers
// are provinces as well. scenario stands before its shorter form, though both have the same
// effect.
const mapword headerwords[] = {
    {"orv2title", H_TITLE},   {"title", H_OLDTITLE},       {"scenario", H_SCENARIO},
    {"imagefile", H_IMAGE},   {"scenari", H_SCENARIO7},    {"computerplayer", H_AI},
    {"neighbour", H_NBOR},    {"neighbor", H_NBOR},        {"terrain", H_TERRAIN},
    {"hwraparound", H_HWRAP}, {"vwraparound", H_VWRAP},    {"wraparound", H_WRAP},
};

struct headerstate {
  mapentry e;
  int32_t titles;  // 0 before the title, 1 inside the entry, 2 after it
  int32_t oldversion;
  const char *text;
};

int32_t headerhandler(int32_t id, const char *args, void *st) {
  headerstate &s = *(headerstate *)st;
  char line[RESTOFLINE];
  restofline(args, line);
  if (id == H_TITLE || id == H_OLDTITLE) {
    // Ending the scan hands the offset of this second title to mapheaderpass, which makes it the
    // end of the entry.
    if (s.titles >= 1) return 1;  // the next map's title ends this one
    s.titles = 1;
    // Steps back from the arguments over the word and its '#'. With the '#' at 120, the arguments
    // of #orv2title begin at 130, and 130 - 1 - 9 is 120 again; for #title it is 126 - 1 - 5. The
    // offset counts from the whole joined text, not from this file's part.
    s.e.start = (int32_t)(args - s.text) - 1 - (id == H_TITLE ? 9 : 5);
    unescapemaptext(line);
    mystrcpy(s.e.title, line, sizeof s.e.title);
    if (id == H_OLDTITLE) s.oldversion = 1;
    return 0;
  }
  // Lines before the title are not part of an entry, and after an old title nothing more is
  // needed, since that map is left out anyway.
  if (s.titles != 1 || s.oldversion) return 0;
  // Fresh zeros for each command, so a missing number fails the range tests instead of repeating
  // an earlier line's value.
  int32_t a[2] = {0, 0};
  switch (id) {
    case H_SCENARIO:
    case H_SCENARIO7: s.e.scenario = 1; break;
    case H_IMAGE:
      unescapemaptext(line);
      mystrcpy(s.e.picture, line, sizeof s.e.picture);
      break;
    case H_AI:
      scanints(line, a, 2);
      if (nationrowinuse(a[0]) && a[1] >= 1 && a[1] <= 4) s.e.aiplayer[a[0]] = (uint8_t)a[1];
      break;
    case H_NBOR:
      scanints(line, a, 2);
      if (a[0] >= 1 && a[0] <= 1503 && a[1] >= 1 && a[1] <= 1503) {
        // The province count is the highest number any neighbour line names, as no picture has
        // been analysed yet: after 12 87 and 90 3 it is 90.
        if (a[0] > s.e.provinces) s.e.provinces = a[0];
        if (a[1] > s.e.provinces) s.e.provinces = a[1];
      }
      break;
    case H_TERRAIN:
      scanints(line, a, 2);
      if (a[0] >= 1 && a[0] <= 1503 && a[1] >= 0 && (a[1] & TER_SEA)) s.e.seas++;
      break;
    case H_HWRAP: s.e.wrap = 1; break;
    case H_VWRAP: s.e.wrap = 2; break;
    case H_WRAP: s.e.wrap = 3; break;
  }
  return 0;
}

}  // namespace

void mapheaderpass(const char *text, int32_t start, int32_t end, int32_t file) {
  static headerstate s;
  // The state is static and outlives the call, so without this the title and counts of the
  // previous map would carry over.
  memset(&s, 0, sizeof s);
  s.text = text;
  s.e.file = file;
  s.e.end = end;
  const char *name = file >= 0 && file <= highmaplist ? maplist[file] : "";
  // Relative to the start of the scanned part, which is why start is added before it is stored as
  // the entry's end.
  int32_t stop = -1;
  if (scanmapwords(text + start, end - start, headerwords, (int32_t)(sizeof headerwords / sizeof headerwords[0]),
                   headerhandler, &s, &stop))
    s.e.end = start + stop;
  // Maps that cannot be offered are left out with a log line instead of
  // stopping the program.
  if (s.titles == 0) {
    dbgprintf("map %s has no title, left out\n", name);
    return;
  }
  if (s.oldversion) {
    dbgprintf("map %s is from Orvanes I\n", s.e.title);
    return;
  }
  if (!isplainfilename(s.e.picture)) {
    dbgprintf("map %s has no imagefile\n", s.e.title);
    return;
  }
  if (highmapentry >= MAXMAPS - 1) return;
  mapentries[++highmapentry] = s.e;
}

// The caller owns the returned text and frees it with myfree once the entries' offsets are no
// longer needed. It also rebuilds maplist and mapentries, so indexes kept from before the call no
// longer hold.
char *loadmapheaders() {
  findmaps(0);
  highmapentry = -1;
  char *text = (char *)mymalloc(MAPHEADERSMAX + 1);
  // Two bytes more than are read from a file: one for a line end it may lack and one for the byte
  // that the preparation replaces.
  static char one[MAPHEADERFILEMAX + 2];
  static int32_t starts[MAXMAPS], ends[MAXMAPS];
  int32_t total = 0;
  for (int32_t i = 0; i <= highmaplist; i++) {
    // An empty range to begin with. A file that cannot be opened or does not fit keeps it and is
    // passed over by the header loop below.
    starts[i] = ends[i] = total;
    char path[2 * 2500];
    mappath_of(maplist[i], path, sizeof path);
    FILE *f = fopen(path, "rb");
    if (!f) {
      dbgprintf("error opening %s, left out\n", path);
      continue;
    }
    // At most MAPHEADERFILEMAX bytes are taken. The settings pass works on this same text, so a
    // command further down a longer file is seen by neither pass.
    int32_t got = (int32_t)fread(one, 1, MAPHEADERFILEMAX, f);
    fclose(f);
    dbgprintf2("map nr %d name %s len %d\n", i, maplist[i], got);
    // Each file is prepared alone and keeps its own line end, so that a
    // last line without one does not run into the next map's title.
    if (got > 0 && one[got - 1] != '\n') one[got++] = '\n';
    one[got++] = '\n';  // the byte the preparation replaces
    int32_t len = got - preparemodtext(one, got);
    // Counts the separating line end too, so total never exceeds MAPHEADERSMAX and the closing NUL
    // fits the extra byte allocated. A smaller file later in the list may still find room.
    if (total + len + 1 > MAPHEADERSMAX) {
      dbgprintf("Too many maps: %s left out\n", maplist[i]);
      continue;
    }
    memcpy(text + total, one, (size_t)len);
    total += len;
    ends[i] = total;
    text[total++] = '\n';
  }
  text[total] = 0;
  loadsize = total;
  dbgprintf("LMlength %d\n", total);
  for (int32_t i = 0; i <= highmaplist; i++)
    if (ends[i] > starts[i]) mapheaderpass(text, starts[i], ends[i], i);
  return text;
}

// ---- settings pass ----

namespace {

enum { S_TITLE, S_SCENARIO, S_SKIP, S_DESCR, S_INDEP, S_FEATURES, S_START, S_SPECSTART, S_NOSTART, S_AI, S_NONAMES };
// #startspell stands before #start so that it is not read as one.
const mapword settingwords[] = {
    {"orv2title", S_TITLE},     {"scenario", S_SCENARIO},   {"imagefile", S_SKIP},
    {"players", S_SKIP},        {"description", S_DESCR},   {"independents", S_INDEP},
    {"features", S_FEATURES},   {"startspell", S_SKIP},     {"start", S_START},
    {"specstart", S_SPECSTART}, {"nostart", S_NOSTART},     {"computerplayer", S_AI},
    {"nohomelandnames", S_NONAMES},
};

int32_t settinghandler(int32_t id, const char *args, void *) {
  char line[RESTOFLINE];
  restofline(args, line);
  int32_t a[2] = {0, 0};
  // The count of numbers read tells a missing value from a real 0, so a bare #independents or
  // #features keeps the -1 set by the reset.
  const int32_t got = scanints(line, a, 2);
  // Tested against the table's limit and not with mapprov, as the picture's provinces are not
  // numbered when a map is being chosen.
  const bool prov0 = got >= 1 && a[0] >= 1 && a[0] <= 1503;
  switch (id) {
    // Ends the pass at a further title. The entry's own title is not seen here because
    // mapsettingspass begins behind its '#'.
    case S_TITLE: return 1;
    case S_SCENARIO: mapscenario = 1; break;
    case S_SKIP: break;
    case S_DESCR:
      readquoted(args, mapdescr, MAPDESCRLEN);
      unescapemaptext(mapdescr);
      break;
    case S_INDEP:
      if (got >= 1) mapindepstr = a[0] > 10 ? 10 : a[0];
      break;
    case S_FEATURES:
      if (got >= 1) mapfeatures = a[0] > 100 ? 100 : a[0];
      break;
    case S_START:
      if (prov0) addstartprov(a[0]);
      break;
    case S_SPECSTART:
      dbgprintf("scanning specstart %d %d\n", a[0], a[1]);
      if (a[0] >= FIRSTNATION && a[0] < MAXKINGDOMS && a[1] >= 1 && a[1] <= 1503) specstart[a[0]] = a[1];
      break;
    case S_NOSTART:
      if (prov0) landgeo[a[0]].terrain |= TER_NOSTART;
      break;
    case S_AI:
      dbgprintf("computerplayer %d %d\n", a[0], a[1]);
      if (nationrowinuse(a[0]) && a[1] >= 1 && a[1] <= 9) {
        kingdom[a[0]].controller = CTRL_AI;
        kingdom[a[0]].ailevel = (int16_t)a[1];
      }
      break;
    case S_NONAMES: nohomelandnames = 1; break;
  }
  return 0;
}

}  // namespace

// Adds to the settings and does not reset them, so resetmapsettings must have run before, or start
// provinces of another map stay in the list. Title and picture come from the entry, already
// unescaped.
void mapsettingspass(const char *text, const mapentry &e) {
  mystrcpy(mapfilename, maplist[e.file], MAPTEXTLEN);
  mystrcpy(mapimagename, e.picture, MAPTEXTLEN);
  mystrcpy(maptitle, e.title, MAPTEXTLEN);
  mapdescr[0] = 0;
  // From just after the entry's own title to the next title or its end.
  const int32_t from = e.start + 1;
  scanmapwords(text + from, e.end - from, settingwords, (int32_t)(sizeof settingwords / sizeof settingwords[0]),
               settinghandler, nullptr, nullptr);
}

// ---- choosing ----

enum { CODE_CANCEL = 1, CODE_SMALL = 5, CODE_MEDIUM = 6, CODE_LARGE = 7, CODE_MAP = 1000 };

// A map naming a computer player for a nation a human plays is not offered.
static int32_t offered(const mapentry &e) {
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++)
    if (e.aiplayer[k] && kingdom[k].controller == CTRL_HUMAN) return 0;
  return 1;
}

static int32_t textchoice(int32_t offerrandom) {
  printf("--------------\n");
  if (offerrandom) printf("5 <small random map>\n6 <medium random map>\n7 <large random map>\n");
  for (int32_t i = 0; i <= highmapentry; i++) {
    const mapentry &e = mapentries[i];
    if (!offered(e)) continue;
    // The number shown is 1000 plus the entry's index, so the fourth entry is 1003 even if maps
    // before it were not offered. A star marks a scenario.
    printf(e.scenario ? "%d * %s\n" : "%d %s\n", CODE_MAP + i, e.title);
  }
  printf("1 Cancel\n");
  fflush(stdout);
  char buf[12] = "";
  if (inputbox("Choose map number", buf, 11, 1, 1) != 1) return CODE_CANCEL;
  // Stays at cancel when the input holds no number.
  int32_t code = CODE_CANCEL;
  scanints(buf, &code, 1);
  return code;
}

// Returns 0 for cancel, 1 for a map and 2 for a random map. outname needs room for MAPNAMELEN
// characters and outpic for MAPTEXTLEN; on cancel neither is written.
int32_t choosemap(int32_t offerrandom, char *outname, char *outpic) {
  resetmapsettings();
  char *text = loadmapheaders();
  int32_t code = 0;
  // A preselected map is sought by its file name, not its title, and takes precedence over a
  // preselected random map. Either one gives a code above 0, so the menu loop is not entered.
  if (ngmapfile[0]) {
    for (int32_t i = 0; i <= highmapentry && !code; i++)
      if (isplainfilename(ngmapfile) && strcmp(maplist[mapentries[i].file], ngmapfile) == 0) code = CODE_MAP + i;
    dbgprintf("Map preselction '%s' %d\n", ngmapfile, code);
    if (!code) {
      myfree(text);
      failf("Map specified by --mapfile was not found");
    }
  } else if (ngrandmap > 0) {
    // Up to 12 gives a small map, 13 to 17 a medium one and 18 or more a large one.
    code = ngrandmap >= 18 ? CODE_LARGE : ngrandmap >= 13 ? CODE_MEDIUM : CODE_SMALL;
    dbgprintf("Map preselection random %d\n", code);
  }
  while (code <= 0) {
    if (textonly) {
      code = textchoice(offerrandom);
    } else if (choosemap_hooks.screen) {
      code = choosemap_hooks.screen(offerrandom);
    } else {
      // A windowed run has no one typing on standard input.
      dbgprintf("choosemap: no map screen, cancelled\n");
      code = CODE_CANCEL;
    }
    const bool random = code >= CODE_SMALL && code <= CODE_LARGE;
    const bool map = code >= CODE_MAP && code <= CODE_MAP + highmapentry;
    // A code that fits no choice becomes 0, which asks again. With three entries 1000 to 1002 are
    // taken and 1003 is not; with none, highmapentry is -1 and no map code passes.
    if (!(code <= CODE_CANCEL || (random && offerrandom) || map)) code = 0;
  }
  if (code <= CODE_CANCEL) {
    myfree(text);
    return 0;
  }
  if (code >= CODE_SMALL && code <= CODE_LARGE) {
    static const char *const names[] = {"__smallrandommap", "__mediumrandommap", "__largerandommap"};
    mystrcpy(outname, names[code - CODE_SMALL], MAPNAMELEN);
    outpic[0] = 0;
    dbgprintf("randommap exit 2, mapname %s\n", outname);
    myfree(text);
    return 2;
  }
  const mapentry &e = mapentries[code - CODE_MAP];
  mystrcpy(outname, maplist[e.file], MAPNAMELEN);
  mystrcpy(outpic, e.picture, MAPTEXTLEN);
  dbgprintf("fileoffs %d mapinfolen %d\n", e.start, e.end - e.start);
  // Must come before the text is freed, since the entry holds offsets into it and not copies of
  // the commands.
  mapsettingspass(text, e);
  myfree(text);
  return 1;
}

// ---- deleting ----

// A user's map file or picture: the directory and a name of either kind.
constexpr int32_t USERMAPPATH = int32_t{PATHSIZE} + int32_t{MAPTEXTLEN};

// Looks in the user's directory alone, so a map or picture that exists just among the data's maps
// is not found and cannot be deleted through here.
static int32_t usersfile(const char *name, char *path, int32_t size) {
  if (!name[0] || !isplainfilename(name)) return 0;
  return snprintf(path, size, "%s/%s", localmappath, name) < size && fileexists(path);
}

int32_t mapdeletable(const char *mapfile) {
  char path[USERMAPPATH];
  return usersfile(mapfile, path, sizeof path);
}

// Returns 1 when the map file itself was removed; whether the picture could be removed does not
// change the answer. maplist and mapentries keep the deleted map until the headers are loaded
// again.
int32_t deletemap(const char *mapfile, const char *picture) {
  char path[USERMAPPATH];
  if (!usersfile(mapfile, path, sizeof path)) return 0;
  bool shared = false;
  for (int32_t i = 0; i <= highmapentry && !shared; i++) {
    const mapentry &e = mapentries[i];
    // The picture stays if an entry of another file uses the same name. This relies on mapentries
    // being loaded; with no entries nothing counts as shared.
    shared = strcmp(maplist[e.file], mapfile) != 0 && strcmp(e.picture, picture) == 0;
  }
  char pic[USERMAPPATH];
  if (!shared && usersfile(picture, pic, sizeof pic)) {
    dbgprintf("Delete %s\n", pic);
    remove(pic);
  }
  dbgprintf("Delete %s\n", path);
  return remove(path) == 0;
}
