// tablegen: turns one built-in data file (gamedata/*.txt) into a C++ source
// that defines its tables as initialised arrays. The layouts themselves are
// the hand-written structs of the gamedata headers; the generated rows use
// designated initialisers, so a field list that disagrees with the struct
// fails to compile. Every fault of the data file stops the build with the
// file, the line and the field. The format is described in gamedata/FORMAT.md.
//
// Usage: tablegen <data file> <output .cpp> [name to show in messages]
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tablegen {

// The first fault ends the run; the text is already "file:line: ...".
struct failure {
  // Thrown by failat() and caught in main(), which prints msg and exits with 1.
  std::string msg;
};

// A signed 128-bit integer holds the full ranges of i64 and u64 alike, so one type serves parsing,
// range checks and marker comparisons.
typedef __int128 wide;

// K_INT covers all integer widths, with width and sign kept beside it; K_REF is a quoted text like
// K_TEXT but has no length limit.
enum kind { K_INT, K_FLOAT, K_TEXT, K_REF };

struct fieldspec {
  std::string name;
  kind k = K_INT;
  int bytes = 4;         // integer width
  bool issigned = true;  // integers
  int textsize = 0;      // K_TEXT: the char array size, NUL included
  int count = 0;         // 0 a scalar, else the array length
  bool orbits = false;   // names may be OR-ed with '|'
  // Names are looked up while a value is read, so they must be declared before the %end, %fill or
  // row that uses them.
  std::map<std::string, wide> names;
};

struct pairspec {
  std::string key;
  // Both index section::fields; directive() admits only two integer arrays of equal length.
  int first, second;  // field indexes
};

// One record: per field the emitted element texts, and how many slots a
// pairs key has filled so far.
struct record {
  int number = 0;
  int line = 0;
  // values and ints have one slot per declared field and grow together. An empty slot means the
  // field was not given: it emits nothing and counts as 0 in the marker checks.
  std::vector<std::vector<std::string>> values;
  std::vector<std::vector<wide>> ints;  // parsed integers, for the marker checks
  // Kept per record, so pairs on a continuation line go on filling where the line before stopped.
  std::map<std::string, int> pairsused;
};

enum sectionkind { S_TABLE, S_LIST, S_LISTS };

// A section stays open until finish() checks it, at the next section directive or at the end of
// the text; lines go only to the last one.
struct section {
  sectionkind sk = S_TABLE;
  std::string name, rowtype, header;
  int line = 0;
  int capacity = 0;  // rows, or entries per list
  int nlists = 0;    // S_LISTS
  bool gaps = false;
  bool fixed = false;
  bool hasend = false;
  bool hasfill = false;  // gaps tables: skipped rows take the fill row
  std::string endtext;  // lists
  std::vector<fieldspec> fields;
  std::vector<pairspec> pairs;
  record endrow;
  record fillrow;
  // Index of the field that %end names first. The value it has in the end row marks the end of the
  // table, so finish() refuses a row that holds it too.
  int markerfield = -1;
  std::vector<record> rows;
  // lists: list number -> entries (S_LIST uses list 0)
  std::map<int, std::vector<std::string>> entries;
  // Last list number seen in an S_LISTS section, -1 before the first; numbers must rise from it.
  int curlist = -1;
};

// run() hands each line to directive(), tableline() or listline(), which all advance the one
// cursor p_. The first fault leaves by exception, so a half-read section never reaches emit().
class parser {
 public:
  parser(const std::string &file, const std::string &text) : file_(file), text_(text) {}
  std::vector<section> run();

 private:
  std::string file_, text_;
  int lineno_ = 0;
  const char *p_ = nullptr;  // cursor in the current line
  std::string linebuf_;
  std::vector<section> sections_;
  // Points into the rows of the last section. It is set again after each push_back, which may move
  // the rows, and finish() clears it before sections_ itself can grow.
  record *cur_ = nullptr;  // record that continuation lines extend

  [[noreturn]] void fail(const std::string &msg) { failat(lineno_, msg); }
  [[noreturn]] void failat(int line, const std::string &msg) {
    throw failure{file_ + ":" + std::to_string(line) + ": " + msg};
  }
  [[noreturn]] void failfield(const fieldspec &f, const std::string &msg) {
    fail("field '" + f.name + "': " + msg);
  }

  void skipspace() {
    while (*p_ == ' ' || *p_ == '\t') p_++;
  }
  // Also moves p_ past blanks, so a caller may look at *p_ straight after a false result. A '#'
  // inside a quoted text is no comment, since quoted() consumes it first.
  bool atend() {
    skipspace();
    return *p_ == 0 || *p_ == '#';
  }
  std::string ident() {
    skipspace();
    const char *s = p_;
    // The cast is needed: isalpha() is undefined for negative values, which bytes above 127 become
    // where char is signed.
    if (!(isalpha((unsigned char)*p_) || *p_ == '_')) fail("name expected");
    while (isalnum((unsigned char)*p_) || *p_ == '_') p_++;
    return std::string(s, p_);
  }
  std::string word() {  // a directive argument up to a blank
    skipspace();
    // Stopping at '=' lets an option such as end="..." be split into its name and its text.
    const char *s = p_;
    while (*p_ && *p_ != ' ' && *p_ != '\t' && *p_ != '#' && *p_ != '=') p_++;
    if (s == p_) fail("argument expected");
    return std::string(s, p_);
  }
  std::string quoted();
  // May return an empty string, as for "a=" or "a=,2"; the callers refuse that themselves.
  std::string bare() {
    const char *s = p_;
    while (*p_ && *p_ != ' ' && *p_ != '\t' && *p_ != ',' && *p_ != '#' && *p_ != '"') p_++;
    return std::string(s, p_);
  }
  // Accepts 0 to 100000000, which keeps sums such as a row number plus one far from int overflow.
  // Zero passes, so callers that need at least 1 test for it.
  int number(const std::string &w, const char *what) {
    char *e = nullptr;
    // strtol() reports overflow through errno but does not clear it on success, so an older error
    // would be taken for this one.
    errno = 0;
    long v = strtol(w.c_str(), &e, 10);
    if (w.empty() || *e || errno || v < 0 || v > 100000000) fail(std::string("bad ") + what + " '" + w + "'");
    return (int)v;
  }

  section &cursection() {
    if (sections_.empty()) fail("no %table, %list or %lists before this line");
    return sections_.back();
  }
  void directive();
  void tableline(section &s);
  void listline(section &s);
  void assignments(section &s, record &r);
  void assign(section &s, record &r, int fi, const std::vector<std::pair<std::string, bool>> &vals);
  std::string intvalue(const fieldspec &f, const std::string &v, bool wasquoted, wide *out);
  std::string elementvalue(const fieldspec &f, const std::string &v, bool wasquoted, wide *out);
  void finish(section &s);
  int findfield(section &s, const std::string &name) {
    for (size_t i = 0; i < s.fields.size(); i++)
      if (s.fields[i].name == name) return (int)i;
    return -1;
  }
};

std::string parser::quoted() {
  skipspace();
  if (*p_ != '"') fail("quoted text expected");
  p_++;
  std::string out;
  for (;;) {
    // p_ may step past the closing NUL here or after a backslash, but fail() then throws, so
    // nothing reads on from there.
    char c = *p_++;
    if (c == 0) fail("text not closed by '\"'");
    if (c == '"') break;
    if (c == '\\') {
      char e = *p_++;
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        default: fail(std::string("unknown escape '\\") + (e ? e : ' ') + "' in text");
      }
      continue;
    }
    out += c;
  }
  return out;
}

// Takes an optional sign, then decimal or 0x digits: "-0x10" gives -16. An empty string, a lone
// sign and a bare "0x" return false.
static bool parsewide(const std::string &s, wide *out) {
  const char *p = s.c_str();
  bool neg = false;
  if (*p == '-' || *p == '+') neg = *p++ == '-';
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (!*p) return false;
  wide v = 0;
  for (; *p; p++) {
    int d;
    if (*p >= '0' && *p <= '9') d = *p - '0';
    else if (base == 16 && *p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
    else if (base == 16 && *p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
    else return false;
    v = v * base + d;
    // The cap keeps v * base + d far from 128-bit overflow, yet lies above the u64 range, so a
    // value slightly too large still gets the range message of intvalue().
    if (v > ((wide)1 << 66)) return false;
  }
  *out = neg ? -v : v;
  return true;
}

// The printf family has no standard conversion for __int128, so the digits are built from the last
// one forward. Zero is answered first because the loop would give it no digit.
static std::string widetext(wide v) {
  if (v == 0) return "0";
  bool neg = v < 0;
  // Negating as unsigned is defined even for the most negative value, where signed negation would
  // overflow.
  unsigned __int128 m = neg ? -(unsigned __int128)v : (unsigned __int128)v;
  std::string s;
  while (m) {
    s.insert(s.begin(), char('0' + (int)(m % 10)));
    m /= 10;
  }
  return neg ? "-" + s : s;
}

// Inclusive limits: one signed byte gives -128..127, one unsigned byte 0..255. The shifts are done
// in wide, because 1 << 64 for an u64 field does not fit in 64 bits.
static void rangeof(const fieldspec &f, wide *lo, wide *hi) {
  int b = f.bytes * 8;
  if (f.issigned) {
    *lo = -((wide)1 << (b - 1));
    *hi = ((wide)1 << (b - 1)) - 1;
  } else {
    *lo = 0;
    *hi = ((wide)1 << b) - 1;
  }
}

// C++ text of an integer of the field's type.
static std::string cint(const fieldspec &f, wide v) {
  if (!f.issigned) {
    char buf[40];
    unsigned long long u = (unsigned long long)v;
    // Fields declared with %bits print in hex, so 5 becomes 0x5u; other unsigned fields print it
    // as 5u.
    if (f.orbits) snprintf(buf, sizeof buf, "0x%llx%s", u, f.bytes > 4 ? "ull" : "u");
    else snprintf(buf, sizeof buf, "%llu%s", u, u > 0xffffffffull ? "ull" : "u");
    return buf;
  }
  // C++ has no negative literals: 9223372036854775808 would have to fit a long long before the
  // minus applies, and it does not.
  if (v == -((wide)1 << 63)) return "(-9223372036854775807ll - 1)";
  // -2147483648 takes the suffix too, since 2147483648 on its own does not fit a 32-bit int.
  if (v < -2147483647 || v > 2147483647) return widetext(v) + "ll";
  return widetext(v);
}

// Bytes above 127 pass unchanged, so UTF-8 text reaches the generated source as it stands in the
// data file.
static std::string cstring(const std::string &s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32 || c == 127) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\%03o", c);  // three digits: never swallows a following digit
      out += buf;
    } else {
      out += (char)c;
    }
  }
  return out + "\"";
}

// Folds only the letters A to Z; other bytes must match exactly.
static bool caseeq(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// Splits the value at '|', turns each part into a number by name or by digits, and ORs the parts.
// With names A=1 and B=4 in a %bits field, "A|B" gives 5 and the text 0x5u. An empty part, as in
// "A|", is refused because it is neither name nor number.
std::string parser::intvalue(const fieldspec &f, const std::string &v, bool wasquoted, wide *out) {
  if (wasquoted) failfield(f, "a number is expected, not a text");
  if (v.empty()) failfield(f, "value missing");
  wide total = 0;
  size_t start = 0;
  for (;;) {
    size_t bar = v.find('|', start);
    std::string part = v.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    wide x;
    auto it = f.names.find(part);
    if (it != f.names.end()) x = it->second;
    else if (!parsewide(part, &x)) failfield(f, "'" + part + "' is neither a number nor a name of this field");
    if (bar != std::string::npos && !f.orbits) failfield(f, "'|' joins only bit names");
    total |= x;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  wide lo, hi;
  rangeof(f, &lo, &hi);
  // The check is on the joined total, not on each part: 300 in a u8 field fails against 0..255.
  if (total < lo || total > hi)
    failfield(f, "value " + widetext(total) + " out of range " + widetext(lo) + ".." + widetext(hi));
  *out = total;
  return cint(f, total);
}

// Checks one value against its field's type and returns its C++ text. *out stays 0 for the other
// kinds, so that ints keeps as many entries as values.
std::string parser::elementvalue(const fieldspec &f, const std::string &v, bool wasquoted, wide *out) {
  *out = 0;
  switch (f.k) {
    case K_INT: return intvalue(f, v, wasquoted, out);
    case K_FLOAT: {
      if (wasquoted || v.empty()) failfield(f, "a number is expected");
      char *e = nullptr;
      double d = strtod(v.c_str(), &e);
      if (*e) failfield(f, "'" + v + "' is not a number");
      char buf[64];
      // Nine significant digits are enough to tell any two 32-bit floats apart.
      snprintf(buf, sizeof buf, "%.9g", d);
      std::string s = buf;
      // "3f" is not a valid literal, so 3 is written as 3.0f; a form with an exponent such as
      // 1e+20 needs no point.
      if (s.find_first_of(".en") == std::string::npos) s += ".0";
      return s + "f";
    }
    case K_TEXT:
      if (!wasquoted) failfield(f, "a quoted text is expected");
      // One byte of the array is kept for the NUL: text20 takes at most 19 bytes.
      if ((int)v.size() > f.textsize - 1)
        failfield(f, "text of " + std::to_string(v.size()) + " characters is longer than " +
                         std::to_string(f.textsize - 1));
      return cstring(v);
    case K_REF:
      if (!wasquoted) failfield(f, "a quoted text is expected");
      return cstring(v);
  }
  return "";
}

void parser::assign(section &s, record &r, int fi, const std::vector<std::pair<std::string, bool>> &vals) {
  const fieldspec &f = s.fields[fi];
  // A field counts as given once it has a value, so this also refuses a plain list after pairs
  // have filled the same field.
  if (!r.values[fi].empty()) failfield(f, "given twice");
  // A count of 0 marks a scalar, which has one slot. Fewer values than slots are accepted, and the
  // rest become zero.
  int room = f.count ? f.count : 1;
  if ((int)vals.size() > room)
    failfield(f, std::to_string(vals.size()) + " values for " + std::to_string(room) + " slots");
  for (auto &v : vals) {
    wide w;
    r.values[fi].push_back(elementvalue(f, v.first, v.second, &w));
    r.ints[fi].push_back(w);
  }
}

// Reads key=value[,value...] up to the end of the line. A key is looked up as a field first and
// then as a pairs key; directive() keeps the two sets of names apart.
void parser::assignments(section &s, record &r) {
  while (!atend()) {
    std::string key = ident();
    skipspace();
    if (*p_ != '=') fail("'=' expected after '" + key + "'");
    p_++;
    skipspace();
    std::vector<std::pair<std::string, bool>> vals;
    for (;;) {
      if (*p_ == '"') vals.push_back({quoted(), true});
      else vals.push_back({bare(), false});
      // The comma must touch the value before it; blanks are skipped only after it. In "a=1 ,2"
      // the value list ends at 1 and the comma then fails as a name.
      if (*p_ != ',') break;
      p_++;
      skipspace();
    }
    int fi = findfield(s, key);
    if (fi >= 0) {
      assign(s, r, fi, vals);
      continue;
    }
    const pairspec *ps = nullptr;
    for (auto &q : s.pairs)
      if (q.key == key) ps = &q;
    if (!ps) fail("unknown field '" + key + "'");
    const fieldspec &a = s.fields[ps->first];
    const fieldspec &b = s.fields[ps->second];
    // Each code:value goes to the same position of both arrays: 3:10,5:20 puts 3 and 5 in the
    // first and 10 and 20 in the second.
    for (auto &v : vals) {
      if (v.second) fail("field '" + key + "': a pair code:value is expected");
      size_t colon = v.first.find(':');
      if (colon == std::string::npos) fail("field '" + key + "': '" + v.first + "' is not a pair code:value");
      // A reference into the map, created as 0 on first use, so the increment below lasts for
      // later lines of the record.
      int &used = r.pairsused[key];
      if (used >= a.count) fail("field '" + key + "': more than " + std::to_string(a.count) + " pairs");
      wide x, y;
      std::string ta = elementvalue(a, v.first.substr(0, colon), false, &x);
      std::string tb = elementvalue(b, v.first.substr(colon + 1), false, &y);
      if (x == 0) fail("field '" + key + "': code 0 would end the list");
      // pairs and a plain list of the same field do not mix
      if ((int)r.values[ps->first].size() != used)
        fail("field '" + key + "': '" + a.name + "' is also given on its own");
      r.values[ps->first].push_back(ta);
      r.ints[ps->first].push_back(x);
      r.values[ps->second].push_back(tb);
      r.ints[ps->second].push_back(y);
      used++;
    }
  }
}

void parser::directive() {
  p_++;  // '%'
  std::string d = ident();
  if (d == "table" || d == "list" || d == "lists") {
    // The section before must be checked now, while it is still the last one; this also drops cur_
    // before push_back can move the sections.
    if (!sections_.empty()) finish(sections_.back());
    section s;
    s.line = lineno_;
    s.name = word();
    for (auto &o : sections_)
      if (o.name == s.name) fail("table '" + s.name + "' defined twice");
    if (d == "table") {
      s.sk = S_TABLE;
      s.rowtype = word();
      s.capacity = number(word(), "capacity");
    } else if (d == "list") {
      s.sk = S_LIST;
      s.capacity = number(word(), "capacity");
    } else {
      s.sk = S_LISTS;
      s.nlists = number(word(), "list count");
      s.capacity = number(word(), "capacity");
    }
    // number() lets 0 through, but an array of no elements is not valid C++.
    if (s.capacity < 1 || (s.sk == S_LISTS && s.nlists < 1)) fail("capacity must be at least 1");
    s.header = word();
    while (!atend()) {
      std::string o = word();
      if (o == "gaps" && s.sk == S_TABLE) {
        s.gaps = true;
      } else if (o == "fixed" && s.sk == S_LIST) {
        s.fixed = true;
      } else if (o == "end" && s.sk != S_TABLE) {
        if (*p_ != '=') fail("'=' expected after 'end'");
        p_++;
        s.endtext = quoted();
        s.hasend = true;
      } else {
        fail("unknown option '" + o + "'");
      }
    }
    if (s.fixed && s.hasend) fail("a fixed list has no end entry");
    sections_.push_back(s);
    return;
  }
  section &s = cursection();
  if (s.sk != S_TABLE) fail("%" + d + " belongs to a %table");
  if (!s.rows.empty()) fail("%" + d + " after the first row");
  // %end and %fill size their records by the fields declared so far. A field added later would
  // have no slot there, and emitrecord() would index past the end.
  if (s.hasend && d != "bits" && d != "names" && d != "fill") fail("%" + d + " after %end");
  if (s.hasfill && (d == "field" || d == "pairs")) fail("%" + d + " after %fill");
  if (d == "field") {
    fieldspec f;
    f.name = ident();
    if (findfield(s, f.name) >= 0) fail("field '" + f.name + "' declared twice");
    std::string t = word();
    static const struct {
      const char *n;
      int bytes;
      bool sig;
    } ints[] = {{"i8", 1, true},  {"u8", 1, false},  {"i16", 2, true}, {"u16", 2, false},
                {"i32", 4, true}, {"u32", 4, false}, {"i64", 8, true}, {"u64", 8, false}};
    bool known = false;
    for (auto &it : ints)
      if (t == it.n) {
        f.k = K_INT;
        f.bytes = it.bytes;
        f.issigned = it.sig;
        known = true;
      }
    if (t == "f32") {
      f.k = K_FLOAT;
      known = true;
    } else if (t == "ref") {
      f.k = K_REF;
      known = true;
    } else if (t.rfind("text", 0) == 0) {
      // The size is part of the type word, as in text20; rfind() from position 0 tests for the
      // prefix only.
      f.k = K_TEXT;
      f.textsize = number(t.substr(4), "text size");
      if (f.textsize < 2) fail("text size must be at least 2");
      known = true;
    }
    if (!known) fail("unknown type '" + t + "'");
    if (!atend()) {
      f.count = number(word(), "array length");
      if (f.count < 1) fail("array length must be at least 1");
    }
    if (!atend()) fail("unexpected text after the field");
    s.fields.push_back(f);
    return;
  }
  if (d == "pairs") {
    pairspec ps;
    ps.key = ident();
    if (findfield(s, ps.key) >= 0) fail("pairs key '" + ps.key + "' is also a field");
    ps.first = findfield(s, ident());
    ps.second = findfield(s, ident());
    if (ps.first < 0 || ps.second < 0) fail("pairs name fields that are not declared");
    const fieldspec &a = s.fields[ps.first], &b = s.fields[ps.second];
    // Equal lengths are required because assignments() tests its pair counter against the first
    // array only.
    if (a.k != K_INT || b.k != K_INT || !a.count || a.count != b.count)
      fail("pairs need two integer arrays of one length");
    s.pairs.push_back(ps);
    return;
  }
  if (d == "bits" || d == "names") {
    int fi = findfield(s, ident());
    if (fi < 0) fail("%" + d + " of an undeclared field");
    fieldspec &f = s.fields[fi];
    if (f.k != K_INT) fail("%" + d + " needs an integer field");
    if (d == "bits") {
      if (f.issigned) fail("%bits needs an unsigned field");
      f.orbits = true;
    }
    while (!atend()) {
      std::string n = ident();
      if (*p_ != '=') fail("'=' expected after '" + n + "'");
      p_++;
      std::string v = bare();
      wide w;
      if (!parsewide(v, &w)) fail("bad value '" + v + "' for name '" + n + "'");
      if (f.names.count(n)) fail("name '" + n + "' given twice");
      // The value is not held against the field's range here; intvalue() does that when the name
      // is used.
      f.names[n] = w;
    }
    return;
  }
  if (d == "fill") {
    if (!s.gaps) fail("%fill needs a table declared with gaps");
    if (s.hasfill) fail("%fill given twice");
    s.hasfill = true;
    s.fillrow.line = lineno_;
    // Empty slots for all fields must exist before assignments() runs, since assign() indexes them
    // directly.
    s.fillrow.values.assign(s.fields.size(), {});
    s.fillrow.ints.assign(s.fields.size(), {});
    assignments(s, s.fillrow);
    return;
  }
  if (d == "end") {
    if (s.hasend) fail("%end given twice");
    s.hasend = true;
    s.endrow.line = lineno_;
    s.endrow.values.assign(s.fields.size(), {});
    s.endrow.ints.assign(s.fields.size(), {});
    // Looks ahead for the first name, which becomes the marker field, then puts the cursor back so
    // that assignments() reads the whole line with it.
    const char *before = p_;
    skipspace();
    std::string first = (*p_ && *p_ != '#') ? ident() : "";
    p_ = before;
    assignments(s, s.endrow);
    // An empty %end leaves first empty; no field has an empty name, so that ends in the same
    // error.
    s.markerfield = findfield(s, first);
    if (s.markerfield < 0 || s.fields[s.markerfield].k != K_INT || s.fields[s.markerfield].count)
      fail("%end must begin with an integer marker field");
    return;
  }
  fail("unknown directive '%" + d + "'");
}

void parser::tableline(section &s) {
  const char *line = p_;
  if (isdigit((unsigned char)*line)) {
    const char *q = line;
    while (isdigit((unsigned char)*q)) q++;
    if (*q != ':') fail("row number must be followed by ':'");
    int n = number(std::string(line, q), "row number");
    p_ = q + 1;
    if (s.fields.empty()) fail("row before any %field");
    int expect = s.rows.empty() ? 0 : s.rows.back().number + 1;
    // After row 3 a table with gaps takes any number from 4 up, one without gaps only 4. Numbers
    // therefore always rise, which emit() relies on.
    if (s.gaps ? n < expect : n != expect)
      fail("row " + std::to_string(n) + " where row " + std::to_string(expect) + " is due");
    if (n >= s.capacity) fail("row " + std::to_string(n) + " beyond the capacity " + std::to_string(s.capacity));
    record r;
    r.number = n;
    r.line = lineno_;
    r.values.assign(s.fields.size(), {});
    r.ints.assign(s.fields.size(), {});
    s.rows.push_back(r);
    // Taken after push_back, so that the values land in the stored row and continuation lines can
    // extend it.
    cur_ = &s.rows.back();
    assignments(s, *cur_);
    return;
  }
  if (*line != ' ' && *line != '\t') fail("a row begins with its number and ':'; other lines are indented");
  if (!cur_) fail("continuation line before the first row");
  assignments(s, *cur_);
}

void parser::listline(section &s) {
  if (s.sk == S_LISTS && isdigit((unsigned char)*p_)) {
    const char *q = p_;
    while (isdigit((unsigned char)*q)) q++;
    if (*q != ':') fail("list number must be followed by ':'");
    int n = number(std::string(p_, q), "list number");
    if (n <= s.curlist) fail("list " + std::to_string(n) + " after list " + std::to_string(s.curlist));
    if (n >= s.nlists) fail("list " + std::to_string(n) + " beyond the count " + std::to_string(s.nlists));
    s.curlist = n;
    // Creates the list even if no entry follows: emit() then writes its end text, while a list
    // never numbered becomes a bare {}.
    s.entries[n];
    p_ = q + 1;
  }
  while (!atend()) {
    if (s.sk == S_LISTS && s.curlist < 0) fail("entry before the first list number");
    int ln = s.sk == S_LISTS ? s.curlist : 0;
    std::string t = quoted();
    // Compared without regard to case, so with the end text "end" an entry "END" is refused too.
    if (s.hasend && caseeq(t, s.endtext)) fail("entry \"" + t + "\" would end the list early");
    auto &v = s.entries[ln];
    // The end text takes one slot: a capacity of 5 leaves room for 4 entries.
    int room = s.capacity - (s.hasend ? 1 : 0);
    if ((int)v.size() >= room) fail("more than " + std::to_string(room) + " entries");
    v.push_back(t);
  }
}

// Makes the checks that need the whole section. Faults are reported at the line of the section or
// row, as lineno_ has moved on by now.
void parser::finish(section &s) {
  cur_ = nullptr;
  if (s.sk == S_TABLE) {
    if (s.fields.empty()) failat(s.line, "table '" + s.name + "' has no fields");
    if (s.hasend) {
      // The end row follows the last row: after row 9 it is number 10 and needs a capacity of at
      // least 11.
      int endnr = s.rows.empty() ? 0 : s.rows.back().number + 1;
      if (endnr >= s.capacity) failat(s.line, "no room for the END row of '" + s.name + "'");
      // A marker field left out counts as 0, just as the generated row will hold it; the same
      // holds for the rows below.
      wide marker = s.endrow.ints[s.markerfield].empty() ? 0 : s.endrow.ints[s.markerfield][0];
      if (s.hasfill) {
        const auto &m = s.fillrow.ints[s.markerfield];
        if ((m.empty() ? 0 : m[0]) == marker)
          failat(s.fillrow.line, "field '" + s.fields[s.markerfield].name + "': the fill row holds the END marker " +
                                     widetext(marker));
      }
      for (auto &r : s.rows) {
        const auto &m = r.ints[s.markerfield];
        wide v = m.empty() ? 0 : m[0];
        if (v == marker)
          failat(r.line, "field '" + s.fields[s.markerfield].name + "': row " + std::to_string(r.number) +
                             " holds the END marker " + widetext(marker));
      }
    }
  } else if (s.fixed) {
    if ((int)s.entries[0].size() != s.capacity)
      failat(s.line, "fixed list '" + s.name + "' needs exactly " + std::to_string(s.capacity) + " entries, has " +
                         std::to_string(s.entries[0].size()));
  }
}

std::vector<section> parser::run() {
  size_t pos = 0;
  // With <= a last line without a newline is read too; after a final newline it adds one empty
  // line, which is skipped.
  while (pos <= text_.size()) {
    size_t nl = text_.find('\n', pos);
    if (nl == std::string::npos) nl = text_.size();
    linebuf_ = text_.substr(pos, nl - pos);
    if (!linebuf_.empty() && linebuf_.back() == '\r') linebuf_.pop_back();
    pos = nl + 1;
    lineno_++;
    // The cursor functions take NUL as the end of the line, so the rest of such a line would be
    // dropped silently.
    if (linebuf_.find('\0') != std::string::npos) fail("NUL byte in the line");
    p_ = linebuf_.c_str();
    if (atend()) continue;
    // atend() has moved past the indentation, but tableline() needs it to tell a continuation line
    // from a new row.
    p_ = linebuf_.c_str();
    if (*p_ == '%') {
      directive();
      continue;
    }
    section &s = cursection();
    if (s.sk == S_TABLE) tableline(s);
    else listline(s);
  }
  if (sections_.empty()) failat(1, "no %table, %list or %lists in the file");
  finish(sections_.back());
  return sections_;
}

// Fields are written in %field order. C++ wants designators in the order of the struct's members,
// so the data file has to declare them that way.
static void emitrecord(std::string &o, const section &s, const record &r) {
  o += "  /* " + std::to_string(r.number) + " */ {";
  bool first = true;
  for (size_t i = 0; i < s.fields.size(); i++) {
    const auto &v = r.values[i];
    if (v.empty()) continue;
    o += first ? "" : ", ";
    first = false;
    o += "." + s.fields[i].name + " = ";
    if (s.fields[i].count) {
      o += "{";
      for (size_t j = 0; j < v.size(); j++) o += (j ? ", " : "") + v[j];
      o += "}";
    } else {
      o += v[0];
    }
  }
  o += "},\n";
}

static std::string emit(const std::string &shown, const std::vector<section> &secs) {
  std::string o = "// Generated by tablegen from " + shown + "; edit the data file, not this one.\n";
  std::vector<std::string> headers;
  for (auto &s : secs) {
    bool seen = false;
    // Sections may share a header; each is included once, in order of first use.
    for (auto &h : headers) seen |= h == s.header;
    if (!seen) headers.push_back(s.header);
  }
  for (auto &h : headers) o += "#include \"" + h + "\"\n";
  o += "\n// Fields a row leaves out are zero.\n#pragma GCC diagnostic ignored \"-Wmissing-field-initializers\"\n\n";
  for (auto &s : secs) {
    if (s.sk == S_TABLE) {
      o += s.rowtype + " " + s.name + "[" + std::to_string(s.capacity) + "] = {\n";
      int next = 0;
      for (auto &r : s.rows) {
        // Array elements are initialised by position, so skipped numbers need a row of their own
        // or later rows would slide down. Rows 0 and 3 get two fillers, numbered 1 and 2.
        for (; next < r.number; next++) {
          if (!s.hasfill) {
            o += "  /* " + std::to_string(next) + " */ {},\n";
            continue;
          }
          record f = s.fillrow;
          f.number = next;
          emitrecord(o, s, f);
        }
        emitrecord(o, s, r);
        next = r.number + 1;
      }
      if (s.hasend) {
        record e = s.endrow;
        // next is one past the last row, the place finish() made sure is free.
        e.number = next;
        emitrecord(o, s, e);
      }
      o += "};\n\n";
    } else if (s.sk == S_LIST) {
      o += std::string(s.fixed ? "const char *const " : "const char *") + s.name + "[" +
           std::to_string(s.capacity) + "] = {\n";
      auto it = s.entries.find(0);
      if (it != s.entries.end())
        for (auto &t : it->second) o += "  " + cstring(t) + ",\n";
      if (s.hasend) o += "  " + cstring(s.endtext) + ",\n";
      o += "};\n\n";
    } else {
      o += "const char *" + s.name + "[" + std::to_string(s.nlists) + "][" + std::to_string(s.capacity) + "] = {\n";
      int next = 0;
      for (auto &l : s.entries) {
        // Lists skipped here hold null pointers without an end text, as do those after the last
        // numbered one.
        for (; next < l.first; next++) o += "  /* " + std::to_string(next) + " */ {},\n";
        o += "  /* " + std::to_string(l.first) + " */ {";
        for (auto &t : l.second) o += cstring(t) + ", ";
        if (s.hasend) o += cstring(s.endtext);
        o += "},\n";
        next = l.first + 1;
      }
      o += "};\n\n";
    }
  }
  return o;
}

// The whole translation: data file text in, C++ source out; throws failure.
std::string generate(const std::string &shown, const std::string &text) {
  parser p(shown, text);
  return emit(shown, p.run());
}

}  // namespace tablegen

#ifndef TABLEGEN_NO_MAIN
int main(int argc, char **argv) {
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: tablegen <data file> <output .cpp> [shown name]\n");
    return 2;
  }
  // The shown name appears in messages and in the first line of the output, so it decides whether
  // a build path gets into the generated source.
  std::string shown = argc == 4 ? argv[3] : argv[1];
  FILE *f = fopen(argv[1], "rb");
  if (!f) {
    fprintf(stderr, "%s: cannot read\n", shown.c_str());
    return 1;
  }
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  std::string out;
  try {
    out = tablegen::generate(shown, text);
  } catch (const tablegen::failure &e) {
    fprintf(stderr, "%s\n", e.msg.c_str());
    return 1;
  }
  // Written beside its place and renamed, so a failed run leaves no half file.
  std::string tmp = std::string(argv[2]) + ".tmp";
  FILE *o = fopen(tmp.c_str(), "wb");
  if (!o) {
    fprintf(stderr, "%s: cannot write\n", tmp.c_str());
    return 1;
  }
  bool ok = fwrite(out.data(), 1, out.size(), o) == out.size();
  // fclose() writes out what is still buffered, so its result counts as well. It stands first so
  // that the file is closed even when fwrite() fell short.
  ok = fclose(o) == 0 && ok;
  if (!ok || rename(tmp.c_str(), argv[2]) != 0) {
    remove(tmp.c_str());
    fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
#endif
