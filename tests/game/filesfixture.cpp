/*
 * Puts the tables, save path and file stems into a known state and gives tests raw access to the
 * bytes of game files. Call setupgamefiles first, since the other setup here relies on the path
 * and stems it sets.
 */
#include "tests/game/filesfixture.h"

#include <cstdio>

#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/records_tables.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"
#include "tests/game/unitfixture.h"

void setupgamefiles() {
  emptytables();
  clearpasswords();
  mystrcpy(savepath, ".", sizeof savepath);
  for (int32_t k = 5; k <= 12; k++) snprintf(nationdata[k].stem, sizeof nationdata[k].stem, "nat%d", k);
  setfileversion(FILEVERSION);
}

std::vector<uint8_t> filebytes(const std::string &path) {
  std::vector<uint8_t> b;
  // A file that can't be opened reads as empty, just like one of length 0.
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return b;
  // c is an int so that a 0xFF byte is not taken for EOF.
  for (int c; (c = fgetc(f)) != EOF;) b.push_back(static_cast<uint8_t>(c));
  fclose(f);
  return b;
}

void writebytes(const std::string &path, const std::vector<uint8_t> &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return;
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

void writeheader(int32_t realm, int32_t trnflag, int32_t gamenbr, int32_t turn, const char *password) {
  FILE *f = createfileheader("g", gamenbr, turn, trnflag, realm, password, 0, 0);
  closegamefile(f);
}
