// A small writer for HTML pages made of tables. One page is open at a time;
// every call writes into it, and does nothing while no page is open.
//
// The text of headers, cells and boxes is escaped, so that names coming from
// players cannot add markup to a page; markup of the program's own goes
// through html_puts and html_raw, which write their text unchanged.
#pragma once
#include <cstdint>

extern int32_t htmlcells;         // cells written in the current row
extern int32_t htmlcols;          // columns of the current table
extern char htmlclass[100];       // class of the cells written next
extern int32_t htmltablewidth;    // width in pixels of the table class; set before html_open

// Cell classes for html_cellclass and html_header.
enum {
  HTML_WHITE = 0,      // "whitedata"
  HTML_BLACKBOLD = 1,  // "blackbolddata"
  HTML_BLACK = 2,      // "blackdata"
  HTML_REDBOLD = 3,    // "redbolddata"
  HTML_GREY = 4,       // "greydata"
};

// Closes a page still open, starts the new one and writes its head and style
// sheet; 1, or -1 when the file cannot be created. The page appears under its
// name when it is closed.
// The entity that stands for a character of page text, or none when the
// character may stand as it is.
const char *htmlentity(char c);

int32_t html_open(const char *path);
int32_t html_close();  // 0, or -1 when the page could not be put in place
void html_puts(const char *text);
void html_raw(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void html_begintable(int32_t cols);
void html_cellclass(int32_t cls);  // a negative class keeps the current one
// A row spanning the table, in the class given (which stays set).
void html_header(int32_t cls, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// The next cell; rows wrap after htmlcols cells.
void html_cell(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void html_cellcenter(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void html_cellright(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void html_endtable();
// A full-width one-cell table on the background colour.
void html_box(const char *bgcolor, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
