// Descriptions and pictures that the monster, nation, spell and item
// sections share.
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/descriptions.h"
#include "mods/modexec.h"
#include "mods/modparse.h"
#include "mods/modpasses.h"

enum { DESCRKEYKEPT = 52, DESCRTEXTKEPT = 1000 };

namespace {

struct moddescrtable {
  const char **rows;
  int32_t nrows;
  modtable kept;
  int32_t builtinend;  // index of ":end" before any mod, -1 until first seen
  const char *log;
};

moddescrtable moddescritems = {descrdata, DESCRROWS, MT_DESCR, -1, "  Added descr%d (%s) originalend %d\n"};
moddescrtable moddescrspells = {spldscrdata, SPLDSCRROWS, MT_SPLDSCR, -1,
                                "  Adding spelldescr%d (%s) originalend %d\n"};

int32_t moddescrend(const moddescrtable &t) {
  for (int32_t i = 0; i < t.nrows; i++)
    if (!t.rows[i] || strcmp(t.rows[i], ":end") == 0) return i;
  return t.nrows;
}

void moddescrset(moddescrtable &t, const char *key, const char *text) {
  if (t.builtinend < 0) t.builtinend = moddescrend(t);
  touchtable(t.kept, nullptr);
  int32_t i = 0;
  while (i < t.nrows && t.rows[i] && strcmp(t.rows[i], key) != 0 && strcmp(t.rows[i], ":end") != 0) i++;
  const bool atend = i < t.nrows && (!t.rows[i] || strcmp(t.rows[i], ":end") == 0);
  if (t.kept == MT_DESCR) dbgprintf(t.log, i, key, t.builtinend);
  else dbgprintf2(t.log, i, key, t.builtinend);
  // Room for the key, its text and the end line behind them.
  if (i >= t.nrows - 2) return;
  char k[DESCRKEYLEN], v[DESCRTEXTKEPT];
  mystrcpy(k, key, DESCRKEYKEPT);
  mystrcpy(v, text, DESCRTEXTKEPT);
  if (atend) {
    const char *end = t.rows[i] ? t.rows[i] : ":end";
    t.rows[i] = modstrdup(k);
    t.rows[i + 1] = modstrdup(v);
    t.rows[i + 2] = end;
    return;
  }
  // The texts a mod added live until the restore gives the table back.
  if (i >= t.builtinend) dbgprintf2("   freeing descr %d\n", i);
  t.rows[i] = modstrdup(k);
  t.rows[i + 1] = modstrdup(v);
}

}  // namespace

void itemdescr(const char *key, const char *text) { moddescrset(moddescritems, key, text); }
void spelldescr(const char *key, const char *text) { moddescrset(moddescrspells, key, text); }

int32_t modpicture(const modcursor &c, const char *file, int32_t sheet, int32_t nr, const char *noname,
                   const char *full) {
  if (!file[0]) {
    modrefuse(c, "%s", noname);
    return 0;
  }
  // A picture stays inside the mod directory.
  if (file[0] == '/' || strstr(file, "..")) {
    modrefuse(c, "picture '%s' is outside the mod directory", file);
    return 0;
  }
  if (textonly || !modhooks.replacesprite) return 1;
  char path[PATHSIZE + 600];
  snprintf(path, sizeof path, "%s/%s", modpath, file);
  if (modhooks.replacesprite(sheet, nr, 0, path) < 0) {
    modrefuse(c, "%s", full);
    return 0;
  }
  return 1;
}
