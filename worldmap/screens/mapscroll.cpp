// The map camera moved by the keys and the mouse, once per frame while a
// screen shows the map. Screen y counts up and picture y down, so looking
// north lowers mapcamy.
#include <cmath>
#include <initializer_list>

#include "game/files_master.h"
#include "game/records_gameinfo.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/window.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"

namespace {
// The wheel, mouse and buttons as scrollmap last saw them; movement is the difference between
// these and the current frame.
int32_t lastwheel;
float lastmx, lastmy;
uint32_t lastbuttons;

// The smallest zoom at which the picture still spans at least 480 by 360 screen pixels. For 4800
// by 1800 the ratios are 0.1 and 0.2, and the larger one, 0.2, holds.
float minzoom() {
  const float w = bigmap.w > 0 ? bigmap.w : 1, h = bigmap.h > 0 ? bigmap.h : 1;
  return std::fmax(480 / w, 360 / h);
}

// A wrapping axis is brought back by one picture size at most: on a width of 3000, -10 becomes
// 2990. Other axes are held within 0..size.
void wrapaxis(float *v, float size, bool wraps) {
  if (wraps) {
    if (*v < 0) *v += size;
    else if (*v >= size) *v -= size;
  } else {
    *v = std::fmin(std::fmax(*v, 0.0f), size);
  }
}

bool held(int32_t key) { return key > 0 && key < KEYTABSIZE && keydowntab[key]; }
}  // namespace

void normalizecam() {
  wrapaxis(&mapcamx, static_cast<float>(bigmap.w), gameinfo.wrapmap & 1);
  wrapaxis(&mapcamy, static_cast<float>(bigmap.h), gameinfo.wrapmap & 2);
}

// Moves the camera so that the view shows no void on axes that do not wrap. With a half view of
// 400 on a picture 3000 wide, mapcamx is held within 400..2600.
void covercam() {
  syncmapscreen();
  if (mapzoom <= 0 || bigmap.w <= 0 || bigmap.h <= 0) return;
  // Half the view in picture pixels: a camera nearer the edge shows the void.
  const float hx = mapvieww / (2 * mapzoom), hy = mapviewh / (2 * mapzoom);
  const auto cover = [](float *v, float half, float size, bool wraps) {
    if (wraps) return;
    if (2 * half >= size) *v = size / 2;  // all of it, with even margins
    else *v = std::fmin(std::fmax(*v, half), size - half);
  };
  cover(&mapcamx, hx, static_cast<float>(bigmap.w), gameinfo.wrapmap & 1);
  cover(&mapcamy, hy, static_cast<float>(bigmap.h), gameinfo.wrapmap & 2);
}

int32_t scrollmap(float t, int32_t mode) {
  syncmapscreen();
  // Mode -1 only takes over the current wheel position and forgets the buttons, so that earlier
  // wheel turns and a button already held cause no jump.
  if (mode == -1) {
    lastwheel = framewheel;
    lastbuttons = 0;
    return 0;
  }
  int32_t changed = 0;
  const int32_t d = wheelzoom ? framewheel - lastwheel : 0;
  lastwheel = framewheel;
  float z = mapzoom;
  if (d != 0) {
    // Three wheel steps multiply the zoom by 1.3. The upper limit of 8 is applied last and so wins
    // over minzoom.
    z = (1 + 0.1f * d) * z;
    z = std::fmax(z, minzoom());
    z = std::fmin(z, 8.0f);
    mapzoom = z;
    changed = 1;
  }
  const uint32_t buttons = static_cast<uint32_t>(framebuttons);
  bool dragging = false;
  for (uint32_t bit : {1u, 4u}) {
    if (bit == 1 && !leftscroll) continue;
    // A drag needs the button down in both this frame and the last; the frame of the press only
    // records where the mouse is.
    if (!(lastbuttons & bit) || !(buttons & bit)) continue;
    dragging = true;
    const float dx = vmousex - lastmx, dy = vmousey - lastmy;
    if (dx != 0 || dy != 0) {
      // Screen pixels become picture pixels: at zoom 2, a drag of 10 moves the camera by 5. The
      // opposite signs keep the map under the pointer, as the two y axes run opposite ways.
      mapcamx -= dx / std::fmax(z, 0.1f);
      mapcamy += dy / std::fmax(z, 0.1f);
      changed = 1;
    }
    break;
  }
  if (edgescroll > 0 && !dragging) {
    float m = 0;
    // Full screen uses a margin of one pixel; in a window the edges scroll only with edgescroll 2,
    // within 15 pixels.
    if (isfullscreen()) m = 1;
    else if (edgescroll == 2) m = 15;
    if (m > 0) {
      const float step = t * 750 / (mapzoom + 0.5f);
      const float w = static_cast<float>(mapscreenw), h = static_cast<float>(mapscreenh);
      if (vmousex >= -m && vmousex < m) mapcamx -= step, changed = 1;
      else if (vmousex >= w - m && vmousex <= w + m) mapcamx += step, changed = 1;
      if (vmousey >= -m && vmousey < m) mapcamy += step, changed = 1;  // the bottom edge looks south
      else if (vmousey >= h - m && vmousey <= h + m) mapcamy -= step, changed = 1;
    }
  }
  normalizecam();
  lastmx = vmousex, lastmy = vmousey;
  lastbuttons = buttons;
  return changed;
}

int32_t keyscrollmap(float t) {
  syncmapscreen();
  // A long frame counts as half a second at most, which limits the jump.
  if (t > 0.5f) t = 0.5f;
  if (t < 0) t = 0;
  const float step = t * 750 / (mapzoom + 0.5f);
  // Zooming goes in small steps by elapsed time: 0.1 seconds gives 75 steps, shrinking the zoom to
  // about 0.93 of its value.
  const int32_t n = static_cast<int32_t>(std::ceil(t * 750));
  const bool ctrl = held(k_lctrl) || held(k_rctrl);
  int32_t changed = 0;
  if (held(k_left)) mapcamx -= step, changed = 1;
  if (held(k_right)) mapcamx += step, changed = 1;
  if (held(k_up) && !ctrl) mapcamy -= step, changed = 1;
  if (held(k_down) && !ctrl) mapcamy += step, changed = 1;
  if (held(k_pgdn) || (held(k_down) && ctrl)) {
    for (int32_t i = 0; i < n; i++) mapzoom *= 0.999f;
    mapzoom = std::fmax(mapzoom, minzoom());
    changed = 1;
  }
  if (held(k_pgup) || (held(k_up) && ctrl)) {
    for (int32_t i = 0; i < n; i++) mapzoom *= 1.001f;
    mapzoom = std::fmin(mapzoom, 8.0f);
    changed = 1;
  }
  normalizecam();
  return changed;
}
