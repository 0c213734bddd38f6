/*
 * Loads the GUI's pictures on demand, caches their textures and plays its click sounds. loadguitex
 * must run first, since it builds the default file names that later loads use. Borders go through
 * SetActiveGUIBorderTexture, which finds or adds a set by name and lets LoadActiveBorderTex fill
 * in the texture; other pictures go through mtt, whose index the small accessors turn into texture
 * and size. FlushGUI deletes the textures of all caches but keeps the border names, while the mtt
 * table is emptied and its old indices lose their meaning.
 */
#include "gui/guitex.h"

#include <GL/gl.h>

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/strings.h"
#include "gfx/renderstate.h"
#include "gfx/textures.h"
#include "gui/guidata.h"
#include "gui/guistart.h"
#include "sound/soundstart.h"

char guiborderfile[GUINAMESIZE], guiborderfile2[GUINAMESIZE], guititlefile[GUINAMESIZE];
char guisubboxfile2[GUINAMESIZE], guisubboxfile3[GUINAMESIZE];
char guibarfile[GUINAMESIZE], guidarkbarfile[GUINAMESIZE], guitrackfile[GUINAMESIZE], guifillfile[GUINAMESIZE];
float borderuv[4] = {0.1f, 0.1f, 0.9f, 0.9f}, borderuv2[4] = {0.1f, 0.1f, 0.9f, 0.9f};
int32_t titleheight = 14;
int32_t activeborder = -1;
char activebordername[GUINAMESIZE];
uint32_t activebordertex;
// Sample -1 keeps each sound silent until setguisounds supplies one.
guisound guisounds[3] = {{-1, 100}, {-1, 150}, {-1, 150}};

namespace {

char guidir[GUINAMESIZE - 100];  // leaves room for the file names

struct borderset {
  char name[GUINAMESIZE];
  uint32_t tex;  // 0 not loaded
};
borderset sets[MAXBORDERSETS];
int32_t highestset = -1;

struct namedtex {
  // Owned by the entry and freed in FlushGUI.
  char *name;  // GUINAMESIZE bytes of the guarded heap
  uint32_t tex;
  int32_t w, h;
};
namedtex mtts[MAXMTT];
int32_t highestmtt = -1;

// Indexed by GUIBAR to GUIFILL; 0 means not loaded yet.
uint32_t bartex[4];

void dirfile(char *dest, const char *file) { snprintf(dest, GUINAMESIZE, "%s/%s", guidir, file); }

void deletetex(uint32_t *t) {
  // Zero stands for no texture, and the handle is zeroed after deletion, so a second call does
  // nothing.
  if (!*t) return;
  const GLuint n = *t;
  glDeleteTextures(1, &n);
  *t = 0;
}

// Turns positions in a 512-unit picture into fractions, 128 becoming 0.25.
void setuv(float *uv, float l, float b, float r, float t) {
  uv[0] = l / 512, uv[1] = b / 512, uv[2] = r / 512, uv[3] = t / 512;
}

}  // namespace

void loadguitex(const char *datadir) {
  // Cleared first, or the selection at the end could take the early return for an unchanged name.
  highestset = -1;
  activeborder = -1;
  activebordername[0] = 0;
  activebordertex = 0;
  // dirfile reads guidir, so this copy must come before the names are built.
  mystrcpy(guidir, datadir, sizeof guidir);
  dirfile(guiborderfile, "guiborder.tga");
  dirfile(guiborderfile2, "guiborder.tga");
  dirfile(guititlefile, "guititle.tga");
  dirfile(guisubboxfile2, "guiborder2.tga");
  dirfile(guisubboxfile3, "guiborder3.tga");
  dirfile(guibarfile, "guibar.tga");
  dirfile(guitrackfile, "guisbar.tga");
  dirfile(guidarkbarfile, "guibar_dark.tga");
  dirfile(guifillfile, "guihbar.tga");
  SetActiveGUIBorderTexture(guiborderfile);
  cleargui();
}

// Only the name changes here; the active texture follows when SetActiveGUIBorderTexture is next
// called with it, as makebox does.
void setborderfile(const char *name) { mystrcpy(guiborderfile, name, GUINAMESIZE); }
void setborderfile2(const char *name) { mystrcpy(guiborderfile2, name, GUINAMESIZE); }

void settitlefile(const char *name, int32_t height) {
  mystrcpy(guititlefile, name, GUINAMESIZE);
  titleheight = height;
}

void setborderuv(float left, float bottom, float right, float top) { setuv(borderuv, left, bottom, right, top); }
void setborderuv2(float left, float bottom, float right, float top) { setuv(borderuv2, left, bottom, right, top); }

void SetActiveGUIBorderTexture(const char *name) {
  // A null or empty name switches textured borders off, and makebox then draws its plain frame.
  if (!name || !name[0]) {
    activebordertex = 0;
    activebordername[0] = 0;
    activeborder = -1;
    return;
  }
  // Nothing is loaded on this path, so after FlushGUI the same name gets its texture back only
  // through LoadActiveBorderTex.
  if (activeborder >= 0 && strcmp(name, activebordername) == 0) return;
  for (int32_t i = 0; i <= highestset; i++) {
    if (strcmp(sets[i].name, name) != 0) continue;
    activeborder = i;
    mystrcpy(activebordername, name, GUINAMESIZE);
    // May be 0 after a flush; the call below then loads the picture again. It must be set first,
    // since a nonzero value makes that call return.
    activebordertex = sets[i].tex;
    LoadActiveBorderTex();
    return;
  }
  quitif(highestset >= MAXBORDERSETS - 1, "out of gui textures");
  const int32_t i = ++highestset;
  mystrcpy(sets[i].name, name, GUINAMESIZE);
  sets[i].tex = 0;
  activeborder = i;
  mystrcpy(activebordername, name, GUINAMESIZE);
  activebordertex = 0;
  dbgprintf("Try SetActiveGUIBorderTexture new tex, idx %d, tex %d\n", i, activebordertex);
  LoadActiveBorderTex();
  dbgprintf("SetActiveGUIBorderTexture new tex, idx %d, tex %d\n", i, activebordertex);
}

void LoadActiveBorderTex() {
  // Does nothing without an active border or when its texture is present, so repeated calls are
  // cheap.
  if (!activebordername[0] || activebordertex || activeborder < 0) return;
  dbgprintf("LoadActiveBorderTex guitex %d, guitexidx %d\n", activebordertex, activeborder);
  quitif(sets[activeborder].tex != 0, "already have gui tex here");
  // Mipmaps and compression are switched off for this load only; the settings are shared, so both
  // are put back.
  const int32_t mip = texmipmaps, compression = has_texcompression;
  texmipmaps = has_texcompression = 0;
  activebordertex = maxtex(activebordername, 6, 100, 0);
  texmipmaps = mip, has_texcompression = compression;
  // Stored in the set, so switching back to this border needs no new load.
  sets[activeborder].tex = activebordertex;
}

int32_t bordersets() { return highestset + 1; }

int32_t findmtt(const char *file) {
  // Names are compared byte for byte, so two spellings of one path make two entries.
  for (int32_t i = 0; i <= highestmtt; i++)
    if (strcmp(mtts[i].name, file) == 0) return i;
  return -1;
}

int32_t mtt(const char *file, int32_t mipmaps) {
  const int32_t known = findmtt(file);
  // A known file returns before the disk is touched; mipmaps therefore counts only on the first
  // request.
  if (known >= 0) return known;
  if (!fileexists(file) || filesize(file) <= 0) {
    dbgprintf("*** mtt: %s not found\n", file);
    return -1;
  }
  // Checked before the texture is made, so none is created without a slot to hold it.
  if (highestmtt >= MAXMTT - 1) {
    dbgprintf("*** mtt: too many\n");
    return -1;
  }
  // Pictures come from mods and users: one the decoders refuse counts as
  // missing instead of ending the program in the texture maker.
  int32_t w = 0, h = 0;
  uint8_t *probe = loadimage(file, &w, &h, 4);
  if (!probe) {
    dbgprintf("*** mtt: %s is not a picture\n", file);
    return -1;
  }
  myfree(probe);
  const int32_t keep = texmipmaps;
  texmipmaps = mipmaps;
  const uint32_t t = maxtex(file, 4, 100, 0);
  texmipmaps = keep;
  namedtex &m = mtts[++highestmtt];
  m.name = static_cast<char *>(mymalloc(GUINAMESIZE));
  mystrcpy(m.name, file, GUINAMESIZE);
  m.tex = t;
  m.w = lastimgw, m.h = lastimgh;
  return highestmtt;
}

// Any index out of range gives 0, so the -1 of a failed mtt can be passed straight in.
uint32_t mtttex(int32_t i) { return i >= 0 && i <= highestmtt ? mtts[i].tex : 0; }
int32_t mttwidth(int32_t i) { return i >= 0 && i <= highestmtt ? mtts[i].w : 0; }
int32_t mttheight(int32_t i) { return i >= 0 && i <= highestmtt ? mtts[i].h : 0; }

uint32_t subboxtexture(int32_t style) {
  if (style == 1) return mtttex(mtt(guisubboxfile2, 0));
  if (style == 2) return mtttex(mtt(guisubboxfile3, 0));
  // Not whichever picture happened to be loaded first: before any was, that
  // is no texture at all, a flat white panel under the white text.
  return mtttex(mtt(guiborderfile, 0));
}

uint32_t guibartex(int32_t which) {
  if (which < GUIBAR || which > GUIFILL) return 0;
  // FlushGUI zeroes the entry, which makes the next use load it again.
  if (!bartex[which]) {
    static const char *const files[4] = {guibarfile, guidarkbarfile, guitrackfile, guifillfile};
    bartex[which] = maxtex(files[which], which == GUIFILL ? 2 : 1, 100, 0);
  }
  return bartex[which];
}

void FlushGUI() {
  dbgprintf("FlushGUI guitex %d, hgbt %d\n", activebordertex, highestset);
  for (uint32_t &t : bartex) deletetex(&t);
  // Names and count stay, so each border is reloaded when it is next selected.
  for (int32_t i = 0; i <= highestset; i++) deletetex(&sets[i].tex);
  activebordertex = 0;
  // These entries vanish with their names; callers must ask mtt for new indices afterwards.
  for (int32_t i = 0; i <= highestmtt; i++) {
    deletetex(&mtts[i].tex);
    myfree(mtts[i].name);
    mtts[i].name = nullptr;
  }
  highestmtt = -1;
  settexmode(0, -1);
}

void setguisounds(int32_t a, int32_t b, int32_t c) {
  guisounds[0].sample = a, guisounds[1].sample = b, guisounds[2].sample = c;
}

void setguisoundvol(int32_t a, int32_t b, int32_t c) {
  guisounds[0].volume = a, guisounds[1].volume = b, guisounds[2].volume = c;
}

void playguisound(int32_t sample, int32_t volume) {
  if (sample >= 0) playsmp(sample, volume, 128, 0);
}
