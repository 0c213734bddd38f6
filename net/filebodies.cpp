/*
 * Carries turn files and order files inside network packets, as a marker byte, a four-byte length
 * and the file's bytes. The put functions append such a body to the packet being built, and the
 * get functions read it back and save it under the game's directory. A length of 0 stands for a
 * file that is not there. tcp_checkbody looks ahead without consuming anything, so it has to be
 * called before the get function that reads the marker.
 */
#include "net/filebodies.h"

#include <cstdio>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/paths.h"
#include "game/files_crc.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"
#include "net/messages.h"
#include "net/packets.h"

enum { BODYPATH = 3000 };

// Indexes the nation table without a check, so callers test the nation's range first. dst must
// hold BODYPATH bytes.
static void nationpath(char *dst, const char *gname, int32_t nation, const char *ext) {
  snprintf(dst, BODYPATH, "%s/%s/%s.%s", savepath, gname, nationdata[nation].stem, ext);
}

// Appends the marker, the length and the bytes of the whole file.
static int32_t putbody(int32_t marker, const char *path, const char *who) {
  tcp_pb(marker);
  int64_t size = filesize(path);
  // An empty file is not loaded and goes out just like a missing one, as marker and length 0, so
  // the receiver still finds a complete body.
  void *data = size > 0 ? tryloadmalloc(path) : nullptr;
  if (!data) {
    tcp_pi(0);
    return 0;
  }
  // The file changed size between the two readings or was not read in full.
  if (loadsize != size) {
    char msg[100];
    snprintf(msg, sizeof msg, "%s: load failed", who);
    quit(msg);
  }
  // The packet must have room before the bytes go in: what it already holds, marker included, plus
  // 4 for the length and the body itself.
  tcp_setbufsize(tcp_packetlen() + loadsize + 4);
  tcp_pi(loadsize);
  tcp_pbytes(data, loadsize);
  myfree(data);
  return 1;
}

void tcp_putturn(const char *gname, int32_t nation) {
  dbgprintf("tcp_putturn: gname:%s pl:%d\n", gname, nation);
  quitif(nation < 0 || nation >= NETNATIONS, "tcp_ptf");
  char path[BODYPATH];
  nationpath(path, gname, nation, "trn");
  if (!putbody(NM_TRNBODY, path, "tcp_putturn")) dbgprintf("tcp_putturn: no turn file (%s)\n", path);
}

int32_t tcp_put2hfile(const char *gname, int32_t nation, int32_t index) {
  dbgprintf("tcp_put2hfile: %s pl:%d\n", gname, nation);
  quitif(nation < 0 || nation >= NETNATIONS, "tcp_p2hf: bad player");
  char path[BODYPATH];
  // An index of 0 or more picks a numbered order file, such as the stem followed by "_3.2h"; a
  // negative one picks the nation's plain .2h file.
  if (index >= 0)
    snprintf(path, sizeof path, "%s/%s/%s_%d.2h", savepath, gname, nationdata[nation].stem, index);
  else
    nationpath(path, gname, nation, "2h");
  // A peer may ask for orders that are not there; that must not stop a server.
  if (putbody(NM_2HBODY, path, "tcp_put2hfile")) return 1;
  dbgprintf("tcp_put2hfile: no 2h file (%s)\n", path);
  return 0;
}

int32_t tcp_checkbody(int32_t marker) {
  const uint8_t *p = tcp_readptr();
  int32_t left = tcp_readleft();
  // Five bytes are the marker and the length, the least a body can have.
  if (!p || left < 5 || p[0] != marker) return 0;
  int32_t len = static_cast<int32_t>(le32(p + 1));
  // Subtracting from left, which is at least 5 here, cannot overflow as adding 5 to a huge length
  // could. With 105 bytes left, a length of 100 fits and 101 does not.
  return len <= left - 5 ? 1 : 0;
}

// The body's bytes saved as the file, its directory made when missing.
static void savebody(const char *gname, const char *path, int32_t len) {
  char dir[BODYPATH];
  snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
  if (!direxists(dir)) mkdirs(dir);
  // The read position must already be at the first body byte, and the caller must have checked len
  // against what is left. The advance then puts the reader behind the body.
  savefile(path, tcp_readptr(), len);
  tcp_readadvance(len);
}

// Returns 1 for a saved turn, 0 when the peer sent none, BODY_TOOLONG when the length exceeds the
// packet, and -2 for a bad checksum.
int32_t tcp_getturnfile(const char *gname, int32_t nation) {
  dbgprintf("tcp_getturnfile: gname:%s pl:%d\n", gname, nation);
  quitif(nation < 0 || nation >= NETNATIONS, "gtf: bad player");
  int32_t b = getbyte();
  if (b != NM_TRNBODY) {
    dbgprintf("expected turn file, got crap (%d)\n", b);
    quit("expected turn file, got crap");
  }
  int32_t len = getint();
  dbgprintf("tcp_createturnfile: player %d len%d\n", nation, len);
  if (len < 1) return 0;
  if (len > tcp_readleft()) return BODY_TOOLONG;
  char path[BODYPATH];
  nationpath(path, gname, nation, "trn");
  savebody(gname, path, len);
  // checkcrc works on a file, so the turn is saved first and removed again when the check fails.
  // An earlier turn file of that name has been overwritten by then.
  if (checkcrc(path)) {
    dbgprintf("  getturnfile completed\n");
    return 1;
  }
  dbgprintf("  *** bad crc on %s\n", path);
  remove(path);
  return -2;
}

// The caller chooses where the orders are saved, while gname only names the directory to create.
// Returns 1 when saved, 0 for an empty or negative length, and BODY_TOOLONG before anything is
// written.
int32_t tcp_get2hbody(const char *gname, const char *path) {
  quitif(getbyte() != NM_2HBODY, "expected 2h file, got crap");
  int32_t len = getint();
  dbgprintf("tcp_get2hbody: len %d\n", len);
  if (len < 0) {
    dbgprintf("*** Warning: bad 2h file\n");
    return 0;
  }
  if (len == 0) return 0;
  if (len > tcp_readleft()) return BODY_TOOLONG;
  dbgprintf("tcp_get2hbody: saving as %s\n", path);
  savebody(gname, path, len);
  return 1;
}

int32_t tcp_get2hfile(const char *gname, int32_t nation) {
  dbgprintf("tcp_get2hfile: gname:%s pl:%d\n", gname, nation);
  quitif(nation < 0 || nation >= NETNATIONS, "g2hf: bad player");
  char path[BODYPATH];
  nationpath(path, gname, nation, "2h");
  return tcp_get2hbody(gname, path);
}
