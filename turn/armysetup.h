// The army set-up's steps that change the game: picking units by gesture,
// moving the picked units into a squad or the garrison with a word on the
// refusals, battle-order presets and order keys over an order line, and the
// size of a squad's rectangle in the deployment picture.
#pragma once
#include <cstdint>

// Order lines of the army set-up: the hovered action names the commander or squad.
enum {
  AS_COMORDER = 700000,    // + commander
  AS_SQUADORDER = 3000000,  // + squad
  AS_LINESPAN = 100000,     // commander lines 700000..799999
  AS_SQUADSPAN = 1000000,   // squad lines 3000000..3999999
};
enum { PRESET_COM = 1, PRESET_SQUAD = 2 };

// The units an army set-up shows: those of the player standing in lnr, or
// with lnr -1 those in squads of commanders heading for dest.
struct armyview {
  int32_t player, lnr, dest;
};

// The selection's squad: -2 nothing picked, -1 the garrison, else a squad.
struct armypick {
  int32_t squad = -2;
  int32_t anchor = -1;  // the range's first unit, -1 none
};

// Key 's' starving, 'e' experienced, 'w' wounded, 'a' all, 'i' invert, 'd'
// diseased over unit unr: its squad's units that qualify are picked.
void picksquadunits(const armyview &v, armypick &p, int32_t unr, char key);
// A click on unit unr; with all the units of its squad and type, or with
// range the units between the anchor and it.
void clickunit(const armyview &v, armypick &p, int32_t unr, int32_t doubleclick, int32_t all, int32_t range);
void dropselection(armypick &p);  // nothing picked, no anchor

// What refused the units of one transfer.
struct transferrefusals {
  int32_t moved = 0;
  int32_t apart = 0;      // not in the commander's province
  int32_t full = 0;       // his leadership is full
  int32_t mindless = 0;   // morale-50 units and others do not mix
  int32_t mercenary = 0;  // a named mercenary leads only his company
  int32_t kind = 0;       // no leadership of the kind they need, or no squad
};
// The picked units to commander cnr: the first into a new squad, the rest
// after it; snr >= 0: into that squad of its commander. Positions kept in
// their rules, empty squads dropped, nothing picked afterwards.
transferrefusals transferpicked(armypick &p, int32_t cnr, int32_t snr);
// The picked units out of their squads into the garrison.
void garrisonpicked(armypick &p);
// The message of a transfer with refusals; empty when none was refused.
void refusaltext(const transferrefusals &r, char *buffer, int32_t size);

// Ctrl+'0'..'9': the order line under the mouse into preset n; 1 stored.
int32_t copypreset(int32_t nation, int32_t n, int32_t over);
// '0'..'9': preset n onto the order line under the mouse when its kind fits; 1 done.
int32_t pastepreset(int32_t nation, int32_t n, int32_t over);
// A battle order key (v as setbattleorder takes it) over an order line; 1 done.
int32_t orderkeyonline(int32_t over, int32_t v);

// Width and height of a squad's rectangle in a field fw wide.
void squadrect(int32_t formation, int32_t size, float fw, float *w, float *h);
