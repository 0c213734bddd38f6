// The network screens behind the hooks of the network logic.
#pragma once
#include <cstdint>

// Fills the hooks of netstart, the client, its waits and the setup phase;
// called when the window opens. A hook a test set first stays.
void registernetscreens();

// One row of a status screen: the nation's flag (greyed for a computer
// nation), the connection and turn markers and its turn state in words;
// unfinished is the text of an unfinished turn, with the name's %s.
void netnationrow(int32_t n, bool human, int32_t state, bool connected, const char *name, const char *unfinished);

// The screens themselves, for the registry and the tests.
int32_t netinputnumber(const char *question, int32_t lo, int32_t hi, int32_t prefill, int32_t *out);
int32_t netinputtext(const char *question, char *out, int32_t size);
void netmessage(const char *text);
void netpassword(int32_t nation, char *out, int32_t size);
int32_t netconflict(int32_t nation);
int32_t netconfirmnations();
int32_t netselectnations(uint16_t *controllers);
int32_t netconnectfailed();
int32_t netconnecting();
int32_t netwaitinginfo();
int32_t netstatusframe();
int32_t netchooseframe();
int32_t netchoosegod(int32_t nation, int32_t kind, char *godname, int32_t size);
int32_t netconfirm(const char *text);
void netprogress(const char *title, int32_t percent, const char *text);

// The operator's screens of a windowed server.
void registerserverscreens();  // registernetscreens calls it
int32_t netsetupframe(const char *gname);
int32_t netserverframe(const char *gname, int32_t turn);
void nethostschedule();
void netshowstats(int32_t turn);
