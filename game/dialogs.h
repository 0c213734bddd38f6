// The message box and the one-line input box that every layer may open.
// Without a window (text-only runs, or before the GUI toolkit registers its
// boxes) they use standard output and standard input; the GUI toolkit puts
// its windowed forms into dialog_hooks when the window opens.
#pragma once
#include <cstdint>

enum {
  DIALOGTEXT = 5000,  // a formatted box text keeps at most 4999 characters
  INPUTFIELD = 42,    // the widest input field, with its NUL
};

extern int32_t msgtimeout;          // ms until the next message box closes by itself; 0 waits
extern char inputpreset[INPUTFIELD];  // text the next input box starts with; emptied by it

struct dialoghooks {
  // The windowed message box: the action that closed it.
  int32_t (*msgbox)(const char *text);
  // The windowed input box on a field of n bytes (n already cut to
  // INPUTFIELD, the preset already in buf): 1 Ok, 0 Cancel, -1 as inputbox.
  int32_t (*inputbox)(const char *prompt, char *buf, int32_t n, int32_t cancel, int32_t keepwaiting);
  // The windowed progress box (percent already clamped): the action of its
  // frame, 0 when it was not redrawn.
  int32_t (*showprogress)(const char *title, int32_t percent, const char *text);
};
extern dialoghooks dialog_hooks;

// What the progress box showed last, and when (timems).
extern char progresstext[200];
extern uint32_t progresstime;

void setmsgtimeout(int32_t seconds);

// Shows the text with an Ok button. Without a window it writes the text and a
// line feed to standard output, waits for nothing and answers the number of
// characters written.
int32_t msgbox(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Asks for one line into buf, of at most min(length, 42) - 1 characters,
// starting from inputpreset: 1 Ok, 0 Cancel (buf emptied), -1 when a window
// frame ended without an answer and keepwaiting is 0. Without a window it
// writes "<prompt>: " and takes one word from standard input; at the end of
// the input there is no answer, and that is a Cancel.
int32_t inputbox(const char *prompt, char *buf, int32_t length, int32_t cancel, int32_t keepwaiting);

// Asks for a whole number in lo .. hi: the number, min(lo, 0) - 1 for a text
// that is no whole number in the range, min(lo, 0) - 2 when cancelled.
int32_t inputnumber(int32_t lo, int32_t hi, const char *prompt);

// Shows or refreshes the progress box: at most every 100 ms in a window and
// every second without one, unless the text changes. Without a window it
// writes "<title>, <text> [<percent>]" and a line feed. The action of the
// box's frame, 0 when nothing was shown.
int32_t showprogress(const char *title, int32_t percent, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
