// Raw requests of a test client and the load of many of them: queries that
// try again like a person, garbage of every sort, and what a server process
// holds meanwhile.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "tests/net/nethelp.h"

bytes gsreq_str(bytes b, const std::string &s);  // the request with a string appended
bytes gsreq_reply(int fd, int32_t ms = 5000);    // the next reply that is not a keep-alive; empty when none came
// The default wait covers a password's slow hash on a loaded machine under the sanitizers.
bytes gsreq_ask(int fd, const bytes &req, int32_t ms = 30000);
int64_t gsload_rsskb(pid_t pid);  // resident memory in kB
int32_t gsload_fds(pid_t pid);    // open descriptors
bool gsload_query(int32_t port);  // game information, then goodbye; true when both answered
// Garbage on a few connections, then a last query; done counts the servers' answers to it.
void gsload_garbage(int32_t port, int32_t seed, int32_t count, std::atomic<int32_t> *done);
