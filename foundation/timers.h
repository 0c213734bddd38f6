// The millisecond timer, processor time and sleeping.
#pragma once
#include <cstdint>

void inittimeatan();   // sets the timer base to now and fills atantab; start-up calls it once
uint32_t timems();     // ms since the timer base; wraps after 2^32 ms
uint32_t clockms();    // processor time used by the process, in ms
void mysleep(int32_t ms);  // below 1 only gives up the rest of the time slice
void restarttimer();   // sets the timer base to now
uint32_t timeticks5(); // timems() / 5
