// TCP/IPv4 stream sockets over POSIX, every one non-blocking. Errors come
// back as the socket error numbers of the network layer (SOCKE_*), mapped
// from errno, so that the layer above keeps one set of cases on every
// platform. Sending never raises SIGPIPE.
#pragma once
#include <cstdint>

enum {
  SOCKE_INVAL = 10022,
  SOCKE_WOULDBLOCK = 10035,
  SOCKE_INPROGRESS = 10036,
  SOCKE_ALREADY = 10037,
  SOCKE_NOTSOCK = 10038,
  SOCKE_ADDRINUSE = 10048,
  SOCKE_NETDOWN = 10050,
  SOCKE_CONNRESET = 10054,
  SOCKE_ISCONN = 10056,
  SOCKE_NOTCONN = 10057,
  SOCKE_SHUTDOWN = 10058,
  SOCKE_CONNREFUSED = 10061,
};

struct plat_sockaddr {
  uint32_t ip;    // host byte order
  uint16_t port;  // host byte order
};

int32_t plat_sockerror();  // the error of the last failed call of this thread, 0 after a success
const char *plat_sockerrortext();  // the system's words for that error
void plat_clearsockerror();
int32_t plat_tcpsocket();  // a new non-blocking socket, -1 on failure
int32_t plat_setnonblocking(int32_t fd);  // 0, or -1
// Binds to every local address on the port (0: a free one) and listens:
// 0, -1 when binding failed, -2 when listening failed.
int32_t plat_bindlisten(int32_t fd, uint16_t port, int32_t backlog);
int32_t plat_localport(int32_t fd);  // the bound port, -1 when unknown
int32_t plat_accept(int32_t fd, plat_sockaddr *peer);  // a new non-blocking socket, or -1
int32_t plat_acceptready(int32_t fd);  // 1 when a peer waits to be accepted
// Starts or continues a connection: 0 connected (also when it already was), -1 not (yet).
int32_t plat_connect(int32_t fd, const char *dottedip, uint16_t port);
int32_t plat_send(int32_t fd, const void *buf, int32_t n);  // bytes sent, or -1
int32_t plat_recv(int32_t fd, void *buf, int32_t n);        // bytes, 0 when the peer closed, or -1
int32_t plat_closesocket(int32_t fd);                        // 0, or -1
int32_t plat_hostname(char *buf, int32_t size);              // 0, or -1
// The first IPv4 address of the name in dotted form; 0, or -1 when it cannot be resolved.
int32_t plat_lookup(const char *name, char *dotted, int32_t size);
