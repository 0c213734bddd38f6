// The AI block of the AI phase's files: written, read and written again to
// the same bytes; the letters a kingdom's turn wrote; and every input kept
// in its fuzz corpus read again, ok_... taken and bad_... refused.
#include <gtest/gtest.h>

#include <string>

#include "game/files_header.h"
#include "game/msgs.h"
#include "host/aiblock.h"
#include "tests/fuzz/aiblockfuzz.h"
#include "tests/host/hostfixture.h"
#include "tests/support/fuzzcorpus.h"

namespace {

std::string aiblockbytes(int32_t p) {
  std::string path = testdir() + "/block.tmp";
  FILE *f = fopen(path.c_str(), "wb");
  putaiblock(p, f);
  fclose(f);
  return slurp(path);
}

bool aiblockread(int32_t p, const std::string &bytes) {
  FILE *f = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
  bool ok = getaiblock(p, f);
  fclose(f);
  return ok;
}

TEST(AiBlockFuzz, CorpusStillPasses) {
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/aiblock", aiblockfuzz, gamefileerror), 12);
}

TEST(AiBlock, LettersOfTheTurnAreWrittenReadAndWrittenAgainAlike) {
  const uint8_t none[] = {0};
  aiblockfuzz(none, 1);  // the small game, empty store
  int32_t old = newmsg(6, 5, MSG_GENERAL, 0);
  t2msg(old, "written before the turn");
  int32_t gap = newmsg(6, 5, MSG_GENERAL, 0);
  int32_t last = newmsg(6, 5, MSG_GENERAL, 0);
  msg[gap].kind = MSG_FREE;  // a freed slot the turn's first letter takes
  aiblockbegin();
  warmatrix[FUZZPLAYER][6] = 10;
  unit[3].ben |= 2ull << 32;
  int32_t a = newmsg(FUZZPLAYER, 6, MSG_GENERAL, 0);
  t2msg(a, "We hereby declare war");
  int32_t b = newmsg(FUZZPLAYER, 6, MSG_PROVINCE, 4);
  t2msg(b, "second");
  ASSERT_EQ(a, gap);
  ASSERT_EQ(b, last + 1);
  const std::string first = aiblockbytes(FUZZPLAYER);
  aiblockundo();
  EXPECT_EQ(highestmsg, last);
  EXPECT_EQ(msg[gap].kind, MSG_FREE);
  EXPECT_STREQ(msg[old].text, "written before the turn");
  warmatrix[FUZZPLAYER][6] = 0;
  unit[3].ben &= ~(7ull << 32);
  aiblockbegin();
  ASSERT_TRUE(aiblockread(FUZZPLAYER, first)) << gamefileerror;
  EXPECT_EQ(warmatrix[FUZZPLAYER][6], 10);
  EXPECT_EQ(unit[3].ben >> 32 & 7, 2u);
  EXPECT_STREQ(msg[gap].text, "We hereby declare war");
  EXPECT_EQ(msg[b].subject, 4);
  EXPECT_EQ(aiblockbytes(FUZZPLAYER), first);
  // Cut short anywhere, the block is refused and takes nothing.
  aiblockundo();
  warmatrix[FUZZPLAYER][6] = 0;
  for (size_t n : {size_t{3}, size_t{210}, first.size() - 5, first.size() - 1}) {
    EXPECT_FALSE(aiblockread(FUZZPLAYER, first.substr(0, n))) << n;
    EXPECT_EQ(highestmsg, last) << n;
    EXPECT_EQ(warmatrix[FUZZPLAYER][6], 0) << n;
  }
}

}  // namespace
