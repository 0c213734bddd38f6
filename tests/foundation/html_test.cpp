/*
 * Builds small pages through the html writer and compares the resulting files, whole against a
 * golden page or by the parts that matter. The writer keeps one open page as shared state, along
 * with the cell class and the place in the current table row, so the calls go open, begin table,
 * cells, end table, close. Rows are not written by the caller: cells open them, and a full row, a
 * header or the table's end closes them.
 */
#include "foundation/html.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/files.h"
#include "foundation/heap.h"

static std::string readfile(const char *path) {
  char *p = (char *)tryloadmalloc(path);
  if (!p) return "<missing>";
  // The loaded block has no terminator, so its length comes from loadsize, which the next load
  // overwrites.
  std::string s(p, (size_t)loadsize);
  myfree(p);
  return s;
}

// The body of a page: what stands between the style sheet and the end.
static std::string body(const std::string &page) {
  size_t a = page.find("</style>\n\n");
  size_t b = page.rfind("</body>\n");
  if (a == std::string::npos || b == std::string::npos) return "<no page>";
  // Skips the marker itself: eight characters of "</style>" and two line ends make 10.
  a += 10;
  return page.substr(a, b - a);
}

TEST(Html, SmallTablePageEqualsGolden) {
  ASSERT_EQ(html_open("page.html"), 1);
  html_raw("<h2>%s</h2>\n", "Turn 12");
  html_begintable(2);
  html_header(1, "Nations");
  html_cellclass(0);
  html_cell("%s", "Corvenna");
  html_cell("%d", 5);
  html_cell("%s", "Bright Isles");  // wraps into a second row
  html_header(3, "Dead");      // closes the row of one cell first
  html_cellclass(4);
  html_cell("x");
  html_endtable();
  EXPECT_EQ(html_close(), 0);
  EXPECT_EQ(readfile("page.html"), readfile(ORV4_SOURCE_DIR "/tests/foundation/golden/html_table.html"));
}

TEST(Html, PlayerTextIsEscapedAndProgramMarkupIsNot) {
  ASSERT_EQ(html_open("esc.html"), 1);
  html_raw("<b>%s</b>\n", "own");
  html_begintable(1);
  html_header(0, "Game %s", "<i>g&g</i>");
  html_cell("%s", "<script>alert('x')</script>");
  html_cellright("%s", "\"Lord\" & co");
  html_endtable();
  // The colour lands inside an attribute, so its quotes must become entities too; otherwise onload
  // would start an attribute of its own.
  html_box("#ffffff\" onload=\"x", "%s", "<a>");
  html_close();
  EXPECT_EQ(body(readfile("esc.html")),
            "<b>own</b>\n"
            "<table class=\"basictab\" cellspacing=\"0\">\n"
            "<tr>\n<td class=\"whitedata\" colspan=\"1\">Game &lt;i&gt;g&amp;g&lt;/i&gt;</td>\n</tr>\n"
            "<tr>\n<td class=\"whitedata\">&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</td>\n"
            "</tr>\n<tr>\n<td class=\"whitedata\" align=\"right\">&quot;Lord&quot; &amp; co</td>\n"
            "</tr>\n</table>\n\n"
            "<table border=\"0\" width=\"100%\" cellpadding=\"10\">\n<tr>"
            "<td width=\"100%\" valign=\"top\" bgcolor=\"#ffffff&quot; onload=&quot;x\">&lt;a&gt;</td>\n"
            "</tr>\n</table>\n\n");
}

TEST(Html, CellClasses) {
  ASSERT_EQ(html_open("cls.html"), 1);
  html_cellclass(2);
  EXPECT_STREQ(htmlclass, "blackdata");
  html_cellclass(-1);
  EXPECT_STREQ(htmlclass, "blackdata");
  // An index past the known classes, 9 here, falls back to whitedata, while -1 above keeps the
  // class already set.
  html_cellclass(9);
  EXPECT_STREQ(htmlclass, "whitedata");
  html_begintable(3);
  html_cellcenter("c");
  html_endtable();
  html_close();
  EXPECT_NE(readfile("cls.html").find("<tr>\n<td class=\"whitedata\" align=\"center\">c</td>\n</tr>\n"),
            std::string::npos);
}

TEST(Html, NothingIsWrittenWithoutAnOpenPage) {
  EXPECT_EQ(html_close(), 0);
  html_puts("x");
  html_raw("%d", 1);
  html_begintable(4);
  html_header(1, "h");
  html_cell("c");
  html_endtable();
  html_box("#000000", "b");
  EXPECT_EQ(html_close(), 0);
  // A page that cannot be created leaves the writer closed.
  EXPECT_EQ(html_open("no/such/dir/page.html"), -1);
  html_cell("c");
  EXPECT_EQ(html_close(), 0);
  EXPECT_EQ(readfile("no/such/dir/page.html"), "<missing>");
}

TEST(Html, OpeningClosesThePreviousPageAndTakesTheTableWidth) {
  ASSERT_EQ(html_open("first.html"), 1);
  html_puts("one\n");
  // Set while first.html is open, yet that page keeps 700: the width goes into the style sheet
  // when a page is opened, so only second.html shows 900.
  htmltablewidth = 900;
  ASSERT_EQ(html_open("second.html"), 1);
  html_close();
  htmltablewidth = 700;
  std::string first = readfile("first.html"), second = readfile("second.html");
  EXPECT_NE(first.find("{ width: 700px;\n"), std::string::npos);
  // The 4 bytes of "one\n" and 8 for each closing tag line make 20, which shows that the second
  // open finished the first page.
  EXPECT_EQ(first.substr(first.size() - 20), "one\n</body>\n</html>\n");
  EXPECT_NE(second.find("table.basictab\n{ width: 900px;\n"), std::string::npos);
}
