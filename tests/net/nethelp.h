// Raw loopback sockets of the tests, frames built by hand, and a fixture
// whose process is a server on a free port with the packet layer running.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/freeport.h"  // rawlisten

typedef std::vector<uint8_t> bytes;

int rawconnect(int32_t port, int32_t rcvbuf = 0);  // a blocking socket, or -1
void rawsend(int fd, const bytes &b);
bool rawpeerclosed(int fd, int32_t ms = 30000);     // reads until the peer closed (a loaded machine is slow)
// The next frame from the layer: kind "H" or "J" (inflated into payload), or
// 'e' for a keep-alive; 0 when none came within the time.
int32_t rawframe(int fd, bytes *payload, int32_t ms = 5000);

bytes hframe(const bytes &payload);
bytes jframe(uint32_t u, const bytes &zdata);  // a zlib frame claiming u inflated bytes
bytes zpack(const bytes &plain);
bytes le32bytes(uint32_t v);

int32_t acceptwait(int32_t ms = 5000);  // tcp_accept until a connection comes
int32_t nextwait(int32_t ms = 5000);    // tcp_nextpacket until a packet comes
bytes currentpacket();                  // the rest of the current packet
bool connclosed(int32_t connbr, int32_t ms = 5000);  // waits for the layer to free the slot
std::string readlog();
int32_t countlog(const std::string &text);

class NetServer : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  int32_t port = 0;
};
