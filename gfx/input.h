// All user input: pollevents drains SDL's queue once per frame into a queue
// of typed key codes, a table of keys held down and the mouse state, which
// the GUI and the screens read. Nothing is delivered by callbacks.
#pragma once
#include <cstdint>

enum {
  KEYTABSIZE = 320,  // SDL 1.2 key symbols
  KEYQUEUESIZE = 50,
};

extern uint8_t keydowntab[KEYTABSIZE];  // 1 while the key with that symbol is held
extern uint16_t keyqueue[KEYQUEUESIZE];
extern int32_t highestkey;  // highest used index of keyqueue, -1 empty

// The named key codes, SDL 1.2 key symbols filled in by initvideo.
extern int16_t k_up, k_down, k_right, k_left, k_ins, k_del, k_home, k_end, k_pgup, k_pgdn, k_print;
extern int16_t k_lshift, k_rshift, k_lctrl, k_rctrl, k_alt, k_altgr;
extern int16_t k_kp0, k_kp1, k_kp2, k_kp3, k_kp4, k_kp5, k_kp6, k_kp7, k_kp8, k_kp9, k_kpdot;
extern int16_t k_enter, k_esc, k_bksp, k_tab;
extern int16_t k_f1, k_f2, k_f3, k_f4, k_f5, k_f6, k_f7, k_f8, k_f9, k_f10, k_f11, k_f12;
void fillkeycodes();

void pollevents();
// A key-down event: the mode switches, then the typed code into the queue
// and the symbol into keydowntab.
void keydown(int32_t sym, int32_t uni, int32_t mod);
int32_t keycode(int32_t sym, int32_t uni, int32_t mod);  // the code a key-down queues; 0 none
int32_t keychar(int32_t sym, int32_t uni);  // the symbol where the code rule takes it at once, else 0
int32_t getkey();  // the oldest queued code, -1 none
int32_t haskey();
void clearkeys();
void clearkeydowntab();

int32_t mousex();        // a pending press x once, else the current x
int32_t mousey();        // the same, counted from the bottom edge
int32_t mousebuttons();  // the latched bits once, else the current ones (1 left, 2 right, 4 middle)
int32_t mousewheel();    // +1 per step up, -1 per step down, never reset
int32_t isdoubleclick(); // the last two presses were less than 251 ms apart
void clearmousebuttons();  // current and latched bits
void hidecursor(int32_t flag);
void warpmouse(int32_t x, int32_t y);
void requestquit();  // ends the program as the window's close button does
