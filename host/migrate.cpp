/*
 * Moves people from a province to a random neighbour, preferring one of another owner, and keeps
 * the 16-bit populations in range.
 */
#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/records_land.h"
#include "host/events.h"

int16_t saturatedpool(int32_t value, int32_t n) {
  int64_t v = static_cast<int64_t>(value) + n;
  if (v > INT16_MAX) v = INT16_MAX;
  if (v < INT16_MIN) v = INT16_MIN;
  return static_cast<int16_t>(v);
}

int32_t migrate(int32_t lnr, int32_t percent) {
  quitif(lnr > MAXLNR || lnr < 1, "migrate: bad lnr");
  landrec &from = land[lnr];
  int32_t k = from.population * percent / 100;
  int32_t left = from.population - k;
  from.population = static_cast<int16_t>(left < 0 ? 0 : left);
  int32_t to = randnbor(lnr);
  if (to < 1) return to;
  // Drawn only once more: the second neighbour may have the same owner too.
  if (land[to].owner == from.owner) to = randnbor(lnr);
  if (to < 1) return to;
  // Half of the leavers arrive: 10 percent of 1000 takes 100 from the source and adds 50 here.
  land[to].population = saturatedpool(land[to].population, k / 2);
  if (land[to].owner != from.owner && k >= 51)
    t2msg(newmsg(-1, land[to].owner, MSG_PROVINCE, to),
          "An unexpected event has occured in %s.\n\n\n A huge number of people have suddenly immigrated to this "
          "province",
          land[to].name);
  return to;
}
