/*
 * Checks how texts and passwords look once they are stored in game files. The keyed tests write
 * with pcs and read with glcs through k.bin, the masked ones pair put_string with trygetstring,
 * and the password ones hash, check and then pass fields through putpassword and getpassword. The
 * text readers return 1 for a complete text and 0 for a cut or missing one. A text too long for
 * the buffer is cut there while the file still moves on to the next, so texts must be read in the
 * order they were written.
 */
#include "game/files_keyed.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/binio.h"
#include "game/passwords.h"
#include "game/records_tables.h"
#include "tests/game/filesfixture.h"

namespace {

std::vector<uint8_t> keyed(const char *text) {
  FILE *f = fopen("k.bin", "wb");
  pcs(text, f);
  fclose(f);
  return filebytes("k.bin");
}

TEST(KeyedText, GoldenBytes) {
  // The key starts at PCSKEY and grows by each plain byte.
  EXPECT_EQ(keyed(""), (std::vector<uint8_t>{0x5b}));
  // Each byte is xored with the key: 'O' 0x4f with 0x5b gives 0x14, then the key is 0xaa and 'r'
  // 0x72 gives 0xd8, then 0x1c turns 'v' into 0x6a. The closing NUL comes out as the key itself,
  // 0x92.
  EXPECT_EQ(keyed("Orv"), (std::vector<uint8_t>{0x14, 0xd8, 0x6a, 0x92}));
}

TEST(KeyedText, ReadBackCutAndDamaged) {
  std::string longtext(300, 'x');
  longtext[150] = 'y';
  FILE *f = fopen("k.bin", "wb");
  pcs("Hello, world", f);
  pcs(longtext.c_str(), f);
  pcs("after", f);
  fclose(f);
  f = fopen("k.bin", "rb");
  char buf[50];
  EXPECT_EQ(glcs(buf, f, sizeof buf), 1);
  EXPECT_STREQ(buf, "Hello, world");
  EXPECT_EQ(glcs(buf, f, 10), 1);  // nine kept, the rest read and dropped
  EXPECT_STREQ(buf, "xxxxxxxxx");
  EXPECT_EQ(glcs(buf, f, sizeof buf), 1);
  EXPECT_STREQ(buf, "after");
  EXPECT_EQ(glcs(buf, f, sizeof buf), 0);  // end of file
  EXPECT_STREQ(buf, "");
  fclose(f);

  std::vector<uint8_t> cut = keyed("Hello");
  // The last byte is the keyed NUL. Without it the read reports 0 but still leaves the letters it
  // got, terminated, in buf.
  cut.pop_back();
  writebytes("k.bin", cut);
  f = fopen("k.bin", "rb");
  EXPECT_EQ(glcs(buf, f, sizeof buf), 0);
  EXPECT_STREQ(buf, "Hello");
  fclose(f);
}

TEST(KeyedText, OverlongTextStopsBeforeWriting) {
  std::string huge(PCSMAX + 1, 'a');
  EXPECT_EXIT(
      {
        FILE *f = fopen("k.bin", "wb");
        pcs(huge.c_str(), f);
      },
      testing::ExitedWithCode(1), "pcs: string too long");
  EXPECT_TRUE(filebytes("k.bin").empty());
  // PCSMAX counts the letters alone, so the longest text takes PCSMAX + 1 bytes with its NUL.
  std::string most(PCSMAX, 'a');
  EXPECT_EQ(keyed(most.c_str()).size(), static_cast<size_t>(PCSMAX + 1));
}

TEST(MaskedText, TryGetStringKeepsTheFieldAndReportsDamage) {
  FILE *f = fopen("m.bin", "wb");
  put_string("a province name longer than its field", f);
  put_string("next", f);
  fclose(f);
  f = fopen("m.bin", "rb");
  char field[8];
  EXPECT_EQ(trygetstring(field, f, sizeof field), 1);
  EXPECT_STREQ(field, "a provi");
  EXPECT_EQ(trygetstring(field, f, sizeof field), 1);
  EXPECT_STREQ(field, "next");
  EXPECT_EQ(trygetstring(field, f, sizeof field), 0);
  fclose(f);
  // No NUL within MAXSTRING bytes.
  writebytes("m.bin", std::vector<uint8_t>(MAXSTRING + 5, 'a' ^ STRINGMASK));
  f = fopen("m.bin", "rb");
  EXPECT_EQ(trygetstring(field, f, sizeof field), 0);
  fclose(f);
}

TEST(Passwords, StoredOnlyAsSaltedHashes) {
  char a[PASSWORDLEN], b[PASSWORDLEN];
  hashpassword("", a, sizeof a);
  EXPECT_STREQ(a, "");
  hashpassword("quill", a, sizeof a);
  hashpassword("quill", b, sizeof b);
  EXPECT_EQ(strlen(a), static_cast<size_t>(PWHASHLEN));
  EXPECT_TRUE(ispasswordhash(a));
  EXPECT_STRNE(a, b);  // a fresh salt each time
  EXPECT_EQ(std::string(a).find("quill"), std::string::npos);

  struct check {
    const char *typed;
    const char *stored;
    int32_t opens;
  } checks[] = {
      {"quill", a, 1}, {"quill", b, 1}, {"Quill", a, 0}, {"", a, 0},
      {"", "", 1},     {"x", "", 0},    {"quill", "quill", 0},  // a clear text never opens
  };
  for (const check &c : checks) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(checkpassword(c.typed, c.stored), c.opens);
  }
  std::string tampered = a;
  // Swaps the last hash character for one that surely differs, so a single changed character must
  // be enough to fail the check.
  tampered[PWHASHLEN - 1] = tampered[PWHASHLEN - 1] == 'A' ? 'B' : 'A';
  EXPECT_EQ(checkpassword("quill", tampered.c_str()), 0);
  EXPECT_FALSE(ispasswordhash("$1$short"));
}

TEST(Passwords, FieldsNeverHoldTheClearText) {
  char h[PASSWORDLEN];
  hashpassword("feathery", h, sizeof h);
  FILE *f = fopen("p.bin", "wb");
  putpassword(h, f);
  putpassword("feathery", f);  // not yet hashed: hashed on the way out
  putpassword("", f);
  fclose(f);
  f = fopen("p.bin", "rb");
  char got[PASSWORDLEN];
  ASSERT_EQ(getpassword(got, f), 1);
  EXPECT_STREQ(got, h);
  ASSERT_EQ(getpassword(got, f), 1);
  EXPECT_TRUE(ispasswordhash(got));
  // This field got its own salt on the way out, so it can't be compared with h; the clear text is
  // checked against it instead.
  EXPECT_TRUE(checkpassword("feathery", got));
  ASSERT_EQ(getpassword(got, f), 1);
  EXPECT_STREQ(got, "");
  fclose(f);
}

}  // namespace
