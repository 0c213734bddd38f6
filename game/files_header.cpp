/*
 * Names the game files, writes them and checks their common header on reading. A writer takes a
 * slot in opened through createfileheader or opengamefile, writes to the returned stream and must
 * end with closegamefile or closegamefilecrc, which free the slot and move the finished bytes to
 * the target path. readfileheader walks the header fields in the order they were written and
 * returns the stream at the start of the body, or none. Its side results, such as fileversion,
 * rfherror and gamefileerror, are globals that a later read may overwrite.
 */
#include "game/files_header.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_crc.h"
#include "game/files_keyed.h"
#include "game/passwords.h"
#include "game/records_kingdom.h"
#include "game/runpaths.h"
#include "game/records_tables.h"
#include "gamedata/nations.h"
#include "platform/fs.h"

int32_t fileversion = FILEVERSION;
int32_t rfherror = 0;
int32_t lastgamenbr = 0;
char hdrmasterpw[50];
char lastreadpath[GAMEPATHLEN];
char lastcreatedpath[GAMEPATHLEN];
int32_t newlordindex = 0;
char gamefileerror[GAMEFILEERRLEN];

namespace {

const uint8_t MAGIC[6] = {0x01, 0x02, 0x04, 'O', 'R', 'V'};

// Files made by createfileheader and opengamefile that are still open, with
// the place each goes to when it is closed. A battle keeps one replay record
// open for each nation that watches it.
enum { OPENSLOTS = MAXKINGDOMS + 16 };
// A slot is free while f is null, so findopen(nullptr) finds one. buf must outlive the stream,
// which writes through it, and w keeps the temporary and the target path until the close.
struct openfile {
  FILE *f;
  plat_wfile w;
  char *buf;  // the stream's buffer: game files go out in large writes
  bool scratch;  // put in place without waiting for the disk
};
enum { WRITEBUF = 1 << 18 };
openfile opened[OPENSLOTS];

bool isnewlords(const char *gname, int32_t trnflag, int32_t realm) {
  return realm >= 0 && !trnflag && !strcmp(gname, "newlords");
}

openfile *findopen(FILE *f) {
  for (openfile &o : opened)
    if (o.f == f) return &o;
  return nullptr;
}

}  // namespace

void setfileversion(int32_t v) { fileversion = v; }

bool gamefilefail(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(gamefileerror, sizeof gamefileerror, fmt, ap);
  va_end(ap);
  dbgprintf("%s\n", gamefileerror);
  return false;
}

// For a game g1 and a stem abc the part after savepath is g1/abc.trn or g1/abc.2h; for newlords
// with trnflag 0 and index 3 it is newlords/abc_3.2h. The index counts in that last case only. A
// realm of 0 or more indexes nationdata, so its range must be checked before the call.
void gamefilename(char *dest, int32_t size, const char *gname, int32_t trnflag, int32_t realm,
                  int32_t index) {
  const char *dir = savepath;
  int32_t n;
  if (realm < 0)
    n = snprintf(dest, size, "%s/%s/vuzizuzu", dir, gname);
  else if (isnewlords(gname, trnflag, realm))
    n = snprintf(dest, size, "%s/newlords/%s_%d.2h", dir, nationdata[realm].stem, index);
  else
    n = snprintf(dest, size, "%s/%s/%s.%s", dir, gname, nationdata[realm].stem, trnflag ? "trn" : "2h");
  // A cut path would name another file.
  quitif(n < 0 || n >= size, "game file path too long");
}

// Gaps are filled first: with files 0 and 2 present the result is 1. Nothing is reserved, so the
// index stays free only until a file appears at that path.
int32_t freenewlordindex(int32_t nation) {
  char path[GAMEPATHLEN];
  for (int32_t i = 0; i < MAXNEWLORDS; i++) {
    gamefilename(path, sizeof path, "newlords", 0, nation, i);
    if (!fileexists(path)) return i;
  }
  return -1;
}

FILE *createfileheader(const char *gname, int32_t gamenbr, int32_t turn, int32_t trnflag, int32_t realm,
                       const char *password, int32_t stardate, int32_t turnkey) {
  quitif(realm < -1 || realm >= MAXKINGDOMS, "cfh: bad realmnbr");
  quitif(!gname || !gname[0], "cfh: bad gname");
  quitif(turn < 0 || turn > MAXFILETURN, "cfh: bad turnnbr");
  dbgprintf2("createfileheader: gname %s realm %d turn %d turnfile %d\n", gname, realm, turn, trnflag);
  char dir[GAMEPATHLEN];
  int32_t n = snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
  quitif(n < 0 || n >= GAMEPATHLEN, "game file path too long");
  if (mkdirs(dir) < 0) dbgprintf("createdir '%s' failed\n", dir);

  int32_t index = 0;
  if (isnewlords(gname, trnflag, realm)) {
    index = freenewlordindex(realm);
    quitif(index < 0, "too many saved gods");
  }
  gamefilename(lastcreatedpath, sizeof lastcreatedpath, gname, trnflag, realm, index);

  // Asked ahead of the open so that a full slot table gets its own message; opengamefile returns
  // null for either failure.
  quitif(!findopen(nullptr), "cfh: too many open files");
  FILE *f = opengamefile(lastcreatedpath);
  quitif(!f, "cfh: can't open file");

  // readfileheader takes these by position: the magic, eight integers, the name, two passwords,
  // the turn key and the check word. A field added or moved here must change there too.
  fwrite(MAGIC, 1, sizeof MAGIC, f);
  putint(HDRWORD1, f);
  putint(FILEVERSION, f);
  putint(turn, f);
  putint(trnflag, f);
  putint(gamenbr, f);
  putint(realm, f);
  putint(realm >= 0 ? static_cast<int32_t>(kingdom[realm].flags) : 0, f);
  putint(stardate, f);
  put_string(gname, f);
  putpassword(password ? password : "", f);
  putpassword(masterpassword, f);
  putint(turnkey, f);
  putint(CHECKWORD, f);
  return f;
}

// The slot counts as taken only once f is set near the end, so each early return leaves it free.
FILE *opengamefile(const char *path) {
  openfile *slot = findopen(nullptr);
  // Slots are reused, and the mark of an earlier scratch file would otherwise carry over to this
  // one.
  if (slot) slot->scratch = false;
  if (!slot) {
    dbgprintf("opengamefile: too many open files for %s\n", path);
    return nullptr;
  }
  if (plat_wopen(&slot->w, path) != 0) return nullptr;
  FILE *f = fdopen(slot->w.fd, "wb");
  if (!f) {
    plat_wabort(&slot->w);
    return nullptr;
  }
  slot->buf = static_cast<char *>(malloc(WRITEBUF));
  if (slot->buf) setvbuf(f, slot->buf, _IOFBF, WRITEBUF);
  slot->f = f;
  return f;
}

FILE *openscratchfile(const char *path) {
  FILE *f = opengamefile(path);
  if (f) findopen(f)->scratch = true;
  return f;
}

int32_t gamefilepending(const char *path) {
  for (const openfile &o : opened)
    if (o.f && !strcmp(o.w.target, path)) return 1;
  return 0;
}

int32_t closegamefilecrc(FILE *f) {
  openfile *o = f ? findopen(f) : nullptr;
  quitif(!o, "closegamefilecrc: not a created file");
  // The bytes are summed as they lie in the new file.
  FILE *in = fflush(f) == 0 ? fopen(o->w.tmp, "rb") : nullptr;
  bool ok = in != nullptr;
  // The sum carries over from piece to piece, so its low 16 bits equal calccrc over the whole
  // file, whatever sizes fread returns.
  uint32_t s = 0;
  if (in) {
    uint8_t buf[1 << 16];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, in)) > 0) s = crcsum(s, buf, static_cast<int32_t>(n));
    ok = !ferror(in);
    fclose(in);
  }
  if (ok) {
    // The reading went through a stream of its own, so f still stands at the end and the trailer
    // lands behind the last summed byte.
    putshort(static_cast<uint16_t>(s), f);
    dbgprintf2("addcrc: done\n");
    return closegamefile(f);
  }
  o->f = nullptr;
  fclose(f);
  free(o->buf);
  o->buf = nullptr;
  // fclose has already closed this descriptor; the -1 keeps its stale number, which another file
  // may have by then, out of plat_wabort.
  o->w.fd = -1;
  plat_wabort(&o->w);
  dbgprintf("closegamefile: could not write %s\n", o->w.target);
  return 0;
}

int32_t closegamefile(FILE *f) {
  for (openfile &o : opened) {
    // Free slots hold null, so a null f would match one of them; it is passed over and ends at the
    // quit below.
    if (!f || o.f != f) continue;
    o.f = nullptr;
    // The stream goes, the descriptor stays for the commit's sync and rename.
    bool ok = fflush(f) == 0 && !ferror(f);
    o.w.fd = dup(fileno(f));
    fclose(f);
    free(o.buf);
    o.buf = nullptr;
    if (o.w.fd < 0) ok = false;
    // A failed flush, a write error or a failed dup skips this step and drops the new file, so the
    // target keeps its old content.
    if (ok && (o.scratch ? plat_wfinish(&o.w) : plat_wcommit(&o.w)) == 0) return 1;
    plat_wabort(&o.w);
    dbgprintf("closegamefile: could not write %s\n", o.w.target);
    return 0;
  }
  quit("closegamefile: not a created file");
  return 0;
}

namespace {

// A header that is not whole: fatal unless quiet.
FILE *damaged(FILE *f, int32_t quiet, const char *why) {
  fclose(f);
  if (!quiet) quit("readfileheader: bad CHECK");
  rfherror = RFH_DAMAGED;
  gamefilefail("rfh: %s", why);
  return nullptr;
}

FILE *badversion(FILE *f, const char *quietline, const char *why) {
  fclose(f);
  rfherror = RFH_VERSION;
  dbgprintf("%s", quietline);
  snprintf(gamefileerror, sizeof gamefileerror, "%s", why);
  return nullptr;
}

}  // namespace

FILE *readfileheader(const char *gname, int32_t gamenbr, int32_t turn, int32_t trnflag, int32_t realm,
                     int32_t *outturn, char *outpassword, int32_t *outstardate, int32_t *outreserved,
                     int32_t quiet, int32_t *outflags, int32_t *outturnkey) {
  rfherror = 0;
  hdrmasterpw[0] = 0;
  gamefileerror[0] = 0;
  if (outturnkey) *outturnkey = 0;
  quitif(realm < -1 || realm >= MAXKINGDOMS, "rfh: bad realmnbr");
  quitif(!gname || !outturn, "rfh: bad pointer");

  gamefilename(lastreadpath, sizeof lastreadpath, gname, trnflag, realm, newlordindex);
  FILE *f = plat_isdir(lastreadpath) ? nullptr : fopen(lastreadpath, "rb");
  // rfherror 0 with an empty gamefileerror tells a file that could not be opened from the refusals
  // below, which fill at least the text.
  if (!f) return nullptr;

  uint8_t magic[sizeof MAGIC];
  if (fread(magic, 1, sizeof magic, f) != sizeof magic || memcmp(magic, MAGIC, sizeof magic) != 0) {
    fclose(f);
    dbgprintf("rfh: bad header\n");
    rfherror = RFH_BADMAGIC;
    snprintf(gamefileerror, sizeof gamefileerror, "rfh: bad header");
    return nullptr;
  }
  int32_t reserved = fgetint(f);
  int32_t version = fgetint(f);
  int32_t fturn = fgetint(f);
  fgetint(f);  // the turn-file flag; the path already tells the kind
  int32_t fgame = fgetint(f);
  int32_t frealm = fgetint(f);
  int32_t flags = fgetint(f);
  int32_t stardate = fgetint(f);
  // End of file stays set on the stream, so this one test covers all eight integers before any of
  // them is used.
  if (feof(f)) return damaged(f, quiet, "header ends early");
  if (outreserved) *outreserved = reserved;
  if (outflags) *outflags = flags;
  fileversion = version;

  // The rising limits pick the message: 200 passes the first test and stops at the second.
  // Versions 350 to 389 pass all three and meet the OLDESTVERSION test below.
  if (!quiet) {
    if (version < 150) quit("This save file comes from the first edition of the game and cannot be read");
    if (version < 250) quit("This save file comes from the second edition of the game and cannot be read");
    if (version < 350) quit("This save file comes from the third edition of the game and cannot be read");
  }
  char msg[300];
  if (version > FILEVERSION) {
    if (quiet) return badversion(f, "Orvanes version too old\n", "Orvanes version is too old");
    snprintf(msg, sizeof msg,
             "Orvanes version is too old\nGet the newest version of the program where you got this one\n"
             "myversion%d fileversion%d nation%d",
             FILEVERSION, version, realm);
    quit(msg);
    fclose(f);
    return nullptr;
  }
  if (version < OLDESTVERSION) {
    if (quiet) return badversion(f, "Save file too old\n", "Save file too old");
    snprintf(msg, sizeof msg, "Save file too old\nDelete saved game\nmyversion%d fileversion%d nation%d",
             FILEVERSION, version, realm);
    quit(msg);
    fclose(f);
    return nullptr;
  }

  if (frealm != realm) {
    dbgprintf2("rfh: wrong nation, got %d, wanted %d\n", frealm, realm);
    fclose(f);
    snprintf(gamefileerror, sizeof gamefileerror, "rfh: wrong nation");
    return nullptr;
  }
  *outturn = fturn;
  // outturn is filled by now, so a caller refused for the game number or the turn still learns the
  // file's turn.
  if (gamenbr != 0 && gamenbr != fgame) {
    fclose(f);
    dbgprintf("rfh: wrong gnumber\n");
    rfherror = RFH_WRONGGAME;
    snprintf(gamefileerror, sizeof gamefileerror, "rfh: wrong gnumber");
    return nullptr;
  }
  // The master file is never refused for its turn.
  if (fturn != turn && turn >= 0 && realm >= 0) {
    fclose(f);
    dbgprintf("rfh: wrong turnnbr\n");
    snprintf(gamefileerror, sizeof gamefileerror, "rfh: wrong turnnbr");
    return nullptr;
  }
  if (outstardate) *outstardate = stardate;
  lastgamenbr = fgame;

  char name[MAXSTRING];
  char pw[PASSWORDLEN];
  if (!trygetstring(name, f, sizeof name)) return damaged(f, quiet, "bad game name");
  // The password is read even when the caller wants none, since the master password lies behind
  // it.
  if (!getpassword(outpassword ? outpassword : pw, f)) return damaged(f, quiet, "bad password");
  if (!getpassword(hdrmasterpw, f)) return damaged(f, quiet, "bad master password");
  int32_t key = fgetint(f);
  if (outturnkey) *outturnkey = key;
  if (fgetint(f) != CHECKWORD || feof(f)) return damaged(f, quiet, "bad CHECK");
  // The caller now owns the stream and must close it.
  return f;
}
