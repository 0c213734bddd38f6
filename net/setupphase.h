// The setup phase of a network game that has no master file yet: the
// server takes participants and their uploaded gods until the game is to be
// created; the client meanwhile chooses nations and uploads its gods. The
// team and role tables it fills belong to new game creation (netteams).
#pragma once
#include <cstdint>

enum {
  NG_CLOSED = 65533,    // controller of a nation the operator closed
  NG_CUTMS = 15000,     // the wait once the players are in or a client asks to start
  NG_STARTMS = 5000,    // the wait after the operator's Start Game
  NG_MAXSTEP = 5000,    // the most one step of the loop counts
  NG_FPS = 15,          // frame-rate limit while participants are awaited
  NG_STATUSLEN = 3000,
  NG_GODNAMELEN = 51,
};

// What the server keeps while it waits for participants.
struct setupstate {
  int32_t active;               // ng_poll serves requests only while set
  char gname[100];
  int32_t era;
  int32_t godkind[200];         // of the uploaded god: 0 ordinary, 1 team pretender, 2 disciple
  int32_t faulty[200];          // 1 when the god does not fit its nation or role
  char godname[200][NG_GODNAMELEN];
  int32_t godreceived;          // examine the uploaded gods on the next step
  int32_t startrequest;         // a client asked to start
  int32_t keptfps;              // the frame-rate limit before the setup
  int32_t lasthumans;           // human players at the step before
  char lastline[NG_STATUSLEN];  // the status line printed last
};
extern setupstate ng;

// The operator's actions on "Waiting for Participants". The clicks on a
// nation's row take a base of their own each, so that no nation's click
// reads as another's (nations run up to 199).
constexpr int32_t NGA_START = 1;
constexpr int32_t NGA_CANCEL = 2;
constexpr int32_t NGA_SETTINGS = 3;
constexpr int32_t NGA_CLIENTSTART = 4;  // the clients-may-start toggle
constexpr int32_t NGA_CLOSEOPEN = 6;    // key "C": every open nation closed
constexpr int32_t NGA_OPENCLOSED = 7;   // key "O": every closed nation open
constexpr int32_t NGA_NATION = 1000;    // + nation: its controller cycles
constexpr int32_t NGA_TEAM = 2000;      // + nation: its team number + 1
constexpr int32_t NGA_ROLE = 3000;      // + nation: pretender or disciple

// The operator's side of a windowed server; unset members leave the
// text-only behaviour.
struct setuphooks {
  // One frame of "Waiting for Participants": 0 or an NGA_ action.
  int32_t (*frame)(const char *gname);
  void (*gamesettings)();  // the game type screen in server mode
  void (*fadein)();
};
extern setuphooks setup_hooks;

// The client's screen "Select which nation to play" and its boxes; unset
// members disconnect, confirm nothing and show messages only in the log.
struct choosehooks {
  int32_t (*frame)();  // 0, or the action: 1 Start Game, 3 Disconnect, 100 + n
  // The saved god chosen for the nation ("Select Pretender", kind code as
  // for loadnewlords), its name into godname; -1 none.
  int32_t (*browsepretenders)(int32_t nation, int32_t kind, char *godname, int32_t size);
  int32_t (*confirm)(const char *text);  // 1 Confirm, 0 Cancel
};
extern choosehooks choose_hooks;

// The server: the number of human players once the game is to be created,
// -1 when the operator cancels or a stop was asked for.
int32_t tcpchoose(const char *gname);
void ng_server();  // accepts every pending connection and handles every packet
void ng_poll();    // ng_server while the setup is active; the frame driver calls it
// The operator's action, as the setup loop takes it; -1 for Cancel.
int32_t ng_action(int32_t action);
// 1 the game may start, 0 no human player yet, or the team check's failure.
int32_t ng_startstate();
// The text-only status line, without its line end.
void ng_statusline(char *out, int32_t size);

// The client: 1 when the game has started (or is about to be created), 0
// when the user disconnects.
int32_t tcpclientchoose();
// The kind code of the nation's role in the client's information: 0 outside
// a team game, 1 team pretender, 2 disciple.
int32_t ngc_kindcode(int32_t nation);
