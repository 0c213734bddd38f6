/*
 * Writes small key files and looks keys up by section and name, first from a file and then in a
 * memory buffer. The fixture is made with the writers themselves, so writing and lookup are
 * checked against each other, while one test pins the exact text. A lookup returns 1 or 0, and a
 * miss empties the destination unless inivalue is told to keep it.
 */
#include "foundation/keyfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void writefile(const char *path, const std::string &text) {
  FILE *f = fopen(path, "wb");
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

// Written by the writers themselves; the last line has no line end.
void writefixture() {
  FILE *f = fopen("keys.ini", "wb");
  iniwritekey(f, "title", "Top level");
  iniwritesection(f, "video");
  // iniwritesection ends right after the bracket, so the caller adds the line end; iniwritekey
  // brings its own.
  fputc('\n', f);
  iniwritekey(f, "width", "1024");
  iniwritekey(f, "mode", "full screen");
  iniwritesection(f, "sound");
  fputc('\n', f);
  iniwritekey(f, "volume", "-7");
  fputs("last=\"end\"", f);
  fclose(f);
}

}  // namespace

TEST(Keyfile, WritersFormat) {
  writefixture();
  char buf[200] = {};
  FILE *f = fopen("keys.ini", "rb");
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, n),
            "title=\"Top level\"\n[video]\nwidth=\"1024\"\nmode=\"full screen\"\n[sound]\n"
            "volume=\"-7\"\nlast=\"end\"");
}

TEST(Keyfile, LookupsInSectionsAndFiles) {
  writefixture();
  struct {
    const char *section, *key;
    int32_t found;
    const char *value;
  } cases[] = {
      {"", "title", 1, "Top level"},
      {"video", "mode", 1, "full screen"},
      {"video", "width", 1, "1024"},
      {"video", "volume", 0, ""},  // lies in the next section
      {"sound", "volume", 1, "-7"},
      {"sound", "last", 1, "end"},  // last line, no line end
      {"audio", "volume", 0, ""},
      {"", "height", 0, ""},
  };
  for (auto &c : cases) {
    // Preset so that a miss has something to clear: a destination left alone would still read
    // "stale".
    char dest[50] = "stale";
    EXPECT_EQ(inigetfile("keys.ini", c.section, c.key, dest, sizeof dest), c.found) << c.key;
    EXPECT_STREQ(dest, c.value) << c.section << " " << c.key;
  }
  EXPECT_EQ(inigetint("keys.ini", "video", "width"), 1024);
  EXPECT_EQ(inigetint("keys.ini", "sound", "volume"), -7);
  // A missing key reads as 0, so the caller can't tell it from a stored 0.
  EXPECT_EQ(inigetint("keys.ini", "video", "depth"), 0);
  char dest[50] = "stale";
  EXPECT_EQ(inigetfile("missing.ini", "", "title", dest, sizeof dest), 0);
  EXPECT_STREQ(dest, "");
}

TEST(Keyfile, InivalueLimits) {
  // The space at the end is the byte given up for the NUL, so the closing quote is still seen. The
  // text in tight has no such spare byte.
  std::string text = "name=\"a long value\" ";
  char dest[5] = "keep";
  EXPECT_EQ(inivalue(text.data(), static_cast<int32_t>(text.size()), "", "name", dest, 5, 0), 1);
  EXPECT_STREQ(dest, "a lo") << "cut to size - 1";

  // keep leaves the destination alone when nothing is found; the buffer's
  // last byte is taken for the NUL, so a closing quote there is lost.
  std::string tight = "name=\"v\"";
  char kept[10] = "old";
  EXPECT_EQ(inivalue(tight.data(), static_cast<int32_t>(tight.size()), "", "name", kept, 10, 1), 0);
  EXPECT_STREQ(kept, "old");
  EXPECT_EQ(inivalue(tight.data(), static_cast<int32_t>(tight.size()), "", "name", kept, 10, 0), 0);
  EXPECT_STREQ(kept, "");

  char none[4] = "abc";
  EXPECT_EQ(inivalue(nullptr, 10, "", "name", none, 4, 1), 0);
  EXPECT_STREQ(none, "abc");
  EXPECT_EQ(inivalue(text.data(), 0, "", "name", none, 4, 0), 0);
  EXPECT_STREQ(none, "");
  EXPECT_EQ(inivalue(text.data(), 5, "", "name", none, 0, 0), 0);

  // A value needs both quotes: neither the bare word here nor the unclosed text in half.ini is
  // found.
  std::string noquote = "name=value\n";
  EXPECT_EQ(inivalue(noquote.data(), static_cast<int32_t>(noquote.size()), "", "name", none, 4, 0), 0);
  writefile("half.ini", "name=\"open");
  EXPECT_EQ(inigetfile("half.ini", "", "name", none, 4), 0);
}
