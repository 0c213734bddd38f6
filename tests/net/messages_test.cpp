// Every message byte for byte, the readers' refusals, and the file bodies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_crc.h"
#include "game/records_gameinfo.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"
#include "net/filebodies.h"
#include "net/messages.h"
#include "net/packets.h"
#include "tests/net/nethelp.h"

namespace {

// Each test starts with the packet layer set up and a known folder tree below the working
// directory. Game "g" stands for the sending side, and the bodies received are written to other
// games such as "copy" or "server", so a round trip never compares a file with itself.
class Messages : public testing::Test {
 protected:
  void SetUp() override {
    dbglevel = 1;
    dbgreset();
    tcp_init(1);
    mystrcpy(savepath, "save", sizeof savepath);
    mkdirs("save/g");
    mkdirs("save/newlords");
    // Fixed stems make the file names predictable: the turn file of nation 5 in game g is
    // save/g/nat5.trn.
    for (int32_t n : {5, 6, 150}) snprintf(nationdata[n].stem, sizeof nationdata[n].stem, "nat%d", n);
  }
  void TearDown() override { tcp_deinit(); }
};

bytes built() { return bytes(tcp_packetbytes(), tcp_packetbytes() + tcp_packetlen()); }

// The built packet as the current one, its type byte taken.
int32_t readbuilt() {
  bytes b = built();
  tcp_usepacket(b.data(), static_cast<int32_t>(b.size()));
  // Taking the type byte leaves the reader at the first field, which is where the get_ functions
  // start. Tests that hand over a packet of their own have to call getbyte() themselves first.
  return getbyte();
}

bytes cat(std::initializer_list<bytes> parts) {
  bytes all;
  for (const bytes &p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Strings travel with their terminating zero, hence the + 1: "a.om" takes five bytes.
bytes str(const char *s) { return bytes(s, s + strlen(s) + 1); }

struct msgcase {
  const char *name;
  void (*build)();
  bytes wire;
};

// The build functions are plain pointers, and only a lambda without captures converts to one, so
// this table has to live outside the test that fills it.
uint8_t played[NETNATIONS];

}  // namespace

TEST_F(Messages, EveryMessageByteForByte) {
  memset(played, 0, sizeof played);
  played[5] = 1;
  // Byte 0 is the message type, so nation n sits at index n + 1 and nation 5 is byte 6. The
  // password flags use the same layout under type 6.
  bytes playas(NETNATIONS + 1, 0);
  playas[0] = 1;
  playas[6] = 1;
  bytes passinfo = playas;
  passinfo[0] = 6;
  // Numbers go low byte first: 300000 is 0x000493E0 and is sent as E0 93 04 00. The width of a
  // nation number depends on the message: a turn request (7) has it in one byte, an orders request
  // (23) in two. A file body is a tag, 43 for turns or 44 for orders, then a four-byte length and
  // the bytes, so a missing turn file still sends its tag with length 0.
  const msgcase cases[] = {
      {"1", [] { put_playas(played); }, playas},
      {"2", [] { put_msg(NM_PLAYASACK); }, {2}},
      {"3", [] { put_msg(NM_INFOREQ); }, {3}},
      {"5", [] { put_msg(NM_PASSINFOREQ); }, {5}},
      {"6", [] { put_passinfo(played); }, passinfo},
      {"7", [] { put_trnreq(150, "pw"); }, {7, 0x96, 'p', 'w', 0}},
      {"8 wrong password", [] { put_trnreply(0, "g", 5); }, {8, 0}},
      {"8 without a turn file", [] { put_trnreply(1, "g", 6); }, {8, 1, 43, 0, 0, 0, 0}},
      {"10", [] { put_2hack(1); }, {10, 1}},
      {"11", [] { put_msg(NM_BYE); }, {11}},
      {"12", [] { put_msg(NM_BYEACK); }, {12}},
      {"13", [] { put_mappicreq(300000, MAPCHUNK); }, {13, 0xE0, 0x93, 0x04, 0, 0x90, 0xD0, 0x03, 0}},
      {"15", [] { put_modreq("a.om"); }, cat({{15}, str("a.om")})},
      {"16 missing", [] { put_modfile("nosuch.om"); }, {16, 0, 0, 0, 0}},
      {"17", [] { put_msg(NM_MODINFOREQ); }, {17}},
      {"19", [] { put_msg(NM_MAPINFOREQ); }, {19}},
      {"20", [] { put_mapinfo("m.tga", 600000, 0x01020304); }, cat({{20}, str("m.tga"), {0xC0, 0x27, 0x09, 0, 4, 3, 2, 1}})},
      {"21", [] { put_msg(NM_2HCRCREQ); }, {21}},
      {"23", [] { put_2hreq(6, "x"); }, {23, 6, 0, 'x', 0}},
      {"24 wrong password", [] { put_2hreply(6, 0, "g"); }, {24, 6, 0, 0}},
      {"54", [] { put_msg(NM_START); }, {54}},
  };
  for (const msgcase &c : cases) {
    c.build();
    EXPECT_EQ(built(), c.wire) << c.name;
  }
}

TEST_F(Messages, ChecksumListOfNobodyIsSevenBytes) {
  uint32_t crc[NETNATIONS] = {};
  put_2hcrcs(crc);
  // Each entry is a two-byte nation and a four-byte checksum. The list ends with FF FF and a
  // four-byte closing value, so an empty one is 1 + 2 + 4 = 7 bytes, and one entry makes it 13.
  EXPECT_EQ(built(), bytes({0x16, 0xFF, 0xFF, 0x38, 0x5B, 0x01, 0x00}));
  crc[3] = 7;  // special sides are never listed
  crc[199] = 0x11223344;
  put_2hcrcs(crc);
  EXPECT_EQ(built(), bytes({0x16, 199, 0, 0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF, 0x38, 0x5B, 0x01, 0x00}));
  ASSERT_EQ(readbuilt(), NM_2HCRC);
  // The table is deliberately not cleared here: the zero expected for nation 3 has to come from
  // get_2hcrcs itself.
  uint32_t back[NETNATIONS];
  EXPECT_EQ(get_2hcrcs(back), 1);
  EXPECT_EQ(back[199], 0x11223344u);
  EXPECT_EQ(back[3], 0u);
}

TEST_F(Messages, ChecksumListsThatCannotBeUsedAreRefused) {
  uint32_t back[NETNATIONS];
  // The first list names nation 200, one above the highest allowed. The second differs from a good
  // one only in the last byte of its closing value. The third stops after an entry, without the
  // end mark.
  const bytes badnation = {22, 200, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0x38, 0x5B, 0x01, 0x00};
  const bytes badmagic = {22, 0xFF, 0xFF, 0x38, 0x5B, 0x01, 0x01};
  const bytes unclosed = {22, 9, 0, 1, 0, 0, 0};
  for (const bytes *b : {&badnation, &badmagic, &unclosed}) {
    tcp_usepacket(b->data(), static_cast<int32_t>(b->size()));
    getbyte();
    EXPECT_EQ(get_2hcrcs(back), 0);
  }
}

// Status 1 is a game being set up and 2 a running one. The turn, the start flag and the key depend
// on it: -1, 1 and 0 in setup, 12, 0 and 987654 when running. The fields not set here stay zero.
static netinfo sampleinfo(int32_t status) {
  static netinfo in;
  memset(&in, 0, sizeof in);
  in.protocol = NETPROTOCOL;
  in.status = status;
  mystrcpy(in.gname, "abcde", sizeof in.gname);
  in.era = 2;
  in.gflags = GF_TEAMGAME;
  in.msleft = -1;
  in.controller[5] = 1;
  in.controller[6] = 65533;
  in.controller[7] = 2;
  in.team[5] = 3;
  in.role[6] = 1;
  in.turnstate[5] = 2;
  in.connected[7] = 1;
  in.turn = status == 1 ? -1 : 12;
  in.canstart = status == 1 ? 1 : 0;
  in.turnkey = status == 1 ? 0 : 987654;
  return in;
}

TEST_F(Messages, GameInformationOfTheSetupPhase) {
  netinfo in = sampleinfo(1);
  mystrcpy(in.message, "hello", sizeof in.message);
  put_info(&in);
  // In order: type, protocol, status, name with its zero, era, flags, magic, time left, message
  // with its zero, three tables of one byte per nation, turn, start flag and key. That makes 637
  // bytes. A field added to the message has to be added here too.
  EXPECT_EQ(tcp_packetlen(), 1 + 4 + 1 + (5 + 1) + 1 + 4 + 1 + 4 + (5 + 1) + 600 + 4 + 1 + 4);
  const uint8_t *p = tcp_packetbytes();
  EXPECT_EQ(p[0], NM_INFO);
  EXPECT_EQ(p[1] | p[2] << 8, NETPROTOCOL);
  EXPECT_EQ(p[5], 1);
  EXPECT_EQ(p[12 + 1 + 4], INFOMAGIC);  // after type, protocol, status, name, era, flags
  ASSERT_EQ(readbuilt(), NM_INFO);
  netinfo back;
  ASSERT_EQ(get_info(&back), 1);
  EXPECT_STREQ(back.gname, "abcde");
  EXPECT_STREQ(back.message, "hello");
  EXPECT_EQ(back.controller[6], 65533);
  EXPECT_EQ(back.team[5], 3);
  EXPECT_EQ(back.role[6], 1);
  EXPECT_EQ(back.turn, -1);
  EXPECT_EQ(back.canstart, 1);
  // Nothing left over means that the reader took exactly the fields the writer put in.
  EXPECT_EQ(tcp_readleft(), 0);
}

TEST_F(Messages, GameInformationOfARunningGame) {
  netinfo in = sampleinfo(2);
  // The message is empty here and takes one byte, its zero, at offset 22. The nation tables
  // therefore start at 23, and nation 6 has its controller at 29.
  put_info(&in);
  ASSERT_EQ(readbuilt(), NM_INFO);
  netinfo back;
  ASSERT_EQ(get_info(&back), 1);
  EXPECT_EQ(back.turnstate[5], 2);
  EXPECT_EQ(back.connected[7], 1);
  EXPECT_EQ(back.turnkey, 987654);
  EXPECT_EQ(back.turn, 12);
  // The controller byte 0xFD is the closed nation 65533.
  EXPECT_EQ(tcp_packetbytes()[23 + 6], 0xFD);  // after the fields before the controllers
  EXPECT_EQ(back.controller[6], 65533);
  EXPECT_EQ(back.controller[7], 2);
}

TEST_F(Messages, GameInformationWithAWrongMagicOrStatusIsRefused) {
  netinfo in = sampleinfo(2);
  put_info(&in);
  bytes b = built();
  bytes badmagic = b;
  // The sum is 17, the offset of the magic behind the six bytes of the name "abcde". The status is
  // at 5, behind the type and the four protocol bytes. Each packet has one wrong byte, so each
  // refusal has a single cause.
  badmagic[1 + 4 + 1 + 6 + 1 + 4] = 46;
  bytes badstatus = b;
  badstatus[5] = 3;
  netinfo back;
  tcp_usepacket(badmagic.data(), static_cast<int32_t>(badmagic.size()));
  getbyte();
  EXPECT_EQ(get_info(&back), INFO_BADMAGIC);
  tcp_usepacket(badstatus.data(), static_cast<int32_t>(badstatus.size()));
  getbyte();
  EXPECT_EQ(get_info(&back), INFO_BADSTATUS);
}

TEST_F(Messages, NationNumbersAbove199AreRefused) {
  char pw[NETNAMELEN];
  put_trnreq(150, "secret");
  ASSERT_EQ(readbuilt(), NM_TRNREQ);
  EXPECT_EQ(get_trnreq(pw), 150);
  EXPECT_STREQ(pw, "secret");
  // Both numbers fit the single nation byte, so they do arrive and the reader has to refuse them.
  // It must also empty the password, which still holds "secret" from the accepted request above.
  for (int32_t n : {200, 255}) {
    put_trnreq(n, "secret");
    readbuilt();
    EXPECT_EQ(get_trnreq(pw), -1) << n;
    EXPECT_STREQ(pw, "");
  }
  // This request carries two bytes for the nation, so numbers far outside a byte are tried as
  // well, and 199 below checks the upper edge that is still accepted.
  for (int32_t n : {200, -1, 32000}) {
    put_2hreq(n, "x");
    readbuilt();
    EXPECT_EQ(get_2hreq(pw), -1) << n;
  }
  put_2hreq(199, "x");
  readbuilt();
  EXPECT_EQ(get_2hreq(pw), 199);
}

TEST_F(Messages, ModListTravelsFromTheGameSettings) {
  // lastmod is the index of the last mod and not a count: 1 means two mods, and -1 means none.
  gameinfo.lastmod = 1;
  gameinfo.modmajor[0] = 1;
  gameinfo.modminor[0] = 2;
  mystrcpy(gameinfo.modfile[0], "a.om", MODFILELEN);
  gameinfo.modmajor[1] = 3;
  gameinfo.modminor[1] = 4;
  mystrcpy(gameinfo.modfile[1], "bb.om", MODFILELEN);
  put_modinfo();
  EXPECT_EQ(built(), cat({{18, 1, 0, 1, 0, 2, 0}, str("a.om"), {3, 0, 4, 0}, str("bb.om")}));
  readbuilt();
  // The settings are spoiled first, so the values checked below can only come from the packet.
  gameinfo.lastmod = -1;
  gameinfo.modfile[1][0] = 0;
  EXPECT_EQ(get_modinfo(), 1);
  EXPECT_EQ(gameinfo.lastmod, 1);
  EXPECT_STREQ(gameinfo.modfile[1], "bb.om");
  // This list claims a last index of 200 and carries no mods. The refusal has to leave lastmod as
  // it was.
  const bytes toolong = {18, 200, 0};
  tcp_usepacket(toolong.data(), 3);
  getbyte();
  EXPECT_EQ(get_modinfo(), 0);
  EXPECT_EQ(gameinfo.lastmod, 1);
}

struct piccase {
  int32_t offset, maximum, count;
};

TEST_F(Messages, MapPictureChunks) {
  bytes pic(600000);
  for (size_t i = 0; i < pic.size(); i++) pic[i] = static_cast<uint8_t>(i * 7);
  savefile("pic.tga", pic.data(), static_cast<int32_t>(pic.size()));
  // A chunk is cut to what is left of the file: at 500000 of 600000 only 100000 bytes remain. An
  // offset at the end, past it or below zero gives an empty field and not an error.
  const piccase cases[] = {{0, 250000, 250000}, {500000, 250000, 100000}, {600000, 250000, 0},
                           {700000, 250000, 0}, {-5, 250000, 0}};
  for (const piccase &c : cases) {
    put_mappic("pic.tga", c.offset, c.maximum);
    ASSERT_EQ(readbuilt(), NM_MAPPIC);
    const uint8_t *b;
    ASSERT_EQ(get_bytesfield(&b), c.count) << c.offset;
    if (c.count > 0) {
      EXPECT_EQ(memcmp(b, pic.data() + c.offset, static_cast<size_t>(c.count)), 0);
    }
    EXPECT_EQ(tcp_readleft(), 0);
  }
  put_mappic("nosuch.tga", 0, 250000);
  readbuilt();
  const uint8_t *b;
  EXPECT_EQ(get_bytesfield(&b), 0);
  // The field claims ten bytes and two follow. The answer is -1, which callers can tell from the 0
  // of an empty field.
  const bytes lie = {14, 10, 0, 0, 0, 1, 2};
  tcp_usepacket(lie.data(), 7);
  getbyte();
  EXPECT_EQ(get_bytesfield(&b), -1);
}

TEST_F(Messages, ModFileTravelsWhole) {
  savefile("m.om", "#modname x", 10);
  put_modfile("m.om");
  ASSERT_EQ(readbuilt(), NM_MOD);
  const uint8_t *b;
  ASSERT_EQ(get_bytesfield(&b), 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(b), 10), "#modname x");
}

// A turn file with its checksum trailer, as a host writes it.
static bytes maketurnfile(const char *path, int32_t n) {
  bytes body(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; i++) body[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 13 + 1);
  savefile(path, body.data(), n);
  addcrc(path);
  // addcrc makes the file longer than n, so the size is taken afterwards and the bytes returned
  // include the trailer.
  int32_t len = static_cast<int32_t>(filesize(path));
  bytes all(static_cast<size_t>(len));
  loadfile(path, all.data(), len);
  return all;
}

static bytes loadall(const char *path) {
  bytes all(static_cast<size_t>(filesize(path)));
  loadfile(path, all.data(), static_cast<int32_t>(all.size()));
  return all;
}

TEST_F(Messages, TurnFileBodyRoundTrips) {
  bytes trn = maketurnfile("save/g/nat5.trn", 5000);
  put_trnreply(1, "g", 5);
  EXPECT_EQ(tcp_packetlen(), 1 + 1 + 1 + 4 + static_cast<int32_t>(trn.size()));
  ASSERT_EQ(readbuilt(), NM_TRN);
  // This flag says that the password was accepted. It must be read before tcp_getturnfile, which
  // starts at the body tag.
  ASSERT_EQ(getbyte(), 1);
  EXPECT_EQ(tcp_getturnfile("copy", 5), 1);
  EXPECT_EQ(loadall("save/copy/nat5.trn"), trn);
  EXPECT_EQ(tcp_readleft(), 0);
}

TEST_F(Messages, TurnFileWithABadChecksumIsDeleted) {
  bytes trn = maketurnfile("save/g/nat5.trn", 3000);
  put_trnreply(1, "g", 5);
  bytes b = built();
  // The seven bytes before the file are type, flag, tag and length. Byte 200 is well inside the
  // contents, so the body still looks well formed and only the checksum can catch the change.
  b[200] ^= 0x40;
  tcp_usepacket(b.data(), static_cast<int32_t>(b.size()));
  getbyte();
  getbyte();
  EXPECT_EQ(tcp_getturnfile("copy", 5), -2);
  EXPECT_FALSE(fileexists("save/copy/nat5.trn"));
  EXPECT_EQ(countlog("  *** bad crc on save/copy/nat5.trn\n"), 1);
}

TEST_F(Messages, BodiesLongerThanTheirPacketAreRefused) {
  // The length reads 65535 while three bytes follow. The refusal has to come before a file is
  // created.
  const bytes trn = {8, 1, 43, 0xFF, 0xFF, 0, 0, 1, 2, 3};
  tcp_usepacket(trn.data(), static_cast<int32_t>(trn.size()));
  getbyte();
  getbyte();
  EXPECT_EQ(tcp_getturnfile("copy", 5), BODY_TOOLONG);
  EXPECT_FALSE(fileexists("save/copy/nat5.trn"));
  const bytes up = {9, 5, 'p', 0, 44, 9, 0, 0, 0, 1};
  tcp_usepacket(up.data(), static_cast<int32_t>(up.size()));
  getbyte();
  char pw[NETNAMELEN];
  EXPECT_EQ(get_trnreq(pw), 5);
  EXPECT_EQ(tcp_checkbody(NM_2HBODY), 0);
  EXPECT_EQ(tcp_checkbody(NM_TRNBODY), 0);
  EXPECT_EQ(tcp_get2hfile("g", 5), BODY_TOOLONG);
  EXPECT_FALSE(fileexists("save/g/nat5.2h"));
}

TEST_F(Messages, OrdersBodyRoundTripsAndAMissingFileSendsNothing) {
  bytes orders = maketurnfile("save/g/nat6.2h", 2000);
  put_2hupload(6, "pw", "g");
  ASSERT_EQ(readbuilt(), NM_2HUP);
  char pw[NETNAMELEN];
  // An upload starts like a turn request, with a nation byte and a password, so the same reader
  // serves both.
  ASSERT_EQ(get_trnreq(pw), 6);
  EXPECT_STREQ(pw, "pw");
  // The check does not consume the body: tcp_get2hfile reads it from its tag right afterwards.
  EXPECT_EQ(tcp_checkbody(NM_2HBODY), 1);
  EXPECT_EQ(tcp_get2hfile("server", 6), 1);
  EXPECT_EQ(loadall("save/server/nat6.2h"), orders);
  // A request for orders that are not there answers an empty body; it does
  // not stop a server.
  put_2hreply(5, 1, "g");
  EXPECT_EQ(built(), bytes({24, 5, 0, 1, 44, 0, 0, 0, 0}));
  readbuilt();
  EXPECT_EQ(get_nationshort(), 5);
  EXPECT_EQ(getbyte(), 1);
  EXPECT_EQ(tcp_get2hfile("copy", 5), 0);
  EXPECT_FALSE(fileexists("save/copy/nat5.2h"));
}

TEST_F(Messages, SavedPretenderGoesUpAsAnOrdersBody) {
  savefile("save/newlords/nat5_3.2h", "GOD", 3);
  put_godupload(5, 3);
  // The second argument only picks the file nat5_3.2h and is not sent. The 3 behind the tag is the
  // length of "GOD".
  EXPECT_EQ(built(), bytes({52, 5, 44, 3, 0, 0, 0, 'G', 'O', 'D'}));
}

// A turn file larger than the first build buffer still travels whole; an
// empty one travels as no file.
TEST_F(Messages, LargeAndEmptyTurnFilesTravel) {
  bytes trn = maketurnfile("save/g/nat5.trn", BUILDSIZE + 100000);
  put_trnreply(1, "g", 5);
  ASSERT_EQ(readbuilt(), NM_TRN);
  ASSERT_EQ(getbyte(), 1);
  EXPECT_EQ(tcp_getturnfile("copy", 5), 1);
  EXPECT_EQ(loadall("save/copy/nat5.trn"), trn);
  savefile("save/g/nat6.trn", "", 0);
  put_trnreply(1, "g", 6);
  EXPECT_EQ(built(), bytes({8, 1, 43, 0, 0, 0, 0}));
}
