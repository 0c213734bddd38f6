// The guarded heap: every block carries its size and a guard word on each
// side, so a double release or a write past either end stops the program
// with a precise message instead of corrupting memory silently.
#pragma once
#include <atomic>
#include <cstdint>

// Layout in memory, 12 bytes more than the data: size (little-endian), low
// guard "1111" (its first byte becomes '2' on release), data, high guard "1111".
struct memblock {
  uint8_t size[4];
  char lowguard[4];
  // the data and then the 4-byte high guard follow
};
enum { MEMHEAD = 8, MEMTAIL = 4 };

// Diagnostics only; updated atomically because the image loader thread
// allocates too.
extern std::atomic<int32_t> memused;  // bytes of data held now
extern std::atomic<int32_t> nallocs;  // blocks made so far
extern std::atomic<int32_t> nfrees;   // blocks released so far

void *rawalloc(int32_t n);     // none when the system refuses
void *mymalloc(int32_t n);     // stops the program when the system refuses
int32_t mymemcheck(const void *p);  // the data size; stops on any fault of the block
void myfree(void *p);
void *myrealloc(void *p, int32_t n);
int32_t memnop();  // an empty memory-check hook for screens
void fill16(int16_t *a, int16_t value, int32_t count);
