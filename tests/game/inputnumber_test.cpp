// The number input box over a scripted input box.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/strings.h"
#include "game/dialogs.h"
#include "game/settings.h"

namespace inputnumber_test {

// Feeds typed answers to inputnumber through a replaced input box hook, then checks the number it
// returns and the length it asked of the box. The test sets answer before each call; scripted
// copies it out, or reports Cancel when it is null, and leaves the length in fieldasked.
const char *answer;
int32_t fieldasked;

int32_t scripted(const char *, char *buf, int32_t n, int32_t cancel, int32_t) {
  fieldasked = n;
  if (!answer) {
    buf[0] = 0;
    return cancel ? 0 : 1;
  }
  mystrcpy(buf, answer, n);
  return 1;
}

TEST(InputNumber, AnswersAndCodesBelowTheRange) {
  textonly = 0;
  dialog_hooks.inputbox = scripted;
  // The codes move with the range: for 1..10 a bad answer gives -1 and Cancel -2, for -5..5 they
  // become -6 and -7.
  struct row {
    int32_t lo, hi;
    const char *typed;  // null: Cancel
    int32_t want, field;
  } rows[] = {
      {1, 10, "7", 7, 6},
      {1, 10, "0", -1, 6},
      {1, 10, nullptr, -2, 6},
      {-5, 5, "9", -6, 6},
      {-5, 5, nullptr, -7, 6},
      {-5, 5, "-5", -5, 6},
      {0, 2000000000, "99999999999", -1, 11},  // overflows 32 bits
      {0, 2000000000, "1999999999", 1999999999, 11},
      {1, 100, "12x", -1, 6},
      {1, 100, "", -1, 6},
      {1, 100, " 42 ", 42, 6},
      {-100000, 5, "-100000", -100000, 11},
  };
  for (const row &r : rows) {
    answer = r.typed;
    EXPECT_EQ(inputnumber(r.lo, r.hi, "How many?"), r.want) << (r.typed ? r.typed : "cancel");
    EXPECT_EQ(fieldasked, r.field) << r.lo << ".." << r.hi;
  }
  dialog_hooks.inputbox = nullptr;
  textonly = 1;
}

}  // namespace inputnumber_test
