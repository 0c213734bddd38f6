// The line and quoted-text readers that the map passes and the mod parser
// share, and the escapes that let written texts carry characters the
// prepared text would lose or take for commands.
#pragma once
#include <cstdint>

enum { RESTOFLINE = 2500, QUOTED500 = 496 };

// The rest of the line from src, blanks and tabs skipped in front and cut
// behind, at most 2499 characters into dest (2500 bytes); its length.
int32_t restofline(const char *src, char *dest);
// The text between the first double quote from src (across line ends) and
// the closing one, at most size - 1 characters, trimmed behind; 0 and the
// part copied when the end of text comes first.
int32_t readquoted(const char *src, char *dest, int32_t size);
// As readquoted, but the opening quote must stand on src's line; no trimming.
int32_t readquoted2(const char *src, char *dest, int32_t size);
int32_t readquoted500(const char *src, char *dest);  // readquoted2 with at most 495 characters

// Reads up to n decimal integers as "%d %d ..." would, into v; the values
// not found keep what v held. Out-of-range numbers are clamped to 32 bits.
int32_t scanints(const char *s, int32_t *v, int32_t n);

// Writes text with '"', '#', '%', '\', control characters, dashes that
// touch another dash and blanks at either end as \xNN; at most size - 1.
void escapemaptext(const char *text, char *dest, int32_t size);
void unescapemaptext(char *text);  // \xNN back to its byte, in place
// 1 when the name is a plain file name: no directory part, no "." or "..",
// no control characters.
int32_t isplainfilename(const char *name);
