/*
 * Builds the pretender page and rates each form with a rough score. The forms are grouped by
 * strength, from 4 down to 1, and checked against the nations in use. The first table marks who
 * may take which form and counts the marks, the second draws those counts as stars, so it must
 * come after the first, and the third lists the scores. Once the page is closed, the allowed forms
 * of each nation go to standard output as brace lists.
 */
#include <cstdio>
#include <vector>

#include "ai/strength.h"
#include "foundation/html.h"
#include "frontend/pretender.h"
#include "game/monflags.h"
#include "game/rules_abilities.h"
#include "game/rules_montypes.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "info/datadumps.h"

namespace godspage_file {
namespace {

enum { MAXSTARS = 34 };
enum { AB_MAGICBONUS = 22, AB_FORGEBONUS = 118, AB_RESEARCH = 121, AB_SECONDSHAPE = 193, AB_SWAY = 242,
       AB_PATHCOST = 243, AB_EXTRA = 363 };

// NS_END stops the scan, while free rows and rows without a name are only skipped.
std::vector<int32_t> shownnations() {
  std::vector<int32_t> v;
  for (int32_t n = 5; n < NATIONROWS && nationdata[n].state != NS_END; n++)
    if (nationdata[n].state != NS_FREE && nationdata[n].name[0]) v.push_back(n);
  return v;
}

// Forms without the ability count as strength 1, so they still land in a group.
int32_t sway(int32_t m) {
  const int32_t s = getmonfx(m, AB_SWAY);
  return s < 1 ? 1 : s;
}

std::vector<int32_t> godforms(int32_t strength) {
  std::vector<int32_t> v;
  for (int32_t m = 0; m <= highestmon && m < MONROWS; m++)
    if (isgodform(m) && sway(m) == strength) v.push_back(m);
  return v;
}

// out needs room for MAXSTARS + 1 characters and n must not be negative; a count of 40 is drawn as
// 34 stars.
void stars(char *out, int32_t n) {
  if (n > MAXSTARS) n = MAXSTARS;
  for (int32_t i = 0; i < n; i++) out[i] = '*';
  out[n] = 0;
}

}  // namespace
}  // namespace godspage_file
using namespace godspage_file;

godscore godformscore(int32_t m) {
  const monrow &t = mondata[m];
  const bool immobile = (t.flags & MF_IMMOBILE) != 0;
  int32_t fys = monstr(m);
  // Flying is tested first, so a flying form is not cut for being immobile. A strength of 100
  // becomes 175, or 250 with a map move of 5 or more.
  if (t.flags & MF_FLYING) {
    fys = fys * 150 / 100 + 25;
    if (t.mapmove >= 5) fys += 75;
  } else if (immobile) {
    fys /= 5;
  }
  if (t.flags & MF_AQUATIC)
    fys /= 2;
  else if (t.flags & MF_POORAMPHIBIAN)
    fys += 20;
  else if (t.flags & MF_AMPHIBIAN)
    fys += 30;
  // Taken from the adjusted strength but added to spec: 250 gives 83 + 50 = 133.
  const int32_t immortal = (t.flags & MF_IMMORTAL) ? fys / 3 + 50 : 0;
  int32_t mag = 20 * sway(m);  // the magic base of its strength
  int32_t cost = getmonfx(m, AB_PATHCOST);
  if (cost < 10) cost = 10;
  int32_t count = 0;
  for (int32_t p = 0; p < 8; p++) {
    const int32_t lvl = getsa(m, p);
    if (lvl <= 0) continue;
    mag += 20 * lvl;
    count++;
  }
  // Fewer than two paths cost extra, then count as two. With strength 1, cost 10 and one path at
  // level 2, mag is 20 + 40 - 10 - 2 * 6 + 20 = 58 before the magic bonus.
  if (count < 2) mag -= (2 - count) * cost, count = 2;
  mag -= (cost / 4) * (8 - count);
  if (cost <= 10) mag += 20;
  mag += 100 * getmonfx(m, AB_MAGICBONUS);
  int32_t research = getmonfx(m, AB_RESEARCH);
  if (research < -10) research = -10;
  int32_t spec = immortal + 60 * getmonfx(m, AB_EXTRA) + 2 * getmonfx(m, AB_FORGEBONUS) + research;
  if (!immobile) {
    if (t.flags3 & MF3_LDRSUPERIOR) spec += 40;
    if (t.flags3 & MF3_LDREXPERT) spec += 20;
    if (t.flags3 & MF3_LDRPOOR) spec -= 10;
  }
  return {fys, mag, spec, fys - t.gcost + spec + mag};
}

void printgods() {
  const std::vector<int32_t> nations = shownnations();
  const int32_t nn = static_cast<int32_t>(nations.size());
  // Indexed by the position in nations, not by the nation's number.
  std::vector<int32_t> strong(static_cast<size_t>(nn)), weak(static_cast<size_t>(nn));
  html_open("gods.html");
  html_begintable(nn + 1);
  html_cell("God");
  for (int32_t n : nations) html_cell("%s", nationdata[n].tag);
  for (int32_t s = 4; s >= 1; s--) {
    html_header(HTML_WHITE, "Orvane %d", s);
    html_cellclass(HTML_WHITE);
    for (int32_t m : godforms(s)) {
      html_cell("%s (%d)", mondata[m].name, m);
      for (int32_t i = 0; i < nn; i++) {
        const bool ok = godallowed(nations[static_cast<size_t>(i)], m, 0) != 0;
        html_cell("%s", ok ? "*" : "");
        // Strengths 3 and 4 count as strong, 1 and 2 as weak.
        if (ok) (s >= 3 ? strong : weak)[static_cast<size_t>(i)]++;
      }
    }
  }
  html_endtable();
  html_puts("<br><br>");
  html_begintable(3);
  for (int32_t i = 0; i < nn; i++) {
    char a[MAXSTARS + 1], b[MAXSTARS + 1];
    stars(a, strong[static_cast<size_t>(i)] & 0xff);
    stars(b, weak[static_cast<size_t>(i)] & 0xff);
    html_cell("%s", nationdata[nations[static_cast<size_t>(i)]].name);
    html_cell("%s", a);
    html_cell("%s", b);
  }
  html_endtable();
  html_puts("<br><br>");
  html_begintable(4);
  for (int32_t s = 4; s >= 1; s--) {
    html_header(HTML_WHITE, "Orvane %d", s);
    html_cellclass(HTML_WHITE);
    for (int32_t m : godforms(s)) {
      const int32_t shape = getmonfx(m, AB_SECONDSHAPE);
      // Two forms that name each other as second shape are scored once, under the lower number.
      if (shape > 0 && shape < m) continue;
      const godscore g = godformscore(m);
      html_cell("%s", mondata[m].name);
      html_cell("%d", mondata[m].gcost);
      html_cell("fys %d, mag %d, spec %d", g.fys, g.mag, g.spec);
      html_cell("%d", g.total);
    }
  }
  html_endtable();
  html_puts("<br>");
  // Swedish for what the scores leave out; the two escaped bytes are the UTF-8 form of one letter.
  html_puts("R\xc3\xa4knas ej med: Alkemi-bonusar, Auto Summonings, Vis-produktion, anti otur");
  html_puts("<br><br>");
  html_close();
  for (int32_t n : nations) {
    printf("%d: %s\n", n, nationdata[n].name);
    printf("{");
    for (int32_t m = 0; m <= highestmon && m < MONROWS; m++)
      if (godallowed(n, m, 0)) printf("%d,", m);
    // The closing 0 ends the list, also for a nation with no allowed form.
    printf("0}\n");
  }
}
