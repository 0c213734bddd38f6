// Program-wide settings. Each starts at its start value (resetsettings); the
// configuration file is read over them, then the command line, so an option
// always wins over a stored preference. Later subsystems only read them.
#pragma once
#include <cstdint>

#include "game/records_numbers.h"  // FIRSTNATION

inline constexpr const char *VERSIONTEXT = "version 4.01";
enum { VERSIONNR = 401 };

enum {
  OPTNATIONS = 200,  // entries of the per-nation new-game arrays
  LASTNATION = 199,
  GAMENAMESIZE = 500,
};

// Puts every setting of this file back to its start value.
void resetsettings();

// Video.
extern int32_t fullscreen;          // 1 full screen, 0 windowed
extern int32_t fullscrw, fullscrh;  // full-screen size; -2,-2 is the desktop size
extern int32_t windoww, windowh;    // window size; -1,-1 unset (1024 x 768)
extern int32_t bitplanes;           // colour depth in bits; -1 the desktop's
extern int32_t zbuffer;             // depth buffer bits
extern float optgamma;              // --gamma; -1 not set
extern int32_t guiopacity;          // GUI opacity percent; -1 not set (85)
extern int32_t animback;            // animated backgrounds
extern int32_t fadefx;              // fade effects
extern int32_t maxfps;              // frame-rate limit 1..200
extern int32_t secondfps;           // --fps: the screen driver's second frame rate
extern int32_t glfiltering;         // OpenGL filtering quality 0..3
extern int32_t optmaxtexsize;       // --maxtexsize; 0 unlimited
extern int32_t texqual;             // texture quality 1..5
extern int32_t lightfx;             // light effects in battles
extern int32_t partamount;          // particle amount -1..9; -1 not given
extern int32_t noglext;             // use no OpenGL extensions
extern int32_t badgl;               // read by the graphics start-up
extern int32_t vsync;               // -1 driver default, 0 off, 1 on
extern int32_t noarcade;            // 1 = floating damage numbers shown, --noarcade makes it 0
extern int32_t fastgrx;             // fast-graphics count, one per -x
extern int32_t gfxlevel;            // stored graphics level; -1 not set (10)
extern int32_t optgfxlevel;         // --gfxlevel; -1 not given, wins when 0 or more
extern int32_t benchmark;           // run the graphics benchmark and exit

// Audio.
extern int32_t sounddev;                   // 0 no sound, 1 default device, 2..6 the named ones
extern int32_t musicvol, fxvol, clickvol;  // 0..255
extern int32_t turnsound;                  // sound when a new turn arrives

// Preferences that only the configuration file and the Preferences screen set.
extern int32_t cfgreserved;  // the stored reserved word, written back unchanged
extern int32_t zoomlevel;    // zoom level of the province view
extern int32_t wheelzoom;    // zoom the map with the scroll wheel
extern int32_t edgescroll;   // map edge scrolling: 0 never, 1 full screen only, 2 always
extern int32_t pathtokens;   // magic paths on commander tokens
extern int32_t autoorder;    // new mages are put on research
extern int32_t showtips;     // a tip when the game starts
extern int32_t leftscroll;   // scroll the map with the left mouse button
extern int32_t warnendturn;  // warn about idle commanders on end turn

// Run mode, logging and hosting.
extern int32_t textonly;                  // no window, no sound
extern int32_t netmode;                   // 1 server, 2 client, 3 status query
extern int32_t hostmode;                  // 1 host once, 2 host once and send final scores
extern int32_t superhost;                 // host turn after turn
extern int32_t verifymode;                // check the game's files and exit
extern char makemapname[500];             // --makemap: generate this map and exit
extern int32_t statfile;                  // stats.txt after each hosting
extern int32_t scoredump;                 // scores.html after each hosting
extern int32_t endturn;                   // hosting stops at this turn; -1 never
extern int32_t comptrn;                   // computer players get turn files
extern int32_t allai;                     // 1 --allai, 2 --almostallai
extern int32_t credits;                   // end credits roll
extern int32_t multiai;                   // computer players run at once in child processes
extern char gamename[GAMENAMESIZE];       // the free word of the command line

// Play and interface.
extern int32_t askifplayed;  // offer to redo a turn already played
extern int32_t showscouts;   // allied scouts on the map
extern int32_t popups;       // the GUI's help popups
extern int32_t badmouse;     // read by the window layer's mouse position query
extern int32_t shiftbug;     // read by the window layer's keyboard handling

// Network.
extern char ipadr[250];                   // server address
extern int32_t port;                      // server port
extern char preexec[500], postexec[500];  // commands run around each hosting
extern int32_t hosthour[7];               // host hour per weekday (0 Sunday); -1 none
extern int32_t hostinterval;              // host interval in minutes; 0 none
extern int32_t pauseday[7];               // the host timer stops on these weekdays
extern int32_t quickhost;                 // host as soon as all orders are in
extern int32_t nonationsel;               // no nation selection when resuming
extern int32_t onserver;                  // "I'm playing on the server computer" without asking
extern int32_t clientstart;               // clients may start the game
extern int64_t uploadtime;                // milliseconds after upload starts; -1 unset
extern int32_t uploadmaxp;                // players that create the game; 0 unset
extern char statuspage[2500];             // path of the HTML status page
extern char browserprogram[2500];         // opens a directory in the file browser: "xdg-open"
extern int32_t nationai[OPTNATIONS];      // 0 as set up, -3 closed, 20..25 computer easy..impossible
extern int32_t nationteam[OPTNATIONS];    // team 0..15
extern int32_t nationrole[OPTNATIONS];    // 1 pretender, 2 disciple

// New games made from these options.
extern char ngmapfile[500];      // map file
extern int32_t ngrandmap;        // random map with this many provinces per player
extern int32_t ngresearch;       // research difficulty 0..3
extern int32_t nghofsize;        // hall of fame length 5..15
extern int32_t ngindepstr;       // independents strength 0..9
extern int32_t ngmagicsites;     // site frequency 0..75; -1 era default
extern int32_t ngeventrarity;    // 1 common, 2 rare; -1 not given
extern int32_t ngrichness;       // gold income percent 50..300
extern int32_t ngresources;      // resource percent 50..300
extern int32_t ngsupplies;       // supply percent 50..300
extern char ngmasterpass[50];    // master password
extern int32_t ngstartprov;      // starting provinces 1..9
extern int32_t ngrenaming;       // commanders may be renamed
extern int32_t ngscoregraphs;    // score graphs during play
extern int32_t ngnonationinfo;   // no information on other nations
extern int32_t ngnocheatdet;     // cheat detection off
extern int32_t ngera;            // era 1..3; 0 none
extern int32_t ngartrest;        // one artifact forged per turn
extern int32_t ngteamgame;       // disciple game
extern int32_t ngclustered;      // clustered start positions
extern int32_t ngconqall;        // victory only by eliminating everybody
extern int32_t ngthrones[3];     // thrones of level 1, 2 and 3
extern int32_t ngrequiredap;     // quellaris points for victory
extern int32_t ngtotalvp;        // victory points in the world; -1 not given
extern int32_t ngcapitalvp;      // one extra victory point per capital
extern int32_t ngrequiredvp;     // victory points required; -1 not given
extern int32_t ngsummervp;       // victory points gathered each summer

// Random maps.
extern int32_t rmriverpart;      // rivers 0..1000
extern int32_t rmseapart;        // percent below water
extern int32_t rmmountpart;      // percent mountains
extern int32_t rmforestpart, rmfarmpart, rmwastepart, rmswamppart;  // percent of lands
extern int32_t rmcavepart;       // percent caves
extern int32_t rmmapaa;          // antialiased map picture
extern int32_t rmmapsize[2];     // width, height; -1 generator default
extern int32_t rmmapprov;        // provinces 10..1495
extern int32_t rmpassmount;      // no impassable mountains
extern int32_t rmgcol[4], rmscol[4], rmbcol[4], rmsbcol[4];  // ground, sea, borders: R G B A, -1 default
extern int32_t rmmapnoise;       // ground colour noise
extern int32_t rmborderwidth;    // border width 0..500; -1 not set
extern int32_t rmhills;          // hills and craters
extern float rmseasize;          // sea province size relative to land 0.1..10
extern int32_t rmnospr;          // no sprites on the map
extern int32_t rmvwrap, rmhwrap; // north-south and east-west wrap
extern int32_t rmmapbunch;       // maps in one bunch; 0 generator default
extern int32_t rmkillnbr;        // kill file a child generator watches; 0 none
extern int32_t rmquiet;          // no progress output
