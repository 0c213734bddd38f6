// Text dumps and pages of the built-in data for developers: a monster type's
// statistics, the resistance check, the pretender page and the events page.
#pragma once
#include <cstdint>

// The type's statistics through a temporary unit: log lines, with the
// abilities and paths on standard output.
void montext(int32_t mnr, int32_t withmagic);
void printmonflags(uint64_t flags);            // abbreviations of the first flag word's bits
void printmonfx(int32_t code, int32_t value);  // one ability slot
void printpathlevel(int32_t path, int32_t level);
// Resistance values outside -20..20 of monster types and magic items, logged at level 0.
void checkres();

// "gods.html" and the nations' pretender forms as brace lists on standard output.
void printgods();
// The scores of a pretender form of the page.
struct godscore {
  int32_t fys, mag, spec, total;
};
godscore godformscore(int32_t mnr);

// The short words of an event's requirements and effects; each call
// overwrites the text of the last.
const char *evtreqtext(int32_t evtnr);
const char *evtefftext(int32_t evtnr);
void eventsdump();  // "events.html"
