// The bitmap font: one sprite sheet, "smallfont.trs", whose entries become
// one GL texture each; a fixed map gives every character code its entry.
// Text is drawn glyph by glyph as quads one unit high in the current GL
// transform; widths are in glyph heights. Inline colour codes ("##red",
// "##blu", "##mag", "##gre", "##def") change the colour and take no room
// when printed. The widths come from the decoded sheet, so measuring and
// the two layout functions need no window.
#pragma once
#include <cstdint>

enum { FONTMAXROWS = 200, CUTTEXTSIZE = 5000 };

extern float fontcolor[3];   // what "##def" restores
extern int32_t fonthilite;   // 1 while the text belongs to the hovered area
extern float glyphoffset;    // height of a glyph quad's lower edge above the origin
extern int32_t fontloaded;   // 1 while the glyph textures exist
extern uint32_t chartex[256];  // per character code: texture (0 none) and advance
extern float charwidth[256];

// SplitText's rows, valid until the next call; a row's length counts its
// closing character (break, the character that did not fit, or the end).
extern const char *strowstart[FONTMAXROWS];
extern int32_t strowlen[FONTMAXROWS];
extern float strowwidth[FONTMAXROWS];

int32_t fontentry(int32_t code);  // sheet entry of a character code, -1 none

void InitPrint(const char *sheetfile, float offset);
void PrintLoadTextures();  // unless loaded; every glyph draw calls it
// The character map's widths alone from a sheet file, no GL; 1, or 0 when
// the file is missing or not a whole sheet.
int32_t PrintLoadWidths(const char *sheetfile);
void FlushPrint();
float printchar(int32_t code);  // its advance, without spacing
float printn(const char *text, int32_t limit);
float printnwidth(const char *text, int32_t limit);  // what printn would advance, drawing nothing
float printtext(const char *text);
float printcent(const char *text);
double textwidth(const char *text);
// Rows of the text that fit the width (in glyph heights); at most 200, the
// rest of a longer text is left out.
int32_t SplitText(const char *text, float width);
const char *CutText(const char *text, float width);  // the longest leading part that fits
