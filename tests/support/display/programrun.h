// Runs the built program for the new-game tests: each run in a tree of its
// own with only the paths the test gives, so runs can be compared byte for byte.
#pragma once
#include <map>
#include <string>
#include <vector>

struct programrun {
  int code = -1;  // exit code, -1 when a signal ended it
  std::string out, err;
  double seconds = 0;
};

// The tree of one run: save, conf, tmp and localmaps below root.
struct runtree {
  std::string root;
  std::string save() const { return root + "/save"; }
  std::string localmaps() const { return root + "/localmaps"; }
};

runtree freshtree(const std::string &name);
programrun runorv4(const runtree &t, const std::vector<std::string> &words, const char *clock);
// The same run started in the background: its process id, for finishorv4
// (or a signal) later.
int startorv4(const runtree &t, const std::vector<std::string> &words, const char *clock);
// Waits for the run startorv4 started and collects what it wrote.
programrun finishorv4(const runtree &t, int pid);
// Every file below dir by its path relative to dir, with its bytes.
std::map<std::string, std::string> filetree(const std::string &dir);
std::string slurpfile(const std::string &path);
void writefile(const std::string &path, const std::string &bytes);
// The user's directories conf, maps, save and tmp below root, for this
// process and, through the environment, the copies of the program it starts;
// two processors, so that at most two children run at once.
void childdirs(const std::string &root);
