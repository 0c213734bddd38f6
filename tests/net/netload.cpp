#include "tests/net/netload.h"

#include <dirent.h>
#include <sys/socket.h>

#include <cstdlib>

#include "foundation/timers.h"
#include "net/messages.h"
#include "tests/net/netgame.h"

bytes gsreq_str(bytes b, const std::string &s) {
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
  return b;
}

// The next reply that is not a keep-alive; empty when none came.
bytes gsreq_reply(int fd, int32_t ms) {
  bytes p;
  for (int32_t i = 0; i < 5; i++) {
    int32_t k = rawframe(fd, &p, ms);
    if (k == 'e') continue;
    if (k != 'H' && k != 'J') p.clear();
    return p;
  }
  return bytes();
}

bytes gsreq_ask(int fd, const bytes &req, int32_t ms) {
  rawsend(fd, hframe(req));
  return gsreq_reply(fd, ms);
}

// Resident memory in kB and open descriptors of a process.
int64_t gsload_rsskb(pid_t pid) {
  std::string s = netfile("/proc/" + std::to_string(pid) + "/status");
  size_t at = s.find("VmRSS:");
  return at == std::string::npos ? -1 : atoll(s.c_str() + at + 6);
}

int32_t gsload_fds(pid_t pid) {
  DIR *d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (!d) return -1;
  int32_t n = 0;
  while (readdir(d)) n++;
  closedir(d);
  return n - 2;
}

// One query client: game information, then goodbye; true when both answered.
static bool gsload_queryonce(int32_t port) {
  int fd = -1;
  for (int32_t i = 0; i < 200 && fd < 0; i++) {
    fd = rawconnect(port);
    if (fd < 0) mysleep(20);
  }
  if (fd < 0) return false;
  bytes info = gsreq_ask(fd, {NM_INFOREQ}, 5000);
  bytes bye = gsreq_ask(fd, {NM_BYE}, 5000);
  close(fd);
  return !info.empty() && info[0] == NM_INFO && bye == bytes{NM_BYEACK};
}

// A query client that, like a person, tries again when it hears nothing.
bool gsload_query(int32_t port) {
  for (int32_t tries = 0; tries < 3; tries++)
    if (gsload_queryonce(port)) return true;
  return false;
}

// Garbage of every sort on a few connections: unknown types, requests cut
// short, frames of bad kinds and lengths, zlib frames that claim too much.
void gsload_garbage(int32_t port, int32_t seed, int32_t count, std::atomic<int32_t> *done) {
  uint32_t x = static_cast<uint32_t>(seed) * 2654435761u + 1;
  auto next = [&x] { return x = x * 1664525u + 1013904223u; };
  int fd = -1;
  for (int32_t i = 0; i < count; i++) {
    if (fd < 0) fd = rawconnect(port);
    if (fd < 0) {
      mysleep(5);
      continue;
    }
    bytes f;
    uint32_t kind = next() % 100;
    if (kind < 70) {
      // A zlib frame whose stream is noise: the layer drops it and keeps the connection.
      bytes noise(16);
      for (uint8_t &b : noise) b = static_cast<uint8_t>(next());
      f = jframe(100, noise);
    } else if (kind < 90) {
      f = hframe({static_cast<uint8_t>(25 + next() % 200), static_cast<uint8_t>(next())});
    } else if (kind < 97) {
      f = hframe({static_cast<uint8_t>(1 + next() % 24)});  // a request without its fields
    } else if (kind < 99) {
      f = {'f', 'H', 0xff, 0xff, 0xff, 0x7f};  // far beyond what a server takes
    } else {
      f = {'f', 'Q', 1, 0, 0, 0, 9};
    }
    if (send(fd, f.data(), f.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(f.size())) {
      close(fd);
      fd = -1;
      continue;
    }
    uint8_t sink[65536];
    while (recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
    // Frames that end a connection get a fresh one; the rest share it.
    if (kind >= 97) {
      close(fd);
      fd = -1;
    }
  }
  // The raw drains above may stop inside a reply, so the garbage connection's
  // stream is not read again: the server, having been through it, answers a
  // new client.
  if (fd >= 0) close(fd);
  if (gsload_query(port)) (*done)++;
}

