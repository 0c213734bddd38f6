// The preparation of loaded mod and map texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mods/modtext.h"

namespace {

// The pushed zero terminates the buffer but is left out of len. Comparing the length up to the
// first zero with len - removed checks the returned count against the text itself.
std::string prepared(std::string text) {
  text.push_back(0);
  int32_t len = (int32_t)text.size() - 1;
  const int32_t removed = preparemodtext(text.data(), len);
  const std::string out = text.c_str();
  EXPECT_EQ((int32_t)out.size(), len - removed) << out;
  return out;
}

// The last character goes whatever it is, so "no line end" loses its d and "-" becomes empty.
TEST(ModText, Preparation) {
  const struct {
    const char *in, *out;
  } cases[] = {
      {"#name \"Sword\" -- a comment\n#end\n", "#name \"Sword\" \n#end"},
      {"#descr \"one -- two\"\n", "#descr \"one "},
      {"50% off\r\nnext\r\n", "50 off\nnext\r"},  // the last LF goes first
      {"no line end", "no line en"},
      {"lone\rcr\n", "lone\rcr"},
      {"--\n--x\n", "\n"},
      {"-", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(prepared(c.in), c.out) << c.in;
  EXPECT_EQ(preparemodtext(nullptr, 5), 0);
  char empty[1] = {'x'};
  EXPECT_EQ(preparemodtext(empty, 0), 0);
}

}  // namespace
