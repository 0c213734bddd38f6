// Every test works in a fresh directory of its own, so that tests run side by
// side by ctest never share "log.txt" or game files.
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

namespace {

pid_t testowner = 0;

// A death test's child ends by exit(); unwinding the sanitizers' exit work
// there (the leak check and unregistering every global, which copies the
// parent's shadow pages) costs far more than the test. The child's result is
// its status and its error output, so it leaves at once after flushing.
void childexit(int status, void *) {
  bool child = getpid() != testowner || !GTEST_FLAG_GET(internal_run_death_test).empty();
  if (!child) return;
  fflush(nullptr);
  std::cout.flush();
  std::cerr.flush();
  _exit(status);
}

int removeentry(const char *path, const struct stat *, int, struct FTW *) {
  return remove(path);
}

// A suite's tests share one process, but each test works in a fresh
// directory, made before it starts and removed after it ends.
class TestDir : public testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const testing::UnitTest &) override {
    testowner = getpid();
    on_exit(childexit, nullptr);
  }
  void OnTestStart(const testing::TestInfo &) override {
    char templ[] = "/tmp/orv4test.XXXXXX";
    const char *d = mkdtemp(templ);
    if (!d || chdir(d) != 0) {
      perror("test directory");
      exit(2);
    }
    dir_ = d;
  }
  void OnTestEnd(const testing::TestInfo &) override {
    if (getpid() != testowner || dir_.empty()) return;
    if (chdir("/tmp") == 0) nftw(dir_.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
    dir_.clear();
  }

 private:
  std::string dir_;
};

// Registered before main runs the tests, as the first listener so that the
// directory exists before any other listener or the test itself looks.
const bool testdirlisten = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new TestDir);
  return true;
}();

}  // namespace
