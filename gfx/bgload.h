// The background image loader: one worker thread decodes pictures from disk
// while the main thread keeps drawing. The main thread polls: the first
// request posts a job, later ones answer "not ready" until the worker is
// done, and the one after that hands the pixels over and frees the job.
#pragma once
#include <cstdint>

enum { BGJOBS = 20, BGNAMESIZE = 2500 };

struct bgjob {
  int32_t state;  // 0 free, 1 posted
  int32_t done;   // set last by the worker, read under the table lock
  char file[BGNAMESIZE];
  int32_t alphamode;
  int32_t result;   // 1 decoded, -1 failed
  uint8_t *pixels;  // owned by the job until handed over
  int32_t w, h;
};
extern bgjob bgjobs[BGJOBS];
extern int32_t bghighjob;  // -1 empty

int32_t startbgload();  // 1; starts the worker once
// 1 with the pixels (the caller owns them), -1 when decoding failed (the job
// is gone), 0 when not ready or no job slot is free.
int32_t bgload(const char *file, int32_t *w, int32_t *h, int32_t alphamode, uint8_t **pixels);
// A texture of the picture once decoded, 0 until then; a picture that cannot
// be decoded ends the program.
uint32_t bgload_CreateMaxTexture(const char *file, int32_t alphamode, int32_t brightness, int32_t wrap,
                                 int32_t maxsize);
