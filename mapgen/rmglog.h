// The generator's phase lines, the kill file through which a parent stops a
// generator run, and its progress boxes.
#pragma once
#include <cstdint>

// Checks the kill file, then prints the line to standard output unless
// --quiet was given, and only in a text-only run or from log level 1 on.
void rmglog(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Ends the program normally when the kill file of --killnbr exists.
void killfilecheck();
// The progress box "Random Map Generation" at the value with the text; the
// screen layer registers how it is drawn, none in text-only runs.
void rmgprogress(int32_t value, const char *text);
extern void (*rmgprogress_hook)(const char *title, int32_t value, const char *text);
void heightprogress(int32_t value);  // the kill file check, then "Generating height data"
void heightkillcheck(int32_t value);  // the kill file check alone, as the height progress
