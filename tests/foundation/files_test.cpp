/*
 * Runs the file functions against real files in the current directory and checks the bytes, the
 * directory listing and the return codes. Calls expected to end the program sit inside
 * EXPECT_EXIT, which runs them in a child process: an exit or a lowered file size limit stays in
 * the child, while files it changed are there for the parent to inspect. The loaders report their
 * length through the global loadsize, so tests read it right after a load or preset it to see it
 * change.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/heap.h"

// Reads with plain stdio, so the result doesn't depend on the loaders being tested. A missing file
// gives "<missing>", distinct from the empty text of an empty file.
static std::string contents(const char *path) {
  std::string s;
  FILE *f = fopen(path, "rb");
  if (!f) return "<missing>";
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

static std::vector<std::string> entries(const char *dir) {
  std::vector<std::string> names;
  DIR *d = opendir(dir);
  while (struct dirent *e = d ? readdir(d) : nullptr)
    if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
  if (d) closedir(d);
  return names;
}

// Writes beyond n bytes per file fail from now on, as on a full disk.
static void limitfilesize(rlim_t n) {
  // Passing the limit raises SIGXFSZ, which by default kills the process. With the signal ignored
  // the write fails with an error instead, and the code under test can report it.
  signal(SIGXFSZ, SIG_IGN);
  // The hard limit drops too, and an ordinary process can't raise it again, so call this only in
  // an EXPECT_EXIT child.
  struct rlimit lim = {n, n};
  setrlimit(RLIMIT_FSIZE, &lim);
}

TEST(Files, HashOfKnownBuffers) {
  EXPECT_EQ(bufhash("abc", 3), 106476771u);
  EXPECT_EQ(bufhash("", 0), 0u);
  EXPECT_EQ(bufhash("abc", -1), 0u);
  savestring("h.bin", "abc");
  int32_t before = loadsize = 77;
  EXPECT_EQ(filehash("%s.%s", "h", "bin"), 106476771u);
  EXPECT_EQ(loadsize, before);
}

TEST(Files, SaveReplacesWholeAndLeavesNothingBeside) {
  mkdir("d", 0777);
  savestring("d/game.trn", "first version, long");
  // Shorter than the first text, because writing over that one without truncating would leave
  // "secondversion, long".
  savestring("d/game.trn", "second");
  EXPECT_EQ(contents("d/game.trn"), "second");
  EXPECT_EQ(entries("d"), std::vector<std::string>{"game.trn"});
  chmod("d/game.trn", 0640);
  savefile("d/game.trn", "\0\1\2", 3);
  EXPECT_EQ(contents("d/game.trn"), std::string("\0\1\2", 3));
  struct stat st;
  ASSERT_EQ(stat("d/game.trn", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  savefile("d/empty", "", 0);
  EXPECT_EQ(filesize("d/empty"), 0);
  EXPECT_EQ(fileexists("d/empty"), 1);
}

// A save that fails part way (here: the file size limit) must leave the old
// file as it was and no temporary file behind.
TEST(Files, FailedSaveKeepsTheOldFile) {
  mkdir("w", 0777);
  savestring("w/master", "the old turn");
  EXPECT_EXIT(
      {
        limitfilesize(65536);
        std::vector<char> big(1 << 20, 'n');
        savefile("w/master", big.data(), (int32_t)big.size());
      },
      testing::ExitedWithCode(1), "savefile: error writing to file");
  EXPECT_EQ(contents("w/master"), "the old turn");
  EXPECT_EQ(entries("w"), std::vector<std::string>{"master"});
}

TEST(Files, WriteFailuresStop) {
  EXPECT_EXIT(savestring("nodir/x", "a"), testing::ExitedWithCode(1), "savefile: error opening file");
  EXPECT_EXIT(appendfile("nodir/x", "a", 1), testing::ExitedWithCode(1), "appendfile: error opening file");
  EXPECT_EXIT(
      {
        std::vector<char> big(100000, 'a');
        limitfilesize(65536);
        appendfile("small", big.data(), (int32_t)big.size());
      },
      testing::ExitedWithCode(1), "appendfile: error writing to file");
}

TEST(Files, AppendAndLoad) {
  appendfile("log2", "ab", 2);
  appendfile("log2", "cdef", 4);
  EXPECT_EQ(contents("log2"), "abcdef");
  char b[10] = {};
  EXPECT_EQ(loadfile("log2", b, 4), 4);
  EXPECT_STREQ(b, "abcd");
  EXPECT_EQ(loadfile("log2", b, 9), 6);
  // Without this the "ef" loaded next would be followed by old bytes and read "efcdef".
  memset(b, 0, sizeof b);
  EXPECT_EQ(loadfileat("log2", 4, 9, b), 2);
  EXPECT_STREQ(b, "ef");
  EXPECT_EXIT(loadfile("missing", b, 4), testing::ExitedWithCode(1), "error opening missing");
  EXPECT_EXIT(loadfileat("missing", 0, 4, b), testing::ExitedWithCode(1), "error opening missing");

  char t[1000];
  savestring("t.txt", "settings line\r\n\n");
  loadtext("t.txt", t);
  EXPECT_STREQ(t, "settings line");
  // loadtext is told no buffer size: it stops at 999 characters plus the NUL, so a caller must
  // provide 1000 bytes.
  std::string big(1500, 'z');
  savestring("t.txt", big.c_str());
  loadtext("t.txt", t);
  EXPECT_EQ(strlen(t), 999u);
}

TEST(Files, ExistenceAndSize) {
  savestring("five", "12345");
  mkdir("adir", 0777);
  EXPECT_EQ(fileexists("five"), 1);
  EXPECT_EQ(fileexistsf("%s", "five"), 1);
  EXPECT_EQ(fileexists("missing"), 0);
  EXPECT_EQ(fileexists("adir"), 0);
  EXPECT_EQ(filesize("five"), 5);
  EXPECT_EQ(filesizef("f%s", "ive"), 5);
  EXPECT_EQ(filesize("missing"), 0);
  EXPECT_EQ(filesize("adir"), 0);
}

TEST(Files, LoadWholeFile) {
  savefile("map.bin", "m\0p", 3);
  char *p = (char *)myloadmalloc("map.bin");
  EXPECT_EQ(loadsize, 3);
  EXPECT_EQ(mymemcheck(p), 3);
  EXPECT_EQ(std::string(p, 3), std::string("m\0p", 3));
  myfree(p);
  p = (char *)myloadmallocf("%s.bin", "map");
  EXPECT_EQ(loadsize, 3);
  myfree(p);

  savestring("empty", "");
  EXPECT_EXIT(myloadmalloc("empty"), testing::ExitedWithCode(1), "myloadmalloc: can't open empty");
  EXPECT_EXIT(myloadmalloc("missing"), testing::ExitedWithCode(1), "myloadmalloc: can't open missing");

  p = (char *)tryloadmalloc("map.bin");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(loadsize, 3);
  myfree(p);
  // The "." case is a directory, which exists but can't be loaded. A miss must also reset the
  // preset loadsize of 5 to 0.
  for (const char *none : {"missing", "empty", "."}) {
    loadsize = 5;
    EXPECT_EQ(tryloadmalloc(none), nullptr) << none;
    EXPECT_EQ(loadsize, 0) << none;
  }
}

TEST(Files, CopyAndMove) {
  std::string data(25000, 'c');
  data[12345] = 'X';
  savestring("src", data.c_str());
  EXPECT_EQ(copyfile("src", "dst"), 25000);
  EXPECT_EQ(contents("dst"), data);
  savestring("empty", "");
  EXPECT_EQ(copyfile("empty", "dst"), 0);
  EXPECT_EQ(contents("dst"), "");
  EXPECT_EQ(copyfile("missing", "dst"), -1);
  EXPECT_EQ(copyfile("src", "nodir/dst"), -2);

  EXPECT_EQ(movefile("src", "moved"), 1);
  EXPECT_EQ(contents("moved"), data);
  EXPECT_EQ(fileexists("src"), 0);
  // An empty source is not moved: the result is 0 and the file stays, although copyfile accepts
  // one.
  EXPECT_EQ(movefile("empty", "moved2"), 0);
  EXPECT_EQ(fileexists("empty"), 1);
}

TEST(Files, ShortCopyLeavesTheTargetAlone) {
  savestring("target", "kept");
  std::string data(200000, 'd');
  savestring("bigsrc", data.c_str());
  // The child can hand back only an exit status, so the expected result -3 becomes status 3 and
  // anything else 4.
  EXPECT_EXIT(
      {
        limitfilesize(65536);
        exit(copyfile("bigsrc", "target") == -3 ? 3 : 4);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(contents("target"), "kept");
}
