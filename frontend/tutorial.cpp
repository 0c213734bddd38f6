/*
 * Builds the tutorial game in a scratch directory under outdir and copies the two files that
 * matter to tutdata. maketutorial points the global paths there, fixes the clock and the seeds,
 * sets up one human and three computer kingdoms and runs cng. During that call the designgod hook
 * is tutorialgod, which supplies the player's god. The path globals and the clock are not put back
 * afterwards.
 */
#include "frontend/tutorial.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ai/pretender.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "frontend/newgame.h"
#include "frontend/savedgames.h"
#include "game/files_pretender.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "mods/modfiles.h"

namespace {

const int32_t OPPONENTS[] = {6, 7, 8};

// The player's god is drawn as a computer player's is, and saved where the
// new game loads a designed god from.
int32_t tutorialgod(int32_t n, int32_t, int32_t, const char *gname, int32_t mode) {
  const int32_t c = randgod(n, 0, -1);
  memcpy(orvanes[0].godscales, orvanes[n].godscales, sizeof orvanes[0].godscales);
  orvanes[0].godstate = orvanes[n].godstate;
  orvanes[0].godstate2 = orvanes[n].godstate2;
  orvanes[0].title[0] = 0;
  snl(gname, n, 0, c, "", mode);
  // The body goes first: its number is read from com[c], which clearcom then clears.
  clearunit(com[c].unr);
  clearcom(c);
  return 1;
}

// copyfile writes the whole file or leaves the old one: a reader never sees half a file.
bool install(const std::string &from, const std::string &to) {
  if (copyfile(from.c_str(), to.c_str()) <= 0) {
    fprintf(stderr, "tutorial: cannot write %s\n", to.c_str());
    return false;
  }
  return true;
}

}  // namespace

const char *tutorialstem() { return nationdata[TUTORIALNATION].stem; }

int32_t maketutorial(const char *mapdir, const char *outdir) {
  const std::string out = outdir, work = out + "/tutwork", tutdata = out + "/tutdata";
  for (const std::string &dir : {work, tutdata})
    if (mkdirs(dir.c_str()) < 0) {
      fprintf(stderr, "tutorial: cannot make %s\n", dir.c_str());
      return 0;
    }
  mkdir((work + "/mods").c_str(), 0755);
  mystrcpy(savepath, work.c_str(), PATHSIZE);
  mystrcpy(temppath, work.c_str(), PATHSIZE);
  mystrcpy(localmappath, work.c_str(), PATHSIZE);
  mystrcpy(modpath, (work + "/mods").c_str(), PATHSIZE);
  mystrcpy(mappath, mapdir, PATHSIZE);
  mystrcpy(ngmapfile, "small.map", sizeof ngmapfile);
  clearenabledmods();
  // The clock is fixed ahead of both seedings, so they start from the same time on each build.
  fixclock(TUTORIALCLOCK);
  csrandtime();
  seedrandomtime();
  cleargame(1);
  resetgeneral();
  // Era and controllers are set after the two resets, so that these cannot undo them.
  gameinfo.era = 1;
  kingdom[TUTORIALNATION].controller = CTRL_HUMAN;
  for (int32_t k : OPPONENTS) {
    kingdom[k].controller = CTRL_AI;
    kingdom[k].ailevel = 2;  // a normal computer player
  }
  int32_t (*const keep)(int32_t, int32_t, int32_t, const char *, int32_t) = designgod;
  designgod = tutorialgod;
  const int32_t made = cng(TUTORIALGAME, 0, nullptr);
  // The hook is put back before the result is tested, so a failed build restores it too.
  designgod = keep;
  if (made != 1) {
    fprintf(stderr, "tutorial: the game could not be made\n");
    return 0;
  }
  const std::string game = work + "/" + TUTORIALGAME + "/", trn = std::string(tutorialstem()) + ".trn";
  // The second copy is tried only when the first succeeded; the cleanup below runs either way.
  const bool done = install(game + "vuzizuzu", tutdata + "/vuzizuzu") && install(game + trn, tutdata + "/" + trn);
  delgamefiles(TUTORIALGAME);
  for (const char *f : {"tmp_fl", "tmpmon.trs"}) remove((work + "/" + f).c_str());
  // rmdir takes only an empty directory, so mods has to go before work. A file left behind keeps
  // the scratch directory but does not change the result.
  rmdir((work + "/mods").c_str());
  rmdir(work.c_str());
  return done ? 1 : 0;
}
