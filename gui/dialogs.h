// The windowed dialogs: the message box, the input box and the progress box
// behind game/dialogs' hooks, and the dialogs that exist only in a window.
// Each replaces the current GUI; the caller builds its own again afterwards.
#pragma once
#include <cstdint>

// Puts the windowed message, input and progress boxes into dialog_hooks;
// called when the window opens.
void registerdialoghooks();

int32_t guimsgbox(const char *text);
int32_t guiinputbox(const char *prompt, char *buf, int32_t n, int32_t cancel, int32_t keepwaiting);
int32_t guishowprogress(const char *title, int32_t percent, const char *text);
extern int32_t progresspercent;  // the progress bar's value; outlives every call

int32_t msgboxleft(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// A large message without buttons; with wait it stays until a click.
void bigmsgbox(int32_t wait, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
int32_t inputbox1(const char *prompt, char *buf, int32_t length, int32_t cancel);
// A password into buf of n bytes (at most the widest input field): one '*'
// per character typed, the text wiped from the box's own storage after use.
// 1 Ok, 0 Cancel (buf emptied).
int32_t maskedinputbox(const char *prompt, char *buf, int32_t n, int32_t cancel);
// 1 for choice 1, 2 for choice 2 or 3, 0 for Cancel; empty choices are left out.
int32_t cancelbox(const char *title, const char *text, const char *choice1, const char *choice2,
                  const char *choice3, int32_t cancel);
// 0 Ok, 1 plus, -1 minus; the caller changes the value and opens it again.
int32_t bidpanel(const char *title, const char *text, const char *help, int32_t value, int32_t plusok,
                 int32_t minusok);
