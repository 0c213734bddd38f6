// The screen registry holds every screen entry function of the program. The
// screens are found in the sources the way the house style defines one: a
// function that runs drawframe, itself or through the functions it calls.
// The entries among them are those declared in a screens/ header (or in one
// of the two other headers that declare screens), and those a
// register...screens function puts into a hook. An entry is registered when
// registry.cpp calls it, or calls the hook it was put into.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Headers outside the screens/ folders that declare screens: the toolkit's
// own dialogs and the title menu's screens.
const char *const SCREENHEADERS[] = {"gui/dialogs.h", "startup/titlemenu.h"};

// Entry functions that are parts of a screen already registered, not screens
// of their own. (The register...screens functions that put the screens into
// the hooks are left out by name: they reach drawframe only through what
// they put there.)
const std::map<std::string, const char *> NOTSCREENS = {
    {"bvaction", "the battle view's key handler, run inside the battle view"},
    {"sqinfo", "the battle view's click on a square: the unit box of its units"},
    {"showstart", "the black frame that starts the battle view, no box"},
    {"waitkey", "one frame of the screen that calls it, waiting for a key"},
    {"gotomsg", "a report's jump: the province view's next province, or the battle replay"},
    {"grxbenchmark", "two timed battle scenes without a box; the benchmark test runs them"},
    // The hooks' forms of screens registered under their own names.
    {"clientppt", "ppt for the network client"},
    {"serversettings", "selectgametype of a server"},
    {"typedpassword", "maskedinputbox of a turn's password"},
    {"progressbox", "guishowprogress of the map generator"},
};

std::string readall(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text without comments, preprocessor lines and the insides of string
// and character literals, so that braces and calls in them do not count.
std::string code(const std::string &t) {
  std::string out;
  out.reserve(t.size());
  size_t i = 0;
  bool linestart = true;
  while (i < t.size()) {
    const char c = t[i];
    if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
      while (i < t.size() && t[i] != '\n') i++;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      const size_t e = t.find("*/", i + 2);
      i = e == std::string::npos ? t.size() : e + 2;
      out += ' ';
    } else if (c == '#' && linestart) {
      while (i < t.size() && (t[i] != '\n' || t[i - 1] == '\\')) i++;
    } else if (c == '"' || c == '\'') {
      i++;
      while (i < t.size() && t[i] != c) i += t[i] == '\\' ? 2 : 1;
      i++;
      out += c, out += c;
    } else {
      if (c == '\n') linestart = true;
      else if (!isspace(static_cast<unsigned char>(c))) linestart = false;
      out += c;
      i++;
      continue;
    }
  }
  return out;
}

bool identchar(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

const std::set<std::string> KEYWORDS = {"if",     "for",   "while",  "switch",  "return", "sizeof",
                                        "catch",  "do",    "else",   "alignof", "decltype", "static_assert",
                                        "delete", "new",   "throw",  "defined", "noexcept"};

// Names called in a piece of code: an identifier before "(", a member's
// (a call through a hook) with a "." in front.
std::set<std::string> callsin(const std::string &body) {
  static const std::regex call(R"(([A-Za-z_]\w*)\s*\()");
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), call); it != std::sregex_iterator(); ++it) {
    const size_t at = static_cast<size_t>(it->position(1));
    if (at > 0 && identchar(body[at - 1])) continue;
    const bool member = at > 0 && (body[at - 1] == '.' || body[at - 1] == '>');
    if (!KEYWORDS.count((*it)[1])) out.insert(member ? "." + (*it)[1].str() : (*it)[1].str());
  }
  return out;
}

struct function {
  std::string file, name, body;
  bool local;  // static or in an unnamed namespace
  std::set<std::string> calls;
};

// The function definitions at namespace scope of a source's code.
void definitions(const std::string &file, const std::string &t, std::vector<function> &out) {
  static const std::regex nsopen(R"((namespace\s*(\w+\s*)?|extern\s*""\s*)$)");
  static const std::regex tail(R"(\)\s*(const|noexcept|override|final|\s)*$)");
  std::vector<int> stack;  // 0 a namespace, 1 an unnamed namespace, 2 anything else
  size_t headstart = 0;
  for (size_t i = 0; i < t.size(); i++) {
    const char c = t[i];
    if (c == ';') headstart = i + 1;
    if (c == '}') {
      if (!stack.empty()) stack.pop_back();
      headstart = i + 1;
    }
    if (c != '{') continue;
    const std::string head = t.substr(headstart, i - headstart);
    headstart = i + 1;
    bool atscope = true, anon = false;
    for (int s : stack) atscope = atscope && s != 2, anon = anon || s == 1;
    std::smatch m;
    if (atscope && std::regex_search(head, m, nsopen)) {
      stack.push_back(m[2].matched ? 0 : 1);
      continue;
    }
    if (!atscope || !std::regex_search(head, m, tail)) {
      stack.push_back(2);
      continue;
    }
    // The name before the "(" that opens the parameter list.
    size_t p = static_cast<size_t>(m.position(0));
    int depth = 0;
    for (;; p--) {
      if (head[p] == ')') depth++;
      if (head[p] == '(' && --depth == 0) break;
      if (p == 0) break;
    }
    size_t e = p;
    while (e > 0 && isspace(static_cast<unsigned char>(head[e - 1]))) e--;
    size_t b = e;
    while (b > 0 && identchar(head[b - 1])) b--;
    const std::string name = head.substr(b, e - b);
    size_t end = i + 1;
    for (int d = 1; end < t.size() && d > 0; end++) d += t[end] == '{' ? 1 : t[end] == '}' ? -1 : 0;
    if (name.empty() || KEYWORDS.count(name) || isdigit(static_cast<unsigned char>(name[0]))) {
      stack.push_back(2);
      continue;
    }
    function f;
    f.file = file, f.name = name, f.body = t.substr(i, end - i);
    f.local = anon || std::regex_search(head, std::regex(R"(\bstatic\b)"));
    f.calls = callsin(f.body);
    out.push_back(std::move(f));
    i = end - 1;
    headstart = end;
  }
}

// A function put into a hook by a register...screens function of its file.
struct hookset {
  std::string file, fn, member;  // member: ".name" for a record's member, the name for a pointer
};

struct program {
  std::vector<function> fns;
  std::vector<hookset> hooks;
  std::vector<bool> screen;  // runs drawframe, itself or through its calls
  std::map<std::string, std::vector<size_t>> global, infile;  // name, and file|name, to functions
  // A call goes to the caller's own file's function of that name if there is one.
  const std::vector<size_t> &callees(const std::string &file, const std::string &name) const {
    static const std::vector<size_t> none;
    auto own = infile.find(file + "|" + name);
    if (own != infile.end()) return own->second;
    auto g = global.find(name);
    return g == global.end() ? none : g->second;
  }
  bool isscreen(const std::vector<size_t> &v) const {
    for (size_t j : v)
      if (screen[j]) return true;
    return false;
  }
};

bool programfile(const fs::path &rel) {
  const std::string top = rel.begin()->string();
  return top != "tests" && top != "bench" && top != "tools" && top.rfind("build", 0) != 0 && top[0] != '.';
}

bool installer(const function &f) {
  return f.name.rfind("register", 0) == 0 && f.name.find("screens") != std::string::npos;
}

program readprogram(const fs::path &root, std::map<std::string, std::string> &headers) {
  program pg;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::directory_entry &entry = *it;
    const fs::path rel = fs::relative(entry.path(), root);
    if (!programfile(rel)) {
      // The build trees fill up with the test runs' files: not walked at all.
      if (entry.is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!entry.is_regular_file()) continue;
    const std::string ext = rel.extension().string();
    if (ext == ".cpp") definitions(rel.string(), code(readall(entry.path())), pg.fns);
    if (ext == ".h") headers[rel.string()] = code(readall(entry.path()));
  }
  static const std::regex assign(R"(([A-Za-z_][\w.>\-]*)\s*=\s*([A-Za-z_]\w*)\s*;)");
  for (size_t i = 0; i < pg.fns.size(); i++) {
    const function &f = pg.fns[i];
    pg.infile[f.file + "|" + f.name].push_back(i);
    if (!f.local) pg.global[f.name].push_back(i);
    if (!installer(f)) continue;
    for (auto it = std::sregex_iterator(f.body.begin(), f.body.end(), assign); it != std::sregex_iterator(); ++it) {
      const std::string lhs = (*it)[1];
      const size_t dot = lhs.find_last_of(".>");
      pg.hooks.push_back({f.file, (*it)[2], dot == std::string::npos ? lhs : "." + lhs.substr(dot + 1)});
    }
  }
  pg.screen.assign(pg.fns.size(), false);
  for (bool grew = true; grew;) {
    grew = false;
    std::set<std::string> screenhooks;  // a call through one of them opens a screen
    for (const hookset &h : pg.hooks)
      if (pg.isscreen(pg.callees(h.file, h.fn))) screenhooks.insert(h.member);
    for (size_t i = 0; i < pg.fns.size(); i++) {
      if (pg.screen[i]) continue;
      for (const std::string &c : pg.fns[i].calls) {
        if (c == "drawframe" || screenhooks.count(c) || pg.isscreen(pg.callees(pg.fns[i].file, c))) {
          pg.screen[i] = grew = true;
          break;
        }
      }
    }
  }
  return pg;
}

struct entryfn {
  std::string name, where, hook;  // hook: the one it is put into, empty when declared
};

std::vector<entryfn> screenentries(const program &pg, const std::map<std::string, std::string> &headers) {
  std::vector<entryfn> out;
  std::set<std::string> seen;
  for (const auto &[path, text] : headers) {
    bool listed = path.find("/screens/") != std::string::npos;
    for (const char *h : SCREENHEADERS) listed = listed || path == h;
    if (!listed) continue;
    for (const std::string &n : callsin(text)) {
      auto g = pg.global.find(n);
      if (g == pg.global.end() || !pg.isscreen(g->second) || !seen.insert(n).second) continue;
      out.push_back({n, path, ""});
    }
  }
  // What the window's start-up puts into the hooks.
  for (const hookset &h : pg.hooks)
    if (pg.isscreen(pg.callees(h.file, h.fn)) && seen.insert(h.fn).second) out.push_back({h.fn, h.file, h.member});
  return out;
}

bool calledin(const std::set<std::string> &calls, const entryfn &e) {
  return calls.count(e.name) || (!e.hook.empty() && calls.count(e.hook));
}

TEST(RegistryComplete, EveryScreenEntryIsRegistered) {
  const fs::path root = ORV4_SOURCE_DIR;
  std::map<std::string, std::string> headers;
  const program pg = readprogram(root, headers);
  const std::vector<entryfn> entries = screenentries(pg, headers);
  const std::set<std::string> reg = callsin(code(readall(root / "tests/screens/registry.cpp")));
  std::string missing;
  std::set<std::string> names;
  for (const entryfn &e : entries) {
    names.insert(e.name);
    const bool filler = e.name.rfind("register", 0) == 0 && e.hook.empty();  // fills the hooks
    if (NOTSCREENS.count(e.name) || filler || calledin(reg, e)) continue;
    missing += "  " + e.name + " (" + e.where + ")\n";
  }
  EXPECT_EQ(missing, "") << "screen entry functions not in the registry";
  for (const auto &[n, why] : NOTSCREENS) EXPECT_TRUE(names.count(n)) << n << " is no screen entry any more";
  // The finder finds what it must: screens declared, put into hooks, and
  // reached only through other functions or through a hook.
  for (const char *n : {"titlemenu", "guimsgbox", "viewland", "bunchpick", "netmessage", "Playvcr"})
    EXPECT_TRUE(names.count(n)) << n;
  EXPECT_FALSE(names.count("abilityrow")) << "a row of a box is not a screen";
}

}  // namespace
