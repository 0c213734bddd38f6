// The common header of the game files (master, turn and orders files, saved
// pretenders), how those files are named and created, and the failure report
// that every game-file reader leaves for its caller.
#pragma once
#include <cstdint>
#include <cstdio>

enum {
  FILEVERSION = 400,     // written into every file; the newest version read
  OLDESTVERSION = 390,   // the oldest version read
  CHECKWORD = 12346,     // closes the header and many records
  HDRWORD1 = 1,          // reserved word 1 of every header this program writes
  MAXFILETURN = 30000,
  MAXNEWLORDS = 200,     // saved pretenders per nation
  GAMEPATHLEN = 2500,
  GAMEFILEERRLEN = 200,
};

// rfherror
enum {
  RFH_BADMAGIC = -1,
  RFH_WRONGGAME = -2,
  RFH_VERSION = -3,  // a version outside 390..400, read quietly
  RFH_DAMAGED = -4,  // truncated or without its check word, read quietly
};

extern int32_t fileversion;  // version of the file being read; the record readers consult it
void setfileversion(int32_t v);
extern int32_t rfherror;     // 0 or an RFH_ value, set by readfileheader
extern int32_t lastgamenbr;  // game number of the last header read
extern char hdrmasterpw[50];  // master password (stored form) of the last header read
extern char lastreadpath[GAMEPATHLEN];
extern char lastcreatedpath[GAMEPATHLEN];
extern int32_t newlordindex;  // index of the saved pretender readfileheader opens

// Why the last game-file reader refused its input; every reader that reports
// failure fills it and logs it. Callers refuse the file with a message, or
// stop the program for the master file of the game they host.
extern char gamefileerror[GAMEFILEERRLEN];
bool gamefilefail(const char *fmt, ...) __attribute__((format(printf, 1, 2)));  // always false

// The path of a game file: realm -1 the master file, a game named "newlords"
// with trnflag 0 a saved pretender (the index names it), else the turn file
// (trnflag 1) or the orders file of the realm.
void gamefilename(char *dest, int32_t size, const char *gname, int32_t trnflag, int32_t realm,
                  int32_t index);
int32_t freenewlordindex(int32_t nation);  // first free saved-pretender index, -1 when all are taken

// A new game file with its header written, open for writing. The bytes go to
// a file beside the target, which closegamefile puts in its place, so the old
// file stays whole until the new one is complete. Every failure is fatal.
FILE *createfileheader(const char *gname, int32_t gamenbr, int32_t turn, int32_t trnflag, int32_t realm,
                       const char *password, int32_t stardate, int32_t turnkey);
// Closes a file of createfileheader or opengamefile and renames it into
// place; 0 when that failed, and then the old file is unchanged.
int32_t closegamefile(FILE *f);
// As closegamefile, with the checksum trailer of every byte written appended
// first, so the file never stands in its place without its trailer.
int32_t closegamefilecrc(FILE *f);
// A game file without the common header (replay records, the temporary
// units file), written whole like those of createfileheader; none when it
// cannot be created.
FILE *opengamefile(const char *path);
// 1 while a file for the path is being written and not yet in its place.
int32_t gamefilepending(const char *path);
// As opengamefile for a scratch file whose contents a later durable file
// carries (the battle replays, which the turn files take up): closegamefile
// puts it in its place without waiting for the disk.
FILE *openscratchfile(const char *path);

// Opens a game file and reads its header; none when it is missing, belongs to
// another nation, game or turn (game number 0 and turn -1 accept any), or
// fails its checks. Not quiet, a version outside 390..400 and a damaged header
// stop the program; quiet, they log, set rfherror and return none.
FILE *readfileheader(const char *gname, int32_t gamenbr, int32_t turn, int32_t trnflag, int32_t realm,
                     int32_t *outturn, char *outpassword, int32_t *outstardate, int32_t *outreserved,
                     int32_t quiet, int32_t *outflags = nullptr, int32_t *outturnkey = nullptr);
