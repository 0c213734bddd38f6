/*
 * Turns typed passwords into salted Argon2id hashes, checks typed text against them and moves them
 * through game files. derive is the common core: hashpassword feeds it a new random salt,
 * checkpassword the salt read back from the stored text, because the same password gives the same
 * hash only under the same salt. ispasswordhash guards the fixed layout that checkpassword cuts by
 * position, and putpassword uses it to tell what still needs hashing.
 */
#include "game/passwords.h"

#include <sodium.h>

#include <cstring>

#include "foundation/fatal.h"
#include "game/files_keyed.h"
#include "game/records_tables.h"

namespace {

// The cost of the "$1$" form, fixed here rather than taken from the library's
// defaults, so that a library update never changes what a stored hash means.
constexpr unsigned long long PWOPS = 2;
constexpr size_t PWMEM = 64u << 20;
// 16 bytes are 128 bits, which at 6 bits a character take 22 characters unpadded; 3 + 22 + 1 + 22
// gives PWHASHLEN, 48.
constexpr int32_t PWSALT = 16, PWBYTES = 16, PWB64 = 22;
constexpr char PWTAG[] = "$1$";
constexpr int32_t PWTAGLEN = 3;

constexpr int PWVARIANT = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

void needsodium() {
  // sodium_init may be called again after a success and then returns 1, so only a negative result
  // is a failure.
  if (sodium_init() < 0) quit("passwords: no crypto library");
}

int32_t b64char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// 1 when the hash of the text with this salt could be made.
int32_t derive(const char *plain, const uint8_t *salt, uint8_t *hash) {
  needsodium();
  return crypto_pwhash(hash, PWBYTES, plain, strlen(plain), salt, PWOPS, PWMEM,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

}  // namespace

int32_t ispasswordhash(const char *text) {
  // The length is tested first, so the fixed positions read below lie inside the text.
  if (strlen(text) != PWHASHLEN || strncmp(text, PWTAG, PWTAGLEN) != 0) return 0;
  if (text[PWTAGLEN + PWB64] != '$') return 0;
  for (int32_t i = PWTAGLEN; i < PWHASHLEN; i++)
    if (i != PWTAGLEN + PWB64 && !b64char(text[i])) return 0;
  return 1;
}

void hashpassword(const char *plain, char *out, int32_t size) {
  quitif(size <= PWHASHLEN, "hashpassword: small buffer");
  if (!plain[0]) {
    out[0] = 0;
    return;
  }
  uint8_t salt[PWSALT], hash[PWBYTES];
  needsodium();
  randombytes_buf(salt, sizeof salt);
  if (!derive(plain, salt, hash)) quit("hashpassword: out of memory");
  char s[PWB64 + 1], h[PWB64 + 1];
  sodium_bin2base64(s, sizeof s, salt, sizeof salt, PWVARIANT);
  sodium_bin2base64(h, sizeof h, hash, sizeof hash, PWVARIANT);
  snprintf(out, size, "%s%s$%s", PWTAG, s, h);
  sodium_memzero(hash, sizeof hash);
}

int32_t checkpassword(const char *typed, const char *stored) {
  if (!stored[0]) return !typed[0];
  if (!typed[0] || !ispasswordhash(stored)) return 0;
  uint8_t salt[PWSALT], want[PWBYTES], got[PWBYTES];
  size_t n = 0;
  needsodium();
  if (sodium_base642bin(salt, sizeof salt, stored + PWTAGLEN, PWB64, nullptr, &n, nullptr, PWVARIANT) != 0 ||
      n != sizeof salt)
    return 0;
  if (sodium_base642bin(want, sizeof want, stored + PWTAGLEN + PWB64 + 1, PWB64, nullptr, &n, nullptr,
                        PWVARIANT) != 0 ||
      n != sizeof want)
    return 0;
  if (!derive(typed, salt, got)) {
    dbgprintf("checkpassword: out of memory\n");
    return 0;
  }
  // sodium_memcmp takes the same time wherever the bytes differ, so the timing does not tell how
  // much matched.
  int32_t same = sodium_memcmp(got, want, sizeof got) == 0;
  sodium_memzero(got, sizeof got);
  return same;
}

void putpassword(const char *stored, FILE *f) {
  if (!stored[0] || ispasswordhash(stored)) {
    pcs(stored, f);
    return;
  }
  char h[PASSWORDLEN];
  hashpassword(stored, h, sizeof h);
  pcs(h, f);
}

int32_t getpassword(char *out, FILE *f) { return glcs(out, f, PASSWORDLEN); }
