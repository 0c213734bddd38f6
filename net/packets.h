// The packet layer over the sockets: the main thread builds one outgoing
// packet at a time and queues it for a destination; up to 8 sender threads
// compress, frame and send queued packets, keeping the order per
// destination; one receiver thread polls every connection, reassembles
// frames and fills a small receive queue, from which the main thread takes
// the current packet and reads its fields. The first payload byte is the
// message type; numbers are little-endian.
#pragma once
#include <cstdint>

enum {
  BUILDSIZE = 10000000,  // first size of the build buffer
  SENDQUEUE = 5000,      // entries of the send queue
  RECQUEUE = 16,         // entries of the receive queue
  MAXSENDERS = 8,
  CONNQUEUE = 64,        // packets queued for one connection before it counts as not reading
  SERVERSLOT = 50,       // receive slot of the server on a client
  KEEPALIVE = -2,        // queue flag of a keep-alive
  TCP_NONE = -2,         // tcp_nextpacket: no packet waiting; waitastral_limit: timed out
  TCP_GONE = -3,         // the waits: the connection to the server is gone
};

// Budget in ms for a peer that stops in the middle of a frame, and for a
// send that makes no progress (in whole seconds, at least 1); tests shorten it.
extern int32_t net_stallms;
// Budget in ms for an accepted peer to send its first whole frame; a server
// setting.
extern int32_t net_idlems;
// Set by a server: whether it still owes connection conn an answer, so
// that the connection keeps its slot when a newcomer waits for one.
extern int32_t (*net_connowed)(int32_t conn);
// The clock of the waits and the stall budget: timems unless a test sets another.
extern uint32_t (*net_clock)();
// The ms on net_clock since *last, moving it on; a jump of the clock (a long
// frame, a suspended process) is no time spent waiting.
int32_t net_spent(uint32_t *last);

// What the screen layer registers when the window opens; unset members make
// the waits sleep instead, as in text-only runs.
struct waithooks {
  void (*cleargui)();
  int32_t (*frame)();  // one frame of drawframe
  void (*progress)(const char *title, int32_t percent, const char *text);
};
extern waithooks wait_hooks;

// Building the packet to send (main thread).
void tcp_newpacket();
void tcp_pb(int32_t b);
void tcp_pbytes(const void *bytes, int32_t n);
void tcp_pfilebytes(const char *path);  // the file must exist
void tcp_pi(int32_t v);
void tcp_ps(int32_t v);
void tcp_pshorts(const int16_t *a, int32_t n, int16_t stop);
void tcp_pfixed(float v);
void tcp_pfloat(float v);
void tcp_pstr(const char *text);
void tcp_pdynint(int32_t v);
void tcp_pfilepart(const char *path, int64_t offset, int32_t n);
void putfile2(const char *path);  // the file must exist
void tcp_psi(const int32_t *a, int32_t n);
void tcp_pss(const int16_t *a, int32_t n);
void tcp_setbufsize(int32_t n);
uint8_t *tcp_sendptr();
void tcp_sendadvance(int32_t n);
int32_t tcp_sendroom();
void tcp_sendreset();
const uint8_t *tcp_packetbytes();  // the packet built so far
int32_t tcp_packetlen();

// Queueing (main thread).
int32_t sendpacket(int32_t dest, int32_t flag);  // 1 queued, 0 dropped
int32_t tcp_send(int32_t dest);
void tcp_sendkeepalive(int32_t dest);
void tcp_sendall();
int32_t tcp_nbrqueued(int32_t dest);
int32_t tcp_sending(int32_t dest);  // 1 while a packet for dest is queued or on its way

// Receiving and reading the current packet (main thread).
int32_t tcp_nextpacket();  // the source, or TCP_NONE
int32_t tcp_nbrwaiting();  // packets in the receive queue
// Makes a copy of the bytes the current packet (replays and tests).
void tcp_usepacket(const void *bytes, int32_t n);
int32_t getbyte();
void getbytes(void *dst, int32_t n);
int32_t getint();
int32_t getint2();
int32_t getshort();
int32_t getshort2();
void getshorts(int16_t *dst, int32_t n, int16_t stop);
int32_t peekshort();
double tcp_gfixed();
float tcp_gfloat();
void getstring(char *dst, int32_t size);
int32_t getfile(const char *path);  // 1 when a file was saved
int32_t getdynint();
void tcp_gsi(int32_t *a, int32_t n);
void tcp_gss(int16_t *a, int32_t n);
const uint8_t *tcp_readptr();
int32_t tcp_readadvance(int32_t n);  // the bytes skipped, never past the end
int32_t tcp_readleft();
void tcp_dumppacket();

// Waiting (main thread).
int32_t tcp_waitpacket();
int32_t waitastral();
int32_t waitastral_limit(int32_t ms);
// Until a packet waits (0) or the server is gone (TCP_GONE), shows how much
// of the frame in hand has arrived.
int32_t waitastral_progress(int32_t source, const char *text, int32_t base, int32_t scale);
// The same within ms (TCP_NONE when they are spent; -1 no limit).
int32_t waitastral_progresslimit(int32_t source, const char *text, int32_t base, int32_t scale, int32_t ms);
int32_t tcp_serverlost();  // 1 once a client's connection to the server broke

// Set-up and connections.
void tcp_init(int32_t nsenders);
void tcp_deinit();
int32_t tcp_accept();
void tcp_close(int32_t connbr);
int32_t tcp_nbrsenders();  // sender threads started in this process
// One poll of every connection by the receiver: a source with a packet
// pending, or TCP_NONE.
int32_t tcp_anypacket2();
