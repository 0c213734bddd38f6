/*
 * Builds the scores page in memory, with one two-column table per statistic and a row for each
 * competing kingdom, then saves it in a single call. The path is checked before any of the page is
 * built. Names pass through escaped on their way into the page, and figures come from endstats at
 * the clamped turn.
 */
#include "info/scores.h"

#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/html.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"

namespace {

// The order must match the series index of endstats, because writescores uses the same s for the
// heading and for the figures.
const char *const SERIESNAMES[STATSERIES] = {"Provinces", "Forts",  "Income",    "Gem Income",
                                             "Research",  "Orvane", "Army Size", "Victory Points"};

// Nation and game names reach the page as text, never as markup.
void escaped(std::string &page, const char *s) {
  for (; *s; s++) {
    const char *ent = htmlentity(*s);
    if (ent)
      page += ent;
    else
      page += *s;
  }
}

// Just the middle part is escaped; before and after are markup and go in unchanged.
void line(std::string &page, const char *before, const char *text, const char *after) {
  page += before;
  escaped(page, text);
  page += after;
}

}  // namespace

int32_t writescores(const char *gname, int32_t turn) {
  char path[PATHSIZE];
  // snprintf returns the length the full path needs, so a result of PATHSIZE or more means it was
  // cut and would name another file.
  int32_t n = snprintf(path, sizeof path, "%s/%s/scores.html", savepath, gname);
  if (n < 0 || n >= PATHSIZE) {
    dbgprintf("Failed to create %s/%s/scores.html: path too long\n", savepath, gname);
    return 0;
  }
  // Turns count from 0 and are clamped to the table; the title shows t + 1, so turn 0 reads "turn
  // 1".
  int32_t t = turn < 0 ? 0 : turn >= STATTURNS ? STATTURNS - 1 : turn;
  char title[600];
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n"
      "<html>\n<head>\n";
  std::string game;
  escaped(game, gname);
  snprintf(title, sizeof title, "Orvanes 4 Scores, %s turn %d", game.c_str(), t + 1);
  page += std::string("<title>") + title + "</title>\n</head>\n<body>\n\n";
  page += std::string("<h3>") + title + "</h3>\n\n";
  for (int32_t s = 0; s < STATSERIES; s++) {
    page += std::string("<h4>") + SERIESNAMES[s] + "</h4>\n";
    page += "<table cellpadding=\"0\" cellspacing=\"0\" border=\"2\" bgcolor=\"#E9E9E9\">\n";
    page += std::string("<tr>\n<td>Nation</td>\n<td>") + SERIESNAMES[s] + "</td>\n</tr>\n";
    // Kingdom 0 is listed when it has a controller; kingdoms 1 to FIRSTNATION - 1 are skipped.
    for (int32_t k = 0; k < MAXKINGDOMS; k++) {
      // The four kingdoms of the special monsters share one name and compete
      // for nothing: a row each would list that name four times.
      if (kingdom[k].controller == CTRL_NONE || (k > 0 && k < FIRSTNATION)) continue;
      line(page, "<tr>\n<td>", nationdata[k].name, "</td>\n");
      page += "<td>" + std::to_string(static_cast<int16_t>(endstats.series[s][t][k])) + "</td>\n</tr>\n";
    }
    page += "</table>\n\n";
  }
  page += "<br><br>\n\n";

  if (!trysavefile(path, page.data(), static_cast<int64_t>(page.size()))) {
    dbgprintf("Failed to create %s\n", path);
    return 0;
  }
  return 1;
}
