// A client of this process against a real server process: game info, mods,
// password flags, checksums, turn and orders files, the map picture, uploads
// and the quick host they lead to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/files_turn.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "net/netclient.h"
#include "net/netstart.h"
#include "net/packets.h"
#include "net/sockets.h"
#include "tests/net/netgame.h"
#include "tests/net/nethelp.h"
#include "tests/support/game/testgames.h"

namespace {

// What the scripted screens did and are to do.
struct clientscript {
  int32_t frames = 0;
  int32_t pptdone = 0;
  int32_t wantturn = 0;     // the status screen exits once the server shows this turn
  const char *pw = "alpha";  // typed for every nation asked
  std::string messages;
  std::string mods;  // the game's mod list as the client had it before the turn was played
};
clientscript script;

void cs_message(const char *t) { script.messages += std::string(t) + "|"; }
void cs_askpw(int32_t, char *out, int32_t size) { mystrcpy(out, script.pw, size); }
int32_t cs_select(uint16_t *ctrl) {
  for (int32_t n : {FIXA, FIXB})
    if (ctrl[n] == 65533) ctrl[n] = 1;
  return 1;
}
void cs_ppt(int32_t n, const char *gname) {
  for (int32_t m = 0; m <= gameinfo.lastmod; m++) script.mods += std::string(gameinfo.modfile[m]) + "|";
  // The player finishes the turn: orders marked done.
  maketestgame("economy");
  kingdom[n].flags = 0;
  save2h(n, gname, cinfo.turn, FIXTUREGAMENBR, 0, cinfo.turnkey);
  script.pptdone++;
}
std::string conflicts;
int32_t cs_conflict(int32_t n) {
  conflicts += std::to_string(n) + " ";
  return 2;  // retrieve the server's
}
int32_t cs_exit() { return 2; }

int32_t cs_frame() {
  script.frames++;
  if (script.frames > 3000) return 2;  // about a minute: give up
  if (!script.pptdone) return 10 + FIXA;
  return cinfo.turn >= script.wantturn && !infopending ? 2 : 0;
}

class NetClient : public testing::Test {
 protected:
  void SetUp() override {
    resetsettings();
    textonly = 1;
    dbglevel = 1;
    sr = makenetroot("server");
    writenetgame(sr);
    cr = makenetroot("client");
    installnetmod(cr);
    useclientroot(cr);
    script = clientscript();
    client_hooks = {};
    client_hooks.message = cs_message;
    client_hooks.askpassword = cs_askpw;
    client_hooks.selectnations = cs_select;
    client_hooks.ppt = cs_ppt;
    client_hooks.statusframe = cs_frame;
  }
  void TearDown() override {
    client_hooks = {};
    stopnetserver(&srv);
  }
  int32_t runclient() {
    mystrcpy(serveradr, "127.0.0.1", sizeof serveradr);
    port = srv.port;
    EXPECT_EQ(socket_init(0, 0), 1);
    tcp_init(1);
    int32_t r = starttcpclient();
    tcp_deinit();
    socket_shutdown();
    return r;
  }
  std::string srvfile(const char *name) { return netfile(sr.save() + "/" + NETGAME + "/" + name); }
  std::string clfile(const char *name) { return netfile(cr.save() + "/" + NETGAME + "/" + name); }
  std::string stem(int32_t n, const char *ext) { return std::string(nationdata[n].stem) + "." + ext; }
  netroot sr, cr;
  netserver srv;
};

TEST_F(NetClient, JoinsFetchesUploadsAndQuickHostMakesTheNextTurn) {
  // The map picture resumes from a part already here.
  std::string map = netmapbytes();
  FILE *f = fopen((cr.maps() + "/fixture.tga").c_str(), "wb");
  fwrite(map.data(), 1, 300000, f);
  fclose(f);
  srv = startnetserver(sr);
  ASSERT_GT(srv.pid, 0) << srv.out();
  const std::string trna = srvfile(stem(FIXA, "trn").c_str());
  const std::string ordersb = srvfile(stem(FIXB, "2h").c_str());
  script.wantturn = FIXTURETURN + 1;
  EXPECT_EQ(runclient(), 1) << script.messages;

  EXPECT_EQ(script.mods, "example_arms.om|");
  EXPECT_EQ(passreq[FIXA], 1);
  EXPECT_EQ(passreq[FIXB], 0);
  EXPECT_NE(servercrc[FIXA], 0u);
  EXPECT_NE(servercrc[FIXB], 0u);
  // The orders of B came from the server whole; the map was fetched from the
  // part in 250000-byte steps.
  EXPECT_EQ(clfile(stem(FIXB, "2h").c_str()), ordersb);
  EXPECT_EQ(netfile(cr.maps() + "/fixture.tga"), map);
  const std::string log = readlog();
  EXPECT_NE(log.find("tcp_downloadmap offs 300000/600000, len 250000"), std::string::npos);
  EXPECT_NE(log.find("tcp_downloadmap offs 550000/600000, len 50000"), std::string::npos);
  // A's upload finished the turn: the server hosted turn 13 with a new key,
  // and the client holds the new turn files, equal to the server's.
  EXPECT_EQ(cinfo.turn, FIXTURETURN + 1) << srv.out();
  EXPECT_NE(cinfo.turnkey, FIXTUREKEY);
  EXPECT_NE(srv.out().find("Generating next turn"), std::string::npos);
  EXPECT_NE(srvfile(stem(FIXA, "trn").c_str()), trna);
  EXPECT_EQ(clfile(stem(FIXA, "trn").c_str()), srvfile(stem(FIXA, "trn").c_str()));
  EXPECT_EQ(clfile(stem(FIXB, "trn").c_str()), srvfile(stem(FIXB, "trn").c_str()));
}

TEST_F(NetClient, LocalOrdersAreKeptOrReplacedByTheirChecksum) {
  srv = startnetserver(sr);
  ASSERT_GT(srv.pid, 0) << srv.out();
  // The client played both nations before: their turn files are here; A's
  // orders equal the server's, B's differ from them.
  mkdirs((cr.save() + "/" + NETGAME).c_str());
  for (const std::string &f : {stem(FIXA, "trn"), stem(FIXB, "trn"), stem(FIXA, "2h")}) {
    FILE *o = fopen((cr.save() + "/" + NETGAME + "/" + f).c_str(), "wb");
    std::string bytes = srvfile(f.c_str());
    fwrite(bytes.data(), 1, bytes.size(), o);
    fclose(o);
  }
  maketestgame("economy");
  kingdom[FIXB].flags = KDMFLAG_UNFINISHED;
  save2h(FIXB, NETGAME, FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY);
  ASSERT_NE(clfile(stem(FIXB, "2h").c_str()), srvfile(stem(FIXB, "2h").c_str()));
  conflicts.clear();
  client_hooks.conflict = cs_conflict;
  client_hooks.statusframe = cs_exit;
  client_hooks.selectnations = nullptr;  // the nations found are played without asking
  const std::string ordersa = srvfile(stem(FIXA, "2h").c_str());
  EXPECT_EQ(runclient(), 1) << script.messages;
  EXPECT_EQ(conflicts, std::to_string(FIXB) + " ");
  EXPECT_EQ(clfile(stem(FIXB, "2h").c_str()), srvfile(stem(FIXB, "2h").c_str()));
  EXPECT_EQ(srvfile(stem(FIXA, "2h").c_str()), ordersa) << "equal orders are not sent";
  const std::string log = readlog();
  EXPECT_EQ(log.find("sending 2h for nation"), std::string::npos);
  EXPECT_NE(log.find("retrieving 2h for nation " + std::to_string(FIXB)), std::string::npos);
}

}  // namespace
