// Stand-in until the title menu is written: the title scene behind a box
// that says so, until Quit (Esc or action 999).
#include "startup/titlemenu.h"

#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/gui.h"

void titlemenu() {
  setbackground(BG_TITLE);
  for (;;) {
    cleargui();
    guitextc(0, vscrw / 2.0f - 150, vscrh / 2.0f, 16, 1, 1, 1, 0.85f, "The title menu is not built yet (Esc quits)");
    const int32_t action = drawframe(0, BG_TITLE);
    if (action == 999) return;
    while (haskey())
      if (getkey() == k_esc) return;
  }
}
