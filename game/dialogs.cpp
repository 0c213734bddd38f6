/*
 * Shows messages, asks for text or numbers and reports progress, through the registered window
 * hooks or else plain standard input and output. inputnumber builds on inputbox and adds the range
 * check. msgtimeout and inputpreset are shared settings for the next box only and are cleared once
 * it has run.
 */
#include "game/dialogs.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/settings.h"

int32_t msgtimeout;
char inputpreset[INPUTFIELD];
dialoghooks dialog_hooks;
char progresstext[200];
uint32_t progresstime;

// Text-only mode wins even when a hook is registered.
static bool windowed(const void *hook) { return !textonly && hook; }

void setmsgtimeout(int32_t seconds) { msgtimeout = seconds * 1000; }

int32_t msgbox(const char *fmt, ...) {
  char text[DIALOGTEXT];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  int32_t action;
  if (windowed((const void *)dialog_hooks.msgbox)) {
    action = dialog_hooks.msgbox(text);
  } else {
    action = printf("%s\n", text);
    fflush(stdout);
  }
  // Cleared after the box closes, so the hook can still read it and the next box waits again.
  msgtimeout = 0;
  return action;
}

// One blank-separated word of standard input, cut to n - 1 characters; the
// rest of a longer word is read and dropped. False at the end of the input.
static bool readword(char *buf, int32_t n) {
  int c;
  do c = getchar();
  while (c != EOF && isspace(c));
  if (c == EOF) return false;
  int32_t len = 0;
  for (; c != EOF && !isspace(c); c = getchar())
    if (len < n - 1) buf[len++] = (char)c;
  buf[len] = 0;
  return true;
}

int32_t inputbox(const char *prompt, char *buf, int32_t length, int32_t cancel, int32_t keepwaiting) {
  int32_t n = length < INPUTFIELD ? length : INPUTFIELD;
  if (n < 1) return 0;
  mystrcpy(buf, inputpreset, n);
  if (windowed((const void *)dialog_hooks.inputbox)) {
    int32_t a = dialog_hooks.inputbox(prompt, buf, n, cancel, keepwaiting);
    inputpreset[0] = 0;
    return a;
  }
  inputpreset[0] = 0;
  printf("%s: ", prompt);
  fflush(stdout);
  if (readword(buf, n)) return 1;
  buf[0] = 0;
  return 0;
}

int32_t inputnumber(int32_t lo, int32_t hi, const char *prompt) {
  // Both failure answers lie below the range and below 0: lo 1 gives -1 for bad text and -2 for
  // cancel, lo -5 gives -6 and -7.
  const int32_t below = (lo < 0 ? lo : 0) - 1;
  char buf[INPUTFIELD];
  const int32_t field = lo >= -99999 && hi <= 99999 ? 6 : 11;
  if (inputbox(prompt, buf, field, 1, 1) != 1) return below - 1;
  // Eleven digits overflow 32 bits: read wide, then check the range.
  const char *p = buf;
  while (*p == ' ') p++;
  char *end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  const long long v = strtoll(p, &end, 10);
  if (end == p || errno == ERANGE) return below;
  while (*end == ' ') end++;
  if (*end || v < lo || v > hi) return below;
  return static_cast<int32_t>(v);
}

int32_t showprogress(const char *title, int32_t percent, const char *fmt, ...) {
  char text[DIALOGTEXT];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  if (windowed((const void *)dialog_hooks.showprogress)) return dialog_hooks.showprogress(title, percent, text);
  const uint32_t now = timems();
  // The unsigned difference stays right when the clock wraps. Only the first 199 characters are
  // compared, as progresstext keeps no more.
  if (now - progresstime < 1000 && strncmp(text, progresstext, sizeof progresstext - 1) == 0) return 0;
  mystrcpy(progresstext, text, sizeof progresstext);
  progresstime = now;
  printf("%s, %s [%d]\n", title, text, percent);
  fflush(stdout);
  return 0;
}
