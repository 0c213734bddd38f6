// The layout check over the screen registry, from the GUI areas the screens
// built (not from pixels): at each of the four window sizes, for every
// registered screen, every item lies inside its box, no text crosses a
// frame line of its box or of a sub-box, no two texts or pictures overlap
// unless the screen lays one over the other, and a title stands on its
// plate with a luminance contrast of at least 4.5. Then the stability check:
// a box keeps its place and width while the pointer goes over its items.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/window.h"
#include "gui/boxitems.h"
#include "gui/font.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "tests/screens/registry.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/display/uiscript.h"

namespace {

struct rect {
  float x0, y0, x1, y1;
};

// Overlap beyond half a unit each way counts; touching does not.
bool crosses(const rect &a, const rect &b) {
  const float slack = 0.5f;
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > slack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > slack;
}

bool istext(const guiarea &g) {
  return (g.type == IT_TEXT || g.type == IT_TOGGLE || g.type == IT_RADIO || g.type == IT_INPUT) && g.text[0] &&
         strcmp(g.text, " ") != 0;
}

bool ispicture(const guiarea &g) {
  return g.type == IT_SPRITE || g.type == IT_TEX || g.type == GA_SHEETSPRITE || g.type == GA_ROTSPRITE ||
         g.type == GA_BLINK || (g.type == GA_TEXTURED && g.part == GP_ITEM);
}

// Where a text's letters are: the glyph cell without the space above and
// below the letters; an input's field belongs to it.
rect inkof(const guiarea &g) {
  const float base = g.y + glyphoffset * g.h;
  float x1 = g.x + g.w;
  if (g.type == IT_INPUT) x1 = std::max(x1, g.x + g.v + g.du);
  float x0 = g.x;
  if (g.type == IT_INPUT && g.text[0]) x0 = std::min(x0, g.x + g.v - 5 - static_cast<float>(textwidth(g.text)) * g.h);
  return {x0, base + 0.15f * g.h, x1, base + 0.85f * g.h};
}

rect rectof(const guiarea &g) {
  if (istext(g)) return inkof(g);
  const float x0 = std::min(g.x, g.x + g.w), x1 = std::max(g.x, g.x + g.w);
  // A slider that shows its value draws it after the bar.
  if (g.type == IT_SLIDER && (g.sprnr == 1 || g.sprnr == 2) && g.ptr) {
    char num[32];
    snprintf(num, sizeof num, "%d", static_cast<int32_t>(*static_cast<int32_t *>(g.ptr) * g.v));
    return {x0, g.y, x1 + g.h * 0.5f + static_cast<float>(textwidth(num)) * g.h * 0.8f, g.y + g.h};
  }
  return {x0, g.y, x1, g.y + g.h};
}

std::string named(int32_t i) {
  const guiarea &g = guiareas[i];
  char where[120];
  const rect r = rectof(g);
  snprintf(where, sizeof where, " at %.0f,%.0f-%.0f,%.0f", r.x0, r.y0, r.x1, r.y1);
  if (istext(g)) return "text \"" + std::string(g.text) + "\"" + where;
  if (g.type == IT_SPRITE || g.type == GA_BLINK)
    return "sprite " + std::to_string(g.sprfile) + "/" + std::to_string(g.sprnr) + where;
  if (g.part == GP_FRAME) return "frame of box " + std::to_string(g.boxnr) + where;
  if (g.part == GP_SUBFRAME) return "sub-box frame" + std::string(where);
  return "picture of type " + std::to_string(g.type) + where;
}

std::string boxname(int32_t b) {
  std::string n = boxes[b].title;
  if (n.empty() && boxes[b].first >= 0 && boxes[b].first <= highestitem) n = boxitems[boxes[b].first].text;
  return "box \"" + n + "\"";
}

// sRGB component to linear light.
float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(float r, float g, float b) {
  return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

// The mean colour of a texture's rectangle (u, v to du, dv), over black.
void texmean(uint32_t tex, float u, float v, float du, float dv, float *rgb) {
  rgb[0] = rgb[1] = rgb[2] = 0;
  if (!tex) return;
  glBindTexture(GL_TEXTURE_2D, tex);
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  const int32_t x0 = static_cast<int32_t>(std::min(u, du) * w), x1 = static_cast<int32_t>(std::max(u, du) * w);
  // The middle rows: the plate's rim is not where its text stands.
  const int32_t y0 = static_cast<int32_t>((std::min(v, dv) * 0.6f + std::max(v, dv) * 0.4f) * h);
  const int32_t y1 = static_cast<int32_t>((std::min(v, dv) * 0.4f + std::max(v, dv) * 0.6f) * h);
  double sum[3] = {0, 0, 0};
  int64_t n = 0;
  for (int32_t y = y0; y <= y1 && y < h; y++)
    for (int32_t x = x0; x < x1 && x < w; x++, n++) {
      const uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
      for (int32_t c = 0; c < 3; c++) sum[c] += p[c] / 255.0 * (p[3] / 255.0);
    }
  if (n)
    for (int32_t c = 0; c < 3; c++) rgb[c] = static_cast<float>(sum[c] / n);
}

// The faults of the areas on show, the first of each kind.
enum { F_OUTSIDE, F_CROSSES, F_OVERLAP, F_CONTRAST, F_PLATE, FAULTKINDS };
struct faults {
  std::string first[FAULTKINDS];
  void add(int32_t kind, const std::string &why) {
    if (first[kind].empty()) first[kind] = why;
  }
};

void layoutfaults(faults &out) {
  for (int32_t b = 0; b <= highestbox; b++) {
    const box &bx = boxes[b];
    if (bx.w <= 0 || bx.h <= 0) continue;
    const rect inside = {bx.x - 2.5f, bx.y - 1.5f, bx.x + bx.w + 2.5f, bx.y + bx.h + 1.5f};
    std::vector<int32_t> items, frames;
    int32_t title = -1, plate = -1, fill = -1, plates = 0;
    rect platerect{};  // all the plate's parts
    for (int32_t i = 0; i <= highestarea; i++) {
      const guiarea &g = guiareas[i];
      if (g.h <= 0 || g.boxnr != b) continue;
      if (g.part == GP_ITEM || g.part == GP_OVERITEM) {
        if (g.type != GA_SCROLLBAR && g.w != 0) items.push_back(i);
      } else if (g.part == GP_FRAME || g.part == GP_SUBFRAME) {
        frames.push_back(i);
      } else if (g.part == GP_TITLE) {
        title = i;
      } else if (g.part == GP_TITLEPLATE) {
        if (plate < 0 || g.w > guiareas[plate].w) plate = i;
        const rect r = rectof(g);
        platerect = plates++ ? rect{std::min(platerect.x0, r.x0), std::min(platerect.y0, r.y0),
                                    std::max(platerect.x1, r.x1), std::max(platerect.y1, r.y1)}
                             : r;
      } else if (g.part == GP_FRAMEFILL && fill < 0) {
        fill = i;
      }
    }
    for (int32_t i : items) {
      const guiarea &g = guiareas[i];
      if (!istext(g) && !ispicture(g) && g.type != IT_BAR && g.type != IT_SLIDER && g.type != IT_GAUGE) continue;
      const rect r = rectof(g);
      if (r.x0 < inside.x0 || r.y0 < inside.y0 || r.x1 > inside.x1 || r.y1 > inside.y1)
        out.add(F_OUTSIDE, named(i) + " lies outside its " + boxname(b));
      if (istext(g))
        for (int32_t f : frames)
          if (crosses(r, rectof(guiareas[f])))
            out.add(F_CROSSES, named(i) + " crosses the " + named(f) + " of its " + boxname(b));
    }
    // Texts and pictures of the box against each other, and against free
    // ones drawn after the box's frame (which therefore show over it).
    std::vector<int32_t> shown = items;
    const int32_t after = fill >= 0 ? fill : items.empty() ? highestarea + 1 : items.front();
    for (int32_t i = after; i <= highestarea; i++) {
      const guiarea &g = guiareas[i];
      if (g.h > 0 && g.boxnr < 0 && (istext(g) || ispicture(g))) {
        const rect r = rectof(g);
        if (crosses(r, {bx.x, bx.y, bx.x + bx.w, bx.y + bx.h})) shown.push_back(i);
      }
    }
    for (size_t m = 0; m < shown.size(); m++) {
      const guiarea &a = guiareas[shown[m]];
      if (!istext(a) && !ispicture(a)) continue;
      for (size_t n = m + 1; n < shown.size(); n++) {
        const guiarea &c = guiareas[shown[n]];
        if (!istext(c) && !ispicture(c)) continue;
        if (!istext(a) && !istext(c) && a.boxnr < 0 && c.boxnr < 0) continue;  // free pictures are the screen's own
        if (c.part == GP_OVERITEM || a.part == GP_OVERITEM) continue;
        if (crosses(rectof(a), rectof(c)))
          out.add(F_OVERLAP, named(shown[m]) + " and " + named(shown[n]) + " overlap in " + boxname(b));
      }
    }
    if (title >= 0 && plate >= 0) {
      const guiarea &t = guiareas[title], &p = guiareas[plate];
      const rect tr = inkof(t);
      float prgb[3] = {p.red, p.green, p.blue};
      if (p.type == GA_TEXTURED) {
        texmean(p.tex, p.u, p.v, p.du, p.dv, prgb);
        prgb[0] *= p.red, prgb[1] *= p.green == 0.99f ? 1 : p.green, prgb[2] *= p.blue;
      }
      const float pa = std::min(1.0f, std::max(p.alpha1, p.alpha));
      for (float &c : prgb) c *= pa;
      float trgb[3] = {t.red, t.green == 0.99f ? 1 : t.green, t.blue};
      for (int32_t c = 0; c < 3; c++) trgb[c] = trgb[c] * t.alpha + prgb[c] * (1 - t.alpha);
      const float lp = luminance(prgb[0], prgb[1], prgb[2]), lt = luminance(trgb[0], trgb[1], trgb[2]);
      const float ratio = (std::max(lp, lt) + 0.05f) / (std::min(lp, lt) + 0.05f);
      if (ratio < 4.5f) {
        char r[160];
        snprintf(r, sizeof r, " and its plate differ in luminance by %.2f (%.3f against %.3f)", ratio, lt, lp);
        out.add(F_CONTRAST, named(title) + r + " in " + boxname(b));
      }
      const rect &pr = platerect;
      if (tr.x0 < pr.x0 - 0.5f || tr.x1 > pr.x1 + 0.5f || tr.y0 < pr.y0 - 0.5f || tr.y1 > pr.y1 + 0.5f)
        out.add(F_PLATE, named(title) + " is not on its " + named(plate) + " in " + boxname(b));
    }
  }
}

using Layout = RegistryTest;

TEST_F(Layout, EveryScreenAtEverySize) {
  const int32_t sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1600, 1200}};
  std::map<std::string, std::vector<std::string>> found;  // screen: its faults at the sizes
  for (auto &sz : sizes) {
    ASSERT_EQ(windowsize(sz[0], sz[1]), "");
    const unrastered areasonly;
    for (const screenentry &e : registry()) {
      const std::string at = std::to_string(sz[0]) + " x " + std::to_string(sz[1]);
      faults fault;
      uiscript s;
      s.name = "layout_" + std::to_string(sz[0]);
      s.shots = false;
      uistep look = uicheck(e.box, [&] { layoutfaults(fault); });
      const bool leaves = e.leave.key || e.leave.action || !e.leave.text.empty();
      if (leaves) look.frames = 2;  // first-frame sizes settled; a screen that returns by itself has no more
      s.steps.push_back(look);
      if (leaves) {
        uistep leave = e.leave;
        leave.box = e.box;
        s.steps.push_back(leave);
      }
      const std::string ran = uirun(s, e.open);
      EXPECT_EQ(ran, "") << e.name << " at " << at;
      for (const std::string &f : fault.first)
        if (!f.empty()) found[e.name].push_back(at + ": " + f);
    }
  }
  ASSERT_EQ(windowsize(1024, 768), "");
  for (auto &[name, list] : found)
    for (auto &f : list) ADD_FAILURE() << name << " at " << f;
  if (!found.empty()) ADD_FAILURE() << found.size() << " screens fail the layout check";
}

// The screens a new player passes first, against their stored pictures at
// 1024 x 768 (the registry's fixtures open them).
// Without the registry's battle, which is hosted once a process.
class LayoutPictures : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    animback = 0;
  }
};

TEST_F(LayoutPictures, FirstScreens) {
  const struct {
    const char *screen, *picture;
  } shown[] = {{"Select Nation", "selectnation"}, {"Select Physical Form", "physicalform"}, {"Game Tools", "gametools"}};
  for (auto &p : shown) {
    const screenentry *e = nullptr;
    for (const screenentry &r : registry())
      if (strcmp(r.name, p.screen) == 0) e = &r;
    ASSERT_NE(e, nullptr) << p.screen;
    uiscript s;
    s.name = p.picture;
    uistep look = uicheck(e->box, [&] {
      const std::string why = matchpicture(lastframe, storedpictures() + "/" + p.picture + ".tga");
      if (!why.empty()) uifail(why);
    });
    look.frames = 2;
    uistep leave = e->leave;
    leave.box = e->box;
    s.steps = {look, leave};
    EXPECT_EQ(uirun(s, e->open), "") << p.screen;
  }
}

}  // namespace

namespace {

// Where the pointer goes: the middle of up to eight clickable items of the
// first box, spread over it.
struct hoverrun {
  float x = 0, w = 0, top = 0;
  std::vector<std::pair<float, float>> targets;
  std::string fault;
};

void hovertargets(hoverrun &h) {
  std::vector<int32_t> hits;
  for (int32_t i = 0; i <= highestarea; i++) {
    const guiarea &g = guiareas[i];
    if (g.h > 0 && g.boxnr == 0 && g.action > 0 && (g.part == GP_ITEM || g.part == GP_OVERITEM)) hits.push_back(i);
  }
  const size_t n = std::min<size_t>(hits.size(), 8);
  for (size_t k = 0; k < n; k++) {
    const guiarea &g = guiareas[hits[k * hits.size() / n]];
    h.targets.push_back({g.x + g.w * 0.5f, g.y + g.h * 0.5f});
  }
}

using Stability = RegistryTest;

TEST_F(Stability, ABoxStaysPutUnderThePointer) {
  ASSERT_EQ(windowsize(1024, 768), "");
  const unrastered areasonly;
  std::map<std::string, std::string> moved;
  for (const screenentry &e : registry()) {
    const bool leaves = e.leave.key || e.leave.action || !e.leave.text.empty();
    if (!leaves) continue;  // it returns by itself
    hoverrun h;
    uiscript s;
    s.name = "hover";
    s.shots = false;
    for (int32_t k = 0; k <= 8; k++) {
      uistep st = uicheck(e.box, [&h, k] {
        if (highestbox < 0) return;
        const box &b = boxes[0];
        if (k == 0) {
          h.x = b.x, h.w = b.w, h.top = b.y + b.h;
          hovertargets(h);
        } else if (h.fault.empty() && (std::fabs(b.x - h.x) > 0.5f || std::fabs(b.w - h.w) > 0.5f ||
                                       std::fabs(b.y + b.h - h.top) > 0.5f)) {
          char why[200];
          snprintf(why, sizeof why, "box \"%s\" went from x %.0f, width %.0f, top %.0f to %.0f, %.0f, %.0f", b.title,
                   h.x, h.w, h.top, b.x, b.w, b.y + b.h);
          h.fault = why;
        }
        if (k < static_cast<int32_t>(h.targets.size())) {
          const auto [x, y] = h.targets[static_cast<size_t>(k)];
          pushmotion(static_cast<int32_t>(x * scrw / vscrw), scrh - 1 - static_cast<int32_t>(y * scrh / vscrh));
        }
      });
      st.frames = 2;
      s.steps.push_back(st);
    }
    uistep leave = e.leave;
    leave.box = e.box;
    s.steps.push_back(leave);
    EXPECT_EQ(uirun(s, e.open), "") << e.name;
    if (!h.fault.empty()) moved[e.name] = h.fault;
  }
  for (auto &[name, why] : moved) ADD_FAILURE() << name << ": " << why;
}

// Choose Participants as a player works it: clicks that change a row's
// player and add rows move neither the box's sides nor its top, so the next
// click lands on the line the pointer is on.
// Without the registry's battle (hosted once a process, by the test above).
using ClickStability = LayoutPictures;

TEST_F(ClickStability, ChooseParticipantsStaysPutUnderTheClicks) {
  const screenentry *e = nullptr;
  for (const screenentry &r : registry())
    if (strcmp(r.name, "Choose Participants") == 0) e = &r;
  ASSERT_NE(e, nullptr);
  float x = 0, w = 0, top = 0;
  std::string fault;
  auto same = [&] {
    const box &b = boxes[0];
    if (fault.empty() && (std::fabs(b.x - x) > 0.5f || std::fabs(b.w - w) > 0.5f || std::fabs(b.y + b.h - top) > 0.5f))
      fault = "from x " + std::to_string(x) + ", width " + std::to_string(w) + ", top " + std::to_string(top) +
              " to " + std::to_string(b.x) + ", " + std::to_string(b.w) + ", " + std::to_string(b.y + b.h);
  };
  uiscript s;
  s.name = "participantclicks";
  s.shots = false;
  s.steps.push_back(uicheck(e->box, [&] { x = boxes[0].x, w = boxes[0].w, top = boxes[0].y + boxes[0].h; }));
  // "<Add new player>" three times, then the first row's player cell (its
  // code 2000) round its players: Human, the computer levels, Closed.
  for (int32_t k = 0; k < 9; k++) {
    uistep click = uicheck(e->box, [&] { same(); });
    click.action = k < 3 ? 1 : 2000;
    s.steps.push_back(click);
  }
  s.steps.push_back(uicheck(e->box, [&] { same(); }));
  uistep leave = e->leave;
  leave.box = e->box;
  s.steps.push_back(leave);
  EXPECT_EQ(uirun(s, e->open), "");
  EXPECT_EQ(fault, "");
}

}  // namespace
