// Stand-in until the real one lands: new network games cannot be set up
// yet, so both halves say so and end the program.
#include "net/setupphase.h"

#include "foundation/fatal.h"

int32_t tcpchoose() {
  quit("The setup phase of new network games is not built yet");
  return 0;
}

int32_t tcpclientchoose() {
  quit("The setup phase of new network games is not built yet");
  return 0;
}
