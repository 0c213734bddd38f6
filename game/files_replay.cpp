#include "game/files_replay.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "game/files_lists.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"

int32_t checksums[BATTLECHECKSUMS];

namespace {

const char STARTMARK[] = "_vcr_VCR";  // findvcr passes the first half, the header readers the second
enum { MARKLEN = 8, HALFMARK = 4 };
const uint8_t COUNTTAG[4] = {0x42, 0x43, 0x44, 0x16};  // opens the unit counts
enum { MAXCOUNTROWS = 4 * (MAXMNR + 1) };

bool ended(FILE *f) { return feof(f) || ferror(f); }

struct vcrheader {
  int32_t version, lnr, defender, attacker, castlemode, seed, laststand_att, laststand_def, provarg, endcond,
      turn;
};

// Each nation's index past its last record made, in the temporary directory
// it was made in, so that a battle does not probe every record before it.
// The records go only as a whole run from 0 up (delvcrs), so the record just
// below the mark still standing tells that all below it stand too.
int32_t nextvcr[MAXKINGDOMS];
char vcrdir[PATHSIZE];

int32_t firstfreevcr(int32_t nation) {
  if (strcmp(vcrdir, temppath) != 0) {
    snprintf(vcrdir, sizeof vcrdir, "%s", temppath);
    memset(nextvcr, 0, sizeof nextvcr);
  }
  int32_t i = nextvcr[nation];
  if (i <= 0 || i > MAXVCRS) return 0;
  char path[PATHSIZE + 32];
  vcrpath(path, sizeof path, nation, i - 1);
  return fileexists(path) || gamefilepending(path) ? i : 0;
}
bool hasunit(int32_t cnr, int32_t) { return com[cnr].unr >= 0; }

void putcapital(int32_t k, FILE *f) {
  if (k < 0 || k >= MAXKINGDOMS) return;
  int32_t c = kingdom[k].capital;
  if (c < 1 || c > MAXLNR) return;
  putint(c, f);
  put_land(c, f);
}

// The second half of the start mark and the header words.
bool getheader(vcrheader &h, FILE *f, const char *badver, const char *zeroseed) {
  char mark[HALFMARK];
  if (fread(mark, 1, HALFMARK, f) != HALFMARK || memcmp(mark, STARTMARK + HALFMARK, HALFMARK) != 0)
    return gamefilefail("bad vcr header");
  int32_t w[11];
  getmany(w, 4, 11, f);
  if (ended(f)) return gamefilefail("bad vcr header");
  h = {w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10]};
  if (h.version != VCRVERSION) return gamefilefail("%s", badver);
  if (h.seed == 0) return gamefilefail("%s", zeroseed);
  return true;
}

// The records of the game state after the header: the provinces, and with
// all the rest up to the end marker.
bool getstate(FILE *f, int32_t all) {
  if (!readlist(f, MAXLANDS, "readvcr: bad lnr", nullptr, [&](int32_t l) { return getland(l, f, 0, -1); }))
    return false;
  if (!filecheckonly) dbgprintf("lands %d ", landcount + 1);
  if (!all) return true;
  auto kingdom1 = [&](int32_t k) { return get_kingdom(k, f, 0, -1) && get_orvanes(k, f); };
  if (!readlist(f, MAXKINGDOMS, "readvcr: bad kdm", nullptr, kingdom1)) return false;
  if (!readlist(f, MAXKINGDOMS, "readvcr: bad kdm2", nullptr, [&](int32_t k) { return get_splstf(k, f, 0, -1); }))
    return false;
  if (!getunits(f, "readvcr: bad unr") || !getcoms(f, "readvcr: bad cnr") || !getenchs(f, "readvcr: bad ench"))
    return false;
  if (fgetint(f) != VCRENDMARK || ended(f)) return gamefilefail("readvcr: bad CHECK");
  return true;
}

// The round checksums into out (none: read past), or -1 with the stream
// where it was when the record has none.
int32_t getchecksums(FILE *f, int32_t *out) {
  long at = ftell(f);
  int32_t magic = fgetint(f);
  if (out) dbgprintf("readchecksum %d 0x%x (checkmagic=%d 0x%x)\n", magic, magic, CHECKSUMMARK, CHECKSUMMARK);
  if (magic != CHECKSUMMARK || ended(f)) {
    clearerr(f);
    if (at >= 0) fseek(f, at, SEEK_SET);
    return -1;
  }
  int32_t n = getushort(f);
  if (out) dbgprintf("readchecksum %d checksums\n", n);
  int32_t sums[BATTLECHECKSUMS] = {};
  if (n <= BATTLECHECKSUMS) getmany(sums, 4, n, f);
  if (n > BATTLECHECKSUMS || fgetint(f) != CHECKSUMCHECK || ended(f)) {
    gamefilefail("readchecksums: bad check");
    return -2;
  }
  if (out) memcpy(out, sums, sizeof sums);
  return n;
}

// Reads past the unit counts when they follow; false when they are damaged.
bool skipcounts(FILE *f) {
  long at = ftell(f);
  uint8_t tag[4];
  if (fread(tag, 1, 4, f) != 4 || memcmp(tag, COUNTTAG, 4) != 0) {
    clearerr(f);
    if (at >= 0) fseek(f, at, SEEK_SET);
    return true;
  }
  for (int32_t row = 0;; row++) {
    int32_t side = getvint(f);
    if (ended(f) || row > MAXCOUNTROWS) return gamefilefail("bad unit counts");
    if (side < 0) break;
    getvint(f);
    getvint(f);
    getvint(f);
  }
  return fgetint(f) == BATTLECOUNTCHECK && !ended(f) ? true : gamefilefail("bad unit counts");
}

// Where the records of a file start, found by reading record after record,
// so that bytes inside a record that look like a start mark are never taken
// for one. Kept for the file last walked, since the viewers move from record
// to record through the same file.
struct walk {
  bool valid = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  struct timespec mtime = {};
  int32_t version = 0;
  long origin = 0;  // where the walk began
  std::vector<long> starts;
};
walk walked;

bool samefile(const walk &w, const struct stat &st) {
  return w.valid && w.dev == st.st_dev && w.ino == st.st_ino && w.size == st.st_size &&
         w.mtime.tv_sec == st.st_mtim.tv_sec && w.mtime.tv_nsec == st.st_mtim.tv_nsec && w.version == fileversion;
}

bool atmark(FILE *f) {
  long at = ftell(f);
  char mark[MARKLEN];
  bool yes = fread(mark, 1, MARKLEN, f) == MARKLEN && memcmp(mark, STARTMARK, MARKLEN) == 0;
  clearerr(f);
  fseek(f, at, SEEK_SET);
  return yes;
}

// The records from pos on; pos is a record start or the start of a turn-file body.
void walkfrom(FILE *f, long pos, walk &w) {
  w.starts.clear();
  w.origin = pos;
  fseek(f, pos, SEEK_SET);
  int32_t oldcheck = filecheckonly;
  filecheckonly = 1;
  bool ok = atmark(f) || getturndata(0, f);
  while (ok) {
    long at = ftell(f);
    if (!atmark(f)) break;
    w.starts.push_back(at);
    fseek(f, at + HALFMARK, SEEK_SET);
    // A damaged record is still found; the walk ends with it.
    vcrheader h;
    ok = getheader(h, f, "bad vcr ver", "rv: 0 seed") && getstate(f, 1) && getchecksums(f, nullptr) >= -1 &&
         skipcounts(f);
  }
  filecheckonly = oldcheck;
  clearerr(f);
}

}  // namespace

void vcrpath(char *dest, int32_t size, int32_t nation, int32_t index) {
  int32_t n = snprintf(dest, size, "%s/%d_%d.vcr", temppath, nation, index);
  quitif(n < 0 || n >= size, "vcr path too long");
}

FILE *crvcr(int32_t nation, int32_t lnr, int32_t defender, int32_t attacker, int32_t castlemode, int32_t seed,
            int32_t laststand_att, int32_t laststand_def, int32_t provarg) {
  quitif(static_cast<uint32_t>(nation) >= MAXKINGDOMS, "crvcr: bad vcrgod");
  quitif(seed == 0, "crvcr: bad seed");
  quitif(lnr < 0 || lnr > MAXLNR, "crvcr: bad lnr");
  char path[PATHSIZE + 32];
  int32_t index = -1;
  for (int32_t i = firstfreevcr(nation); i < MAXVCRS && index < 0; i++) {
    vcrpath(path, sizeof path, nation, i);
    // A record still being written has no file yet, but its name is taken.
    if (!fileexists(path) && !gamefilepending(path)) index = i;
  }
  if (index < 0) return nullptr;
  nextvcr[nation] = index + 1;
  FILE *f = openscratchfile(path);
  quitif(!f, "crvcr: can't open file");

  fwrite(STARTMARK, 1, MARKLEN, f);
  const int32_t head[11] = {VCRVERSION, lnr, defender, attacker, castlemode, seed,
                            laststand_att, laststand_def, provarg, endcondition, gameturn};
  putmany(head, 4, 11, f);
  putint(lnr, f);
  put_land(lnr, f);
  putcapital(defender, f);
  putcapital(attacker, f);
  putint(LISTEND, f);
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_NONE) continue;
    putint(k, f);
    put_kingdom(k, f);
    put_orvanes(k, f);
  }
  putint(LISTEND, f);
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_NONE) continue;
    putint(k, f);
    put_spellstuff(k, f);
  }
  putint(LISTEND, f);
  // The living units from the set of living slots: the table's top may stand
  // far above the battle's few units.
  static std::vector<int32_t> living;
  living.clear();
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1)) living.push_back(u);
  putunits(f, nullptr, 0, &living);
  putcoms(f, hasunit, 0);
  putenchs(f);
  if (putint(VCRENDMARK, f) != 4) quit("Write error! Disc full???");
  return f;
}

void putchecksums(FILE *f) {
  int32_t n = 0;
  while (n < BATTLECHECKSUMS && checksums[n]) n++;
  putint(CHECKSUMMARK, f);
  putshort(n, f);
  putmany(checksums, 4, n, f);
  putint(CHECKSUMCHECK, f);
}

int32_t readchecksums(FILE *f) {
  int32_t n = getchecksums(f, checksums);
  if (n == -1) memset(checksums, 0, sizeof checksums);
  return n;
}

int32_t findvcr(FILE *f, int32_t n) {
  long pos = ftell(f);
  struct stat st;
  bool known = fstat(fileno(f), &st) == 0;
  if (n < 0 || pos < 0) return 0;
  if (!(known && samefile(walked, st) && pos >= walked.origin)) {
    walkfrom(f, pos, walked);
    walked.valid = known;
    if (known) {
      walked.dev = st.st_dev;
      walked.ino = st.st_ino;
      walked.size = st.st_size;
      walked.mtime = st.st_mtim;
      walked.version = fileversion;
    }
  }
  auto next = std::lower_bound(walked.starts.begin(), walked.starts.end(), pos);
  size_t at = static_cast<size_t>(next - walked.starts.begin()) + static_cast<size_t>(n);
  if (at < walked.starts.size()) {
    fseek(f, walked.starts[at] + HALFMARK, SEEK_SET);
    dbgprintf2("findvcr %d, success\n", n);
    return 1;
  }
  fseek(f, 0, SEEK_END);
  fgetc(f);  // the stream ends here, as a search to the end leaves it
  dbgprintf("findvcr %d, fail\n", n);
  return 0;
}

int32_t rvcri(int32_t *lnr, int32_t *provarg, int32_t *defender, int32_t *attacker, int32_t *seed, FILE *f) {
  vcrheader h;
  if (!getheader(h, f, "rvcri: bad ver", "rvcri: 0 seed")) return 0;
  if (lnr) *lnr = h.lnr;
  if (provarg) *provarg = h.provarg;
  *defender = h.defender;
  *attacker = h.attacker;
  *seed = h.seed;
  return 1;
}

int32_t readvcr(int32_t *lnr, int32_t *defender, int32_t *attacker, int32_t *castlemode, int32_t *seed,
                int32_t *laststand_att, int32_t *laststand_def, int32_t *provarg, int32_t all, FILE *f) {
  vcrheader h;
  if (!getheader(h, f, "bad vcr ver", "rv: 0 seed")) return 0;
  *lnr = h.lnr;
  *defender = h.defender;
  *attacker = h.attacker;
  *castlemode = h.castlemode;
  *seed = h.seed;
  *laststand_att = h.laststand_att;
  *laststand_def = h.laststand_def;
  *provarg = h.provarg;
  if (!filecheckonly) {
    endcondition = h.endcond;
    gameturn = h.turn;
  }
  dbgprintf("readvcr, lnr %d, seed %d\n", h.lnr, h.seed);
  if (!getstate(f, all)) return 0;
  if (all) dbgprintf("...\n");
  return 1;
}

void appendvcrs(int32_t nation, FILE *f) {
  char path[PATHSIZE + 32];
  for (int32_t i = 0; i < TURNFILEVCRS; i++) {
    vcrpath(path, sizeof path, nation, i);
    if (!fileexists(path)) break;
    dbgprintf("player %d, adding VCR nr %d\n", nation, i);
    void *p = tryloadmalloc(path);
    if (!p) continue;
    fwrite(p, 1, loadsize, f);
    myfree(p);
  }
}

void delvcrs() {
  memset(nextvcr, 0, sizeof nextvcr);
  char path[PATHSIZE + 32];
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    for (int32_t i = 0; i < MAXVCRS; i++) {
      vcrpath(path, sizeof path, k, i);
      if (!fileexists(path)) break;
      remove(path);
    }
}
