/*
 * Checks the model-file reader and writer against files built byte by byte. A filespec describes a
 * file, build turns it into bytes, and writefile stores them for LoadTavrel, which starts from
 * empty tables, or ReadTavrel, which appends. Results are looked up in the global tables tmods and
 * texobjs, which the fixture empties around each test. To show that a refused file changed
 * nothing, tests compare the tables as writet3f writes them, before and after.
 */
#include "foundation/t3f.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "tests/fuzz/t3ffuzz.h"
#include "tests/support/fuzzcorpus.h"

namespace {

// A model file as the tests write it by hand, field by field; the fields a
// bad file gets wrong are plain values here.
struct filetri {
  // An index into the file's own pictures, or -1 for an untextured triangle.
  int32_t tex;
  float base;  // the 24 floats of the triangle count up from here
};
struct filemodel {
  std::string name = "model";
  bool noterminator = false;
  int32_t flags = 0, tag = 5;
  std::vector<filetri> tris;
  int32_t ntri = -99;  // -99: the number of tris
  int32_t lodkind = 0, lodtex = -1;
  float lodrect[4] = {-1, 1, 0, 2};
};
// A width of 0 or less makes a record without picture: build then writes the width alone and
// ignores the other fields.
struct filetex {
  int32_t w = 2, h = 2;
  int8_t alpha = 3;
  int32_t pixelbytes = -1;  // -1: w x h x 4
};
// The defaults describe a valid file of version 1040. A test changes just the field it wants
// wrong, and the -99 and -1 markers let a count disagree with the data that follows it.
struct filespec {
  int32_t version = 1040;
  std::vector<filemodel> models;
  std::vector<filetex> texs;
  int32_t highestmod = -99, highesttex = -99;  // -99: from the lists
  int32_t check1 = T3FCHECK, check2 = T3FCHECK;
  uint8_t magic0 = 250;
  int32_t cut = 0;  // bytes left off the end
};

struct filebytes {
  std::vector<uint8_t> b;
  // Writes the lowest byte first, whatever the host's byte order. The unsigned cast makes the
  // shifts of negative values plain bit moves.
  void i32(int32_t v) {
    for (int k = 0; k < 4; k++) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
  }
  void f32(float v) {
    // Copies the bits through memcpy, since reading a float through an integer pointer is
    // undefined.
    uint32_t u;
    memcpy(&u, &v, 4);
    i32(static_cast<int32_t>(u));
  }
};

// Writes the file in the order the reader expects: magic, version, models, check word, pictures,
// check word. The version decides which model fields exist, so one filespec can be written in each
// older form.
std::vector<uint8_t> build(const filespec &s) {
  filebytes o;
  o.b = {s.magic0, 249, 250, 'T', '3', 'F'};
  o.i32(s.version);
  // The file stores the highest index, not the count, so an empty list is written as -1.
  o.i32(s.highestmod != -99 ? s.highestmod : static_cast<int32_t>(s.models.size()) - 1);
  for (const filemodel &m : s.models) {
    if (s.version >= 1030) {
      for (char c : m.name) o.b.push_back(static_cast<uint8_t>(c ^ STRINGMASK));
      if (m.noterminator) return o.b;
      // Name bytes are masked with XOR, so the closing 0 appears in the file as STRINGMASK itself.
      // Leaving it out also ends the file there, so the name runs into the end of the data.
      o.b.push_back(STRINGMASK);
    }
    o.i32(m.flags);
    o.i32(m.ntri != -99 ? m.ntri : static_cast<int32_t>(m.tris.size()));
    if (s.version > 1010) o.i32(m.tag);
    for (const filetri &t : m.tris) {
      // Nine position floats, then nine normal floats. With base 1 the positions are 1 to 9 and
      // the normals 10 to 18, numbers that later tests rely on.
      for (int k = 0; k < 18; k++) o.f32(t.base + k);
      o.i32(t.tex);
      for (int k = 0; k < 6; k++) o.f32(t.base + 0.125f * k);
    }
    if (s.version >= 1040) {
      o.i32(m.lodkind);
      if (m.lodkind > 0) {
        o.i32(m.lodtex);
        for (float v : m.lodrect) o.f32(v);
      }
    }
  }
  o.i32(s.check1);
  o.i32(s.highesttex != -99 ? s.highesttex : static_cast<int32_t>(s.texs.size()) - 1);
  for (const filetex &t : s.texs) {
    o.i32(t.w);
    if (t.w <= 0) continue;
    o.i32(t.h);
    for (int k = 0; k < 13; k++) o.f32(0.25f);
    o.b.push_back(static_cast<uint8_t>(t.alpha));
    // A set pixelbytes replaces the product, which would overflow an int for the huge sides used
    // in the bad-file cases.
    const int32_t n = t.pixelbytes >= 0 ? t.pixelbytes : t.w * t.h * 4;
    for (int32_t k = 0; k < n; k++) o.b.push_back(static_cast<uint8_t>(k));
  }
  o.i32(s.check2);
  o.b.resize(o.b.size() - static_cast<size_t>(s.cut));
  return o.b;
}

void writefile(const char *path, const std::vector<uint8_t> &b) {
  savefile(path, b.data(), static_cast<int32_t>(b.size()));
}

// A small good file: two pictures (the second without picture data), a
// textured model with a distance billboard on picture 0 and an untextured one.
filespec goodspec() {
  filespec s;
  filemodel a;
  a.name = "tree";
  a.flags = 6;
  a.tris = {{0, 1}, {0, 2}, {-1, 3}};
  a.lodkind = 1;
  a.lodtex = 0;
  filemodel b;
  b.name = "rock";
  b.tris = {{-1, 4}};
  s.models = {a, b};
  s.texs = {filetex{}, filetex{0, 0, 0, 0}};
  return s;
}

// The tables as the writer sees them: equal bytes mean equal records.
std::vector<uint8_t> tablebytes() {
  int32_t n;
  uint8_t *p = writet3f(&n);
  std::vector<uint8_t> v(p, p + n);
  // writet3f hands over a block that the caller must free, so the bytes are copied out first.
  myfree(p);
  return v;
}

// The tables are global and outlive a test, so they are emptied before and after each one.
class T3F : public testing::Test {
 protected:
  void SetUp() override { DeinitTavrelModel(); }
  void TearDown() override { DeinitTavrelModel(); }
};

// Models built in the tables, written and read back into empty tables, are
// the same records, and the file written again is the same bytes.
TEST_F(T3F, SaveThenLoadGivesTheSameRecords) {
  const int32_t t = NewTexObj();
  texobjs[t].w = 2;
  texobjs[t].h = 1;
  texobjs[t].alpha = 1;
  texobjs[t].specular[0] = 0.22f;
  // Sizes follow from the counts: 2 x 1 pixels of 4 bytes are 8 bytes. Below, two triangles need 2
  // x 9 floats, or 72 bytes, each for positions and normals, and 2 x 6 floats, or 48 bytes, for
  // uv.
  texobjs[t].pixels = static_cast<uint8_t *>(mymalloc(8));
  for (int k = 0; k < 8; k++) texobjs[t].pixels[k] = static_cast<uint8_t>(10 * k);
  const int32_t m = NewTmod();
  snprintf(tmods[m].name, TMODNAMELEN, "house");
  tmods[m].flags = 16;
  tmods[m].tag = 2;
  tmods[m].ntri = 2;
  tmods[m].pos = static_cast<float *>(mymalloc(72));
  tmods[m].norm = static_cast<float *>(mymalloc(72));
  tmods[m].tex = static_cast<int32_t *>(mymalloc(8));
  tmods[m].uv = static_cast<float *>(mymalloc(48));
  for (int k = 0; k < 18; k++) tmods[m].pos[k] = 0.5f * k, tmods[m].norm[k] = -0.25f * k;
  for (int k = 0; k < 12; k++) tmods[m].uv[k] = k / 12.0f;
  tmods[m].tex[0] = t;
  tmods[m].tex[1] = -1;
  tmods[m].lodkind = 2;
  tmods[m].lodtex = t;
  const float rect[4] = {-3, 3, 0, 6};
  memcpy(tmods[m].lodrect, rect, sizeof rect);
  // Taken before the load, which replaces the records it is compared with.
  const std::vector<uint8_t> before = tablebytes();
  ASSERT_EQ(SaveTavrel("models.t3f"), 1);
  ASSERT_EQ(LoadTavrel("models.t3f"), 1);
  EXPECT_EQ(tablebytes(), before);
  EXPECT_STREQ(tmods[0].name, "house");
  EXPECT_EQ(tmods[0].tex[0], 0);
  EXPECT_EQ(tmods[0].lodtex, 0);
  EXPECT_EQ(tmods[0].nlists, -1);
  EXPECT_FLOAT_EQ(texobjs[0].specular[0], 0.22f);
  EXPECT_EQ(texobjs[0].gltex, 0u);
  int32_t n;
  uint8_t *again = writet3f(&n);
  EXPECT_EQ(std::vector<uint8_t>(again, again + n), before);
  myfree(again);
  EXPECT_EQ(SaveTavrel("no/such/dir/models.t3f"), 0);
}

// The older versions lack names, tags and distance billboards in turn.
TEST_F(T3F, ReadsEachVersionsFields) {
  struct Case {
    int32_t version;
    const char *name;
    int32_t tag, lodkind, lodtex;
  } cases[] = {
      {1010, "?", 1, 0, -1},
      {1030, "tree", 5, 0, -1},
      {1040, "tree", 5, 1, 0},
  };
  for (const Case &c : cases) {
    filespec s = goodspec();
    s.version = c.version;
    writefile("v.t3f", build(s));
    ASSERT_EQ(LoadTavrel("v.t3f"), 1) << c.version;
    EXPECT_STREQ(tmods[0].name, c.name) << c.version;
    EXPECT_EQ(tmods[0].tag, c.tag) << c.version;
    EXPECT_EQ(tmods[0].lodkind, c.lodkind) << c.version;
    EXPECT_EQ(tmods[0].lodtex, c.lodtex) << c.version;
    EXPECT_EQ(tmods[1].lodtex, -1) << c.version;
    EXPECT_EQ(highesttmod, 1);
    EXPECT_EQ(highesttexobj, 1);
    EXPECT_EQ(texobjs[1].w, 0);
    EXPECT_EQ(texobjs[1].pixels, nullptr);
    EXPECT_FLOAT_EQ(tmods[0].pos[9], 2);  // triangle 1's first float
  }
}

// An appended file's triangle pictures and distance-billboard picture count
// after the pictures already loaded.
TEST_F(T3F, AppendingOffsetsTextureNumbersAndTheBillboardPicture) {
  writefile("a.t3f", build(goodspec()));
  ASSERT_EQ(LoadTavrel("a.t3f"), 1);
  // The result is the number of the first model added. The first load filled pictures 0 and 1, so
  // picture 0 of the appended file becomes 2, while -1 still means no texture.
  EXPECT_EQ(ReadTavrel("a.t3f"), 2);
  EXPECT_EQ(highesttmod, 3);
  EXPECT_EQ(highesttexobj, 3);
  EXPECT_EQ(tmods[2].tex[0], 2);
  EXPECT_EQ(tmods[2].tex[2], -1);
  EXPECT_EQ(tmods[2].lodtex, 2);
  EXPECT_EQ(tmods[0].lodtex, 0);
  filespec none;
  none.texs = {filetex{}};
  writefile("none.t3f", build(none));
  EXPECT_EQ(ReadTavrel("none.t3f"), 4);  // no model, yet the next number
  EXPECT_EQ(highesttmod, 3);
  EXPECT_EQ(highesttexobj, 4);
}

TEST_F(T3F, LongNamesAreCutTo24) {
  filespec s = goodspec();
  s.models[0].name = std::string(40, 'x');
  writefile("long.t3f", build(s));
  ASSERT_EQ(LoadTavrel("long.t3f"), 1);
  EXPECT_EQ(std::string(tmods[0].name), std::string(24, 'x'));
  // The second model shows that the reader skipped the 16 letters it did not keep and found the
  // next record.
  EXPECT_STREQ(tmods[1].name, "rock");
}

// Every damaged file is refused with the tables as they were, also after a
// good file was loaded, and the reason goes to the log.
TEST_F(T3F, RefusesBadFilesWithTheTablesUnchanged) {
  struct Case {
    const char *what;
    void (*spoil)(filespec &);
  } cases[] = {
      {"wrong magic", [](filespec &s) { s.magic0 = 1; }},
      {"models past the table", [](filespec &s) { s.highestmod = 998; }},
      {"a model count below none", [](filespec &s) { s.highestmod = -2; }},
      {"pictures past the table", [](filespec &s) { s.highesttex = 999; }},
      {"a picture count below none", [](filespec &s) { s.highesttex = -5; }},
      {"more triangles than bytes", [](filespec &s) { s.models[0].ntri = 0x7fffffff; }},
      {"negative triangles", [](filespec &s) { s.models[0].ntri = -1; }},
      {"a picture larger than the file", [](filespec &s) { s.texs[0].w = 40000, s.texs[0].h = 40000, s.texs[0].pixelbytes = 8; }},
      {"picture sides whose size overflows",
       [](filespec &s) { s.texs[0].w = 0x7fffffff, s.texs[0].h = 0x7fffffff, s.texs[0].pixelbytes = 8; }},
      {"a picture without height", [](filespec &s) { s.texs[0].h = 0, s.texs[0].pixelbytes = 0; }},
      {"a triangle past the pictures", [](filespec &s) { s.models[0].tris[1].tex = 2; }},
      {"a triangle on a record without picture", [](filespec &s) { s.models[0].tris[0].tex = 1; }},
      {"a billboard past the pictures", [](filespec &s) { s.models[0].lodtex = 7; }},
      {"a billboard on a record without picture", [](filespec &s) { s.models[0].lodtex = 1; }},
      {"a billboard without picture", [](filespec &s) { s.models[0].lodtex = -1; }},
      {"a name past the end", [](filespec &s) { s.models[1].noterminator = true; }},
      {"bad check1", [](filespec &s) { s.check1 = 123875; }},
      {"bad check2", [](filespec &s) { s.check2 = 0; }},
      {"cut in the pictures", [](filespec &s) { s.cut = 10; }},
      {"cut in the last check word", [](filespec &s) { s.cut = 2; }},
  };
  writefile("good.t3f", build(goodspec()));
  // The first round starts with empty tables, the second with the good file loaded, so a refusal
  // must also keep existing records.
  for (int loaded = 0; loaded < 2; loaded++) {
    DeinitTavrelModel();
    if (loaded) {
      ASSERT_EQ(LoadTavrel("good.t3f"), 1);
    }
    const int32_t hm = highesttmod, ht = highesttexobj;
    const std::vector<uint8_t> before = tablebytes();
    for (const Case &c : cases) {
      filespec s = goodspec();
      c.spoil(s);
      writefile("bad.t3f", build(s));
      EXPECT_EQ(ReadTavrel("bad.t3f"), -1) << c.what;
      EXPECT_EQ(highesttmod, hm) << c.what;
      EXPECT_EQ(highesttexobj, ht) << c.what;
      EXPECT_EQ(tablebytes(), before) << c.what;
    }
  }
  EXPECT_EQ(ReadTavrel("missing.t3f"), -1);
  // bad.t3f still holds the last case of the loop, the file cut by two bytes.
  EXPECT_EQ(LoadTavrel("bad.t3f"), 0);
}

// A file whose tables would just fit is taken; one more model is not.
TEST_F(T3F, CountsAreCheckedAgainstTheRoomLeft) {
  filespec s;
  // Two files of 500 models fill numbers 0 to 999, after which neither a file with one model nor
  // NewTmod finds room.
  s.models.assign(500, filemodel{});
  writefile("half.t3f", build(s));
  EXPECT_EQ(ReadTavrel("half.t3f"), 0);
  EXPECT_EQ(ReadTavrel("half.t3f"), 500);
  EXPECT_EQ(highesttmod, 999);
  s.models.resize(1);
  writefile("one.t3f", build(s));
  EXPECT_EQ(ReadTavrel("one.t3f"), -1);
  EXPECT_EQ(NewTmod(), -1);
}

TEST_F(T3F, TooNewIsFatalForTheFileReaderOnly) {
  filespec s = goodspec();
  s.version = 1041;
  const std::vector<uint8_t> b = build(s);
  // readt3f only reports the version through its result, while ReadTavrel ends the process.
  // EXPECT_EXIT runs that call in a child process, so the test itself goes on.
  EXPECT_EQ(readt3f(b.data(), static_cast<int64_t>(b.size()), nullptr), T3F_TOONEW);
  EXPECT_EQ(highesttmod, -1);
  writefile("new.t3f", b);
  EXPECT_EXIT(ReadTavrel("new.t3f"), testing::ExitedWithCode(1), "Tavrel file is too new");
}

TEST_F(T3F, ScalingHalvesPositionsAndTheBillboardRectangle) {
  writefile("a.t3f", build(goodspec()));
  ASSERT_EQ(LoadTavrel("a.t3f"), 1);
  ScaleTmods(0.5f);
  // pos[1] is 2 in the file, halved here and again by ScaleTmod. The second model starts at 4 and
  // is halved only once, which shows that ScaleTmod touches just the model it is given.
  EXPECT_FLOAT_EQ(tmods[0].pos[1], 1);
  EXPECT_FLOAT_EQ(tmods[0].lodrect[3], 1);
  ScaleTmod(0, 0.5f);
  EXPECT_FLOAT_EQ(tmods[0].pos[1], 0.5f);
  EXPECT_FLOAT_EQ(tmods[0].norm[1], 11);  // normals stay
  EXPECT_FLOAT_EQ(tmods[1].pos[0], 2);
}

TEST_F(T3F, NewRecordsAndDeletion) {
  writefile("a.t3f", build(goodspec()));
  ASSERT_EQ(LoadTavrel("a.t3f"), 1);
  EXPECT_EQ(NewTexObj(), 1);  // the record without picture is free
  // Copying to number 5 raises highesttmod past the unused records 2 to 4. Deleting it must lower
  // the mark to 1, the last record in use, and NewTmod then takes the lowest free number, 2.
  CopyTmod(0, 5);
  EXPECT_EQ(highesttmod, 5);
  EXPECT_STREQ(tmods[5].name, "tree");
  EXPECT_EQ(tmods[5].lodtex, 0);
  EXPECT_EQ(tmods[5].nlists, -1);
  DeleteTmod(5);
  EXPECT_EQ(highesttmod, 1);  // past the empty records 2..4
  const int32_t n = NewTmod();
  EXPECT_EQ(n, 2);
  EXPECT_EQ(tmods[n].lodtex, -1);
  EXPECT_EQ(tmods[n].nlists, -1);
}

// Every input kept in the fuzz corpus goes through the reader again.
TEST(T3FFuzz, CorpusReplays) {
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/t3f", t3ffuzz, "the model-file reader"), 8);
}

}  // namespace
