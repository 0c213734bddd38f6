// Draws the lines that an information box's rules half built.
#pragma once
#include "info/infolines.h"

// One line as a row of the box being built; the row is ended.
void drawinfoline(const infoline &l);
void drawinfolines(const infolines &l);
