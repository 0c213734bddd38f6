/*
 * Writes one HTML page at a time, with its style sheet, tables and boxes, into a file that is
 * committed by html_close. The output goes through hwrite, which drops it while no page is open,
 * so callers need not test whether html_open succeeded. A table starts with html_begintable, is
 * filled by headers and cells that open and close rows by the shared counters, and ends with
 * html_endtable. Formatted cell, header and box text is escaped, while html_raw and html_puts pass
 * markup through.
 */
#include "foundation/html.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "platform/fs.h"

// Cells written in the current row; 0 makes the next cell open a new row.
int32_t htmlcells = 0;
int32_t htmlcols = 2;
char htmlclass[100] = "whitedata";
// Read when html_open writes the style sheet, so a change takes effect only on the next page.
int32_t htmltablewidth = 700;

static plat_wfile htmlfile;
static bool htmlopen = false;

// The index is the cls argument of html_cellclass. Each name needs its td rule in stylesheet, and
// the bound 5 there must follow the length of this list.
static const char *const CLASSES[] = {"whitedata", "blackbolddata", "blackdata", "redbolddata",
                                      "greydata"};

static void hwrite(const char *s, size_t n) {
  if (htmlopen && n > 0) plat_wwrite(&htmlfile, s, (int64_t)n);
}

static void hputs(const char *s) { hwrite(s, strlen(s)); }

// Nothing is escaped, and the formatted text is cut at MSGBUF - 1 characters.
void html_raw(const char *fmt, ...) {
  char buf[MSGBUF];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  hputs(buf);
}

// Null means the character can stand as it is. Bytes of multi-byte UTF-8 characters fall in this
// case and so pass through unchanged.
const char *htmlentity(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return nullptr;
  }
}

// Writes text as page content: the characters that would start or end markup
// or an attribute become entities.
static void hescaped(const char *s) {
  // run marks the start of the plain text not yet written. For "a<b" the '<' writes "a" and then
  // its entity, run moves to "b", and the last call writes that.
  const char *run = s;
  for (; *s; s++) {
    const char *ent = htmlentity(*s);
    if (!ent) continue;
    hwrite(run, (size_t)(s - run));
    hputs(ent);
    run = s + 1;
  }
  hwrite(run, (size_t)(s - run));
}

// One rule block of the style sheet: the selector, then the declarations one
// per line, the first after "{ " and the last before " }".
static void rule(const char *selector, const char *const *decl, int32_t n) {
  html_raw("%s\n", selector);
  for (int32_t i = 0; i < n; i++)
    html_raw("%s%s%s\n", i == 0 ? "{ " : "", decl[i], i == n - 1 ? " }" : "");
  hputs("\n");
}

// The array is static and keeps the strings of its first use, so the declarations must be
// constant. The table rule, whose width can differ from page to page, passes a local array to rule
// instead.
#define RULE(sel, ...)                                     \
  do {                                                     \
    static const char *const d[] = {__VA_ARGS__};          \
    rule(sel, d, (int32_t)(sizeof d / sizeof d[0]));       \
  } while (0)

// Expands to several strings separated by commas, which become separate entries of the array in
// RULE.
#define BOLDDATA(bg)                                                                   \
  "border-bottom: 1px #888888 solid;", bg, "border: 1px #888888 solid;",              \
      "font-family: Verdana;", "font-weight: bold;", "font-size: 11px;", "padding-left: 8px;", \
      "color: #ffffff;"

#define PLAINDATA(color, bg)                                                                 \
  "text-align: left;", "font-family: Verdana, sans-serif, Arial;", "font-weight: normal;", \
      "font-size: .7em;", color, bg, "padding-top: 4px;", "padding-bottom: 4px;",          \
      "padding-left: 8px;", "padding-right: 0px;"

static void stylesheet() {
  char width[40];
  snprintf(width, sizeof width, "width: %dpx;", htmltablewidth);
  const char *const table[] = {width, "background-color: #fafafa;", "border: 1px #888888 solid;",
                               "border-collapse: collapse;", "border-spacing: 0px;"};
  // The 5 must match the number of entries in table.
  rule("table.basictab", table, 5);
  RULE("td.redbolddata", BOLDDATA("background-color: #880000;"));
  RULE("td.blackbolddata", BOLDDATA("background-color: #333333;"));
  RULE("td.blackdata", "border-bottom: 1px #888888 solid;",
       PLAINDATA("color: #ffffff;", "background-color: #333333;"));
  RULE("td.greydata", "border-bottom: 1px #888888 solid;",
       PLAINDATA("color: #404040;", "background-color: #aaaaaa;"));
  RULE("td.whitedata", "border-bottom: 1px #888888 solid;", "border-left: 1px #888888 solid;",
       PLAINDATA("color: #404040;", "background-color: #fafafa;"));
}

int32_t html_open(const char *path) {
  // A page still open is finished and committed first, as there is only one htmlfile.
  html_close();
  if (plat_wopen(&htmlfile, path) != 0) return -1;
  // Must be set before the first hputs, or hwrite would drop the start of the page.
  htmlopen = true;
  hputs("<html>\n<body>\n");
  hputs("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n\n");
  hputs("<style type=\"text/css\">\n");
  stylesheet();
  hputs("</style>\n\n");
  return 1;
}

int32_t html_close() {
  if (!htmlopen) return 0;
  hputs("</body>\n</html>\n");
  // Cleared only after the closing tags are written, since hwrite tests it. A second html_close
  // then returns 0 without touching the file.
  htmlopen = false;
  return plat_wcommit(&htmlfile);
}

// Unlike html_raw it has no length limit and does not read % as a format.
void html_puts(const char *text) { hputs(text); }



void html_begintable(int32_t cols) {
  if (!htmlopen) return;
  hputs("<table class=\"basictab\" cellspacing=\"0\">\n");
  htmlcells = 0;
  htmlcols = cols;
}

// The class stays in force for later cells until it is changed; a negative cls keeps the current
// one, and 5 or more falls back to the first.
void html_cellclass(int32_t cls) {
  if (!htmlopen || cls < 0) return;
  mystrcpy(htmlclass, cls < 5 ? CLASSES[cls] : CLASSES[0], sizeof htmlclass);
}

// Fills a whole row of htmlcols columns, first closing a row that has cells. It leaves htmlcells
// at 0, so the next cell starts a new row, and its cls also applies to the cells that follow.
void html_header(int32_t cls, const char *fmt, ...) {
  if (!htmlopen) return;
  char buf[MSGBUF];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  html_cellclass(cls);
  if (htmlcells >= 1) {
    hputs("</tr>\n");
    htmlcells = 0;
  }
  hputs("<tr>\n");
  html_raw("<td class=\"%s\" colspan=\"%d\">", htmlclass, htmlcols);
  hescaped(buf);
  hputs("</td>\n</tr>\n");
}

// The cell opening carries the class; align is empty or an align attribute.
static void cell(const char *align, const char *fmt, va_list ap) {
  if (!htmlopen) return;
  char buf[MSGBUF];
  vsnprintf(buf, sizeof buf, fmt, ap);
  // A full row is closed by the next cell, not by its own last one. With htmlcols 2 the third cell
  // finds htmlcells at 2, closes the row, opens another and leaves the count at 1.
  if (htmlcells >= htmlcols) {
    hputs("</tr>\n");
    htmlcells = 0;
  }
  if (htmlcells == 0) hputs("<tr>\n");
  // align goes into the tag unescaped, so it must be a constant with its leading space.
  html_raw("<td class=\"%s\"%s>", htmlclass, align);
  hescaped(buf);
  hputs("</td>\n");
  htmlcells++;
}

// Each variadic function only passes its argument list on to cell, so the row logic exists once.
#define CELLFN(name, align)           \
  void name(const char *fmt, ...) {   \
    va_list ap;                       \
    va_start(ap, fmt);                \
    cell(align, fmt, ap);             \
    va_end(ap);                       \
  }
CELLFN(html_cell, "")
CELLFN(html_cellcenter, " align=\"center\"")
CELLFN(html_cellright, " align=\"right\"")
#undef CELLFN

void html_endtable() { hputs("</tr>\n</table>\n\n"); }

// A complete table of its own that leaves htmlcells and htmlcols alone.
void html_box(const char *bgcolor, const char *fmt, ...) {
  char buf[MSGBUF];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  hputs("<table border=\"0\" width=\"100%\" cellpadding=\"10\">\n<tr>");
  hputs("<td width=\"100%\" valign=\"top\" bgcolor=\"");
  // The colour stands inside a quoted attribute, so a quote in it must be escaped as well.
  hescaped(bgcolor);
  hputs("\">");
  hescaped(buf);
  hputs("</td>\n</tr>\n</table>\n\n");
}
