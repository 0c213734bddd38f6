/*
 * Splits the turn number into twelve-month years: turn 14 is month 2, year 2, season 0.
 */
#include "game/rules_calendar.h"
#include "game/records_unit.h"

static int32_t turnfrom0() { return gameturn > 0 ? gameturn : 0; }

int32_t month() { return turnfrom0() % 12; }

int32_t year() { return turnfrom0() / 12 + 1; }

int32_t season() { return turnfrom0() % 12 / 3; }
