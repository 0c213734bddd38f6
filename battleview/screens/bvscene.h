// What the frame driver and the graphics start-up ask of the battle view:
// the battlefield and its fog, the world and its overlays, picking the
// ground under the mouse and the view's own start-up steps.
#pragma once
#include <cstdint>

struct batfieldrec {
  float ox, oz;       // field origin; ox below 0 when there is no field
  int16_t w, d;       // width and depth in squares
  int32_t hfw, hfd;   // height-field width and depth
  int32_t lnr;        // battle province
  int32_t specialsky;
  int32_t snow, rain;
};
extern batfieldrec batfield;
// Takes the field the battle map laid, in province lnr.
void setbatfield(int32_t lnr);

struct batfogrec {
  int32_t level;      // 0 off
  int32_t mode;       // GL fog mode
  float start, end, density;
  float col[3];
  float pulseamp;     // 0 none
  int32_t pulseperiod;  // ms, a power of two
  char skybox[100];   // empty none
  float light[4];     // light direction
  float groundlo, groundhi;
  int32_t nofxupdate, noworld;  // suspend effect updates and world drawing while a battle computes
  int32_t grid, teamsquares, debugmarks;
  int32_t cammode;
  int32_t shakems;    // camera shake countdown
};
extern batfogrec batfog;

// The visible square range of the world drawing.
struct bvrange {
  int32_t x0, x1, z0, z1;
};

void drawworld(float camx, float eyeh, float camz, bvrange vis);
void drawgrid(float r, float g, float b, float a);
void drawteamsquares();
void drawsqmarker(float alpha);
void drawmassboxes(float seconds, float camx, float camz, bvrange vis);
void drawfloattexts();
void flashfx(float seconds);
// The ground point under the mouse (800 x 600 units): non-zero on a hit.
int32_t groundpick(float camx, float camz, float mx, float my, float tolerance, float *outx, float *outz);
void createtiletex(const char *datadir, int32_t hiquality);
void InitMassBox();
void debugmarkers();  // a small particle on every marked battlefield square
