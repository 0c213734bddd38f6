// The order menu of a commander: the entries he is offered where he stands,
// the applying of one entry, and the legality of entering a site and of
// calling a god.
#pragma once
#include <cstdint>

// Menu ids beside 100 + order code.
enum {
  MID_SITE = 80,  // 80..87: enter the site in slot id - 80
  MID_ALCHEMY = 95,
  MID_SHAPE = 96,
  MID_NOTHING = 97,
  MID_CONSTRUCT = 98,
  MID_ITEMRITUAL = 136,  // 136..142
  MID_MOVEHELP = 998,
  MID_CANCEL = 999,
  MID_CALLGOD = 1000,  // 1000 + kingdom
};

enum { MENUGROUPS = 5, MENUTEXTLEN = 100, MAXMENUENTRIES = 300 };
enum { MG_MOVE, MG_SACRED, MG_MAGIC, MG_CONSTRUCTION, MG_MISC };
extern const char *const menugroupnames[MENUGROUPS];

struct menuentry {
  int32_t group;
  int32_t id;
  char text[MENUTEXTLEN];
  char key;  // 0 none
  int32_t keyid;  // the id the key gives, usually id
  const char *help;  // "" none
};

// The entries offered to the commander, group by group in menu order.
int32_t ordermenuentries(int32_t cnr, menuentry *out, int32_t max);

// The sub-screens and boxes that entries open, registered by the turn
// screens. Unset, an entry that needs one does nothing but a log line.
struct ordermenuhooks {
  void (*message)(const char *text);
  void (*alchemy)(int32_t lnr, int32_t cnr);
  void (*construct)(int32_t cnr);
  int32_t (*reanimate)(int32_t cnr);  // an order code, 0 cancelled
  void (*empower)(int32_t lnr, int32_t cnr);
  void (*forge)(int32_t lnr, int32_t cnr, int32_t monthly);
  // Chooses and orders a ritual (itemspell 0: from the spells of the nation).
  void (*ritual)(int32_t cnr, int32_t monthly, int32_t itemspell);
  int32_t (*pickprovince)(int32_t nation, int32_t from, const char *title);  // -1 none
  int32_t (*shapechange)(int32_t unr);  // 1 changed
};
extern ordermenuhooks ordermenu_hooks;

// Applies menu id c + 100 to the commander.
void changeoneorder(int32_t cnr, int32_t c);
// Applies a chosen menu id as the menu does: to every selected commander of
// the nation when cnr is selected, else to him alone.
void applymenuentry(int32_t cnr, int32_t id);
// 1 may enter the site of the slot; 0 nothing to enter; -1 lacks its path;
// -2 another commander is entering it; -3 the fort is not his nation's.
int32_t ces(int32_t cnr, int32_t slot);
int32_t siteentrants(int32_t lnr, int32_t slot);
int32_t cancallgod(int32_t n, int32_t k);
