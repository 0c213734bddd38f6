// The client against a scripted server: replies it cannot use end it with
// the reply's message (a running client only its connection), a silent
// server ends it, and a map picture that keeps failing its checksum is given
// up.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "net/messages.h"
#include "net/netstart.h"
#include "net/netclient.h"
#include "net/packets.h"
#include "net/sockets.h"
#include "tests/net/nethelp.h"

namespace {

// The client under test and its scripted server share one process: lfd listens, srv is the
// server's end of the connection. Some tests call single client functions after connectserver;
// others run starttcpclient whole and answer it from a thread through clientpeer.
class ClientReply : public testing::Test {
 protected:
  void SetUp() override {
    dbglevel = 1;
    dbgreset();
    textonly = 1;
    lfd = rawlisten(&lport);
    ASSERT_GE(lfd, 0);
    // The second argument 0 makes this a client; no listening port of the program's own is
    // involved, and lfd plays the server.
    ASSERT_EQ(socket_init(0, 0), 1);
    tcp_init(1);
    memset(&cinfo, 0, sizeof cinfo);
    cinfo.protocol = NETPROTOCOL;
    infopending = 0;
    // Long enough that a slow machine does not run into the reply limit; the silent server case
    // lowers it itself.
    client_replyms = 120000;
    char here[4096];
    mystrcpy(localmappath, (std::string(getcwd(here, sizeof here)) + "/maps").c_str(), PATHSIZE);
  }
  // The client's side is shut down before the raw sockets close. The hooks and the reply limit are
  // globals and would otherwise carry over into the next test.
  void TearDown() override {
    tcp_close(-1);
    tcp_deinit();
    socket_shutdown();
    if (srv >= 0) close(srv);
    close(lfd);
    client_hooks = {};
    client_replyms = 120000;
  }
  void connectserver() {
    // Tries up to 500 times with 5 ms between. The connection completes in the listen queue, so
    // one thread can connect first and accept afterwards.
    for (int i = 0; i < 500 && !socket_connect("127.0.0.1", static_cast<uint16_t>(lport)); i++) mysleep(5);
    srv = accept(lfd, nullptr, nullptr);
    ASSERT_GE(srv, 0);
    // Set by hand because this way in does not go through starttcpclient.
    tcpconnected = 1;
  }
  // The connection of a starttcpclient run, as a scripted server's; -1 when
  // none came.
  int clientpeer() {
    // The bounded wait lets the server thread finish when no client comes; a plain accept could
    // block forever, and the join with it.
    pollfd p = {lfd, POLLIN, 0};
    return poll(&p, 1, 30000) == 1 ? accept(lfd, nullptr, nullptr) : -1;
  }
  int lfd = -1, srv = -1;
  int32_t lport = 0;
};

// Low byte first: 250 becomes fa 00 and -1 becomes ff ff.
bytes cr_short(int32_t v) { return {static_cast<uint8_t>(v & 0xff), static_cast<uint8_t>((v >> 8) & 0xff)}; }
bytes cr_cat(std::initializer_list<bytes> parts) {
  bytes out;
  for (const bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// The closing zero is part of the field, so an empty string still takes one byte.
bytes cr_str(const std::string &s) {
  bytes b(s.begin(), s.end());
  b.push_back(0);
  return b;
}

// Messages are joined with "|", so a single comparison checks their text, their order and that
// none came twice.
std::string crmessages;
void cr_message(const char *t) { crmessages += std::string(t) + "|"; }

}  // namespace

TEST_F(ClientReply, UnusableRepliesEndTheClientWithTheirMessage) {
  // In this style the child process starts the test program anew and runs the fixture again,
  // instead of forking a process that already has network threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct {
    const char *what;
    bytes reply;
    bool crcs;  // the reply answers the checksum request, else the mod list request
    const char *message;
  } cases[] = {
      {"a mod list past the table", cr_cat({{NM_MODINFO}, cr_short(MAXGAMEMODS)}), false, "wanted m.i., got crap"},
      {"a mod name with a directory",
       cr_cat({{NM_MODINFO}, cr_short(0), cr_short(1), cr_short(0), cr_str("../up.om")}), false,
       "wanted m.i., got crap"},
      {"a reply of another type", {NM_MAPINFO}, false, "wanted m.i., got crap"},
      {"a checksum of a nation past the table", cr_cat({{NM_2HCRC}, cr_short(250), le32bytes(7)}), true,
       "bad magic 88888"},
      {"a checksum list without its end", cr_cat({{NM_2HCRC}, cr_short(5), le32bytes(7)}), true, "bad magic 88888"},
  };
  for (const auto &c : cases) {
    // The reply is sent before the client asks and waits in the socket, so no second thread is
    // needed. Exit code 5 is reached only if the client function returns, and it fails the case,
    // which expects code 1 and the message.
    EXPECT_EXIT(
        {
          connectserver();
          rawsend(srv, hframe(c.reply));
          if (c.crcs)
            read2hcrcs();
          else
            Installmods();
          exit(5);
        },
        testing::ExitedWithCode(1), c.message)
        << c.what;
  }
  // The server accepts and stays silent. The limit of 300 ms is set inside the child, so the
  // parent's value is untouched.
  EXPECT_EXIT(
      {
        client_replyms = 300;
        connectserver();
        Installmods();
        exit(5);
      },
      testing::ExitedWithCode(1), "Lost connection to the server");
}

TEST_F(ClientReply, MapThatKeepsFailingItsChecksumIsGivenUp) {
  client_hooks.message = cr_message;
  crmessages.clear();
  connectserver();
  bytes part = {1, 2, 3, 4};
  // The same four bytes are sent five times ahead of the requests. They do not match the checksum
  // 12345 asked for below, so a retry fails like the first try.
  for (int32_t i = 0; i < 5; i++) rawsend(srv, hframe(cr_cat({{NM_MAPPIC}, le32bytes(4), part})));
  EXPECT_EQ(tcp_downloadmap("bad.tga", 4, 12345), 0);
  EXPECT_EQ(countlog("map img was bad\n"), CL_MAPTRIES);
  // One message for the whole download, although the log has a line for each failed try.
  EXPECT_EQ(crmessages, "The map image could not be downloaded|");
  // Names that would leave the directories are never asked for.
  EXPECT_EQ(tcp_downloadmap("../bad.tga", 4, 0), 0);
  EXPECT_EQ(tcp_downloadmod("../evil.om"), 0);
  EXPECT_EQ(tcp_downloadmod("a/evil.om"), 0);
  // The client's requests have piled up unread on srv. Reading until 300 ms pass without a frame
  // counts them, and a total of CL_MAPTRIES shows that the three refused names sent nothing.
  int32_t asked = 0;
  bytes got;
  while (rawframe(srv, &got, 300) == 'H') asked++;
  EXPECT_EQ(asked, CL_MAPTRIES);
}

TEST_F(ClientReply, UnusableGameInformationEndsTheConnectionNotTheProgram) {
  struct {
    const char *what;
    bytes reply;
    const char *message;
  } cases[] = {
      {"a reply of another type", {NM_MAPINFO}, "wanted info, got crap"},
      {"a foreign magic", cr_cat({{NM_INFO}, le32bytes(NETPROTOCOL), {2, 0, 1}, le32bytes(0), {7}}), "bad info magic"},
      {"a newer protocol", cr_cat({{NM_INFO}, le32bytes(NEWPROTOCOL)}), "Orvanes 4 version too old, please update."},
  };
  client_hooks.message = cr_message;
  mystrcpy(serveradr, "127.0.0.1", sizeof serveradr);
  port = lport;
  for (const auto &c : cases) {
    crmessages.clear();
    int32_t frames = 0;
    bytes got;
    // starttcpclient does not return until the connection has ended, so the server has to run
    // beside it. The thread shares frames and got with the test by reference.
    std::thread server([&] {
      const int fd = clientpeer();
      if (fd < 0) return;
      rawsend(fd, hframe(c.reply));
      // The request and the goodbye, then the server is gone.
      while (frames < 2 && rawframe(fd, &got, 30000) == 'H') frames++;
      close(fd);
    });
    EXPECT_EQ(starttcpclient(), 0) << c.what;
    // The join must come before frames and got are read; until then the thread may still write
    // them.
    server.join();
    EXPECT_EQ(crmessages, std::string(c.message) + "|") << c.what;
    EXPECT_EQ(tcpconnected, 0) << c.what;
    EXPECT_EQ(frames, 2) << c.what;
    // rawframe overwrites got, so after two frames it holds the second one, the goodbye.
    EXPECT_EQ(got, bytes({NM_BYE})) << c.what << ": the client said no goodbye";
    // The next case starts from a fresh socket, as the Network screen does.
    tcp_close(-1);
    tcp_deinit();
    socket_shutdown();
    ASSERT_EQ(socket_init(0, 0), 1);
    tcp_init(1);
  }
  // The address and port are globals that the fixture does not reset.
  serveradr[0] = 0;
  port = 0;
}

TEST_F(ClientReply, ASecondCorruptedTurnFileEndsTheConnectionNotTheProgram) {
  const int32_t nation = 5;
  char here[4096];
  const std::string cwd = getcwd(here, sizeof here);
  char keptsave[PATHSIZE], keptconf[PATHSIZE];
  // The save and configuration paths are moved under the working directory, so the run does not
  // write among real saves; the old values return right after the join.
  mystrcpy(keptsave, savepath, PATHSIZE);
  mystrcpy(keptconf, confpath, PATHSIZE);
  mystrcpy(savepath, (cwd + "/corruptsave").c_str(), PATHSIZE);
  mystrcpy(confpath, cwd.c_str(), PATHSIZE);
  // A running game with one human nation, which this client plays.
  bytes controllers(NETNATIONS, 0);
  controllers[nation] = CTRL_HUMAN;
  // The fields stand in the order in which the client reads them, and two blocks are sized by
  // NETNATIONS: one controller byte per nation, then two bytes per nation.
  const bytes info = cr_cat({{NM_INFO}, le32bytes(NETPROTOCOL), {2}, cr_str("net1"), {1}, le32bytes(0), {INFOMAGIC},
                             le32bytes(0), cr_str(""), controllers, bytes(2 * NETNATIONS, 0), le32bytes(1), {0},
                             le32bytes(77)});
  client_hooks.message = cr_message;
  // Stands in for the user's choice by marking nation 5. The constant nation can be used without a
  // capture.
  client_hooks.selectnations = [](uint16_t *ctrl) {
    ctrl[nation] = 1;
    return 1;
  };
  client_hooks.statusframe = [] { return 0; };
  mystrcpy(serveradr, "127.0.0.1", sizeof serveradr);
  port = lport;
  crmessages.clear();
  int32_t turnfiles = 0;
  bytes last;
  std::thread server([&] {
    const int fd = clientpeer();
    if (fd < 0) return;
    bytes got;
    // Ends when the connection closes, nothing comes for 30 seconds, or the goodbye arrives.
    // Answers go by the type of the request, so the script does not depend on the order in which
    // the client asks.
    while (rawframe(fd, &got, 30000) != 0 && !got.empty()) {
      last = got;
      const int32_t type = got[0];
      if (type == NM_INFOREQ) rawsend(fd, hframe(info));
      if (type == NM_MODINFOREQ) rawsend(fd, hframe(cr_cat({{NM_MODINFO}, cr_short(-1)})));
      if (type == NM_PLAYAS) rawsend(fd, hframe({NM_PLAYASACK}));
      if (type == NM_PASSINFOREQ) rawsend(fd, hframe(cr_cat({{NM_PASSINFO}, bytes(NETNATIONS, 0)})));
      if (type == NM_2HCRCREQ) rawsend(fd, hframe(cr_cat({{NM_2HCRC}, cr_short(-1), le32bytes(CRCLISTEND)})));
      if (type == NM_MAPINFOREQ) rawsend(fd, hframe(cr_cat({{NM_MAPINFO}, cr_str(""), le32bytes(0), le32bytes(0)})));
      if (type == NM_TRNREQ) {
        // Every request gets the same 64 bytes, so the client's second download is as corrupt as
        // its first.
        turnfiles++;
        rawsend(fd, hframe(cr_cat({{NM_TRN, 1, NM_TRNBODY}, le32bytes(64), bytes(64, 'x')})));
      }
      if (type == NM_BYE) break;
    }
    close(fd);
  });
  const int32_t r = starttcpclient();
  server.join();
  mystrcpy(savepath, keptsave, PATHSIZE);
  mystrcpy(confpath, keptconf, PATHSIZE);
  serveradr[0] = 0;
  port = 0;
  EXPECT_EQ(r, 0);
  // Two requests and two log lines but one message: the first bad file is fetched again quietly,
  // and the second ends the connection.
  EXPECT_EQ(turnfiles, 2);
  EXPECT_EQ(crmessages, "Downloaded turn file was corrupted|");
  EXPECT_EQ(countlog("bad crc on "), 2);
  EXPECT_EQ(last, bytes({NM_BYE})) << "the client said no goodbye";
  EXPECT_EQ(tcpconnected, 0);
}
