// The calendar of world events: scheduling seven months ahead, the world
// event of the month, the one in force, and the Fortune Tellers who see them.
#include <cstring>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "gamedata/events.h"
#include "gamedata/general.h"
#include "host/events.h"
#include "host/phases.h"
#include "host/worldevents.h"

namespace {

// Keeps a calendar indexed by game turn, where a slot holds an event number and its province, and
// zero or less means empty. Each month hostglobalevents tries to fill the slot seven months ahead,
// runs the event in the current slot, then lets fortune tellers look six and three months ahead.
// ggea reads an effect value from the slot of the turn before. The eventcal arrays are the shared
// state, while seers is filled only while foreseeevents runs, so findcalseer finds nobody outside
// it.
enum { CALAHEAD = 7, WORLDTRIES = 100 };

bool cal_playing(int32_t k) { return static_cast<int16_t>(kingdom[k].controller) >= 1; }

int32_t cal_event(int32_t slot) { return slot >= 0 && slot < EVENTCALLEN ? eventcal.event[slot] : 0; }

// Units that could foresee anything, gathered once per phase, in unit order.
std::vector<int32_t> seers;

void gatherseers() {
  seers.clear();
  for (int32_t u = firstlandunit(-1); u >= 0; u = nextlandunit(-1, u))
    if (unit[u].lnr >= 1 && getunitfx(u, FX_FORTUNETELLER, 1) > 0) seers.push_back(u);
}

void schedule(int32_t slot) {
  int32_t event = -1, lnr = -1;
  bool scripted = false;
  // The lowest-numbered province with a valid scripted event wins, and such an event takes the
  // place of the random draw.
  for (int32_t l = 1; l <= landcount && l <= MAXLNR && event < 0; l++) {
    event = randomevent(l, EVT_WORLDSCRIPTED);
    if (event >= 0) lnr = l, scripted = true;
  }
  quitif(event >= EVENTROWS, "too high evt");
  if (event < 0) {
    // The division is between integers: 5 in 100 at factor 1, but 2 in 100 at factor 2.
    if (random(100) >= 5 / eventrarityfactor() || landcount < 1) return;
    const int32_t count = landcount < MAXLNR ? landcount : MAXLNR;
    lnr = random(count) + 1;
    const int32_t rarity = random(100) < eventisrare ? EVT_RAREWORLD : EVT_WORLD;
    for (int32_t t = 0; t < WORLDTRIES && event < 0; t++) {
      const int32_t e = randomevent(lnr, rarity);
      // randomevent has already called validevent, so requirements with a random part must pass a
      // second, fresh draw here.
      if (e >= 0 && validevent(lnr, e)) event = e;
    }
    if (event < 0) return;
  }
  int32_t linger = evteffval(event, EFF_LINGER, 0);
  if (linger < 1) linger = 1;
  // The largest int marks an absent effect 93, so that zero and negative codes can still be
  // stored. The province gets the code now, seven months before the event runs.
  const int32_t code = evteffval(event, 93, 0x7fffffff);
  if (code != 0x7fffffff) land[lnr].evtcode = static_cast<int16_t>(code);
  dbgprintf("  %s global event '%.20s' in %d (ling %d)\n", scripted ? "scripted" : "standard", evtdata[event].text,
            lnr, linger);
  // A linger of 3 scheduled on turn 10 fills slots 17, 18 and 19, so globalevents adds nothing on
  // turns 11 and 12, and playcalevent runs the event in three successive months.
  for (int32_t s = slot; s < slot + linger && s < EVENTCALLEN; s++) {
    eventcal.event[s] = event;
    eventcal.lnr[s] = lnr;
  }
  const int32_t h = evthappen[event] + linger;
  evthappen[event] = static_cast<uint16_t>(h > 0xffff ? 0xffff : h);
}

}  // namespace

void globalevents() {
  // The requirements judge the month in which the event will happen.
  const int32_t slot = gameturn + CALAHEAD;
  if (slot >= EVENTCALLEN || slot < 0 || eventcal.event[slot] > 0) return;
  gameturn += CALAHEAD;
  schedule(slot);
  gameturn -= CALAHEAD;
}

void playcalevent() {
  if (gameturn < 0 || gameturn >= EVENTCALLEN || eventcal.event[gameturn] <= 0) return;
  processevent(eventcal.lnr[gameturn], eventcal.event[gameturn]);
}

int32_t findcalseer(int32_t kdm, int32_t slot, int32_t factor) {
  if (cal_event(slot) <= 0) return -1;
  for (int32_t u : seers) {
    // Eligible units draw one by one until one succeeds. A value of 50 with factor 10 gives 500,
    // which beats draws of 0 to 4, so 5 percent; with factor 50 it is 25 percent.
    if (unit[u].hp <= 0 || unit[u].owner != kdm || unit[u].lnr < 1) continue;
    if (getunitfx(u, FX_FORTUNETELLER, 1) * factor > random(100) * 100) return u;
  }
  return -1;
}

void foreseeevents() {
  gatherseers();
  for (int32_t p = 5; p < MAXKINGDOMS; p++) {
    if (!cal_playing(p)) continue;
    int32_t months = 6, slot = gameturn + 6;
    int32_t seer = findcalseer(p, slot, 10);
    if (seer < 0) {
      months = 3, slot = gameturn + 3;
      seer = findcalseer(p, slot, 50);
    }
    const int32_t event = cal_event(slot);
    if (seer < 0 || event < 0) continue;
    const int32_t m = newmsg(-1, p, MSG_COMMANDER, u2c(seer));
    if (m < 0) continue;
    t2msg(m, "%s has forseen a major event that will occur in %d months time. This is what was forseen:\n\n\n %s",
          unitname(seer), months, evtdata[event].text ? evtdata[event].text : "");
    const int32_t lnr = eventcal.lnr[slot];
    if (lnr > 0 && lnr < MAXLANDS) replaceall(msg[m].text, MSGTEXTLEN, "##landname##", land[lnr].name);
    char name[100];
    between(name, msg[m].text, sizeof name, '[', ']', 1);
  }
  seers.clear();
}

int32_t ggea(int32_t code, int32_t def) {
  const int32_t slot = gameturn - 1;
  const int32_t event = cal_event(slot);
  if (event <= 0) return def;
  const int32_t v = evteffval(event, code, def);
  dbgprintf3("ggea: %d %d = %d\n", slot, event, v);
  return v;
}

void hostglobalevents() {
  dbgprintf2("host: globalevents\n");
  globalevents();
  playcalevent();
  foreseeevents();
}
