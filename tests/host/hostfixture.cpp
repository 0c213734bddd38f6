#include "tests/host/hostfixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/guardwords.h"
#include "game/msgs.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/events.h"
#include "gamedata/general.h"
#include "host/phases.h"

std::string testdir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

void hostsetup() {
  resetsettings();
  initgeneral();
  setguardwords();
  textonly = 1;
  sounddev = 0;
  checkeveryphase = 1;  // a phase that breaks the state is found at that phase
  std::string save = testdir() + "/save", tmp = testdir() + "/tmp";
  mkdirs(save.c_str());
  mkdirs(tmp.c_str());
  mystrcpy(savepath, save.c_str(), PATHSIZE);
  mystrcpy(temppath, tmp.c_str(), PATHSIZE);
  dbglevel = 2;
  clearlog();
}

std::string gamedirof(const char *gname) { return std::string(savepath) + "/" + gname; }

std::string slurp(const std::string &path) {
  std::string s;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return s;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

void spit(const std::string &path, const std::string &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

std::map<std::string, std::string> gamedirfiles(const char *gname) {
  std::map<std::string, std::string> out;
  const std::string dir = gamedirof(gname);
  int32_t h = myopendir(dir.c_str());
  while (const char *n = myreaddir(h))
    if (strcmp(n, ".") && strcmp(n, "..")) out[n] = slurp(dir + "/" + n);
  myclosedir(h);
  return out;
}

std::string msgtexts(int32_t receiver) {
  std::string s;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].kind != MSG_FREE && msg[m].receiver == receiver) s += std::string(msg[m].text) + "\n";
  return s;
}

std::string readlog() { return slurp("log.txt"); }

void clearlog() { remove("log.txt"); }

static evtrow quietrow0;

quietevents::quietevents() {
  quietrow0 = evtdata[0];
  evtdata[0].rarity = EVT_END;
}

quietevents::~quietevents() { evtdata[0] = quietrow0; }
