// The table generator: what a data file becomes, and every kind of fault
// stopping the build with the file, the line and the field.
#include <gtest/gtest.h>

#include <string>

#define TABLEGEN_NO_MAIN
#include "tools/tablegen.cpp"

static const std::string head =
    "%table t trow 5 x.h\n"
    "%field name text8\n"
    "%field hp i16\n"
    "%field ids u16 3\n"
    "%field vals i32 3\n"
    "%field flags u64\n"
    "%field f f32\n"
    "%pairs fx ids vals\n"
    "%bits flags a=0x1 b=0x100000000\n"
    "%names hp big=300\n"
    "%names ids seven=7\n"
    "%end hp=-1 name=\"end\"\n";

static std::string gen(const std::string &text) { return tablegen::generate("t.txt", text); }

// Returns the message of the fault, or a text that matches no expected message when generation
// succeeds, so a missing fault fails the comparison instead of passing unseen.
static std::string fault(const std::string &text) {
  try {
    gen(text);
  } catch (const tablegen::failure &e) {
    return e.msg;
  }
  return "(no fault)";
}

// The indented line continues row 1. Names turn into numbers: big becomes 300, and a|b becomes 0x1
// + 0x100000000 = 0x100000001. The pairs of fx are split into ids {7, 9} and vals {-2, 3}. Fields
// that are not given are left out of the initialiser.
TEST(Tablegen, RowsBecomeDesignatedInitialisersClosedByTheEndRow) {
  std::string out = gen(head +
                        "0: name=\"none\"  # comment\n"
                        "1: name=\"Sp\\\"ear\" hp=big\n"
                        "   fx=seven:-2,9:3 flags=a|b f=0.5\n");
  EXPECT_NE(out.find("#include \"x.h\""), std::string::npos);
  EXPECT_NE(out.find("trow t[5] = {"), std::string::npos);
  EXPECT_NE(out.find("/* 0 */ {.name = \"none\"},"), std::string::npos) << out;
  EXPECT_NE(out.find("/* 1 */ {.name = \"Sp\\\"ear\", .hp = 300, .ids = {7u, 9u}, .vals = {-2, 3}, "
                     ".flags = 0x100000001ull, .f = 0.5f},"),
            std::string::npos)
      << out;
  // The END row is added by the generator and takes the number after the last given row.
  EXPECT_NE(out.find("/* 2 */ {.name = \"end\", .hp = -1},"), std::string::npos) << out;
}

TEST(Tablegen, ListsGetTheirEndEntry) {
  // List d has two of its four places filled and gets ":end" as a third entry. Of the three lists
  // in n, list 0 is not mentioned and stays empty, while list 2 is mentioned without entries and
  // holds its "end" at once. The fixed list v gets no end entry, and its pointers are const.
  std::string out = gen("%list d 4 d.h end=\":end\"\n\"no text\" \"a\\nb\"\n"
                        "%lists n 3 4 n.h end=\"end\"\n1:\n\"Ann\" \"Bo\"\n2:\n"
                        "%list v 2 v.h fixed\n\"x\" \"y\"\n");
  EXPECT_NE(out.find("const char *d[4] = {\n  \"no text\",\n  \"a\\nb\",\n  \":end\",\n};"), std::string::npos)
      << out;
  EXPECT_NE(out.find("/* 0 */ {},\n  /* 1 */ {\"Ann\", \"Bo\", \"end\"},\n  /* 2 */ {\"end\"},"), std::string::npos)
      << out;
  EXPECT_NE(out.find("const char *const v[2] = {"), std::string::npos) << out;
}

TEST(Tablegen, FaultsNameFileLineAndField) {
  struct {
    const char *rows;  // appended to head; head has 12 lines
    const char *want;
  } cases[] = {
      {"0: hp=40000\n", "t.txt:13: field 'hp': value 40000 out of range -32768..32767"},
      {"0: name=\"too long a name\"\n", "t.txt:13: field 'name': text of 15 characters is longer than 7"},
      {"0: name=plain\n", "t.txt:13: field 'name': a quoted text is expected"},
      {"0: hp=\"5\"\n", "t.txt:13: field 'hp': a number is expected, not a text"},
      {"0: hp=12x\n", "t.txt:13: field 'hp': '12x' is neither a number nor a name of this field"},
      {"0: hp=1|2\n", "t.txt:13: field 'hp': '|' joins only bit names"},
      {"0: flags=c\n", "t.txt:13: field 'flags': 'c' is neither a number nor a name"},
      {"0: ids=1,2,3,4\n", "t.txt:13: field 'ids': 4 values for 3 slots"},
      {"0: hp=1 hp=2\n", "t.txt:13: field 'hp': given twice"},
      {"0: fx=1:1,2:2,3:3,4:4\n", "t.txt:13: field 'fx': more than 3 pairs"},
      {"0: fx=0:5\n", "t.txt:13: field 'fx': code 0 would end the list"},
      {"0: fx=5\n", "t.txt:13: field 'fx': '5' is not a pair code:value"},
      {"0: ids=1 fx=2:2\n", "t.txt:13: field 'fx': 'ids' is also given on its own"},
      {"0: f=abc\n", "t.txt:13: field 'f': 'abc' is not a number"},
      {"0: mana=3\n", "t.txt:13: unknown field 'mana'"},
      {"0: hp 3\n", "t.txt:13: '=' expected after 'hp'"},
      {"0: name=\"open\n", "t.txt:13: text not closed"},
      {"0: name=\"a\\q\"\n", "t.txt:13: unknown escape"},
      {"0:\n2:\n", "t.txt:14: row 2 where row 1 is due"},
      {"1:\n", "t.txt:13: row 1 where row 0 is due"},
      {"0:\n0:\n", "t.txt:14: row 0 where row 1 is due"},
      {"0:\n1:\n2:\n3:\n4:\n5:\n", "t.txt:18: row 5 beyond the capacity 5"},
      {"0:\n1:\n2:\n3:\n4:\n", "t.txt:1: no room for the END row of 't'"},
      {"0:\n1: hp=-1\n", "t.txt:14: field 'hp': row 1 holds the END marker -1"},
      {"0:\nhp=3\n", "t.txt:14: a row begins with its number"},
      {"0:\n%field extra i8\n", "t.txt:14: %field after the first row"},
  };
  for (auto &c : cases) {
    std::string got = fault(head + c.rows);
    // Asks whether the message starts with the expected text, so a case may give just the
    // beginning of a longer message.
    EXPECT_EQ(got.rfind(c.want, 0), 0u) << "rows: " << c.rows << "got: " << got;
  }
}

TEST(Tablegen, FaultsInTheSchemaAndLists) {
  // A list with an end text holds one entry less than its size, so the third entry of a list of 3
  // is refused. The early end is found regardless of case, as ":END" shows. The count in %lists is
  // exclusive: with 2, the lists are 0 and 1. A fixed list must be filled exactly.
  struct {
    const char *text;
    const char *want;
  } cases[] = {
      {"0: hp=1\n", "t.txt:1: no %table, %list or %lists before this line"},
      {"%table t r 5 x.h\n%field a i9\n", "t.txt:2: unknown type 'i9'"},
      {"%table t r 5 x.h\n%field a i8\n%field a u8\n", "t.txt:3: field 'a' declared twice"},
      {"%table t r 5 x.h\n%field a i8\n%bits a x=1\n", "t.txt:3: %bits needs an unsigned field"},
      {"%table t r 5 x.h\n%field a i8 2\n%field b text4 2\n%pairs p a b\n",
       "t.txt:4: pairs need two integer arrays of one length"},
      {"%table t r 5 x.h\n%field a i8\n%end name=\"end\"\n", "t.txt:3: unknown field 'name'"},
      {"%table t r 5 x.h\n%field n text4\n%end n=\"end\"\n", "t.txt:3: %end must begin with an integer marker"},
      {"%table t r 5 x.h\n", "t.txt:1: table 't' has no fields"},
      {"%table t r 5 x.h\n%field a i8\n%table t r 5 x.h\n", "t.txt:3: table 't' defined twice"},
      {"%table t r 5 x.h\n%field a i8\n%frob\n", "t.txt:3: unknown directive '%frob'"},
      {"%list d 3 d.h end=\"end\"\n\"a\" \"b\" \"c\"\n", "t.txt:2: more than 2 entries"},
      {"%list d 3 d.h end=\":end\"\n\"a\"\n\":END\"\n", "t.txt:3: entry \":END\" would end the list early"},
      {"%list v 3 v.h fixed\n\"a\" \"b\"\n", "t.txt:1: fixed list 'v' needs exactly 3 entries, has 2"},
      {"%lists n 2 4 n.h\n\"a\"\n", "t.txt:2: entry before the first list number"},
      {"%lists n 2 4 n.h\n1:\n0:\n", "t.txt:3: list 0 after list 1"},
      {"%lists n 2 4 n.h\n2:\n", "t.txt:2: list 2 beyond the count 2"},
      {"", "t.txt:1: no %table, %list or %lists in the file"},
  };
  for (auto &c : cases) {
    std::string got = fault(c.text);
    EXPECT_EQ(got.rfind(c.want, 0), 0u) << "text: " << c.text << "got: " << got;
  }
}

TEST(Tablegen, SkippedRowsOfAGapsTableTakeTheFillRow) {
  // Rows 1 and 2 are skipped and take the values of %fill. The filling stops at the last given
  // row, 3, so the END row becomes 4 although the table has room for 9.
  const std::string gaps = "%table t trow 9 x.h gaps\n%field name text8\n%field hp i16\n"
                           "%fill name=\"spare\" hp=1\n%end hp=-1 name=\"end\"\n";
  std::string out = gen(gaps + "0: name=\"none\"\n3: name=\"third\" hp=7\n");
  EXPECT_NE(out.find("/* 1 */ {.name = \"spare\", .hp = 1},\n  /* 2 */ {.name = \"spare\", .hp = 1},\n"
                     "  /* 3 */ {.name = \"third\", .hp = 7},\n  /* 4 */ {.name = \"end\", .hp = -1},"),
            std::string::npos)
      << out;
  // The fill row may not hold the END marker, since readers would stop at the first gap. That
  // fault is reported at the line of %fill although the marker is declared one line later.
  struct {
    const char *text;
    const char *want;
  } cases[] = {
      {"%table t r 5 x.h\n%field a i8\n%fill a=1\n", "t.txt:3: %fill needs a table declared with gaps"},
      {"%table t r 5 x.h gaps\n%field a i8\n%fill a=1\n%fill a=2\n", "t.txt:4: %fill given twice"},
      {"%table t r 5 x.h gaps\n%field a i8\n%fill a=1\n%field b i8\n", "t.txt:4: %field after %fill"},
      {"%table t r 5 x.h gaps\n%field a i8\n%fill a=-1\n%end a=-1\n", "t.txt:3: field 'a': the fill row holds"},
      {"%table t r 5 x.h gaps\n%field a i8\n0:\n%fill a=1\n", "t.txt:4: %fill after the first row"},
  };
  for (auto &c : cases) {
    std::string got = fault(c.text);
    EXPECT_EQ(got.rfind(c.want, 0), 0u) << "text: " << c.text << "got: " << got;
  }
}
