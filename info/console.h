// The developers' console without its window: the history of commands, the
// matching of a typed line to the command table and the commands' effects.
// What a command shows goes through the hooks, which the console box fills.
#pragma once
#include <cstdint>

enum {
  CONSOLELEN = 50,        // characters of a command line
  CONHISTORY = 5,
  CONHISTORYLEN = 128,
  CONINPUTLEN = 35,       // characters of a name asked for
};

// The screens a command opens.
enum {
  CONSCR_MAGICSCHOOLS = 1,
  CONSCR_NATIONS,
  CONSCR_FLAGS,
  CONSCR_HEROES,
  CONSCR_GODS,
  CONSCR_MONSTERS,
  CONSCR_WARMATRIX,
  CONSCR_FLUSHGL,
};

// An unset hook shows nothing; an unset input answers an empty text.
struct consolehooks {
  void (*msgbox)(const char *text);
  void (*bigmsg)(const char *text);
  void (*input)(const char *prompt, char *buf, int32_t n);  // n characters at most
  void (*unitbox)(int32_t unr, int32_t mode);
  void (*montypebox)(int32_t mnr, int32_t mode);
  void (*screen)(int32_t which);
  void (*stopsamples)();
  void (*playsample)(int32_t n);
};
extern consolehooks console_hooks;

// Entry 0 is the latest command.
extern char conhistory[CONHISTORY][CONHISTORYLEN];
void loadhistory();  // cleared, then entry 0 from the history file when there is one
void savehistory();  // entry 0 as the whole history file

// What opening the console does: the history loaded, the test arena's
// battle map and scenario forgotten.
void openconsole();
// One typed line: "bug", "quit", an empty line or "exit" and "!!" first, then
// the history and the command table. 1 when the console closes.
int32_t consoleline(const char *typed, int32_t *player);
// The command table alone for a line.
void consolecommand(const char *line, int32_t *player);
// The first row of the table whose word the line matches, -1 none (the
// test-battle rows, which look further at the line, count as matching).
int32_t consolerow(const char *line);

// The numbers after the first skip characters of the line, as "%d" reads
// them (blanks before each); 0 when one cannot be read.
int32_t readconsolenums(const char *line, int32_t skip, int32_t *out, int32_t count);
// The console's input hook, or an empty answer.
void consoleinput(const char *prompt, char *buf, int32_t n);
