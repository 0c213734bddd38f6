// The screen registry: every screen entry function of the program with the
// fixture that opens it, what shows that it is up and what leaves it.
#pragma once
#include <functional>
#include <vector>

#include "tests/screens/screenfixture.h"
#include "tests/support/display/uiscript.h"

struct screenentry {
  const char *name;
  const char *box;             // what shows that it is up: a title or a text of its items
  std::function<void()> open;  // the fixture and the entry function
  uistep leave;                // what leaves it; a step without input: it returns by itself
};

const std::vector<screenentry> &registry();

// The screen tests over the registry: the title menu over black, and the
// battle game the rows share hosted before any row changes the tables.
class RegistryTest : public ScreenTest {
 protected:
  void SetUp() override;
};
