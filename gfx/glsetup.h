// The graphics start-up once the window is open, and the probe of the GL
// implementation and its extensions.
#pragma once
#include <cstdint>

int32_t InitGLStuff();  // 1
void glinfo();
int32_t hasglext(const char *name);  // a whole token of the extension string
void initglext();
void setborders();      // the standard GUI frame style
void setthinborders();  // the thin one
void loadtrees();
void loadfxtextures(const char *datadir, const char *explosion, const char *smoke);

extern int32_t firsttreemodel;  // number of the first model of the tree file, -1 none

// Extension entry points, none when the extension is missing.
extern void (*glBindBufferARB_p)(uint32_t, uint32_t);
extern void (*glDeleteBuffersARB_p)(int32_t, const uint32_t *);
extern void (*glGenBuffersARB_p)(int32_t, uint32_t *);
extern uint8_t (*glIsBufferARB_p)(uint32_t);
extern void (*glBufferDataARB_p)(uint32_t, intptr_t, const void *, uint32_t);
extern void (*glBufferSubDataARB_p)(uint32_t, intptr_t, intptr_t, const void *);
extern void (*glGetBufferSubDataARB_p)(uint32_t, intptr_t, intptr_t, void *);
extern void *(*glMapBufferARB_p)(uint32_t, uint32_t);
extern uint8_t (*glUnmapBufferARB_p)(uint32_t);
extern void (*glGetBufferParameterivARB_p)(uint32_t, uint32_t, int32_t *);
extern void (*glGetBufferPointervARB_p)(uint32_t, uint32_t, void **);
extern void (*glActiveTextureARB_p)(uint32_t);
extern void (*glMultiTexCoord2fARB_p)(uint32_t, float, float);
extern void (*glPointParameterfARB_p)(uint32_t, float);
extern void (*glPointParameterfvARB_p)(uint32_t, const float *);
