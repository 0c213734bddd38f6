/*
 * Brings the graphics up once a GL context exists: it probes the extensions, fetches their entry
 * points and then loads textures, font and models. InitGLStuff is the sequence, and its order
 * matters. initglext fills the flags and function pointers and ends with glinfo, which corrects
 * flags for particular renderers. The GUI frame and the font come early so that pleasewait can
 * show its message before the remaining loads. texreduced is switched between steps, so a load's
 * place in the sequence decides which value it sees.
 */
#include "gfx/glsetup.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "battleview/heightfield.h"
#include "battleview/screens/bvscene.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "battleview/screens/worlddraw.h"
#include "gfx/particledraw.h"
#include "gfx/sprites.h"
#include "gfx/models.h"
#include "gfx/renderstate.h"
#include "gfx/sky.h"
#include "gfx/textures.h"
#include "gfx/window.h"
#include "gui/dialogs.h"
#include "turn/screens/playnation.h"
#include "gui/font.h"
#include "gui/guidata.h"
#include "gui/guitex.h"

int32_t firsttreemodel = -1;

// These stay null until initglext finds the matching extension, so check its has_ flag before
// calling through one.
void (*glBindBufferARB_p)(uint32_t, uint32_t);
void (*glDeleteBuffersARB_p)(int32_t, const uint32_t *);
void (*glGenBuffersARB_p)(int32_t, uint32_t *);
uint8_t (*glIsBufferARB_p)(uint32_t);
void (*glBufferDataARB_p)(uint32_t, intptr_t, const void *, uint32_t);
void (*glBufferSubDataARB_p)(uint32_t, intptr_t, intptr_t, const void *);
void (*glGetBufferSubDataARB_p)(uint32_t, intptr_t, intptr_t, void *);
void *(*glMapBufferARB_p)(uint32_t, uint32_t);
uint8_t (*glUnmapBufferARB_p)(uint32_t);
void (*glGetBufferParameterivARB_p)(uint32_t, uint32_t, int32_t *);
void (*glGetBufferPointervARB_p)(uint32_t, uint32_t, void **);
void (*glActiveTextureARB_p)(uint32_t);
void (*glMultiTexCoord2fARB_p)(uint32_t, float, float);
void (*glPointParameterfARB_p)(uint32_t, float);
void (*glPointParameterfvARB_p)(uint32_t, const float *);

namespace {

// F is deduced as the function type behind the pointer, so the untyped address from SDL is cast to
// exactly the signature declared above. SDL needs a current GL context to answer.
template <typename F>
void lookup(F *&p, const char *name) {
  p = reinterpret_cast<F *>(SDL_GL_GetProcAddress(name));
}

const char *glstring(GLenum which) { return reinterpret_cast<const char *>(glGetString(which)); }

}  // namespace

// Compares whole tokens of the space-separated list, since a plain substring search would also
// accept a longer name that merely contains this one. Without a GL context there is no string and
// the answer is 0.
int32_t hasglext(const char *name) {
  const char *ext = glstring(GL_EXTENSIONS);
  if (!ext) {
    dbgprintf("glGetString failed\n");
    return 0;
  }
  const size_t n = strlen(name);
  // An empty name would otherwise match the empty token left after a trailing space.
  if (n == 0) return 0;
  for (const char *p = ext; *p;) {
    while (*p == ' ') p++;
    const char *end = p;
    while (*end && *end != ' ') end++;
    if (static_cast<size_t>(end - p) == n && strncmp(p, name, n) == 0) return 1;
    p = end;
  }
  return 0;
}

// Assumes both features work, then clears flags for renderers known by name. It has to follow the
// extension probe, which would otherwise set has_texcompression again.
void glinfo() {
  clamptoedge_ok = pointsprite_ok = 1;
  const char *renderer = glstring(GL_RENDERER);
  if (!renderer) {
    dbgprintf("Anonymous Renderer\n");
    return;
  }
  dbgprintf("Renderer (%s)\n", renderer);
  const char *vendor = glstring(GL_VENDOR), *version = glstring(GL_VERSION);
  dbgprintf("Vendor (%s)\n", vendor ? vendor : "");
  dbgprintf("Version (%s)\n", version ? version : "");
  if (strcmp(renderer, "Mesa DRI Rage128 20010405 AGP 1x") == 0) {
    dbgprintf("  Incorrect CLAMP_TO_EDGE\n");
    clamptoedge_ok = 0;
  }
  if (strcmp(renderer, "ATI RADEON X800 XL") == 0) {
    dbgprintf("  Incorrect POINT_SPRITE\n");
    pointsprite_ok = 0;
  }
  // 27 is the length of the whole literal, so any renderer string that begins with it matches; the
  // two tests above need the entire string to be equal.
  if (strncmp(renderer, "Mesa DRI Intel(R) Ivybridge", 27) == 0) {
    dbgprintf("  Incorrect texture compression, disabling\n");
    has_texcompression = 0;
  }
}

// Entry points are looked up only for extensions the driver lists, because a non-null address
// alone does not prove that the function is supported.
void initglext() {
  dbgprintf("Init OpenGL extensions\n");
  has_vbo = hasglext("GL_ARB_vertex_buffer_object");
  has_multitex = hasglext("GL_ARB_multitexture");
  has_texenvcombine = hasglext("GL_EXT_texture_env_combine");
  has_genmipmap = hasglext("GL_SGIS_generate_mipmap");
  has_texcompression = hasglext("GL_ARB_texture_compression");
  has_pointsprite = hasglext("GL_ARB_point_sprite");
  dbgprintf("supported_ARB_vertex_buffer_object = %d\n", has_vbo);
  dbgprintf("supported_ARB_multitexture = %d\n", has_multitex);
  dbgprintf("supported_EXT_texture_env_combine = %d\n", has_texenvcombine);
  dbgprintf("supported_SGIS_generate_mipmap = %d\n", has_genmipmap);
  dbgprintf("supported_ARB_texture_compression = %d\n", has_texcompression);
  dbgprintf("supported_ARB_point_sprite = %d\n", has_pointsprite);
  if (has_vbo) {
    lookup(glBindBufferARB_p, "glBindBufferARB");
    quitif(!glBindBufferARB_p, "Bad Address, glBindBufferARB\n");
    lookup(glDeleteBuffersARB_p, "glDeleteBuffersARB");
    lookup(glGenBuffersARB_p, "glGenBuffersARB");
    lookup(glIsBufferARB_p, "glIsBufferARB");
    lookup(glBufferDataARB_p, "glBufferDataARB");
    lookup(glBufferSubDataARB_p, "glBufferSubDataARB");
    lookup(glGetBufferSubDataARB_p, "glGetBufferSubDataARB");
    lookup(glMapBufferARB_p, "glMapBufferARB");
    lookup(glUnmapBufferARB_p, "glUnmapBufferARB");
    lookup(glGetBufferParameterivARB_p, "glGetBufferParameterivARB");
    lookup(glGetBufferPointervARB_p, "glGetBufferPointervARB");
  }
  if (has_multitex) {
    lookup(glActiveTextureARB_p, "glActiveTextureARB");
    quitif(!glActiveTextureARB_p, "No glActiveTextureARB");
    lookup(glMultiTexCoord2fARB_p, "glMultiTexCoord2fARB");
    quitif(!glMultiTexCoord2fARB_p, "No glMultiTexCoord2fARB");
  }
  if (has_pointsprite) {
    lookup(glPointParameterfARB_p, "glPointParameterfARB");
    quitif(!glPointParameterfARB_p, "No glPointParameterfARB");
    lookup(glPointParameterfvARB_p, "glPointParameterfvARB");
    quitif(!glPointParameterfvARB_p, "No glPointParameterfvARB");
  }
  dbgprintf("supported_GLX_SGI_swap_control = %d\n", has_swapcontrol);
  glinfo();
}

// A frame style: the main border, the title plate and its height, the
// main border's inner rectangle and the second border; the second one is
// made active.
static void borderstyle(const char *main, int32_t titleh, float lo, float hi, const char *second) {
  char path[PATHSIZE + 40];
  snprintf(path, sizeof path, "%s/%s", datapath, main);
  setborderfile(path);
  snprintf(path, sizeof path, "%s/guititle.tga", datapath);
  settitlefile(path, titleh);
  // lo and hi serve both axes, so the inner rectangle is square: 15 to 497 in the standard style,
  // 17 to 495 in the thin one.
  setborderuv(lo, lo, hi, hi);
  snprintf(path, sizeof path, "%s/%s", datapath, second);
  setborderfile2(path);
  SetActiveGUIBorderTexture(path);
}

void setborders() { borderstyle("guiborder.tga", 11, 15, 497, "guiborder_thin.tga"); }

void setthinborders() { borderstyle("guiborder_thin.tga", 5, 17, 495, "guiborder_thin.tga"); }

// firsttreemodel comes from the second load alone. InitGLStuff hands it to registerworldhooks, so
// this has to run before that.
void loadtrees() {
  char path[PATHSIZE + 20];
  snprintf(path, sizeof path, "%s/orv3mod.t3f", datapath);
  loadmodelfile(path, 0);
  scalemodels(0.5f);
  snprintf(path, sizeof path, "%s/trees.t3f", datapath);
  firsttreemodel = loadmodelfile(path, 1);
}

// A particle picture that is missing leaves its particles untextured rather
// than ending the program: the data directory may come without them.
static uint32_t fxtexture(const char *datadir, const char *file) {
  char path[PATHSIZE + 100];
  snprintf(path, sizeof path, "%s/%s", datadir, file);
  if (!fileexists(path)) {
    dbgprintf("*** Warning: no particle picture %s\n", path);
    return 0;
  }
  return maxtex(path, 2, 100, 0);
}

// Each picture is looked for separately: if one is missing its texture is 0 and the other is still
// loaded.
void loadfxtextures(const char *datadir, const char *explosion, const char *smoke) {
  const uint32_t s = fxtexture(datadir, smoke);
  const uint32_t e = fxtexture(datadir, explosion);
  setfxtextures(e, s);
}

// Needs the window and its GL context to be open. It returns 1 whenever it returns at all, so the
// value carries no failure report.
int32_t InitGLStuff() {
  dbgprintf("-- InitGLStuff --\n");
  initglstate();
  // Shows an empty frame at once instead of leaving undefined buffer contents on the screen during
  // the loads.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  swapbuffers();
  if (!noglext) initglext();
  // Has to come after initglext, because glinfo sets clamptoedge_ok to 1 for most renderers.
  if (badgl) clamptoedge_ok = 0;
  // Level 0 turns all linear filtering off and 3 or more adds trilinear; 1 and 2 leave the flags
  // as they were. The ground tiles below get their own switch from level 2 on.
  if (glfiltering == 0) texminlinear = texmaglinear = textrilinear = 0;
  if (glfiltering >= 3) textrilinear = 1;
  dbgprintf("orvdata_path = %s\n", datapath);
  setguicolor(1, 1, 1, 1);
  loadguitex(datapath);
  registerdialoghooks();
  registerturnscreens();
  char path[PATHSIZE + 40];
  snprintf(path, sizeof path, "%s/guiborder.tga", datapath);
  setborderfile(path);
  snprintf(path, sizeof path, "%s/guititle.tga", datapath);
  settitlefile(path, titleheight);
  snprintf(path, sizeof path, "%s/guiborder_thin.tga", datapath);
  setborderfile2(path);
  setborderuv2(17, 17, 495, 495);
  setguicolor(1, 1, 1, 1);
  setboxcolor(0, 0, 0, 0.75f);
  setborders();
  // A setting of 60 gives an opacity of 0.6; a negative one means unset and gives 0.85.
  setspritecolor(1, 1, 1, guiopacity >= 0 ? guiopacity / 100.0f : 0.85f);
  setguicolor(1, 1, 1, 1);
  if (optgamma > 0) setgamma(optgamma);
  // pleasewait places its text by vscrw and vscrh before drawframe works them out, so they must
  // fit the window already.
  virtualscreen(scrw, scrh, &vscrw, &vscrh);
  layoutw = vscrw;
  layouth = vscrh;
  // Low texture quality applies to the font here. It is lifted below for the particle pictures,
  // then set again for the models and ground tiles, and stays set after the return.
  if (texqual < 3) texreduced = 1;
  snprintf(path, sizeof path, "%s/smallfont.trs", datapath);
  InitPrint(path, -0.08f);
  pleasewait();
  texreduced = 0;
  loadfxtextures(datapath, "expl_white.tga", "smoke_white.tga");
  setpart2dtexnames(datapath);
  // An amount of 2 allows 10000 particles and 0 none; a negative one means unset and counts as 4,
  // giving 20000.
  setparticlemax(5000 * (partamount >= 0 ? partamount : 4));
  if (texqual < 3) texreduced = 1;
  setmodeltexlimit(maxtexsize);
  dbgprintf("tavrel_texshrink %d\n", 0);
  modelstart();
  loadtrees();
  registerworldhooks(firsttreemodel);
  settiletexlimit(maxtexsize);
  clearhfield();
  createtiletex(datapath, glfiltering >= 2);
  setskynames(datapath, mappath, localmappath);
  InitMassBox();
  return 1;
}
