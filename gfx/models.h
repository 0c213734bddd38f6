// Model drawing: the records of foundation/t3f.h become GL textures and one
// display list per texture used, compiled on the first draw; cut-outs lose
// their transparent margins; billboards are made on demand. A GL flush
// (delmod) drops every GL object; the next use makes them again.
#pragma once
#include <cstdint>

// Draw states of settmodstate and the lists.
enum {
  TMS_MATT = 0,     // lit, matt material
  TMS_SHINY = 1,    // lit, shiny material
  TMS_CUTOUT = 2,   // two-sided, blended, alpha test
  TMS_CUTOUT2 = 3,
  TMS_BLENDED = 5,  // culled, blended, alpha test
  TMS_SOFT = 6,     // two-sided, blended, no alpha test, no depth writes
  TMS_OVERLAY = 7,
  TMS_SOLID = 8,
};
constexpr float SHINYSPECULAR = 0.22f;  // specular red from which a picture is shiny

extern int32_t modeltexlimit;  // largest side of a model texture, 0 no limit

void CrTexObj(int32_t t);  // CrTexObj: create the GL texture of a picture record
void drawtmod(int32_t n);
void OptimizeTmod(int32_t n);  // compile
void OptimizeTmods();
void CreateTexObjs();
void settmodstate(int32_t state);
void settmodtex(uint32_t tex);
void MakeSimpleBillboard(int32_t n);  // from the model's first quad
void MakeLODBillboard(int32_t n);     // from its distance billboard
void DrawTmodBillboard(int32_t n);
void delmod();  // the GL flush of every model and picture
void trimmod(int32_t n);
void trimmodrect(int32_t n, int32_t first, int32_t t);
int32_t CountTmodTex(int32_t n);
void CrTmodTexObjs(int32_t n);
void EmitTmodTex(int32_t n, int32_t t, int32_t withnormals);
void DOTmod(int32_t n);  // draws only the first list
int32_t TmodUsesTex(int32_t n, int32_t t);
void DrawTmodNormals(int32_t n);
void CheckTmodGL();

// The graphics start-up's steps.
void modelstart();
int32_t loadmodelfile(const char *path, int32_t append);  // number of its first model, -1 none
void scalemodels(float f);
void setmodeltexlimit(int32_t side);
