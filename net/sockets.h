// The sockets of network play: one main socket (listening on a server, the
// connection to the server on a client) and up to 50 accepted connections.
// Connection numbers 0..49 name accepted connections, -1 the main socket.
//
// The socket lock guards the connection table; the packet layer holds it
// while its receiver polls. socket_send takes it around each chunk itself;
// callers of socket_accept, socket_read and socket_close from several
// threads hold it.
#pragma once
#include <cstdint>

enum {
  MAXCONNS = 50,
  MAINSOCKET = -1,
  SENDCHUNK = 1000,  // bytes per send call
  LISTENBACKLOG = 512,
};

extern int32_t sockfd;             // the main socket, -1 when none
extern int32_t newfd[MAXCONNS];    // accepted connections, -1 when the slot is free
extern int32_t highestconn;        // highest connection index in use, -1 when none

int32_t socket_init(uint16_t port, int32_t server);  // 1, or 0 on failure; once per process until shutdown
const char *socket_errortext();  // the system's reason for the last socket_init that failed
void socket_shutdown();
int32_t socket_hostname(char *buf);  // buf holds 100 characters
int32_t socket_myipadr(char *buf);   // buf holds 100 characters
// A new connection number, or -1. With the table full, a waiting peer is
// taken only when makeroom names a connection to close for it.
int32_t socket_accept(int32_t (*makeroom)() = nullptr);
int32_t s_namelookup(const char *name, char *dip, int32_t size);
int32_t socket_connect(const char *dip, uint16_t port);  // 1 once connected; callers repeat it
int32_t socket_close(int32_t connbr);  // -1 closes everything
// 1 when all was sent; 0 on failure, and the connection is then closed.
// About timeout seconds without progress give up (0: no limit). A
// connection number given with its generation fails once that connection
// was closed or its slot given to another peer.
int32_t socket_send(int32_t connbr, const void *buf, int32_t len, int32_t timeout, int64_t gen = -1);
int32_t socket_nbrconns();
// Bytes read, 0 when nothing is there yet, -1 when the connection is closed
// (it is closed here too).
int32_t socket_read(int32_t connbr, void *buf, int32_t maxlen);

int32_t socket_isserver();
int32_t socket_port();  // the port the main socket listens on, after socket_init
// Changes whenever a connection number is accepted or closed, so that data
// meant for one peer never reaches the next peer in the same slot.
uint32_t socket_gen(int32_t connbr);

void socklock();
void sockunlock();
