// Every test process works in a fresh directory of its own, so that tests run
// side by side by ctest never share "log.txt" or game files.
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

int removeentry(const char *path, const struct stat *, int, struct FTW *) {
  return remove(path);
}

class TestDir : public testing::Environment {
 public:
  void SetUp() override {
    char templ[] = "/tmp/orv4test.XXXXXX";
    const char *d = mkdtemp(templ);
    if (!d || chdir(d) != 0) {
      perror("test directory");
      exit(2);
    }
    dir_ = d;
    owner_ = getpid();
  }
  void TearDown() override {
    if (getpid() != owner_ || dir_.empty()) return;
    if (chdir("/tmp") == 0) nftw(dir_.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
  }

 private:
  std::string dir_;
  pid_t owner_ = 0;
};

const testing::Environment *const testdir = testing::AddGlobalTestEnvironment(new TestDir);

}  // namespace
