// The messages between a game server and its clients, one per packet: the
// type byte first, then the fields. Each put_ starts a new packet and builds
// the whole message (tcp_send queues it); each get_ reads the fields after
// the type byte of the current packet and refuses what it cannot use.
#pragma once
#include <cstdint>

enum {
  NETPROTOCOL = 352,
  NEWPROTOCOL = 353,  // a server of this protocol or newer is too new for the client
  MODPROTOCOL = 290,  // servers from this protocol on know the mod list
  INFOMAGIC = 45,
  CRCLISTEND = 88888,
  NETNATIONS = 200,
  NETNAMELEN = 100,   // game names, passwords and mod file names as read
  NETMSGLEN = 5000,
  NETMAPLEN = 2500,
  MAPCHUNK = 250000,  // bytes of the map picture a client asks for at a time
};

// Message types.
enum : uint8_t {
  NM_PLAYAS = 1,      // client: the nations it plays
  NM_PLAYASACK = 2,
  NM_INFOREQ = 3,
  NM_INFO = 4,
  NM_PASSINFOREQ = 5,
  NM_PASSINFO = 6,
  NM_TRNREQ = 7,      // nation, password
  NM_TRN = 8,
  NM_2HUP = 9,        // nation, password, orders body
  NM_2HACK = 10,
  NM_BYE = 11,
  NM_BYEACK = 12,
  NM_MAPPICREQ = 13,
  NM_MAPPIC = 14,
  NM_MODREQ = 15,
  NM_MOD = 16,
  NM_MODINFOREQ = 17,
  NM_MODINFO = 18,
  NM_MAPINFOREQ = 19,
  NM_MAPINFO = 20,
  NM_2HCRCREQ = 21,
  NM_2HCRC = 22,
  NM_2HREQ = 23,      // nation, password
  NM_2H = 24,
  NM_TRNBODY = 43,    // opens a turn file body
  NM_2HBODY = 44,     // opens an orders file body
  NM_GODUP = 52,      // setup: nation, the saved pretender as an orders body
  NM_START = 54,      // setup: start the game now
};

// Game information, message 4. Status 1 is a server in its setup phase,
// which sends team and role per nation; status 2 a running game, which
// sends turn state and connected per nation.
struct netinfo {
  int32_t protocol;
  int32_t status;
  char gname[NETNAMELEN];
  int32_t era;
  uint32_t gflags;
  int32_t msleft;  // until the game is created or the next hosting; -1 or 0 no timer
  char message[NETMSGLEN];
  uint16_t controller[NETNATIONS];
  uint8_t team[NETNATIONS];       // status 1
  uint8_t role[NETNATIONS];       // status 1: 0 pretender, 1 disciple
  uint8_t turnstate[NETNATIONS];  // status 2: 0 none, 1 unfinished, 2 done
  uint8_t connected[NETNATIONS];  // status 2
  int32_t turn;
  int32_t canstart;
  int32_t turnkey;
};

// get_info results besides 1.
enum { INFO_BADMAGIC = 0, INFO_BADSTATUS = -1 };

void put_msg(int32_t type);  // a message of the type alone (2, 3, 5, 11, 12, 17, 19, 21, 54)
void put_playas(const uint8_t played[NETNATIONS]);
void put_info(const netinfo *info);
void put_passinfo(const uint8_t haspassword[NETNATIONS]);
void put_trnreq(int32_t nation, const char *password);
// Result 1 carries the nation's turn file body, 0 a wrong password.
void put_trnreply(int32_t result, const char *gname, int32_t nation);
void put_2hupload(int32_t nation, const char *password, const char *gname);
void put_2hack(int32_t result);
void put_mappicreq(int32_t offset, int32_t maximum);
// The part of the picture from the offset, at most maximum bytes; count 0 at
// or past its end, for a negative offset, or when the file is missing.
void put_mappic(const char *path, int32_t offset, int32_t maximum);
void put_modreq(const char *name);
void put_modfile(const char *path);  // size 0 when the file is missing
void put_modinfo();  // the mod list of the game settings
void put_mapinfo(const char *name, int32_t length, uint32_t hash);
// Every nation 5..199 with a checksum other than 0.
void put_2hcrcs(const uint32_t crc[NETNATIONS]);
void put_2hreq(int32_t nation, const char *password);
// Result 1 carries the nation's orders file body, 0 a wrong password.
void put_2hreply(int32_t nation, int32_t result, const char *gname);
// The saved pretender of that index as the nation's orders body.
void put_godupload(int32_t nation, int32_t index);

// Readers; a nation read is -1 when it was out of range (the rest unread).
void get_playas(uint8_t played[NETNATIONS]);
int32_t get_info(netinfo *info);  // 1, INFO_BADMAGIC or INFO_BADSTATUS
void get_passinfo(uint8_t haspassword[NETNATIONS]);
int32_t get_nationbyte();    // 0..199, or -1
int32_t get_nationshort();   // 0..199, or -1
int32_t get_trnreq(char password[NETNAMELEN]);  // the nation; also for 9 before its body
int32_t get_2hreq(char password[NETNAMELEN]);   // the nation
void get_mappicreq(int32_t *offset, int32_t *maximum);
void get_modreq(char name[NETNAMELEN]);
// A count and its bytes (14 and 16): the count, or -1 when it is negative
// or more than the packet holds; bytes then points at them.
int32_t get_bytesfield(const uint8_t **bytes);
int32_t get_modinfo();  // into the game settings; 0 when the list is longer than the table
void get_mapinfo(char name[NETMAPLEN], int32_t *length, uint32_t *hash);
// 1, or 0 for a nation out of range or a list not closed by 88888.
int32_t get_2hcrcs(uint32_t crc[NETNATIONS]);
