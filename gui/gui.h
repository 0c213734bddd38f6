// The GUI toolkit as the frame driver sees it: the input pass that turns
// the pointer and the keys into an action code, the drawing of every area,
// the sparks, the help popup and the re-layout of the boxes on idle frames.
#pragma once
#include <cstdint>

// dt in seconds, the pointer in virtual units, the wheel counter, the button
// bits and whether right clicks count: the action code, 0 none.
int32_t guievent(float dt, float x, float y, int32_t wheel, int32_t buttons, int32_t rightclicks);
void guiinput(int32_t layer, int32_t skiplayer);  // draws the areas of a layer, -1 all
void guisparks(int32_t ms);                       // the frame's elapsed milliseconds
void drawapop();
void showboxes();
void clearguiareas();  // empties the area table; the boxes keep their items
int32_t mouseinbox(float x, float y);
void cleargui();  // guidata.h
void guitextc(int32_t action, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 9, 10)));

int32_t areaat(float x, float y, int32_t withaction);  // the best area under the point, -1 none
// The action under the pointer; -1 over nothing or when the pointer has not
// moved since the previous frame of the same GUI.
int32_t hoveraction();
void setclicklock(int32_t flag);
void clearsbardrag();
void savesbardrag();
void restoresbardrag();
extern uint32_t hoverstart;  // when the pointer came onto its area (timems)

// The help popup's frame: the active border with the second inner rectangle.
void drawborder2(float r, float g, float b, float a, float x, float y, float w, float h);
// Where the last popup lay, in virtual units (x, y, w, h); h 0 none shown.
extern float popuprect[4];
void emitsparks(int32_t area, int32_t level);  // one spark (two for flames) from an opaque pixel
