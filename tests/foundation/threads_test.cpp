/*
 * Checks the semaphore and thread calls against SDL: a strict hand-over between two threads, the
 * count a semaphore keeps, and calls on a null semaphore, which must return a negative value and
 * print a line. In the ping-pong test the main thread posts ping and waits for pong while ponger
 * does the reverse, both working on one struct on the main thread's stack.
 */
#include "foundation/threads.h"

#include <SDL_mutex.h>
#include <SDL_thread.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct pingpong {
  SDL_sem *ping, *pong;
  std::vector<int> trace;  // written by both threads, in turn
  int rounds;
};

int ponger(void *arg) {
  auto *p = static_cast<pingpong *>(arg);
  for (int i = 0; i < p->rounds; i++) {
    if (waitsem(p->ping) < 0) return 1;
    // The push has to sit between the wait and the post: the main thread touches the vector again
    // only after pong, so the two threads never use it at once.
    p->trace.push_back(-i);
    if (postsem(p->pong) < 0) return 1;
  }
  return 0;
}

}  // namespace

// The two semaphores hand the turn back and forth, so the trace alternates
// strictly although both threads write it.
TEST(Threads, SemaphorePingPong) {
  pingpong p{createsem(0), createsem(0), {}, 200};
  ASSERT_TRUE(p.ping && p.pong);
  SDL_Thread *t = createthread(ponger, &p);
  ASSERT_TRUE(t);
  for (int i = 0; i < p.rounds; i++) {
    p.trace.push_back(i + 1);
    ASSERT_EQ(postsem(p.ping), 0);
    ASSERT_EQ(waitsem(p.pong), 0);
  }
  int status = -1;
  // Joining also hands back ponger's return value, so a status of 0 means that none of its
  // semaphore calls failed.
  SDL_WaitThread(t, &status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(p.trace.size(), 400u);
  for (int i = 0; i < p.rounds; i++) {
    EXPECT_EQ(p.trace[2 * i], i + 1);
    EXPECT_EQ(p.trace[2 * i + 1], -i);
  }
  SDL_DestroySemaphore(p.ping);
  SDL_DestroySemaphore(p.pong);
}

TEST(Threads, CountingSemaphore) {
  SDL_sem *s = createsem(3);
  ASSERT_TRUE(s);
  for (int i = 0; i < 3; i++) EXPECT_EQ(waitsem(s), 0);
  EXPECT_EQ(SDL_SemTryWait(s), SDL_MUTEX_TIMEDOUT) << "three posted, three taken";
  EXPECT_EQ(postsem(s), 0);
  EXPECT_EQ(SDL_SemValue(s), 1u);
  SDL_DestroySemaphore(s);
}

TEST(Threads, FailuresAreReportedNotFatal) {
  testing::internal::CaptureStdout();
  EXPECT_LT(waitsem(nullptr), 0);
  EXPECT_LT(postsem(nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "waitsem error\npostsem error\n");
}
