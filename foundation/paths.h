// Small path operations, the expansion of configured directories, creating
// directories with their parents, and directory listings known to their
// callers by small handles.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum {
  DIRSLOTS = 100,     // listings open at once
  DIRHANDLEBASE = 10  // handle = slot + 10, so that 0 means failure
};

void strippath(const char *path, char *dest, int32_t size);  // the part after the last '/' or '\'
void cutlastslash(char *path);                  // cuts at the last '/', which goes too
void cutextension(char *name);                  // cuts at the last '.' that is not in a directory name
void stripsuffix(char *text, const char *suffix);
int32_t hasextcase(const char *name, const char *ext);  // ext with its dot, A-Z folded
int32_t hasext(const char *name, const char *ext);      // case-sensitive
void getext(const char *name, char *dest, int32_t size);  // with its dot, empty when there is none
void setextension(char *name, int32_t size, const char *ext);
int32_t dirpart(const char *path, char *dest, int32_t size);  // up to the last separator, its length
void tidypath(char *path, int32_t size);
// "%VAR%" at the start and a leading "~" become their values; trailing separators go.
void expandpath(char *path, int32_t size);

int32_t myopendir(const char *dir);  // a handle 10..109, or 0
const char *myreaddir(int32_t handle);  // next name in a static buffer, none at the end
int32_t myclosedir(int32_t handle);     // 0, or -1 for a handle out of range
int32_t dirok(int32_t handle);          // always 1
int32_t direxists(const char *path);
int32_t direxistsf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int32_t freedirslot();  // the slot myopendir would take, or -1
// The names in a directory but "." and "..", in the order read; none when it cannot be read.
std::vector<std::string> dirnames(const std::string &dir);
// 0 when it already existed, 1 when created with its missing parents, -1 when it cannot be.
int32_t mkdirs(const char *path);
