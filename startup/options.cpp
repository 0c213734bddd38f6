/*
 * Turns command-line words into changes of the global settings, one word per call. readargs splits
 * the arguments and feeds readoption, which looks a word up in the options table and applies it at
 * once, or sets optpending, waiting and waitstep so that the next word reaches takevalue as a
 * value. Simple options are plain data handled by kind and rule; those needing more logic name a
 * handler. Options act in the order given, so a later one can override an earlier one, but --check
 * is only noted and runs after the last word. resetoptions clears the state kept between words.
 */
#include "startup/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "game/checkgame.h"
#include "game/gamenames.h"
#include "game/reset.h"
#include "startup/modlist.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/events.h"
#include "mods/modexec.h"
#include "mods/modfiles.h"
#include "mods/modparse.h"

// Belongs together with waiting and waitstep: await sets all three, and readoption clears this one
// before it hands the value on.
int16_t optpending;

namespace {

// SETS and ADDS act when the option word itself is read, INTS and TEXT only when their values
// arrive, and CALL can do both.
enum optkind : int8_t {
  SETS,  // the option sets its setting to a
  ADDS,  // the option adds 1 to its setting
  INTS,  // nvalues numbers go into the setting and the ones after it, by rule
  TEXT,  // one word copied into the text setting
  CALL,  // the handler takes the option word (step -1) and each value
};

// How a number given to an INTS option is taken, with the bounds a and b.
enum intrule : int8_t {
  ANY,        // unchanged
  CLAMP,      // clamped to a..b
  // With bounds 0..3, a 4 leaves the setting as it was instead of becoming 3.
  ONLY,       // ignored outside a..b
  // With b = 25, -1 is ignored, 0 is stored and 30 becomes 25; a is not looked at.
  NONNEGCAP,  // negative ignored, above b becomes b
  // With bounds 5..20, 0 is ignored, 3 becomes 5 and 40 becomes 20.
  POSCLAMP,   // 0 or less ignored, clamped to a..b
  // With a = 8, -1 is ignored, 0 becomes 8 and 5000 stays 5000; there is no upper bound.
  NONNEGMIN,  // negative ignored, below a becomes a
  VOLUME,     // a percentage scaled to 0..255
};

struct optdef;
// Answers 1 when the option waits for another value.
using opthandler = int32_t (*)(const optdef &o, int32_t step, const char *word);

// One row of the options table. Which fields count depends on kind: var, a and b for the number
// kinds, text and cap for TEXT, fn for CALL, where a is a free parameter for the handler.
struct optdef {
  const char *name;
  optkind kind;
  intrule rule;
  // Above 0 it makes readoption wait for a first value. INTS also counts its values by it, while a
  // CALL handler decides for itself whether more follow.
  int8_t nvalues;
  int32_t *var;
  int32_t a, b;
  char *text;
  // The size of the text buffer with its closing zero, so at most cap - 1 characters fit.
  int32_t cap;
  // May be null: the option is then accepted and does nothing.
  opthandler fn;
};

constexpr optdef sets(const char *name, int32_t *var, int32_t value) {
  return {name, SETS, ANY, 0, var, value, 0, nullptr, 0, nullptr};
}
constexpr optdef adds(const char *name, int32_t *var) {
  return {name, ADDS, ANY, 0, var, 0, 0, nullptr, 0, nullptr};
}
// Which bounds matter depends on the rule: ANY and VOLUME read neither, NONNEGCAP only b and
// NONNEGMIN only a. With nvalues above 1, var must point to the first of that many int32_t in a
// row, and the same rule holds for each of them.
constexpr optdef ints(const char *name, int32_t *var, intrule rule, int32_t a = 0, int32_t b = 0,
                      int8_t nvalues = 1) {
  return {name, INTS, rule, nvalues, var, a, b, nullptr, 0, nullptr};
}
// The size is deduced from the array, so cap always matches the buffer; a plain pointer does not
// compile here.
template <size_t N>
constexpr optdef text(const char *name, char (&buf)[N]) {
  return {name, TEXT, ANY, 1, nullptr, 0, 0, buf, (int32_t)N, nullptr};
}
// A command is refused rather than cut short: a part of it would run.
template <size_t N>
constexpr optdef command(const char *name, char (&buf)[N]) {
  // ONLY has no numeric sense here: it is the mark by which takevalue tells a command from a text.
  return {name, TEXT, ONLY, 1, nullptr, 0, 0, buf, (int32_t)N, nullptr};
}
constexpr optdef call(const char *name, opthandler fn, int8_t nvalues = 0, int32_t a = 0) {
  return {name, CALL, ANY, nvalues, nullptr, a, 0, nullptr, 0, fn};
}
// For switches that are still accepted but change nothing, so that a command line holding them is
// not refused as unknown.
constexpr optdef ignored(const char *name) { return call(name, nullptr); }

// The help text is separate from the options table, so a new option has to be entered in both. A
// line with %d is used as a printf format and given the first and last nation number: it must hold
// exactly two of them, and a literal percent sign would have to be doubled. The other lines are
// printed as they stand.
const char *const usage[] = {
    "usage: orv4 [option(s)] [gamename]\n",
    "options:\n",
    "-v  --version       Print version number and exit\n",
    "-d                  Increase debug level\n",
    "-g  --host          Generate new turn and exit\n",
    "    --verify        Verify all 2h-files and exit (creates .chk files)\n",
    "    --statfile      Create a player info file after each turn (stats.txt)\n",
    "    --scoredump     Create a score file after each turn (scores.html)\n",
    "    --finalhost     Generate new turn, send out final score msg and exit\n",
    "    --multiai X     Run up to X computer players at once in child processes\n",
    "-c  --nocredits     Disables the end credits\n",
    "    --noedgescroll  Disables edge scrolling\n",
    "    --edgescroll    Enables edge scrolling in fullscreen mode\n",
    "    --winedgescroll Enables edge scrolling always\n",
    "    --askifplayed   Will ask if you want to redo turn if possible\n",
    "    --noshowscouts  Do not show allied scouts on map\n",
    "    --autoorder     Put new mages on research by default\n",
    "******* Network Options *******\n",
    "-C  --tcpclient     Connect to a Orvanes multiplayer server\n",
    "-S  --tcpserver     Start a Orvanes multiplayer server\n",
    "    --tcpquery      Query Orvanes server about game status and exit\n",
    "    --ipadr XXX     Use this IP-adr when connecting to server\n",
    "    --port X        Use this port nbr\n",
    "    --preexec CMD   Execute this command before each turn generation\n",
    "    --postexec CMD  Execute this command after each turn generation\n",
    "-t  --hosttime X Y  Host on day X (0=sunday) hour Y (0-23)\n",
    "    --minutes X     Set host interval in minutes\n",
    "-h  --hours X       Set host interval in hours\n",
    "    --pauseday X    Stop timer on this day (0=sunday)\n",
    "    --noquickhost   Don't host just because all turns are done\n",
    "-n  --nonationsel   No nation selection when resuming a network game\n",
    "-o  --onserver      I'm playing on the server, don't ask\n",
    "    --noclientstart Clients cannot start the game during Choose Participants\n",
    "    --uploadtime X  Game is created after this many minutes.\n",
    "    --uploadmaxp X  Game is created if this many players join.\n",
    "    --closed X      Nation closed X=nation number (%d-%d)\n",
    "    --easyai X      Nation ai controlled X=nation number (%d-%d)\n",
    "    --normai X      Nation ai controlled X=nation number (%d-%d)\n",
    "    --diffai X      Nation ai controlled X=nation number (%d-%d)\n",
    "    --mightyai X    Nation ai controlled X=nation number (%d-%d)\n",
    "    --masterai X    Nation ai controlled X=nation number (%d-%d)\n",
    "    --impai X       Nation ai controlled X=nation number (%d-%d)\n",
    "    --team X Y Z    X=nation, Y=team, Z=type (0=def, 1=pretender, 2=disciple)\n",
    "    --statuspage XX Create a html status page that shows who needs to play their turn\n",
    "******* New Game Options *******\n",
    "    --mapfile XXX   Filename of map. E.g. eye.map\n",
    "    --randmap X     Make and use a random map with X prov per player (10,15,20)\n",
    "    --research X    Research difficulty 0-3 (default 1)\n",
    "    --hofsize X     Size of Hall of Fame 5-15 (default 10)\n",
    "    --indepstr X    Strength of Independents 0-9 (default 5)\n",
    "    --magicsites X  Magic site frequency 0-75 (default 40)\n",
    "    --eventrarity X Random event rarity 1-2, 1=common 2=rare\n",
    "    --richness X    Money multiple 50-300 (default 100)\n",
    "    --resources X   Resource multiple 50-300 (default 100)\n",
    "    --supplies X    Supply multiple 50-300 (default 100)\n",
    "    --masterpass XX Master password. E.g. quillfeathery\n",
    "    --startprov X   Number of starting provinces (1-9)\n",
    "    --renaming      Enable commander renaming\n",
    "    --scoregraphs   Enable score graphs during play\n",
    "    --nonationinfo  No info at all on other nations\n",
    "    --nocheatdet    Turns off cheat detection\n",
    "    --era X         New game created in this era (1-3)\n",
    "    --nomods        Disable all mods\n",
    "-M  --enablemod XXX Enable the mod with filename XXX\n",
    "    --noartrest     Players can create more than one artifact per turn\n",
    "    --teamgame      Disciple game, multiple players on same team\n",
    "    --clustered     Clustered start positions for team game\n",
    "******* New Game Victory Condition *******\n",
    "    --conqall       Win by eliminating all opponents only\n",
    "    --thrones X Y Z Number of thrones of level 1, 2 and 3\n",
    "    --requiredap X  Quellaris points required for victory (def total-1)\n",
    "    --totalvp X     Vic. points available in the world 0-25\n",
    "    --capitalvp     One extra victory per capital\n",
    "    --requiredvp X  Vic. points required for victory (def total/2)\n",
    "    --summervp      Vic. points are accumulated each summer\n",
    "******* Random Map Options *******\n",
    "    --makemap XXX   Generate a random map with filename XXX and exit\n",
    "    --riverpart X   0-1000, 0=no rivers (default 50)\n",
    "    --seapart X     Percent of map that is below water level (default 30)\n",
    "    --mountpart X   Percent of map that is mountains (default 20)\n",
    "    --forestpart X  Percent of lands that are forests (default 20)\n",
    "    --farmpart X    Percent of lands that are farm lands (default 15)\n",
    "    --wastepart X   Percent of lands that are wastes (default 10)\n",
    "    --swamppart X   Percent of lands that are swamps (default 10)\n",
    "    --cavepart X    Percent of lands that are caves (default 3)\n",
    "    --mapaa         Enable antialiasing for random maps\n",
    "    --mapsize W H   Set width and height of random map (default 1600 1200)\n",
    "    --mapprov X     Set number of provinces (default 150)\n",
    "    --passmount     Don't use impassable mountains on random maps\n",
    "    --mapgcol RGBA  Ground color 0-255 (default 170 146 116 255)\n",
    "    --mapscol RGBA  Sea color 0-255 (default 54 54 130 255)\n",
    "    --mapbcol RGBA  Ground border color 0-255 (x4)\n",
    "    --mapsbcol RGBA Sea border color 0-255 (x4)\n",
    "    --mapnoise X    Ground color noise 0-255 (default 15)\n",
    "    --borderwidth X Border width 0-500 (default 100)\n",
    "    --hills X       Number of Hills/Craters (default 150)\n",
    "    --seasize X     Sea size, 100=normal land size (default 400)\n",
    "    --mapnospr      Don't draw any sprites on the map\n",
    "    --vwrap         Make map wrap north/south\n",
    "    --nohwrap       Make map not wrap east/west\n",
    "    --mapbunch X    When making a bunch, make this many maps (default 12)\n",
    "    --quiet         Don't print stuff\n",
    "******* Video Options *******\n",
    "-w  --window        Run Orvanes 4 in a window\n",
    "-u  --fullscreen    Use the entire screen\n",
    "    --bitplanes X   Try to use a color depth of X bits per pixel\n",
    "    --zbuffer X     Try to use a depth buffer of X bits per pixel (default 24)\n",
    "-T  --textonly      Use this with --tcpserver to get graphicless server\n",
    "    --gamma X       Set gamma function (brightness) 0.1 - 5.0 (default 1.0)\n",
    "    --opacity X     Set gui opacity 0 - 100\n",
    "-r  --res X Y       Set screen resolution / window size (default 1024 768)\n",
    "    --animback      Use animated backgrounds\n",
    "-a  --noanimback    Don't use animated backgrounds\n",
    "    --fade          Use fade effects\n",
    "-f  --nofade        No fade effects\n",
    "    --nopopups      No helpful popups\n",
    "    --maxfps X      Maximum nbr of frames per second (default 60)\n",
    "    --filtering X   Quality of OpenGL filtering 0-3 (default 2)\n",
    "    --maxtexsize X  Max texture size in pixels 8-4096 (default unlimited)\n",
    "    --texqual X     Texture quality 1-5 (default 3)\n",
    "    --nolightfx     No light effects in battles\n",
    "    --partamount X  Max nbr of particles 0-8 (0=none, 4=default, 8=max)\n",
    "    --noarcade      Don't draw floating damage numbers\n",
    "    --noglext       Don't use any OpenGL extensions\n",
    "    --vsync         Enable vsync\n",
    "-V  --novsync       Disable vsync\n",
    "-x  --fastgrx       Faster and simpler graphics\n",
    "    --gfxlevel X    Graphics level 5-20 (default 10, 14 = very high)\n",
    "    --benchmark     Run a graphics benchmark and exit\n",
    "******* Audio Options *******\n",
    "-s  --nosound       No sound effects or music\n",
    "-m  --nomusic       No music\n",
    "    --musicvol X    Set music volume, 0-100 (default 100)\n",
    "    --fxvol X       Set sound effect volume, 0-100 (default 100)\n",
    "    --clickvol X    Set mouse click volume, 0-100 (default 25)\n",
    "    --noturnsound   Don't play a sound when a new turn arrives (network only)\n",
    "    --defsound      Use default sound device\n",
    "    --directsound   Use direct sound\n",
    "    --waveout       Use waveout for sound\n",
    "Example: orv4 -wm   Run Orvanes 4 in a window and without music\n",
};

// A whole word of decimal digits with an optional sign, within 32 bits.
bool number(const char *word, int32_t *v) {
  // strtoll reads an empty word as 0 with nothing left over, so it has to be refused beforehand.
  if (!word || !word[0]) return false;
  char *end;
  // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // refuse a good number.
  errno = 0;
  long long x = strtoll(word, &end, 10);
  // *end catches trailing characters, as in "12x". ERANGE catches what does not fit in a long
  // long, and the two comparisons what fits there but not in 32 bits. On failure *v is left unset,
  // so callers may read it only after a true answer.
  if (*end || errno == ERANGE || x < INT32_MIN || x > INT32_MAX) return false;
  *v = (int32_t)x;
  return true;
}

// Takes 64 bits so that callers can pass a product that would overflow 32 bits and still get it
// limited correctly.
int32_t clampto(int64_t v, int32_t lo, int32_t hi) { return (int32_t)(v < lo ? lo : v > hi ? hi : v); }


// Stores x by the option's rule. var is passed apart from o.var because an option with several
// values fills one element after another.
void takeint(const optdef &o, int32_t *var, int32_t x) {
  switch (o.rule) {
    case ANY: *var = x; break;
    case CLAMP: *var = clampto(x, o.a, o.b); break;
    case ONLY: if (x >= o.a && x <= o.b) *var = x; break;
    case NONNEGCAP: if (x >= 0) *var = x > o.b ? o.b : x; break;
    case POSCLAMP: if (x > 0) *var = clampto(x, o.a, o.b); break;
    case NONNEGMIN: if (x >= 0) *var = x < o.a ? o.a : x; break;
    // 100 gives 255, 50 gives 127 and 25 gives 63, as the division drops the remainder. The
    // product is made in 64 bits because x may be any 32-bit number.
    case VOLUME: *var = clampto((int64_t)x * 255 / 100, 0, 255); break;
  }
}

// Like help and exitnow, this ends the run as soon as the option word is read, so later words are
// not looked at. No value is returned because leaverun does not come back.
int32_t version(const optdef &, int32_t, const char *) {
  printf("Orvanes 4, %s (%s %s)\n", VERSIONTEXT, __DATE__, __TIME__);
  leaverun(0);
}

int32_t help(const optdef &, int32_t, const char *) {
  printusage();
  leaverun(0);
}

// The check waits for the whole command line, so that mods named after it
// are checked too.
bool checkasked;
bool modnotfound;  // a mod option named a file that is not there

// Only notes the wish; readargs calls runcheck once every argument has been read.
int32_t check(const optdef &, int32_t, const char *) {
  checkasked = true;
  return 0;
}

// Runs after the whole command line. The empty game and the event check come before updatemods, so
// the mods are applied to a freshly cleared state, and checkgame then sees the tables as the mods
// leave them.
[[noreturn]] void runcheck() {
  textonly = 1;
  cleargame(1);
  checkevents();
  // An operator's check of the enabled mods: refused lines are printed as
  // the mods run, and the tables they leave must pass the game's check.
  updatemods();
  checkgame(1);
  // One refused mod line or one mod option naming an absent file is enough for exit code 1.
  leaverun(modrefusals > 0 || modnotfound ? 1 : 0);
}

int32_t exitnow(const optdef &, int32_t, const char *) { leaverun(15); }

// Besides choosing the server it turns the music and the sound device off. These are the same
// settings the audio options write, so an audio option given later can turn them on again.
int32_t tcpserver(const optdef &, int32_t, const char *) {
  netmode = 1;
  musicvol = 0;
  sounddev = 0;
  return 0;
}

// With "--hosttime 2 18", step -1 clears the interval, step 0 keeps day 2 and step 1 sets
// hosthour[2] to 18. Repeating the option with another day adds to the schedule, since only
// setinterval clears the hours.
int32_t hosttime(const optdef &, int32_t step, const char *word) {
  // Static because the day and the hour arrive in separate calls.
  static int32_t day;
  int32_t x;
  if (step < 0) {
    // Fixed hours replace an interval given earlier, just as setinterval drops the fixed hours.
    hostinterval = 0;
  } else if (step == 0) {
    // A word that is no number is kept as -1, which fails the range test in the next step. The
    // hour is still asked for, so it is used up and not read as a game name.
    day = number(word, &x) ? x : -1;
    return 1;
  } else if (day >= 0 && day <= 6 && number(word, &x) && x >= 0 && x <= 23) {
    hosthour[day] = x;
  }
  return 0;
}

// Shared by --minutes and --hours. The interval is kept in minutes, at least 1, and all hours set
// by --hosttime are dropped, so whichever of the two ways was given last holds.
void setinterval(int64_t minutes) {
  hostinterval = clampto(minutes, 1, INT32_MAX);
  // -1 lies outside the hours 0..23 that hosttime can store.
  for (int32_t &h : hosthour) h = -1;
}

int32_t minutes(const optdef &, int32_t step, const char *word) {
  int32_t x;
  if (step >= 0 && number(word, &x) && x > 0) setinterval(x);
  return 0;
}

int32_t hours(const optdef &, int32_t step, const char *word) {
  int32_t x;
  // Widened before multiplying: 40000000 hours are 2400000000 minutes, more than 32 bits hold, and
  // setinterval then limits them to INT32_MAX.
  if (step >= 0 && number(word, &x) && x > 0) setinterval((int64_t)x * 60);
  return 0;
}

// Each use marks one more day, so the option can be repeated to pause on several days.
int32_t pausedayopt(const optdef &, int32_t step, const char *word) {
  int32_t x;
  if (step >= 0 && number(word, &x) && x >= 0 && x <= 6) pauseday[x] = 1;
  return 0;
}

int32_t uploadwait(const optdef &, int32_t step, const char *word) {
  int32_t x;
  // Minutes become milliseconds. From 35792 minutes on the product no longer fits in 32 bits,
  // hence the 64-bit multiplication.
  if (step >= 0 && number(word, &x) && x >= 0) uploadtime = (int64_t)x * 60000;
  return 0;
}

int32_t closenation(const optdef &, int32_t step, const char *word) {
  int32_t x;
  // Shares nationai with the computer levels, so for one nation the last of --closed and the ai
  // options wins.
  if (step >= 0 && number(word, &x) && x >= 0 && x < OPTNATIONS) nationai[x] = -3;
  return 0;
}

// o.a is the computer level: 20 easy .. 25 impossible.
int32_t aination(const optdef &o, int32_t step, const char *word) {
  if (step < 0) return 0;
  int32_t x;
  // Unlike most number options, a bad nation here stops the program instead of being ignored.
  if (!number(word, &x) || x < FIRSTNATION || x > LASTNATION) failf("bad ai player");
  nationai[x] = o.a;
  return 0;
}

// Takes nation, team and type in steps 0, 1 and 2, and the option word alone already turns the
// team game on. A team or type that is no number leaves its entry unchanged, but the word is still
// used up.
int32_t team(const optdef &, int32_t step, const char *word) {
  // Static because the nation is needed again in the two calls that follow.
  static int32_t nation;
  int32_t x;
  // x is set only when isnum is true, so each step tests isnum before it reads x.
  bool isnum = step >= 0 && number(word, &x);
  switch (step) {
    case -1:
      ngteamgame = 1;
      return 0;
    case 0:
      // Anything but a valid nation number becomes FIRSTNATION, so the index used in the next two
      // steps stays within FIRSTNATION..LASTNATION.
      nation = isnum && x >= FIRSTNATION && x <= LASTNATION ? x : FIRSTNATION;
      return 1;
    case 1:
      if (isnum) nationteam[nation] = clampto(x, 0, 15);
      return 1;
    default:
      if (isnum) nationrole[nation] = clampto(x, 1, 2);
      return 0;
  }
}

// The first mod option of a run replaces the stored list instead of adding to it.
bool modoptseen;

// With "--enablemod a --enablemod b" the first call empties the list that came from elsewhere and
// the second leaves it alone, so a and b both stay.
void firstmodoption() {
  if (!modoptseen) cfgclearmods();
  modoptseen = true;
}

int32_t nomods(const optdef &, int32_t, const char *) {
  // Given after a mod was enabled it still disables them all: the last word wins.
  modoptseen = true;
  // Clears on every use, not just the first. After "--enablemod a --nomods --enablemod b" only b
  // is enabled.
  cfgclearmods();
  return 0;
}

int32_t enablemodopt(const optdef &, int32_t step, const char *word) {
  if (step < 0) return 0;
  // Comes before the file test, so even a name that is not found replaces the stored list.
  firstmodoption();
  if (fileexistsf("%s/%s", modpath, word))
    cfgenablemod(word);
  else {
    printf("Can't find mod: %s\n", word);
    // An ordinary run goes on without the mod; only runcheck turns this into a failing exit code.
    modnotfound = true;
  }
  return 0;
}

int32_t makemap(const optdef &, int32_t step, const char *word) {
  if (step < 0) return 0;
  mystrcpy(makemapname, word, sizeof makemapname);
  // A three-letter extension goes; a dot among its letters is no extension.
  size_t n = strlen(makemapname);
  // "eye.map" becomes "eye". "a.b.c" stays whole: the fourth character from the end is a dot, but
  // the last three, "b.c", hold another one. The length test keeps the index from going below 0.
  if (n >= 4 && makemapname[n - 4] == '.' && !strchr(makemapname + n - 3, '.')) makemapname[n - 4] = 0;
  // Tested after the extension is gone, since the name is later used without it to build the path
  // of the map file.
  quitif(!validgamename(makemapname), "Bad filename for random map");
  return 0;
}

int32_t gammaopt(const optdef &, int32_t step, const char *word) {
  if (step < 0) return 0;
  char *end;
  double x = strtod(word, &end);
  // strtod would read an empty word as 0, so word[0] is tested. isfinite refuses "inf" and "nan";
  // a nan would fail both comparisons and be stored as it is. Finite values are limited to
  // 0.1..5.0.
  if (word[0] && !*end && std::isfinite(x)) optgamma = (float)(x < 0.1 ? 0.1 : x > 5.0 ? 5.0 : x);
  return 0;
}

int32_t seasize(const optdef &, int32_t step, const char *word) {
  int32_t x;
  if (step < 0 || !number(word, &x)) return 0;
  float f = (float)x / 100.0f;
  // The option is a percentage and the setting a factor: 400 gives 4.0, 5 is raised to 0.1 and
  // 2000 is lowered to 10.0.
  rmseasize = f < 0.1f ? 0.1f : f > 10.0f ? 10.0f : f;
  return 0;
}

// A width out of range ends the option, so the next word is read afresh.
int32_t res(const optdef &, int32_t step, const char *word) {
  int32_t x;
  if (step < 0) return 0;
  bool ok = number(word, &x);
  if (step == 0) {
    if (!ok || x < 160 || x > 32768) return 0;
    // One option serves both modes, so the order of --res and --window or --fullscreen does not
    // matter.
    fullscrw = windoww = x;
    return 1;
  }
  // A height that is refused keeps the previous one, while the width stored in the step before
  // stays.
  if (ok && x >= 100 && x <= 32768) fullscrh = windowh = x;
  return 0;
}

// findoption takes the first row whose name matches, so names must be unique. Aliases are rows of
// their own and have to be kept alike. Several rows may write one variable, as --window and
// --fullscreen do, and then the last option given decides.
const optdef options[] = {
    // Program, logging and hosting.
    call("--version", version), call("-v", version), call("--help", help), call("-h", help),
    call("--check", check), call("--exit", exitnow), adds("-d", &dbglevel),
    sets("--textonly", &textonly, 1), sets("-T", &textonly, 1), sets("--host", &hostmode, 1),
    sets("-g", &hostmode, 1), sets("--finalhost", &hostmode, 2), sets("--superhost", &superhost, 1),
    sets("--verify", &verifymode, 1), sets("--statfile", &statfile, 1),
    sets("--scoredump", &scoredump, 1), ints("--endturn", &endturn, ANY),
    sets("--comptrn", &comptrn, 1), sets("--allai", &allai, 1), sets("--almostallai", &allai, 2),
    sets("--nocredits", &credits, 0), sets("-c", &credits, 0), ignored("--fullgrx"),
    ignored("--intro"), ignored("--nointro"), ignored("-i"),
    // One child process per computer player at most.
    ints("--multiai", &multiai, NONNEGCAP, 0, OPTNATIONS),
    // Play and interface.
    sets("--noedgescroll", &edgescroll, 0), sets("--edgescroll", &edgescroll, 1),
    sets("--winedgescroll", &edgescroll, 2), sets("--askifplayed", &askifplayed, 1),
    sets("--noshowscouts", &showscouts, 0), sets("--showscouts", &showscouts, 1),
    sets("--autoorder", &autoorder, 1), sets("--noautoorder", &autoorder, 0),
    sets("--nopopups", &popups, 0), sets("--badmouse", &badmouse, 1),
    sets("--shiftbug", &shiftbug, 1),
    // Network.
    sets("--tcpclient", &netmode, 2), sets("-C", &netmode, 2), call("--tcpserver", tcpserver),
    call("-S", tcpserver), sets("--tcpquery", &netmode, 3), text("--ipadr", ipadr),
    ints("--port", &port, ANY), command("--preexec", preexec), command("--postexec", postexec),
    call("--hosttime", hosttime, 2), call("-t", hosttime, 2), call("--minutes", minutes, 1),
    call("--hours", hours, 1), call("--pauseday", pausedayopt, 1), sets("--quickhost", &quickhost, 1),
    sets("--noquickhost", &quickhost, 0), sets("--nonationsel", &nonationsel, 1),
    sets("-n", &nonationsel, 1), sets("--onserver", &onserver, 1), sets("-o", &onserver, 1),
    sets("--noclientstart", &clientstart, 0), call("--uploadtime", uploadwait, 1),
    ints("--uploadmaxp", &uploadmaxp, NONNEGCAP, 0, OPTNATIONS), text("--statuspage", statuspage),
    call("--closed", closenation, 1), call("--easyai", aination, 1, 20),
    call("--normai", aination, 1, 21), call("--diffai", aination, 1, 22),
    call("--mightyai", aination, 1, 23), call("--masterai", aination, 1, 24),
    call("--impai", aination, 1, 25), call("--team", team, 3), sets("--turnsound", &turnsound, 1),
    sets("--noturnsound", &turnsound, 0),
    // New game settings.
    text("--mapfile", ngmapfile), ints("--randmap", &ngrandmap, NONNEGCAP, 0, 100),
    ints("--research", &ngresearch, ONLY, 0, 3), ints("--hofsize", &nghofsize, ONLY, 5, 15),
    ints("--indepstr", &ngindepstr, ONLY, 0, 9), ints("--magicsites", &ngmagicsites, ONLY, 0, 75),
    ints("--eventrarity", &ngeventrarity, ONLY, 1, 2),
    ints("--richness", &ngrichness, CLAMP, 50, 300), ints("--resources", &ngresources, CLAMP, 50, 300),
    ints("--supplies", &ngsupplies, CLAMP, 50, 300), text("--masterpass", ngmasterpass),
    ints("--startprov", &ngstartprov, ONLY, 1, 9), sets("--renaming", &ngrenaming, 1),
    sets("--scoregraphs", &ngscoregraphs, 1), sets("--nonationinfo", &ngnonationinfo, 1),
    sets("--nocheatdet", &ngnocheatdet, 1), ints("--era", &ngera, ONLY, 1, 3),
    call("--nomods", nomods), call("--enablemod", enablemodopt, 1), call("-M", enablemodopt, 1),
    sets("--noartrest", &ngartrest, 0), sets("--teamgame", &ngteamgame, 1),
    sets("--clustered", &ngclustered, 1), sets("--conqall", &ngconqall, 1),
    ints("--thrones", ngthrones, CLAMP, 0, 100, 3), ints("--requiredap", &ngrequiredap, CLAMP, 0, 1000),
    ints("--totalvp", &ngtotalvp, NONNEGCAP, 0, 25), sets("--capitalvp", &ngcapitalvp, 1),
    ints("--requiredvp", &ngrequiredvp, NONNEGCAP, 0, 25), sets("--summervp", &ngsummervp, 1),
    // Random maps.
    call("--makemap", makemap, 1), ints("--riverpart", &rmriverpart, CLAMP, 0, 1000),
    ints("--seapart", &rmseapart, CLAMP, 0, 100), ints("--mountpart", &rmmountpart, CLAMP, 0, 100),
    ints("--forestpart", &rmforestpart, ANY), ints("--farmpart", &rmfarmpart, ANY),
    ints("--wastepart", &rmwastepart, ANY), ints("--swamppart", &rmswamppart, ANY),
    ints("--cavepart", &rmcavepart, CLAMP, 0, 100), sets("--mapaa", &rmmapaa, 1),
    ints("--mapsize", rmmapsize, CLAMP, 100, 11000, 2), ints("--mapprov", &rmmapprov, CLAMP, 10, 1495),
    sets("--passmount", &rmpassmount, 1), ints("--mapgcol", rmgcol, ANY, 0, 0, 4),
    ints("--mapscol", rmscol, ANY, 0, 0, 4), ints("--mapbcol", rmbcol, ANY, 0, 0, 4),
    ints("--mapsbcol", rmsbcol, ANY, 0, 0, 4), ints("--mapnoise", &rmmapnoise, CLAMP, 0, 255),
    ints("--borderwidth", &rmborderwidth, CLAMP, 0, 500), ints("--hills", &rmhills, ANY),
    call("--seasize", seasize, 1), sets("--mapnospr", &rmnospr, 1), sets("--vwrap", &rmvwrap, 1),
    sets("--novwrap", &rmvwrap, 0), sets("--hwrap", &rmhwrap, 1), sets("--nohwrap", &rmhwrap, 0),
    ints("--mapbunch", &rmmapbunch, CLAMP, 2, 100), ints("--killnbr", &rmkillnbr, ANY),
    sets("--quiet", &rmquiet, 1),
    // Video.
    sets("--window", &fullscreen, 0), sets("--windowed", &fullscreen, 0), sets("-w", &fullscreen, 0),
    sets("--fullscreen", &fullscreen, 1), sets("-u", &fullscreen, 1),
    ints("--bitplanes", &bitplanes, POSCLAMP, 1, 256), ints("--zbuffer", &zbuffer, NONNEGCAP, 0, 32),
    call("--gamma", gammaopt, 1), ints("--opacity", &guiopacity, CLAMP, 0, 100), call("--res", res, 2),
    call("-r", res, 2), sets("--animback", &animback, 1), sets("--noanimback", &animback, 0),
    sets("-a", &animback, 0), sets("--fade", &fadefx, 1), sets("--nofade", &fadefx, 0),
    sets("-f", &fadefx, 0), ints("--maxfps", &maxfps, POSCLAMP, 1, 200),
    ints("--fps", &secondfps, CLAMP, 4, 200), ints("--filtering", &glfiltering, NONNEGCAP, 0, 3),
    ints("--maxtexsize", &optmaxtexsize, NONNEGMIN, 8), ints("--texqual", &texqual, CLAMP, 1, 5),
    sets("--lightfx", &lightfx, 1), sets("--nolightfx", &lightfx, 0),
    ints("--partamount", &partamount, ONLY, -1, 9), sets("--noglext", &noglext, 1),
    sets("--badgl", &badgl, 1), sets("--vsync", &vsync, 1), sets("--novsync", &vsync, 0),
    sets("-V", &vsync, 0), sets("--noarcade", &noarcade, 0), adds("--fastgrx", &fastgrx),
    adds("-x", &fastgrx), ints("--gfxlevel", &optgfxlevel, POSCLAMP, 5, 20),
    sets("--benchmark", &benchmark, 1),
    // Audio.
    sets("--nosound", &sounddev, 0), sets("-s", &sounddev, 0), sets("--nomusic", &musicvol, 0),
    sets("-m", &musicvol, 0), ints("--musicvol", &musicvol, VOLUME), ints("--fxvol", &fxvol, VOLUME),
    ints("--clickvol", &clickvol, VOLUME), sets("--defsound", &sounddev, 1),
    sets("--arts", &sounddev, 2), sets("--oss", &sounddev, 3), sets("--pulseaudio", &sounddev, 4),
    sets("--directsound", &sounddev, 4), sets("--jack", &sounddev, 5),
    sets("--waveout", &sounddev, 5), sets("--alsa", &sounddev, 6),
};

// Points into the options table, or is null when no option waits.
const optdef *waiting;  // the option the pending value belongs to
// Counts from 0 and is meaningful only while optpending is set; for INTS it is also the index into
// var.
int32_t waitstep;       // which of its values comes next

// Compares whole words with case, so -v and -V are different options and a shortened long name is
// not found.
const optdef *findoption(const char *word) {
  for (const optdef &o : options)
    if (strcmp(o.name, word) == 0) return &o;
  return nullptr;
}

void await(const optdef *o, int32_t step) {
  waiting = o;
  waitstep = step;
  optpending = 1;
}

// Gives one value to the option that waited for it, then waits again if the option takes more. A
// value that does not fit the rule is used up all the same.
void takevalue(const optdef &o, int32_t step, const char *word) {
  int32_t more = 0, x;
  switch (o.kind) {
    case INTS:
      // For "--mapsize 1600 1200" step 0 writes var[0] and step 1 writes var[1]. A word that is no
      // number skips its own element and the next word still goes to the following one.
      if (number(word, &x)) takeint(o, &o.var[step], x);
      more = step + 1 < o.nvalues;
      break;
    case TEXT:
      // A length equal to cap is already too long, because the closing zero needs a place.
      if (o.rule == ONLY && strlen(word) >= static_cast<size_t>(o.cap)) {
        fprintf(stderr, "%s: the command is longer than %d characters\n", o.name, o.cap - 1);
        leaverun(1);
      }
      mystrcpy(o.text, word, o.cap);
      break;
    case CALL:
      // The handler's answer decides here, not nvalues, which is how res can stop after a bad
      // width.
      more = o.fn(o, step, word);
      break;
    default:
      break;
  }
  // o is a row of the constant options table, so its address stays valid until the next word
  // arrives.
  if (more) await(&o, step + 1);
}

}  // namespace

// Every early end removes the run's temporary files, as quit does.
void leaverun(int32_t code) {
  // quit does its own clean-up and normally does not return. If it does, the lines below still
  // remove the files and end the process, which the noreturn promise requires.
  if (code == 0) quit("");
  if (quit_hooks.killtmpfiles) quit_hooks.killtmpfiles();
  exit(code);
}

// A waiting option takes the next word whatever it looks like, even one that starts with dashes.
// Otherwise the word must name an option.
void readoption(const char *word) {
  if (optpending) {
    // Cleared before takevalue runs, because takevalue may set it again through await; clearing it
    // afterwards would lose the option's next value.
    optpending = 0;
    const optdef *o = waiting;
    waiting = nullptr;
    if (o) takevalue(*o, waitstep, word);
    return;
  }
  const optdef *o = findoption(word);
  if (!o) {
    fprintf(stderr, "unknown switch: %s\n", word);
    leaverun(1);
  }
  switch (o->kind) {
    case SETS: *o->var = o->a; break;
    case ADDS: (*o->var)++; break;
    // Step -1 with no word tells the handler that its option was named. The answer is not used,
    // since nvalues decides below whether a value follows.
    case CALL: if (o->fn) o->fn(*o, -1, nullptr); break;
    default: break;
  }
  // INTS and TEXT options have done nothing so far. If the command line ends here, their settings
  // keep their earlier values.
  if (o->nvalues > 0) await(o, 0);
}

void readargs(int32_t argc, char **argv) {
  for (int32_t i = 1; i < argc; i++) {
    const char *w = argv[i];
    if (w[0] == '-' && w[1] == '-') {
      readoption(w);
    } else if (w[0] == '-') {
      // "-wm" is read as "-w" and then "-m". A letter that takes a value has to come last in its
      // group, as the next letter would be handed to it as the value. A lone "-" has no letters
      // and does nothing.
      for (const char *c = w + 1; *c; c++) {
        const char shortopt[3] = {'-', *c, 0};
        readoption(shortopt);
      }
    } else if (optpending) {
      // Tested before the game name, so in "--port 5000 mygame" the 5000 goes to the port and
      // mygame becomes the game.
      readoption(w);
    } else {
      // Stored unchecked; the run modes test the name before they use it as a directory.
      mystrcpy(gamename, w, GAMENAMESIZE);
    }
  }
  // Waits for the end of the loop so that mod options after --check count too; runcheck does not
  // return.
  if (checkasked) runcheck();
}

// waitstep needs no reset because await sets it whenever it sets optpending. The settings already
// changed by options are left as they are.
void resetoptions() {
  optpending = 0;
  waiting = nullptr;
  modoptseen = false;
  checkasked = false;
  modnotfound = false;
}

void printusage() {
  for (const char *line : usage) {
    if (strstr(line, "%d"))
      printf(line, FIRSTNATION, LASTNATION);
    else
      fputs(line, stdout);
  }
}

// Goes by table order, aliases and ignored switches included. A caller can count up from 0 until
// it gets null, which also answers a negative index.
const char *optionname(int32_t i) {
  int32_t n = (int32_t)(sizeof options / sizeof options[0]);
  return i >= 0 && i < n ? options[i].name : nullptr;
}
