/*
 * Applies the map editor's changes directly to the landgeo records and checks the names a map is
 * saved under. Terrain actions flip a bit and then mend the bits that exclude or require each
 * other. The mouse handler works on pairs of provinces, writing links in both directions. Adding
 * or removing a province shifts the records first and renumbers the neighbour entries afterwards,
 * so that links keep pointing at the same provinces.
 */
#include "worldmap/mapedit.h"

#include <cctype>
#include <cstring>

#include "foundation/strings.h"
#include "game/dialogs.h"
#include "game/gamenames.h"
#include "game/provlinks.h"
#include "game/records_land.h"
#include "worldmap/nbors.h"

const terraintoggle terraintoggles[TERRAINTOGGLES] = {
    {1, "Sea", 'u', "(u) Underwater province.", TER_SEA, 0},
    {14, "Deep sea", 'd', "(d) The sea is a deep sea.", TER_DEEPSEA, 0},
    {2, "Fresh water", 'r', "(r) Province contains a lake or a river.", TER_FRESHWATER, 1},
    {3, "Small prov.", '1', "(1) Province is small and has fewer inhabitants", TER_SMALL, 0},
    {4, "Large prov.", '2', "(2) Province is large and has more inhabitants", TER_LARGE, 1},
    {5, "Mountain", 'm', "(m) Province contains numerous mountains", TER_MOUNTAIN, 0},
    {15, "Border Mount.", 'b', "(b) Province contains numerous mountains, but incur no move penalty",
     TER_BORDERMOUNT, 0},
    {16, "Cave", 'c', "(c) Province is inside a mountain", TER_CAVE, 0},
    {6, "Swamp", 's', "(s) Province consists of mostly swamp", TER_SWAMP, 0},
    {7, "Waste", 'w', "(w) Province consists of mostly waste land", TER_WASTE, 0},
    {8, "Forest", 'f', "(f) Province contains huge forests", TER_FOREST, 0},
    {9, "Farm", 'a', "(a) Province contains excellent farm land", TER_FARM, 0},
    {12, "No start", 'n', "(n) No player can have this province as home province", TER_NOSTART, 0},
    {34, "Start", 'S', "(S) This province is a recommended start position", TER_START, 0},
    {13, "Many sites", 'M', "(M) Magic sites are more common in this province.", TER_MANYSITES, 0},
    {EDIT_THRONE, "Throne site", 'T', "(T) If thrones are used one will be placed in this province if possible.",
     TER_THRONE, 0},
};

namespace {

bool onmap(int32_t p) { return p >= 1 && p <= landcount; }

// Every neighbour entry of 1..last that is p or higher moves by step.
void renumber(int32_t last, int32_t p, int32_t step) {
  for (int32_t q = 1; q <= last; q++) {
    int16_t *nb = landgeo[q].nbr;
    // A neighbour list ends at its first entry below 1, so the walk stops there.
    for (int32_t i = 0; i < MAXNBR && nb[i] >= 1; i++)
      if (nb[i] >= p) nb[i] = static_cast<int16_t>(nb[i] + step);
  }
}

// Takes every entry p out of the lists of 1..last, the rest closing up with
// their border kinds.
void droplinks(int32_t last, int32_t p) {
  for (int32_t q = 1; q <= last; q++) {
    landgeorec &g = landgeo[q];
    int32_t k = 0, end = 0;
    // Copies kept entries forward over dropped ones: 4, 7, 9 without 7 becomes 4, 9 and a cleared
    // slot. The clearing matters, since a stale entry would lengthen the list.
    for (; end < MAXNBR && g.nbr[end] >= 1; end++)
      if (g.nbr[end] != p) {
        g.nbr[k] = g.nbr[end];
        g.nbrspec[k++] = g.nbrspec[end];
      }
    for (int32_t i = k; i < end; i++) g.nbr[i] = 0, g.nbrspec[i] = 0;
  }
}

void takelist(int32_t to, int32_t from) {
  memcpy(landgeo[to].nbr, landgeo[from].nbr, sizeof landgeo[to].nbr);
  landgeo[to].terrain = landgeo[from].terrain;
}

// Checks the first n characters only, through an ended copy, so callers can leave out an extension
// without altering their text. A part too long for the buffer is refused.
bool plain(const char *s, size_t n) {
  char buf[GAMENAMELEN];
  if (n >= sizeof buf) return false;
  memcpy(buf, s, n);
  buf[n] = 0;
  return validgamename(buf) == 1;
}

}  // namespace

int32_t editterrain(int32_t lnr, int32_t action) {
  const terraintoggle *t = nullptr;
  for (const terraintoggle &k : terraintoggles)
    if (k.action == action) t = &k;
  if (!t || !onmap(lnr)) return 0;
  uint32_t &m = landgeo[lnr].terrain;
  // Flips the bit, so the same action sets and clears it; the lines below look at the result.
  m ^= t->bit;
  // Deep sea cannot stand without sea: clearing sea clears both, and setting deep sea sets both.
  if (t->bit == TER_SEA && !(m & TER_SEA)) m &= ~TER_DEEPSEA;
  if (t->bit == TER_DEEPSEA && (m & TER_DEEPSEA)) m |= TER_SEA;
  // Small and large exclude each other, so touching one drops the other.
  if (t->bit == TER_SMALL) m &= ~TER_LARGE;
  if (t->bit == TER_LARGE) m &= ~TER_SMALL;
  return 1;
}

void searule(int32_t lnr) {
  if (onmap(lnr) && (landgeo[lnr].terrain & TER_SEA))
    landgeo[lnr].terrain &= ~(TER_FOREST | TER_MOUNTAIN | TER_SWAMP | TER_FRESHWATER);
}

void clearknownsites(int32_t lnr) {
  if (onmap(lnr)) landgeo[lnr].terrain &= ~KNOWNSITEBITS;
}

void nextborderkind(int32_t a, int32_t b) {
  const int32_t kind = getnborspec(a, b);
  // Pass is tested before river, so a link carrying both kinds moves on to river alone.
  if (kind & BORDER_PASS) {
    setnborspec(a, b, BORDER_RIVER);
    clrnborspec(a, b, BORDER_PASS);
  } else if (kind & BORDER_RIVER) {
    clrnborspec(a, b, BORDER_RIVER);
    clrnborspec(a, b, BORDER_PASS);
  } else {
    clrnborspec(a, b, BORDER_RIVER);
    setnborspec(a, b, BORDER_PASS);
  }
}

void editormouse(editorpointer *e, int32_t c, int32_t buttons, int32_t overbox, int32_t ctrl, int32_t shift) {
  // Handled before the left button, so with both pressed in one frame the link uses the new
  // selection.
  if ((buttons & EDIT_RIGHT) && c > 0) e->selected = c;
  const bool other = c > 0 && c != e->selected;
  if ((buttons & EDIT_LEFT) && !overbox) {
    // The link is written into both provinces' lists, as is its removal below.
    if (e->latch && other) {
      addnbor(c, e->selected);
      addnbor(e->selected, c);
    }
    // Follows the adding, so a left press with ctrl ends without a link even if the latch just
    // made one.
    if (ctrl && other) {
      removenbor(c, e->selected);
      removenbor(e->selected, c);
    }
    if (shift && e->latch) {
      // The link was added above if it was missing, so a shift press on two unlinked provinces
      // links them and moves the border kind on at once.
      if (other) nextborderkind(c, e->selected);
      e->latch = 0;  // one press, one step
    }
  }
  // Only a frame with no button held arms the latch again, so holding the button after a shift
  // step changes nothing more.
  if (!buttons) e->latch = 1;
}

void insertprovince(int32_t p) {
  const int32_t n = landcount;
  if (p < 1 || p > n) return;
  // Runs from the top down so that each record is copied before it is overwritten: with 5
  // provinces and p 3, 4 moves to 5 and then 3 to 4.
  for (int32_t i = n; i >= p + 1 && i >= 2; i--) takelist(i, i - 1);
  renumber(n, p, 1);
}

void removeprovince(int32_t p) {
  const int32_t n = landcount;
  if (p < 1 || p > n) return;
  // Runs upwards for the same reason, closing the gap at p.
  for (int32_t i = p + 1; i <= n; i++) takelist(i - 1, i);
  // Links to the removed province go with it: renumbered, they would point
  // at its neighbour below, or with 0 end a list before its last links.
  droplinks(n - 1, p);
  // After the shift only n - 1 records count, and entries above p step down to follow their
  // provinces.
  renumber(n - 1, p, -1);
}

int32_t editorsavename(const char *answer, char *out, int32_t size) {
  char name[100];
  mystrcpy(name, answer, sizeof name);
  size_t len = strlen(name);
  // A name shorter than four characters is tested at its first character, which keeps the index
  // inside the text.
  const size_t dot = len >= 4 ? len - 4 : 0;
  // "abc" becomes "abc.map" while "abc.txt" stays as it is. The length test leaves room for the
  // end mark.
  if (name[dot] != '.' && len + 4 < sizeof name) {
    strcat(name, ".map");
    len += 4;
  }
  // The dot is tested again because a name too long for the extension arrives here without one.
  if (len < 4 || name[len - 4] != '.' || !plain(name, len - 4)) return 0;
  for (size_t i = len - 3; i < len; i++)
    if (!isalnum(static_cast<unsigned char>(name[i]))) return 0;
  mystrcpy(out, name, size);
  return 1;
}

int32_t plainmapname(const char *answer, char *out, int32_t size) {
  size_t len = strlen(answer);
  // Only the exact lower-case ending is dropped; any other extension stays and its dot makes the
  // name fail.
  if (len >= 4 && strcmp(answer + len - 4, ".map") == 0) len -= 4;
  // A length equal to size is refused too, as the end mark needs a byte; out is untouched on
  // failure.
  if (!plain(answer, len) || static_cast<int32_t>(len) >= size) return 0;
  memcpy(out, answer, len);
  out[len] = 0;
  return 1;
}

void refusedmapname(const char *answer) {
  msgbox("Not saved: \"%s\" is no map name, which has only letters, digits, '_' and '-'", answer);
}
