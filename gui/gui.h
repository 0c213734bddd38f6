// The GUI toolkit as the frame driver sees it: the input pass that turns
// the pointer and the keys into an action code, the drawing of every area,
// the sparks, the help popup, the re-layout of the boxes on idle frames, and
// the calls of the "Please Wait" screen.
#pragma once
#include <cstdint>

// dt in seconds, the pointer in virtual units, the wheel counter, the button
// bits and whether right clicks count: the action code, 0 none.
int32_t guievent(float dt, float x, float y, int32_t wheel, int32_t buttons, int32_t rightclicks);
void guiinput(int32_t layer, int32_t skiplayer);  // draws the areas of a layer, -1 all
void guisparks();
void drawapop();
void showboxes();
void clearguiareas();  // empties the area table; the boxes keep their items
int32_t mouseinbox(float x, float y);
void cleargui();  // guidata.h
void guitextc(int32_t action, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));

// What the stand-in keeps until the toolkit is written: the calls counted,
// the last text area, and one action a test hands to the next input pass.
struct guistandinrec {
  int32_t events, draws, layouts;
  int32_t areas;       // text areas since the last clear
  char lasttext[250];
  int32_t nextaction;  // returned once by the next guievent, then 0
};
extern guistandinrec guistandin;
