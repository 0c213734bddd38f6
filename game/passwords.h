// Nation and master passwords. The game state and every file keep only a
// salted hash of a password ("" when there is none); a typed password is
// checked by hashing it with the stored salt, never by comparing clear texts.
#pragma once
#include <cstdint>
#include <cstdio>

// A stored hash is "$1$", the salt, '$' and the hash, both in unpadded
// url-safe base64: 48 characters, so it fits every 50-byte password field.
enum { PWHASHLEN = 48 };

// The stored form of a password as typed: "" stays "", any other text
// becomes a fresh salted hash. out holds at least PWHASHLEN + 1 bytes.
void hashpassword(const char *plain, char *out, int32_t size);
int32_t ispasswordhash(const char *text);  // 1 for a text of the stored form
// 1 when the typed text opens the stored password: an empty text opens only
// the empty password, any other text only the hash made from it.
int32_t checkpassword(const char *typed, const char *stored);

// A password field of a game file, a keyed string. Whatever is not yet a hash
// is hashed on the way out, so no password reaches a file in the clear; store
// passwords hashed when they are set, so that copies stay equal.
void putpassword(const char *stored, FILE *f);
int32_t getpassword(char *out, FILE *f);  // into PASSWORDLEN bytes; 0 when the file ends first
