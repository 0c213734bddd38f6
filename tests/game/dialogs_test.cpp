/*
 * Drives the text-mode message box and input box through the real standard streams: input is a
 * file put in place of stdin, and output is captured and compared. The flag textonly chooses
 * between text and a registered window hook, so the tests set it first and put the hook back to
 * null. The globals msgtimeout and inputpreset prepare the next box, and that box clears them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/dialogs.h"
#include "game/settings.h"

namespace {

// Standard input becomes the text.
void feed(const char *text) {
  FILE *f = fopen("input.txt", "wb");
  fputs(text, f);
  fclose(f);
  ASSERT_TRUE(freopen("input.txt", "rb", stdin));
}

int32_t windowed(const char *) { return 77; }

TEST(TextDialogs, MessageBoxPrintsAndWaitsForNothing) {
  textonly = 1;
  setmsgtimeout(20);
  EXPECT_EQ(msgtimeout, 20000);
  testing::internal::CaptureStdout();
  int32_t n = msgbox("%s's 2h file is too short and will not be used", "Ulm");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Ulm's 2h file is too short and will not be used\n");
  // The result counts the characters printed, line end included.
  EXPECT_EQ(n, (int32_t)out.size());
  EXPECT_EQ(msgtimeout, 0);

  // A registered window box is used only when there is a window.
  dialog_hooks.msgbox = windowed;
  testing::internal::CaptureStdout();
  msgbox("still text");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "still text\n");
  textonly = 0;
  EXPECT_EQ(msgbox("in the window"), 77);
  dialog_hooks.msgbox = nullptr;
  textonly = 1;
}

TEST(TextDialogs, InputBoxTakesOneWordCutToTheField) {
  textonly = 1;
  struct {
    const char *input;
    int32_t length;
    int32_t result;
    const char *word;
  } cases[] = {
      {"mygame\n", 25, 1, "mygame"},
      {"  \n\t spaced  out\n", 25, 1, "spaced"},
      {"abcdefghijklmnopqrstuvwxyz0123", 25, 1, "abcdefghijklmnopqrstuvwx"},   // 24 of 25
      {"abcdefghijklmnopqrstuvwxyz0123456789abcdefghij", 100, 1,
       "abcdefghijklmnopqrstuvwxyz0123456789abcde"},                            // the field is at most 42
      {"last", 25, 1, "last"},                                                   // no line end
      {"", 25, 0, ""},                                                           // end of input: no answer
      {" \n \n", 25, 0, ""},
  };
  for (auto &c : cases) {
    feed(c.input);
    char buf[100];
    // The filler makes a missing terminator or an untouched buffer show, also when the box answers
    // 0 and must leave an empty word.
    memset(buf, 'x', sizeof buf);
    testing::internal::CaptureStdout();
    EXPECT_EQ(inputbox("Enter Game Name", buf, c.length, 0, 1), c.result) << c.input;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Enter Game Name: ");
    EXPECT_STREQ(buf, c.word) << c.input;
  }
}

TEST(TextDialogs, InputBoxReadsWordAfterWordAndUsesThePresetOnce) {
  textonly = 1;
  feed("first second\n");
  char buf[25];
  strcpy(inputpreset, "preset");
  testing::internal::CaptureStdout();
  EXPECT_EQ(inputbox("Address", buf, sizeof buf, 1, 0), 1);
  // Typed input wins over the preset.
  EXPECT_STREQ(buf, "first");
  EXPECT_STREQ(inputpreset, "");
  // The rest of the line was left in stdin, so the second call gets its next word without new
  // input.
  EXPECT_EQ(inputbox("Port", buf, sizeof buf, 1, 0), 1);
  EXPECT_STREQ(buf, "second");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(inputbox("None", buf, 0, 1, 0), 0);  // no room for any answer
}

}  // namespace
