/*
 * Holds the kingdoms' sway records; once zeroed, each effect list ends at its first entry.
 */
#include "game/records_orvanes.h"
#include <cstring>

orvanesrec orvanes[MAXKINGDOMS];

void clearorvanes() { memset(orvanes, 0, sizeof orvanes); }
