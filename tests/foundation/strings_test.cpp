/*
 * Checks the bounded text helpers: copying, inserting, replacing, splitting, trimming, comparing
 * and reading lines. Most work in place on a caller's buffer, and where a size is passed it is
 * that of the whole buffer, with the closing NUL included. Cases that cut text short therefore
 * expect at most size - 1 characters. The last two tests go through real files in the working
 * directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/files.h"
#include "foundation/strings.h"

TEST(Strings, CopyAndAppendStayBounded) {
  char b[8];
  mystrcpy(b, "abcdef", 4);
  EXPECT_STREQ(b, "abc");
  mystrcpy(b, "abcdef", 1);
  EXPECT_STREQ(b, "");
  // The buffer is filled first to show that size 0 writes nothing, not even a NUL.
  memcpy(b, "zzzzzzz", 8);
  mystrcpy(b, "abcdef", 0);
  EXPECT_STREQ(b, "zzzzzzz");

  mystrcpy(b, "abc", 8);
  // The size is the limit for the joined text, not for the added part: 5 leaves four characters,
  // so only the d of "de" fits.
  mystrcat(b, "de", 5);
  EXPECT_STREQ(b, "abcd");
  mystrcat(b, "", 5);
  EXPECT_STREQ(b, "abcd");
  // no NUL within the size: cut to size - 1, nothing appended
  memcpy(b, "abcdefgh", 8);
  mystrcat(b, "x", 5);
  EXPECT_STREQ(b, "abcd");

  char c[12] = "n=";
  // The joined text is cut to 11 characters: "n=42-" takes five and six letters follow.
  catf(c, sizeof c, "%d-%s", 42, "abcdefghij");
  EXPECT_STREQ(c, "n=42-abcdef");
}

// A position past the end appends, as with 9 in "ab". With size 6 the tail gives way: "abcdef"
// loses its f.
TEST(Strings, InsertAt) {
  struct {
    const char *s;
    int32_t size;
    const char *text;
    int32_t pos;
    const char *expect;
  } cases[] = {
      {"abef", 20, "cd", 2, "abcdef"},
      {"ab", 20, "cd", 9, "abcd"},
      {"abef", 6, "cd", 2, "abcde"},
      {"ab", 20, "x", 0, "xab"},
  };
  for (auto &c : cases) {
    char b[20];
    mystrcpy(b, c.s, sizeof b);
    insertat(b, c.size, c.text, c.pos);
    EXPECT_STREQ(b, c.expect) << c.s << " + " << c.text << " at " << c.pos;
  }
}

TEST(Strings, ReplaceAll) {
  struct {
    const char *s;
    int32_t size;
    const char *from, *to, *expect;
  } cases[] = {
      {"aXbX", 50, "X", "YYY", "aYYYbYYY"},
      {"XXXX", 50, "XX", "X", "XX"},
      {"aXXb", 50, "X", "", "ab"},
      {"aa", 50, "a", "aa", "aaaa"},  // inserted text is not scanned again
      {"the ##landname## falls", 50, "##landname##", "Ulm", "the Ulm falls"},
      {"aXbX", 7, "X", "YYY", "aYYYbY"},
      {"aXb", 1, "X", "Y", "aXb"},
      {"aXb", 50, "", "Y", "aXb"},
  };
  for (auto &c : cases) {
    char b[50];
    mystrcpy(b, c.s, sizeof b);
    replaceall(b, c.size, c.from, c.to);
    EXPECT_STREQ(b, c.expect) << c.s << ": " << c.from << " -> " << c.to;
  }
}

TEST(Strings, DeleteAndRemoveCharacters) {
  char b[10] = "abcdef";
  // A limit of -1 covers the whole string, and the last argument is the index to delete: index 2
  // removes the c. Index 5 in the next call is the end of "abdef", so nothing changes.
  delchar(b, -1, 2);
  EXPECT_STREQ(b, "abdef");
  delchar(b, -1, 5);
  delchar(b, 3, 3);  // at the limit: unchanged
  EXPECT_STREQ(b, "abdef");
  delchar(b, 3, 0);  // only the first three bytes move
  // Six raw bytes are compared because the move puts a NUL at index 2, with "ef" still behind it.
  EXPECT_EQ(std::string(b, 6), std::string("bd\0ef\0", 6));
  char r[] = "a,b,,c";
  EXPECT_EQ(removechar(r, ','), 3);
  EXPECT_STREQ(r, "abc");
}

TEST(Strings, SplitAndBetween) {
  char k[20], v[20];
  EXPECT_EQ(splitat("key=value", "=", k, sizeof k, v, sizeof v), 1);
  EXPECT_STREQ(k, "key");
  EXPECT_STREQ(v, "value");
  // Without the separator the whole text goes to the first part, the second becomes empty and the
  // result is 0.
  EXPECT_EQ(splitat("key=value", ":", k, sizeof k, v, sizeof v), 0);
  EXPECT_STREQ(k, "key=value");
  EXPECT_STREQ(v, "");
  EXPECT_EQ(splitat("long=value", "=", k, 3, v, 4), 1);
  EXPECT_STREQ(k, "lo");
  EXPECT_STREQ(v, "val");
  // the first part may be the source itself
  char line[20] = "name::rest";
  EXPECT_EQ(splitat(line, "::", line, sizeof line, v, sizeof v), 1);
  EXPECT_STREQ(line, "name");
  EXPECT_STREQ(v, "rest");

  char src[20] = "a [b] c", d[10];
  // A last argument of 1 cuts the match out of the source, brackets included, which leaves both
  // blanks around it. With 0 the source stays whole.
  EXPECT_EQ(between(d, src, sizeof d, '[', ']', 1), 1);
  EXPECT_STREQ(d, "b");
  EXPECT_STREQ(src, "a  c");
  char keep[20] = "x(yz)", d2[2];
  EXPECT_EQ(between(d2, keep, sizeof d2, '(', ')', 0), 1);
  EXPECT_STREQ(d2, "y");
  EXPECT_STREQ(keep, "x(yz)");
  char open[20] = "a ]b[ c";
  // A closing mark before the opening one is no match: the output is emptied and the source is
  // kept even though cutting was asked for.
  EXPECT_EQ(between(d, open, sizeof d, '[', ']', 1), 0);
  EXPECT_STREQ(d, "");
  EXPECT_STREQ(open, "a ]b[ c");
}

TEST(Strings, StaticBufferTexts) {
  std::string longtext(300, 'q');
  const char *c = capitalcopy(longtext.c_str());
  EXPECT_EQ(strlen(c), 249u);
  EXPECT_EQ(c[0], 'Q');
  EXPECT_STREQ(capitalcopy("9lives"), "9lives");
  EXPECT_EQ(capitalcopy(nullptr), nullptr);
  EXPECT_STREQ(maskedcopy("secret"), "******");

  struct {
    int64_t ms;
    // Units are cut, not rounded: 90061000 ms is 25 hours, 1 minute and 1 second, and everything
    // below the hours is dropped. -1500 ms is cut toward zero, to -1 second.
    const char *expect;
  } cases[] = {{90061000, "1 days and 1 hours"}, {59999, "59 seconds"},   {3599999, "59 minutes"},
               {3600000, "0 days and 1 hours"},  {-1500, "-1 seconds"}, {60000, "1 minutes"}};
  for (auto &d : cases) EXPECT_STREQ(durationtext(d.ms), d.expect) << d.ms;
}

TEST(Strings, TrimAndTidy) {
  char a[30] = "\r\n \tword \t\r\n";
  trimright(a);
  EXPECT_STREQ(a, "\r\n \tword");
  trimboth(a);
  EXPECT_STREQ(a, "word");

  struct {
    const char *s;
    int32_t capital;
    const char *expect;
  } cases[] = {
      {" , +-2 gold, 1 gems", 0, "-2 gold, 1 gem"},
      {"swords, ", 1, "Swords"},
      {"11 gems and 1 s", 0, "11 gem and 1"},
      {",x", 0, "x"},
      {"a ++-b", 0, "a +-b"},
  };
  for (auto &c : cases) {
    char b[50];
    mystrcpy(b, c.s, sizeof b);
    tidytext(b, c.capital);
    EXPECT_STREQ(b, c.expect) << "'" << c.s << "'";
  }
}

TEST(Strings, CaseFoldedCompare) {
  // These comparisons return 0 for equal and 1 for different, so a plain truth test on them reads
  // backwards.
  EXPECT_EQ(strcaseeq("Abc", "aBC"), 0);
  EXPECT_EQ(strcaseeq("abc", "abcd"), 1);
  EXPECT_EQ(strcaseeq("", ""), 0);
  EXPECT_EQ(strcaseeq("[", "{"), 1);  // only A-Z fold
  EXPECT_EQ(strncaseeq("abcX", "ABCy", 3), 0);
  EXPECT_EQ(strncaseeq("ab", "ab", 5), 0);
  EXPECT_EQ(signedstrcmp("a", "b"), -1);
  EXPECT_EQ(signedstrcmp("\xe5", "a"), -1);  // signed: a byte above 127 sorts first
  EXPECT_EQ(signedstrcmp("ab", "ab"), 0);
}

TEST(Strings, SmallHelpers) {
  char f[30] = "a b?c*d/e\\f%g";
  safefilename(f, sizeof f);
  EXPECT_STREQ(f, "a_b_c_d_e_f_g");
  char p[10] = "50%";
  nopercent(p, sizeof p);
  EXPECT_STREQ(p, "50_");
  char u[10] = "a b\tc";
  underscoreblanks(u);
  EXPECT_STREQ(u, "a_b_c");
  char w[20] = "first second third";
  dropfirstword(w);
  EXPECT_STREQ(w, "second third");
  char s[20] = "world";
  // The text goes in front of the buffer's content, and the result is cut to 8 characters.
  spf(s, 9, "hello ");
  EXPECT_STREQ(s, "hello wo");
}

TEST(Strings, ReadLine) {
  FILE *f = fopen("lines.txt", "w+b");
  ASSERT_NE(f, nullptr);
  fputs("  first line \r\nsecond\nlast", f);
  // C requires a repositioning call between writing and reading on the same stream.
  rewind(f);
  char b[8];
  // The result counts the bytes taken from the file, line end included, not those kept: 13
  // characters plus \r\n make 15. The rest of a long line is consumed too, so the next call starts
  // at "second". 0 means the end of the file.
  EXPECT_EQ(readline(f, b, sizeof b), 15);
  EXPECT_STREQ(b, "first");  // kept 7 bytes, then trimmed
  EXPECT_EQ(readline(f, b, sizeof b), 7);
  EXPECT_STREQ(b, "second");
  EXPECT_EQ(readline(f, b, sizeof b), 4);
  EXPECT_STREQ(b, "last");
  EXPECT_EQ(readline(f, b, sizeof b), 0);
  fclose(f);
}

TEST(Strings, ReplaceInFile) {
  savestring("event.txt", "In ##landname## the ##landname## grows.");
  replaceinfile("event.txt", "##landname##", "Ulm");
  char b[1000];
  loadtext("event.txt", b);
  EXPECT_STREQ(b, "In Ulm the Ulm grows.");
}
