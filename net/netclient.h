// The network client: joins a server's game, keeps the played nations' turn
// files current, fetches the map picture and uploads the orders. Every
// screen is a hook, so that the logic runs the same under a window, a test
// script, or (with none set) not at all.
#pragma once
#include <cstdint>

#include "net/messages.h"

enum {
  CL_PWLEN = 50,
  CL_MAPTRIES = 3,  // downloads of a map picture whose checksum keeps failing
};

extern int32_t tcpconnected;          // 1 from the connect to the goodbye
extern int32_t infopending;           // a request 3 is not answered yet
extern netinfo cinfo;                 // the client's copy of the game information
extern uint8_t myplayed[NETNATIONS];  // nations this client plays
extern char storedpw[NETNATIONS][CL_PWLEN];
extern uint8_t passreq[NETNATIONS];   // nations the server has a password for
extern uint32_t servercrc[NETNATIONS];  // of the server's orders files, 0 none
extern int32_t client_replyms;        // the longest wait for a reply

// The client's screens and boxes. Unset members take the default given.
struct clienthooks {
  void (*message)(const char *text);                    // default: logged
  void (*askpassword)(int32_t nation, char *out, int32_t size);  // default: empty
  int32_t (*conflict)(int32_t nation);                  // 1 send, 2 retrieve, other nothing; default nothing
  int32_t (*confirmnations)();                          // 1 yes, 2 reselect; default 1
  // Controllers: 65533 for a nation offered, 0 else; sets 1 for the chosen.
  // 0 when abandoned (the default).
  int32_t (*selectnations)(uint16_t *controllers);
  int32_t (*gameexists)(const char *gname);             // 1 go on, 0 cancel; default 1
  int32_t (*connectfailed)();                           // 1 retry; default: give up
  int32_t (*statusframe)();                             // 0, 2 Exit or 10 + nation; default 2
  void (*ppt)(int32_t nation, const char *gname);       // plays a turn; default nothing
  // One frame of "Connecting to Server" and of "Waiting for game info": 1
  // Cancel, else 0; default: a short sleep.
  int32_t (*connecting)();
  int32_t (*waitinginfo)();
  void (*newturn)();  // a turn was hosted since the last status screen
};
extern clienthooks client_hooks;

// A failed exchange with the server: while a client runs it ends the
// connection (a message, goodbye, back to the caller of starttcpclient);
// elsewhere it ends the program.
void clientfail(const char *why);
void tcp_bye();
void requestinfo();
void readinfo();  // the current packet, a game information reply
void waitinfo();
void askpassword(int32_t nation);
// Waits for reply 22 and reads it into servercrc; a bad one ends the client.
void read2hcrcs();
int32_t Installmods();
int32_t tcp_downloadmap(const char *name, int32_t length, uint32_t hash);
int32_t tcp_downloadmod(const char *name);
// 1 when the nation's local orders file belongs to the server's turn and key.
int32_t cl_orderscurrent(int32_t nation);
void clearplayed();
void clearstoredpw();
// Connects to serveradr:port and plays; 1 after a normal exit, 0 abandoned.
int32_t starttcpclient();
