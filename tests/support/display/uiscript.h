// A screen driven frame by frame, the way a user works it: a script of
// steps, each waiting for a box to be up (by its title, or for boxes without
// one by a text of its items), read in the window's swap hook, and then
// typing keys or text or clicking the GUI area of an action code or of a
// text. Every step saves a screenshot. When the box a step waits for is not
// up within its frames, the run fails with the step and the boxes seen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct uistep {
  std::string box;          // the box that must be up; empty: whatever is up
  int32_t key = 0;          // a key (SDL symbol, or a character), 0 none
  int32_t mod = 0;          // its modifiers (KMOD_LCTRL: Ctrl is held with it)
  std::string type;         // characters typed, one key each
  int32_t action = 0;       // a click on the area of this action code, 0 none
  std::string text;         // or on the area showing this text
  int32_t button = 1;       // the mouse button of the click
  std::function<void()> check;  // runs when the box is up, before the input
  int32_t frames = 0;       // frames the box must stay up before the step acts
  std::string unless;       // a box that, up instead of box, makes the step needless: it is passed over
};

struct uiscript {
  std::string name;           // the screenshots are "<name>_<step>"
  std::vector<uistep> steps;
  int32_t waitframes = 400;   // frames a step's box may take to come up
  int32_t gap = 2;            // frames between the input of one step and the next
  int32_t leaveframes = 400;  // frames the screen may take to return after the last step
  bool shots = true;
};

// Convenience makers of steps.
uistep uikey(const std::string &box, int32_t key, int32_t mod = 0);
uistep uitype(const std::string &box, const std::string &text);
uistep uiclick(const std::string &box, int32_t action, int32_t button = 1);
uistep uiclicktext(const std::string &box, const std::string &text);
uistep uicheck(const std::string &box, std::function<void()> check);

// Ends the script's run as a failed step does, with the reason (for checks).
[[noreturn]] void uifail(const std::string &why);

// Whether a box with that title (or item text) is up, or with no box up an
// area showing the text; and every box up.
bool uiboxup(const std::string &box);
std::string uiboxesseen();
// Whether an area shows the text.
bool uihastext(const std::string &text);

// Runs the screen in this process under the script: empty when every step
// ran and the screen returned after the last one, else the failure.
std::string uirun(const uiscript &s, const std::function<void()> &screen);

// The script of a whole-program run: installed on the swap hook; the steps
// run as the program draws its frames. A failure is written to the file and
// ends the process with UIFAILCODE; once every step ran, the hook only
// captures. What the script saw last is in uiscriptstate.
enum { UIFAILCODE = 86 };
void uiinstall(const uiscript &s, const std::string &failfile);
// Steps done so far; frames since the script was installed.
int32_t uistepsdone();
int32_t uiframes();
// Called on every frame of a script after the steps, when set (a check of
// what every frame shows).
extern std::function<void()> uieveryframe;
