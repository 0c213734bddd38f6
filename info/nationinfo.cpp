/*
 * Puts scale effects into words, picks a magic site's picture and class, and computes the score
 * graphs' geometry without drawing anything itself. The graph functions all read endstats and
 * gameinfo: graphturns gives the recorded length, graphmax the vertical scale over what the viewer
 * may see, and graphlines joins the two into segments. A viewer of -1 lifts the visibility limit.
 * graphcount and graphaction keep the selected graph within those the current victory condition
 * offers.
 */
#include "info/nationinfo.h"

#include <cstdio>
#include <cstdlib>

#include "game/records_gameinfo.h"
#include "game/records_tables.h"
#include "game/rules_alliance.h"
#include "game/rules_kingdom.h"
#include "game/statsvisibility.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "info/stats.h"

namespace {

// Unrest each turmoil point takes off; the constant has no mod keyword.
constexpr int32_t TURMOILUNREST = 1;
// The nation attribute that leaves supplies out of the death scale.
constexpr int32_t NA_NODEATHSUPPLY = 170;

// The turn is clamped, so -1 reads turn 0 and STATTURNS reads the last column. The graph and
// nation are not checked here; callers must pass indexes inside the table.
int32_t seriesvalue(int32_t graph, int32_t t, int32_t k) {
  if (t < 0) t = 0;
  if (t >= STATTURNS) t = STATTURNS - 1;
  return endstats.series[graph][t][k];
}

bool validgraph(int32_t graph) { return graph >= 0 && graph < GRAPHS; }

// The last turn of k's line that the viewer may see, -1 none.
int32_t seenupto(int32_t viewer, int32_t k, int32_t graph) {
  // The result is a turn index, not a count: 12 recorded turns give 11. The -1 for a viewer
  // outside the nations makes graphmax's turn loop run zero times.
  if (viewer == -1) return graphturns() - 1;
  if (viewer < FIRSTNATION || viewer >= MAXKINGDOMS) return -1;
  return getinfolevel(viewer, k, graph);
}

int32_t imin(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace

// The buffer is emptied first, so a value that matches no branch leaves an empty string. Plus
// signs are written in the format, while minus signs mostly come from the product itself: with a
// turmoilincome of 3, v = -2 prints "Income +6%" and v = 2 prints "Income -6%".
void scaleeffecttext(int32_t nation, int32_t i, int32_t v, char *buffer, size_t size) {
  if (!buffer || size == 0) return;
  if (size > 1000) size = 1000;
  buffer[0] = '\0';
  switch (i) {
    case 0:
      if (v < 0)
        snprintf(buffer, size, "Income +%d%%, random events %d%%, unrest reduction +%d", -turmoilincome * v,
                 turmoilevents * v, -TURMOILUNREST * v);
      else if (v > 0)
        snprintf(buffer, size, "Income %d%%, random events +%d%%, unrest reduction -%d", -turmoilincome * v,
                 turmoilevents * v, TURMOILUNREST * v);
      break;
    case 1:
      if (v < 0)
        snprintf(buffer, size, "Income +%d%%, resources +%d%%", -slothincome * v, -slothresources * v);
      else if (v > 0)
        snprintf(buffer, size, "Income %d%%, resources %d%%", -slothincome * v, -slothresources * v);
      break;
    case 2: {
      // What counts is the distance from natheat, not the sign of v. With a natheat of 1, v = -2
      // gives d = 3 and v = 1 gives an empty text, while v = 0 still has an effect.
      const int32_t d = std::abs(natheat(nation) - v);
      if (d != 0) snprintf(buffer, size, "Income %d%%, supplies %d%%", -coldincome * d, -coldsupply * d);
      break;
    }
    case 3: {
      const bool supply = natattr(nation, NA_NODEATHSUPPLY) == 0;
      // The growth product is printed straight after "0.", so a deathdeath of 2 at v = -3 reads
      // +0.6%. Products of 1 to 9 therefore stand for tenths of a percent.
      if (v < 0 && supply)
        snprintf(buffer, size, "Income +%d%%, supplies +%d%%, growth +0.%d%%", -deathincome * v, -deathsupply * v,
                 -deathdeath * v);
      else if (v < 0)
        snprintf(buffer, size, "Income +%d%%, growth +0.%d%%", -deathincome * v, -deathdeath * v);
      else if (v > 0 && supply)
        snprintf(buffer, size, "Income %d%%, supplies %d%%, growth -0.%d%%", -deathincome * v, -deathsupply * v,
                 deathdeath * v);
      else if (v > 0)
        snprintf(buffer, size, "Income %d%%, growth -0.%d%%", -deathincome * v, deathdeath * v);
      break;
    }
    case 4:
      // Events become more frequent on both sides of 0, so the negative branch multiplies by -v.
      // With luckevents 5, both v = 2 and v = -2 print +10%; the chance of a good event is what
      // changes sign.
      if (v > 0)
        snprintf(buffer, size, "Random events +%d%%, event is good %d%%", luckevents * v, -misfortune * v);
      else if (v < 0)
        snprintf(buffer, size, "Random events +%d%%, event is good +%d%%", luckevents * -v, -misfortune * v);
      break;
    case 5:
      if (v < 0)
        snprintf(buffer, size, "Research +%d RP", scaleidx(v));
      else if (v > 0)
        snprintf(buffer, size, "Research %d RP", scaleidx(v));
      break;
    default:
      if (v != 0) snprintf(buffer, size, "Unknown effect");
      break;
  }
}

int32_t sitepic(int32_t site) {
  if (site < 0 || site >= SITEROWS) return 155;
  const siterow &s = sitedata[site];
  // Each path has three pictures in a row, and levels above 2 share the third. Path 2 at level 4
  // gives 157 + 6 + 2 = 165.
  return 157 + 3 * s.path + (s.level > 2 ? 2 : s.level);
}

int32_t siteclass(int32_t site) {
  if (site < 0 || site >= SITEROWS) return 0;
  int32_t best = 0;
  // The feature list ends at its first 0 or when the array is full. The highest class found wins
  // whatever the order, so a site with features 18 and 62 is class 4, not 2.
  for (int32_t i = 0; i < SITEFEATS && sitedata[site].featid[i] != 0; i++) {
    const int32_t c = sitedata[site].featid[i];
    int32_t cls = 0;
    if (c == 11 || c == 12) cls = 1;
    else if (c == 18) cls = 2;
    else if (c >= 250 && c <= 260) cls = 3;
    else if (c >= 60 && c <= 66) cls = 4;
    if (cls > best) best = cls;
  }
  return best;
}

int32_t graphcount() {
  // Leaving out a graph means dropping the last index, so the victory point series has to stay at
  // the end of the series order.
  return gameinfo.victory == VIC_POINTS || gameinfo.victory == VIC_CUMPOINTS ? GRAPHS : GRAPHS - 1;
}

// endstats.last is an index, so the count is one more; a last of -1 means nothing is recorded and
// gives 0.
int32_t graphturns() { return endstats.last + 1; }

int32_t graphstep() {
  // Integer division: below 200 turns each turn is drawn, 250 turns give a step of 2, and 350 a
  // step of 3. The floor of 1 keeps the loop in graphlines moving.
  const int32_t s = graphturns() / 100;
  return s < 1 ? 1 : s;
}

int32_t graphgoal(int32_t graph) {
  const int32_t v = gameinfo.victory;
  if ((graph == ST_PROVINCES && v == VIC_PROVINCES) || (graph == ST_RESEARCH && v == VIC_RESEARCH) ||
      (graph == ST_ORVANE && v == VIC_ORVANE) ||
      (graph == ST_VICTORYPOINTS && (v == VIC_POINTS || v == VIC_CUMPOINTS)))
    return gameinfo.victoryvalue;
  return -1;
}

int32_t graphmax(int32_t viewer, int32_t graph) {
  if (!validgraph(graph)) return 0;
  int32_t m = 0;
  const int32_t last = graphturns() - 1;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!isplayer2(k)) continue;
    // A nation the viewer knows nothing about yields -1 and adds no turn. The scale is thus built
    // from visible figures and does not give away a hidden nation's height.
    const int32_t upto = imin(seenupto(viewer, k, graph), last);
    for (int32_t t = 0; t <= upto; t++) {
      const int32_t v = seriesvalue(graph, t, k);
      if (v > m) m = v;
    }
  }
  if (graph == ST_VICTORYPOINTS) {
    // This graph reaches at least nbrthrones(-1). The goal raises the scale here in VIC_CUMPOINTS
    // games but not in VIC_POINTS ones, though graphgoal returns it for both.
    const int32_t all = nbrthrones(-1);
    if (all > m) m = all;
    if (gameinfo.victory == VIC_CUMPOINTS && gameinfo.victoryvalue > m) m = gameinfo.victoryvalue;
  } else {
    const int32_t goal = graphgoal(graph);
    if (goal > m) m = goal;
  }
  return m;
}

// Other nations come first and the viewer's own line last, so drawing in array order puts it on
// top. When max is too small, the lines cut off are those at the end, the viewer's own first of
// all.
int32_t graphlines(int32_t viewer, int32_t graph, const int32_t shown[MAXKINGDOMS], float width, graphseg *out,
                   int32_t max) {
  if (!validgraph(graph) || !out || max <= 0) return 0;
  if (viewer != -1 && (viewer < FIRSTNATION || viewer >= MAXKINGDOMS)) return 0;
  const int32_t turns = graphturns(), last = turns - 1, s = graphstep();
  if (turns <= 0) return 0;
  const int32_t m = graphmax(viewer, graph);
  // One recorded turn leaves no width to spread over, a maximum of 0 no
  // height: the lines become points at x 0 and lie on the base line.
  const float xs = turns > 1 ? width / static_cast<float>(turns - 1) : 0.0f;
  // graphmax ignores shown, so hiding a nation does not rescale the others. With a maximum of 40
  // the factor is 12.5, and a value of 10 lies at y 125.
  const float ys = m > 0 ? static_cast<float>(GRAPHHEIGHT) / static_cast<float>(m) : 0.0f;
  int32_t n = 0;
  auto line = [&](int32_t k, int32_t limit, bool own) {
    const bool seen = viewer == -1;
    for (int32_t t = 0; t < limit && n < max; t += s) {
      // The last piece is shortened to end on the final recorded turn: with 250 turns and a step
      // of 2, the piece from 248 ends at 249. A limited viewer's piece also stops at limit, so no
      // later figure is read.
      int32_t e = imin(t + s, last);
      if (!seen) e = imin(e, limit);
      graphseg &g = out[n++];
      g.k = k, g.own = own;
      g.x0 = static_cast<float>(t) * xs;
      g.y0 = static_cast<float>(seriesvalue(graph, t, k)) * ys;
      g.x1 = static_cast<float>(e) * xs + (own ? 0.5f : 0.0f);
      g.y1 = static_cast<float>(seriesvalue(graph, e, k)) * ys;
      g.width = own ? 2.5f : 2.0f;
    }
  };
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!isplayer2(k) || !shown[k] || k == viewer) continue;
    const int32_t limit = viewer == -1 ? turns : imin(getinfolevel(viewer, k, graph), turns);
    if (limit > 0) line(k, limit, false);
  }
  if (viewer >= 0 && isplayer2(viewer) && shown[viewer]) {
    const int32_t limit = imin(getinfolevel(viewer, viewer, graph), turns);
    if (limit > 0) line(viewer, limit, true);
  }
  return n;
}

void graphcolour(int32_t k, float rgb[3]) {
  for (int32_t i = 0; i < 3; i++) rgb[i] = k >= 0 && k < MAXKINGDOMS ? nationdata[k].color[i] : 1.0f;
  // Raises each component by a tenth, capped at 1, until the weighted brightness reaches 0.2. Pure
  // blue at 0.8 starts at 0.16 and gets there in three steps. Black stays black however often it
  // is multiplied, so the limit of 10 rounds is what ends the loop for it.
  for (int32_t n = 0; n < 10 && 0.5f * rgb[1] + 0.2f * (rgb[0] + rgb[2]) < 0.2f; n++)
    for (int32_t i = 0; i < 3; i++) rgb[i] = rgb[i] * 1.1f > 1.0f ? 1.0f : rgb[i] * 1.1f;
}

int32_t graphaction(int32_t selected, int32_t action) {
  const int32_t count = graphcount();
  // The selection may come from a game with more graphs, so it is brought into range before use.
  // With 7 graphs, action 1 on graph 6 wraps to 0, and action 17 names a graph that is not offered
  // and keeps the selection.
  if (selected >= count) selected = count - 1;
  if (selected < 0) selected = 0;
  if (action == 1) return selected + 1 >= count ? 0 : selected + 1;
  if (action >= 10 && action <= 19 && action - 10 < count) return action - 10;
  return selected;
}
