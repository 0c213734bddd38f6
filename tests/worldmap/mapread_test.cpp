// The line readers, the number scan and the text escapes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "worldmap/mapread.h"

namespace {

TEST(MapRead, RestOfLine) {
  const struct {
    const char *src, *want;
  } cases[] = {{"  \t abc def \t \nnext", "abc def"}, {"\nx", ""}, {"", ""}, {"x\r\ny", "x"}, {"   ", ""}};
  char dest[RESTOFLINE];
  // Blanks at both ends go and the line ends at \r or \n, so an empty line gives an empty text
  // instead of reaching into the next.
  for (const auto &c : cases) {
    EXPECT_EQ(restofline(c.src, dest), (int32_t)strlen(c.want)) << c.src;
    EXPECT_STREQ(dest, c.want);
  }
  std::string longline(5000, 'a');
  EXPECT_EQ(restofline(longline.c_str(), dest), RESTOFLINE - 1);
}

TEST(MapRead, QuotedTexts) {
  char d[100];
  strcpy(d, "keep");
  EXPECT_EQ(readquoted("no quote here", d, 100), 0);
  EXPECT_STREQ(d, "keep");
  // The opening quote may stand on a later line, and blanks at the end are cut: two, a line end
  // and lines make 9.
  EXPECT_EQ(readquoted("x\n \"two\nlines  \n\" after", d, 100), 9);
  EXPECT_STREQ(d, "two\nlines");
  // A result of 0 does not mean that nothing was copied: the unclosed text is still stored.
  EXPECT_EQ(readquoted("\"unclosed text", d, 100), 0);
  EXPECT_STREQ(d, "unclosed text");
  EXPECT_EQ(readquoted("\"\"", d, 100), 0);
  EXPECT_STREQ(d, "");
  EXPECT_EQ(readquoted("\"abcdef\"", d, 4), 3);
  EXPECT_STREQ(d, "abc");

  // Unlike readquoted, this one looks for the quote on the first line only and keeps the blanks at
  // the end.
  EXPECT_EQ(readquoted2("first line\n\"second\"", d, 100), 0);
  EXPECT_STREQ(d, "");
  EXPECT_EQ(readquoted2("a \"b\nc \" d", d, 100), 4);
  EXPECT_STREQ(d, "b\nc ");
  std::string big = "\"" + std::string(600, 'q') + "\"";
  char d500[QUOTED500 + 10];
  EXPECT_EQ(readquoted500(big.c_str(), d500), 495);
}

TEST(MapRead, Numbers) {
  int32_t v[3] = {7, 8, 9};
  EXPECT_EQ(scanints(" 12 -3", v, 3), 2);
  EXPECT_EQ(v[0], 12);
  EXPECT_EQ(v[1], -3);
  EXPECT_EQ(v[2], 9);  // missing: keeps its value
  EXPECT_EQ(scanints("99999999999999 -99999999999999", v, 2), 2);
  EXPECT_EQ(v[0], INT32_MAX);
  EXPECT_EQ(v[1], INT32_MIN);
  EXPECT_EQ(scanints("\"name\" 5", v, 1), 0);
  EXPECT_EQ(scanints("- 5", v, 1), 0);
}

TEST(MapRead, EscapesComeBack) {
  const char *const texts[] = {"plain text", "\"#%\\", " lead", "trail\t", "a-b", "a--b", "---", "\x01\x7f", "\\x41"};
  for (const char *t : texts) {
    char esc[200];
    escapemaptext(t, esc, sizeof esc);
    EXPECT_EQ(strpbrk(esc, "\"#%\x01\x7f"), nullptr) << t;
    EXPECT_EQ(strstr(esc, "--"), nullptr) << t;
    unescapemaptext(esc);
    EXPECT_STREQ(esc, t);
  }
  char tight[6];
  // An escape in the \x form has four characters, so ab, one escape and the closing zero would
  // need 7 bytes, one more than there are.
  escapemaptext("ab###", tight, sizeof tight);
  EXPECT_STREQ(tight, "ab");  // an escape never stands cut
  // An escaped zero is dropped, since it would end the text early, and an escape without hex
  // digits stays as written.
  char nul[] = "a\\x00b\\xZZ";
  unescapemaptext(nul);
  EXPECT_STREQ(nul, "ab\\xZZ");
}

TEST(MapRead, PlainFileNames) {
  for (const char *ok : {"map.tga", "My Map.tga", "a..b"}) EXPECT_EQ(isplainfilename(ok), 1) << ok;
  for (const char *bad : {"", ".", "..", "../x", "/abs", "dir/x", "c:x", "a\\b", "tab\there"})
    EXPECT_EQ(isplainfilename(bad), 0) << bad;
  EXPECT_EQ(isplainfilename(nullptr), 0);
}

}  // namespace
