/*
 * Carries one kingdom's war row, unit marks and new messages through a file and back into the
 * game's tables. aiblockbegin notes the message slots in use before the turn; putaiblock and
 * aiblockundo both tell the turn's messages by that note, so the undo has to come after the
 * writing. getaiblock reads everything into locals first and changes the tables only once the
 * closing check word has matched.
 */
#include "host/aiblock.h"

#include <cstring>
#include <utility>
#include <vector>

#include "foundation/binio.h"
#include "game/files_header.h"
#include "game/files_keyed.h"
#include "game/files_lists.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"

namespace {

constexpr int32_t AIBLOCKWORD = 0x41494231;
// Bits 32 to 34 of a unit's ben; shifted down they make 0 to 7, the range getaiblock accepts.
constexpr uint64_t AIMARKS = 0x7ull << 32;

// The message store as the kingdom's turn began.
std::vector<uint8_t> aiblockused;
// At -1 every slot counts as new and aiblockused is not read.
int32_t aiblockhigh = -1;

bool aiblocknewmsg(int32_t m) {
  // Slots past the old end have no entry in aiblockused, so this test has to come first.
  if (m > aiblockhigh) return true;
  return !aiblockused[m] && msg[m].kind != MSG_FREE;
}

// A letter of the turn: the message fields, the sender being the kingdom.
void putailetter(const msgrec &m, FILE *f) {
  putshort(m.receiver, f);
  putbyte(m.kind, f);
  putint(m.subject, f);
  putint(m.subject2, f);
  putmany(m.data, 4, 6, f);
  pcs(m.text, f);
}

bool getailetter(msgrec &m, FILE *f) {
  m.receiver = fgetshort(f);
  m.kind = static_cast<uint8_t>(getuchar(f));
  m.subject = fgetint(f);
  m.subject2 = fgetint(f);
  getmany(m.data, 4, 6, f);
  if (!glcs(m.text, f, MSGTEXTLEN) || feof(f) || ferror(f)) return gamefilefail("ai block: file ends inside a letter");
  if (m.kind > MSG_ALLYSCOUT) return gamefilefail("ai block: letter kind %d", m.kind);
  return true;
}

}  // namespace

void aiblockbegin() {
  aiblockhigh = highestmsg;
  aiblockused.assign(highestmsg + 1, 0);
  for (int32_t m = 0; m <= highestmsg; m++) aiblockused[m] = msg[m].kind != MSG_FREE;
}

void aiblockundo() {
  for (int32_t m = 0; m <= highestmsg; m++) {
    if (!aiblocknewmsg(m)) continue;
    msg[m].kind = MSG_FREE;
    msg[m].receiver = -1;
  }
  // Lowered last, as the loop above needs the turn's own end to reach its new slots.
  highestmsg = aiblockhigh;
}

void putaiblock(int32_t p, FILE *f, const std::vector<int32_t> *units) {
  putint(AIBLOCKWORD, f);
  putmany(warmatrix[p], 1, MAXKINGDOMS, f);
  // Units without marks are left out; the reader takes a missing unit as having none.
  eachunitof(units, [&](int32_t u) {
    if (unit[u].owner != p || (unit[u].ben & AIMARKS) == 0) return;
    putint(u, f);
    putint(static_cast<int32_t>((unit[u].ben & AIMARKS) >> 32), f);
  });
  putint(LISTEND, f);
  int32_t n = 0;
  for (int32_t m = 0; m <= highestmsg; m++) {
    if (!aiblocknewmsg(m)) continue;
    // Letters are numbered from 0 without gaps, not by slot, and the reader refuses any other
    // order.
    putint(n++, f);
    putailetter(msg[m], f);
  }
  putint(LISTEND, f);
  putint(CHECKWORD, f);
}

bool getaiblock(int32_t p, FILE *f, const std::vector<int32_t> *units) {
  if (fgetint(f) != AIBLOCKWORD || feof(f)) return gamefilefail("ai block: no start");
  int8_t row[MAXKINGDOMS];
  getmany(row, 1, MAXKINGDOMS, f);
  std::vector<std::pair<int32_t, int32_t>> marks;
  bool ok = readlist(f, MAXUNITS, "ai block: unit", nullptr, [&](int32_t u) {
    int32_t m = fgetint(f);
    if (m < 0 || m > 7) return gamefilefail("ai block: marks %d", m);
    marks.emplace_back(u, m);
    return true;
  });
  if (!ok) return false;
  std::vector<msgrec> letters;
  ok = readlist(f, MAXMSGS, "ai block: letter", nullptr, [&](int32_t n) {
    if (n != static_cast<int32_t>(letters.size())) return gamefilefail("ai block: letter %d out of order", n);
    letters.emplace_back();
    return getailetter(letters.back(), f);
  });
  if (!ok) return false;
  if (fgetint(f) != CHECKWORD || ferror(f)) return gamefilefail("ai block: bad CHECK");
  memcpy(warmatrix[p], row, sizeof row);
  // All of p's marks are cleared first, since the block lists only units that have some. A mark of
  // 5 then sets bits 32 and 34.
  eachunitof(units, [&](int32_t u) {
    if (unit[u].owner == p) unit[u].ben &= ~AIMARKS;
  });
  for (auto [u, m] : marks)
    if (u <= highestunit && unit[u].owner == p) unit[u].ben |= static_cast<uint64_t>(m) << 32;
  for (const msgrec &l : letters) {
    int32_t m = newmsg(static_cast<int16_t>(p), l.receiver, l.kind, l.subject);
    // A letter that gets no slot is dropped and the rest still go in.
    if (m < 0) continue;
    if (msg[m].kind == l.kind) msg[m].subject2 = l.subject2;
    memcpy(msg[m].data, l.data, sizeof l.data);
    memcpy(msg[m].text, l.text, sizeof l.text);
  }
  return true;
}
