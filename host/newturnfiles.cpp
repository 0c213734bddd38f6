/*
 * Keeps a game's files of one turn together by writing the new ones aside and renaming them into
 * place. beginstagedturn points savepath at the staging directory, stagedelete collects names in
 * memory, and committurn points savepath back, writes the marker with those names and calls
 * movestaged. The marker decides what happens after a stop: with it recoverstagedturn finishes the
 * move, without it the staged files are dropped.
 */
#include "host/newturnfiles.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/runpaths.h"

namespace {

const char *const STAGEDIR = "newturn.tmp";
// Written once every staged file is complete; it lists the files to delete.
const char *const COMPLETE = "complete";

char realsavepath[PATHSIZE];
bool staging;
std::vector<std::string> deletions;

// While staging, savepath already points into the staging directory, so the game's own directory
// has to be found from the saved path.
std::string gamedir(const char *gname) { return std::string(staging ? realsavepath : savepath) + "/" + gname; }
std::string stagedir(const char *gname) { return gamedir(gname) + "/" + STAGEDIR; }
// createfileheader puts the files under <savepath>/<game>.
std::string stagedfiles(const char *gname) { return stagedir(gname) + "/" + gname; }

void removestaging(const char *gname) {
  // remove takes a directory only when it is empty, so the files go first.
  for (const std::string &n : dirnames(stagedfiles(gname))) remove((stagedfiles(gname) + "/" + n).c_str());
  remove(stagedfiles(gname).c_str());
  remove((stagedir(gname) + "/" + COMPLETE).c_str());
  // A kill while a file was being written leaves its temporary beside it.
  for (const std::string &n : dirnames(stagedir(gname))) remove((stagedir(gname) + "/" + n).c_str());
  remove(stagedir(gname).c_str());
}

// Turn files first and the master file last: the master file's turn is what
// a new hosting goes by.
void movestaged(const char *gname) {
  // A stop in here is made good by a second run: files already moved are no longer in the staged
  // list, and the marker goes only after the deletions.
  std::vector<std::string> files = dirnames(stagedfiles(gname));
  for (int32_t pass = 0; pass < 2; pass++)
    for (const std::string &n : files) {
      if ((n == "vuzizuzu") != (pass == 1)) continue;
      std::string from = stagedfiles(gname) + "/" + n, to = gamedir(gname) + "/" + n;
      // A reader finishing the same commit may have moved it a moment ago.
      failif(rename(from.c_str(), to.c_str()) != 0 && fileexists(from.c_str()), "Failed to put %s in place",
             to.c_str());
    }
  std::string list;
  if (void *p = tryloadmalloc((stagedir(gname) + "/" + COMPLETE).c_str())) {
    list.assign(static_cast<const char *>(p), loadsize);
    myfree(p);
  }
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find('\n', at);
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(at, end - at);
    // Only plain names inside the game's own directory.
    if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..")
      remove((gamedir(gname) + "/" + name).c_str());
    at = end + 1;
  }
  removestaging(gname);
}

}  // namespace

void recoverstagedturn(const char *gname) {
  if (!direxists(stagedir(gname).c_str())) return;
  if (fileexists((stagedir(gname) + "/" + COMPLETE).c_str())) {
    dbgprintf("Putting the new turn files of an interrupted hosting in place\n");
    movestaged(gname);
  } else {
    dbgprintf("Dropping the incomplete new turn files of an interrupted hosting\n");
    removestaging(gname);
  }
}

void finishstagedturn(const char *gname) {
  if (!fileexists((stagedir(gname) + "/" + COMPLETE).c_str())) return;
  dbgprintf("Putting the new turn files of an interrupted hosting in place\n");
  movestaged(gname);
}

void dropstagedturn(const char *gname) {
  if (direxists(stagedir(gname).c_str())) removestaging(gname);
}

void beginstagedturn(const char *gname) {
  quitif(staging, "beginstagedturn: already staging");
  removestaging(gname);
  // Taken while savepath is still the real one. The old path is saved before it is overwritten,
  // and staging is set last because gamedir then switches to realsavepath.
  std::string dir = stagedir(gname);
  quitif(dir.size() >= PATHSIZE, "game file path too long");
  failif(mkdirs(stagedfiles(gname).c_str()) < 0, "Failed to create %s", stagedfiles(gname).c_str());
  deletions.clear();
  mystrcpy(realsavepath, savepath, PATHSIZE);
  mystrcpy(savepath, dir.c_str(), PATHSIZE);
  staging = true;
}

// Names given before beginstagedturn are lost, for it clears the list.
void stagedelete(const char *name) { deletions.push_back(name); }

void committurn(const char *gname) {
  quitif(!staging, "committurn: not staging");
  mystrcpy(savepath, realsavepath, PATHSIZE);
  staging = false;
  std::string list;
  for (const std::string &d : deletions) list += d + "\n";
  // This write is the commit: until the marker exists recoverstagedturn throws the staged files
  // away, from then on it moves them.
  savestring((stagedir(gname) + "/" + COMPLETE).c_str(), list.c_str());
  movestaged(gname);
  deletions.clear();
}
