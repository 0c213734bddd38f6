// A month without random events, for the tests of other phases: an event's
// draws and effects would blur what they compare.
#pragma once

// While it lives, the event table is empty.
struct quietevents {
  quietevents();
  ~quietevents();
  quietevents(const quietevents &) = delete;
  quietevents &operator=(const quietevents &) = delete;
};
