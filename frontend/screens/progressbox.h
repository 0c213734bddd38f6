// The windowed "Please Wait" box of the progress screen.
#pragma once

// The box of one redraw: title, the pulsing step text, the tip or none;
// one frame over the nebula backdrop without waiting.
void drawwaitbox(const char *title, const char *step, float alpha, const char *tip);
