/*
 * Holds the program's settings as plain global variables and gives them their start values in one
 * place. The definitions carry no initialisers, so they are zero until resetsettings runs, which
 * happens once during this file's static initialisation. Calling it again discards whatever was
 * set since. A new setting needs both a definition and a line in resetsettings, or it would start
 * at zero and survive a later reset.
 */
#include "game/settings.h"

#include "foundation/strings.h"

int32_t fullscreen, fullscrw, fullscrh, windoww, windowh, bitplanes, zbuffer;
float optgamma;
int32_t guiopacity, animback, fadefx, maxfps, secondfps, glfiltering, optmaxtexsize, texqual;
int32_t lightfx, partamount, noglext, badgl, vsync, noarcade, fastgrx, gfxlevel, optgfxlevel;
int32_t benchmark;

int32_t sounddev, musicvol, fxvol, clickvol, turnsound;

int32_t cfgreserved, zoomlevel, wheelzoom, edgescroll, pathtokens, autoorder, showtips;
int32_t leftscroll, warnendturn;

int32_t textonly, netmode, hostmode, superhost, verifymode;
char makemapname[500];
int32_t statfile, scoredump, endturn, comptrn, allai, credits, multiai;
char gamename[GAMENAMESIZE];

int32_t askifplayed, showscouts, popups, badmouse, shiftbug;

char ipadr[250];
int32_t port;
char preexec[500], postexec[500];
int32_t hosthour[7], hostinterval, pauseday[7], quickhost, nonationsel, onserver, clientstart;
int64_t uploadtime;
int32_t uploadmaxp;
char statuspage[2500];
char browserprogram[2500];
int32_t nationai[OPTNATIONS], nationteam[OPTNATIONS], nationrole[OPTNATIONS];

char ngmapfile[500];
int32_t ngrandmap, ngresearch, nghofsize, ngindepstr, ngmagicsites, ngeventrarity;
int32_t ngrichness, ngresources, ngsupplies;
char ngmasterpass[50];
int32_t ngstartprov, ngrenaming, ngscoregraphs, ngnonationinfo, ngnocheatdet, ngera;
int32_t ngartrest, ngteamgame, ngclustered, ngconqall, ngthrones[3], ngrequiredap;
int32_t ngtotalvp, ngcapitalvp, ngrequiredvp, ngsummervp;

int32_t rmriverpart, rmseapart, rmmountpart, rmforestpart, rmfarmpart, rmwastepart;
int32_t rmswamppart, rmcavepart, rmmapaa, rmmapsize[2], rmmapprov, rmpassmount;
int32_t rmgcol[4], rmscol[4], rmbcol[4], rmsbcol[4], rmmapnoise, rmborderwidth, rmhills;
float rmseasize;
int32_t rmnospr, rmvwrap, rmhwrap, rmmapbunch, rmkillnbr, rmquiet;

// Takes the array by reference so that its length comes from the type and cannot disagree with the
// definition. A pointer does not compile here, and the value must have exactly the element type.
template <typename T, int N>
static void fill(T (&a)[N], T v) {
  for (T &x : a) x = v;
}

void resetsettings() {
  fullscreen = 1;
  // Negative sizes cannot be mistaken for a real width or height; the full-screen pair starts at
  // -2, the window pair at -1.
  fullscrw = fullscrh = -2;
  windoww = windowh = -1;
  bitplanes = -1;
  zbuffer = 16;
  optgamma = -1.0f;
  guiopacity = -1;
  animback = 1;
  fadefx = 1;
  maxfps = 60;
  secondfps = 15;
  glfiltering = 2;
  optmaxtexsize = 0;
  texqual = 3;
  lightfx = 1;
  partamount = -1;
  noglext = 0;
  badgl = 0;
  vsync = -1;
  noarcade = 1;
  fastgrx = 0;
  gfxlevel = -1;
  optgfxlevel = -1;
  benchmark = 0;

  sounddev = 1;
  musicvol = 255;
  fxvol = 200;
  clickvol = 50;
  turnsound = 1;

  cfgreserved = 0;
  zoomlevel = 10;
  wheelzoom = 1;
  edgescroll = 1;
  pathtokens = 1;
  autoorder = 0;
  showtips = 0;
  leftscroll = 0;
  warnendturn = 0;

  textonly = netmode = hostmode = superhost = verifymode = 0;
  // Only the first byte is cleared, here and for the other texts, so older bytes may remain behind
  // it. Read these buffers up to the NUL, never as whole blocks.
  makemapname[0] = 0;
  statfile = scoredump = 0;
  endturn = -1;
  comptrn = 0;
  allai = 0;
  credits = 1;
  multiai = 0;
  gamename[0] = 0;

  askifplayed = 0;
  showscouts = 1;
  popups = 1;
  badmouse = shiftbug = 0;

  ipadr[0] = 0;
  port = 0;
  preexec[0] = postexec[0] = 0;
  // All seven entries start at -1, unlike pauseday, so the start value differs from a stored 0.
  fill(hosthour, -1);
  hostinterval = 0;
  fill(pauseday, 0);
  quickhost = 1;
  nonationsel = 0;
  onserver = 0;
  clientstart = 1;
  uploadtime = -1;
  uploadmaxp = 0;
  statuspage[0] = 0;
  // The size is taken from the array itself, so the copy follows a change of its length.
  mystrcpy(browserprogram, "xdg-open", sizeof browserprogram);
  fill(nationai, 0);
  fill(nationteam, 0);
  fill(nationrole, 0);

  ngmapfile[0] = 0;
  ngrandmap = 0;
  ngresearch = 1;
  nghofsize = 10;
  ngindepstr = 5;
  ngmagicsites = -1;
  ngeventrarity = -1;
  ngrichness = ngresources = ngsupplies = 100;
  ngmasterpass[0] = 0;
  ngstartprov = 1;
  ngrenaming = ngscoregraphs = ngnonationinfo = ngnocheatdet = 0;
  ngera = 0;
  ngartrest = 1;
  ngteamgame = ngclustered = ngconqall = 0;
  fill(ngthrones, 0);
  ngrequiredap = 0;
  ngtotalvp = -1;
  ngcapitalvp = 0;
  ngrequiredvp = -1;
  ngsummervp = 0;

  // These start values are not shares of one hundred: the eight from here to rmcavepart add up to
  // 166.
  rmriverpart = 50;
  rmseapart = 45;
  rmmountpart = 20;
  rmforestpart = 20;
  rmfarmpart = 15;
  rmwastepart = 5;
  rmswamppart = 8;
  rmcavepart = 3;
  rmmapaa = 0;
  // Both entries start negative, so neither can pass for a size that was set.
  fill(rmmapsize, -1);
  rmmapprov = 150;
  rmpassmount = 0;
  // The four colour arrays have four entries each, and every entry starts at -1 rather than at 0.
  fill(rmgcol, -1);
  fill(rmscol, -1);
  fill(rmbcol, -1);
  fill(rmsbcol, -1);
  rmmapnoise = 15;
  rmborderwidth = -1;
  rmhills = 150;
  rmseasize = 4.0f;
  rmnospr = 0;
  rmvwrap = 0;
  rmhwrap = 1;
  rmmapbunch = 0;
  rmkillnbr = 0;
  rmquiet = 0;
}

// The settings hold their start values before anything reads them.
[[maybe_unused]] static const bool settingsready = (resetsettings(), true);
