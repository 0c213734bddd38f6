/*
 * Answers 0 for every unit number, without reading any record.
 */
#include "game/busycom_standin.h"

int32_t standin_isbusycom(int32_t) { return 0; }
