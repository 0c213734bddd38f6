// The program's entry: starts SDL, has it shut down at exit, and hands over
// to the program's main. Standard output and error stay where they are, so a
// text-only run talks to its terminal or its caller.
#include <SDL.h>

#include "startup/main.h"

int main(int argc, char **argv) {
  // No parachute: a crash is the sanitizers' and the debugger's to report.
  if (SDL_Init(SDL_INIT_NOPARACHUTE) == 0) atexit(SDL_Quit);
  return progmain(argc, argv);
}
