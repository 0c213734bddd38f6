/*
 * Writes the reports that tell kingdoms about armies in provinces they watch. host_spy goes
 * through the sources of information in turn and calls spyreport, which obtains a message per
 * receiving kingdom and has addscoutinfo fill the first one. addscoutinfo works out a possibly
 * distorted head count, then surveys the units, picks the types worth telling and passes the
 * results to the text functions. Head count and survey are separate, so the named types need not
 * add up to it. Throughout, accuracy is an error figure: 0 adds no error and larger is vaguer.
 */
#include "host/spying.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/busycom.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/unitcounts.h"
#include "game/unitstr.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "host/ownership.h"
#include "host/phases.h"
#include "host/progress.h"

namespace {

enum {
  EN_GODEYE = 15,     // the god sees every province of its sway
  EN_VEIL = 53,       // armies allied to its owner are hidden from scouts
  EN_SCRY1 = 36,      // scrying enchantments on a province
  EN_SCRY2 = 37,
  NA_PRIESTESSES = 137,  // the nation's priestesses scry its sway
  SPYTYPES = 50,      // distinct types one report tells apart
  SPYRANKS = 5,
};

struct spytype {
  // first is the unit that opened the entry; its presence and flight stand for the whole type in
  // spypick.
  int32_t mnr, count, first;
};

const char *spyname(int32_t mnr) { return mondata[mnr].name; }

const char *spyplural(const spytype &t, char *buf) { return comtitle(t.count, spyname(t.mnr), buf); }

// The army seen in the province, listed by type name, and its leader.
struct spysurvey {
  spytype t[SPYTYPES];
  int32_t n = 0;
  int32_t leader = -1, leaderstr = 0;  // commander
  int32_t rank[SPYRANKS] = {-1, -1, -1, -1, -1};
  int32_t huge = -1, powerful = -1, flying = -1;

  // Compares names, not numbers, so monsters of different numbers but one name are counted
  // together under the first number met.
  int32_t typeidx(int32_t mnr) const {
    for (int32_t i = 0; i < n; i++)
      if (strcmp(spyname(t[i].mnr), spyname(mnr)) == 0) return i;
    return -1;
  }
  bool ranked(int32_t i, int32_t upto) const {
    for (int32_t r = 0; r < upto; r++)
      if (rank[r] >= 0 && rank[r] == i) return true;
    return false;
  }
};

void spysurveyunits(spysurvey &s, int32_t lnr, int32_t observed, int32_t p, int32_t mode) {
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    const unitrec &r = unit[u];
    // Units of kingdoms allied to the observed one are included; in mode 1 the reader's own are
    // left out.
    if (r.hp <= 0 || !allied(r.owner, observed) || (mode == 1 && r.owner == p)) continue;
    quitif(r.mnr < 0, "asi: bad uni type");
    if (r.mnr <= MAXMNR && (mondata[r.mnr].flags & MF_ILLUSION)) continue;
    if (isbusycom(u)) continue;
    const int32_t i = s.typeidx(r.mnr);
    if (i >= 0) {
      s.t[i].count++;
    } else if (s.n < SPYTYPES) {
      // A type beyond the fiftieth is not listed, but its units can still become the leader below.
      s.t[s.n++] = {r.mnr, 1, u};
    }
    if (r.cnr >= 0) {
      // Each point of getpath adds ten, so a mage can outrank a stronger fighter: 30 with 4 points
      // makes 70 and beats 60 with none. On a tie the first unit met stays.
      const int32_t str = unitstr(u) + 10 * getpath(r.cnr, PG_ALL);
      if (str > 0 && str > s.leaderstr) {
        s.leader = r.cnr;
        s.leaderstr = str;
      }
    }
  }
}

void spypick(spysurvey &s, bool veiled) {
  for (int32_t r = 0; r < SPYRANKS; r++) {
    int32_t best = -1;
    // The places need at least 1, 3, 5, 7 and 9 units, and a tie goes to the later type. Counts of
    // 4, 4 and 2 put the second type first and the first type second; the third place stays empty
    // because it needs 5.
    for (int32_t i = 0; i < s.n; i++)
      if (s.t[i].count >= 2 * r + 1 && !s.ranked(i, r) && (best < 0 || s.t[i].count >= s.t[best].count)) best = i;
    s.rank[r] = best;
  }
  if (veiled) {
    // Working upwards from the fourth place, each swap has an even chance, so one type can climb
    // several places, even to the first, while the fifth is untouched.
    for (int32_t r = 2; r >= 0; r--)
      if (s.rank[r + 1] >= 0 && random(100) < 50) std::swap(s.rank[r], s.rank[r + 1]);
  }
  for (int32_t i = 0; i < s.n; i++) {
    const int32_t size = mondata[s.t[i].mnr].size;
    // The chance is 15 percent per size step: 60 for size 4, certain from size 7. The last type to
    // pass is kept, here and in the two loops below.
    if (size > 3 && random(100) < size * 15) s.huge = i;
  }
  for (int32_t i = 0; i < s.n; i++) {
    const int32_t pr = unitpresence(s.t[i].first);
    if (pr > 100 && random(200) < pr) s.powerful = i;
  }
  for (int32_t i = 0; i < s.n; i++) {
    if (i == s.huge || i == s.powerful) continue;
    const int32_t pr = unitpresence(s.t[i].first);
    // Five flyers of presence 10 have a 50 percent chance. The draw comes before canfly, so
    // swapping the tests would change how many random numbers are used.
    if (pr > 1 && random(100) < s.t[i].count * pr && canfly(s.t[i].first)) s.flying = i;
  }
}

void spyheadline(int32_t m, const landrec &l, int32_t observed, int32_t n, int32_t accuracy, const char *adj) {
  // The fort is in other hands: an army not allied to its holder is the besieger, else the next
  // branch describes it as besieged.
  if (l.fortowner != l.owner && !allied(observed, l.fortowner)) {
    if (accuracy == 0)
      t2msg(m, "The besieging army consists of %d %s units. ", n, adj);
    else if (n != 1)
      t2msg(m, "The besieging %s army is about %d units large. ", adj, n);
    else
      t2msg(m, "The besieging army seems to contain only one %s unit. ", adj);
  } else if (l.fortowner != l.owner) {
    if (accuracy == 0)
      t2msg(m, "The besieged %s army consists of %d units. ", adj, n);
    else if (n != 1)
      t2msg(m, "The besieged %s army is about %d units large. ", adj, n);
    else
      t2msg(m, "The besieged %s army seems to contain only one unit. ", adj);
  } else if (accuracy == 0) {
    t2msg(m, "The province contains %d %s units. ", n, adj);
  } else if (n != 1) {
    t2msg(m, "The province contains about %d %s units. ", n, adj);
  } else {
    t2msg(m, "The province seems to contain only one %s unit. ", adj);
  }
}

void spybody(int32_t m, const spysurvey &s, int32_t n, int32_t accuracy, const char *adj) {
  char buf[PLURALLEN];
  const int32_t lt = s.leader >= 0 && com[s.leader].unr >= 0 ? s.typeidx(unit[com[s.leader].unr].mnr) : -1;
  // n is the reported figure, which may be 1 for a larger army; the text then speaks of the first
  // type listed.
  if (n == 1) {
    if (s.leader >= 0 && lt >= 0 && s.powerful == lt) {
      const char *who = com[s.leader].name;
      t2msg(m, "The %s force appears to consist of only %s the %s. But %s appears to be very powerful none the less. ",
            adj, who, spyname(s.t[lt].mnr), who);
    } else if (s.n > 0) {
      t2msg(m, "The %s force appears to consist of a single %s. ", adj, spyname(s.t[0].mnr));
    }
    return;
  }
  if (s.rank[0] >= 0) {
    int32_t ranks[SPYRANKS], k = 0;
    for (int32_t r = 0; r < SPYRANKS; r++)
      if (s.rank[r] >= 0) ranks[k++] = s.rank[r];
    t2msg(m, "The army consists of mainly ");
    for (int32_t i = 0; i < k; i++)
      t2msg(m, "%s%s", spyplural(s.t[ranks[i]], buf), i == k - 1 ? ". " : i == k - 2 ? " and " : ", ");
  }
  if (s.huge >= 0 && !s.ranked(s.huge, 4) && s.huge != lt) {
    const spytype &t = s.t[s.huge];
    if (t.count >= 2)
      t2msg(m, "%d huge %s were seen towering over the army. ", t.count, spyplural(t, buf));
    else
      t2msg(m, "A huge %s was seen towering over the army. ", spyname(t.mnr));
  }
  if (s.powerful >= 0 && !s.ranked(s.powerful, 5) && s.powerful != s.huge && s.powerful != lt)
    t2msg(m, "A %s was also seen in the army, it radiated power. ", spyname(s.t[s.powerful].mnr));
  if (s.flying >= 0 && !s.ranked(s.flying, 5) && s.flying != lt) {
    const spytype &t = s.t[s.flying];
    if (t.count < 2)
      t2msg(m, "Sometimes a %s could be seen flying over the army camp. ", spyname(t.mnr));
    else
      t2msg(m, "Several %s could also be seen flying over the army camp. ", spyplural(t, buf));
  }
  if (s.leader >= 0 && com[s.leader].unr >= 0) {
    // With accuracy 30 or more the test always holds, and the leader is named only if his type is
    // the one noticed as powerful. At 0 it holds only for a draw of 0, so he is nearly always
    // named.
    const bool named = accuracy >= random(30) ? s.powerful == lt : true;
    if (named) {
      const char *tn = spyname(unit[com[s.leader].unr].mnr);
      if (s.leaderstr > 100)
        t2msg(m, "The army appears to be commanded by %s the %s who radiates power. ", com[s.leader].name, tn);
      else
        t2msg(m, "The army appears to be commanded by %s the %s. ", com[s.leader].name, tn);
    }
  }
}

void spydefence(int32_t m, const landrec &l, bool veiled) {
  // Under a veil the text follows a draw from 0 to 39, so any band can appear whatever the real
  // defence is.
  const int32_t d = veiled ? random(40) : l.defence;
  if (d == 0)
    t2msg(m, "The province has not organized any local defence. ");
  else if (d <= 5)
    t2msg(m, "The local defence of this province only consists of one officer and a few loyal henchmen. ");
  else if (d <= 19)
    t2msg(m, "The local defence of this province appears to be quite well organized. ");
  else if (d <= 34)
    t2msg(m, "The local defence of this province appears to be very strong and well organized. ");
  else
    t2msg(m, "The local defence of this province is exceptionally powerful and very well organized. ");
}

}  // namespace

void addscoutinfo(int32_t m, int32_t lnr, int32_t p, int32_t accuracy, int32_t mode) {
  quitif(lnr < 0 || lnr > MAXLNR, "addscoutinfo: bad lnr");
  quitif(p < 0 || p >= MAXKINGDOMS, "addscoutinfo: bad player");
  const char *adj = mode == 1 ? "allied" : "enemy";
  const landrec &l = land[lnr];
  int32_t observed;
  // The target is the province owner, or the fort owner if p is on the province owner's side; with
  // both allied nothing is written.
  if (mode == 0) {
    observed = l.owner;
    if (allied(p, observed)) observed = l.fortowner;
    if (allied(p, observed)) return;
  } else {
    observed = allied(p, l.owner) ? l.owner : p;
  }
  int32_t n = tmc(-1, lnr, observed, 0, 0, p);
  if (accuracy > 0) {
    // The error is at most accuracy percent either way. With 40 units, accuracy 50 and a draw of
    // 199, 99 * 40 * 50 / 10000 adds 19, and 59 is rounded to 60.
    n += static_cast<int32_t>((int64_t{random(200) - 100} * n * accuracy) / 10000);
    if (n > 10) n = (n + 5) / 10 * 10;
  }
  int32_t disguise = 0;
  if (mode == 0) {
    int32_t fake = 0;
    for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
      if (unit[u].owner != observed || unit[u].hp <= 0) continue;
      fake += getunitfx(u, AB_FALSEARMY, 1);
      disguise += getunitfx(u, AB_ARMYDISGUISE, 1);
    }
    // Added after the error and rounding, so those do not touch the false troops.
    if (fake > 0) {
      dbgprintf("falsearmy %d in lnr %d\n", fake, lnr);
      n += fake;
    }
  }
  const int32_t e = findench(EN_VEIL, -1, -1);
  // The veil works only where its owner is allied both to the observed kingdom and to the
  // province's orvowner.
  const bool veiled = e >= 0 && allied(ench[e].eowner, observed) && allied(ench[e].eowner, l.orvowner);
  // Half the time the army vanishes from the report; otherwise the count is scaled by 0 to 499
  // percent, so a draw of 250 turns 40 into 100.
  if (veiled) n = random(100) >= 50 ? static_cast<int32_t>(int64_t{random(500)} * n / 100) : 0;
  // spyreport copies slots 0, 1, 3, 4 and 5 to allies, so a slot newly filled here must be added
  // there.
  if (m >= 0) msg[m].data[0] = n;
  if (n == 0) {
    t2msg(m, "The province is free from %s military units. ", adj);
  } else {
    spyheadline(m, l, observed, n, accuracy, adj);
    spysurvey s;
    spysurveyunits(s, lnr, observed, p, mode);
    spypick(s, veiled);
    // The second type is passed off as the first: 20 of one and 12 of another are told as 32 of
    // the first.
    if (disguise > 0 && s.rank[0] >= 0 && s.rank[1] >= 0) {
      s.t[s.rank[0]].count += s.t[s.rank[1]].count;
      s.rank[1] = -1;
    }
    if (disguise > 0 || veiled) s.huge = s.powerful = s.flying = -1;
    const int32_t main = s.rank[0] >= 0 ? s.rank[0] : s.huge >= 0 ? s.huge : s.powerful;
    if (m >= 0) {
      int32_t *d = msg[m].data;
      d[1] = main >= 0 ? s.t[main].mnr : 0;
      d[3] = main >= 0 ? s.t[main].count : 0;
      d[5] = s.rank[1] >= 0 ? s.t[s.rank[1]].mnr : 0;
      d[4] = s.rank[1] >= 0 ? s.t[s.rank[1]].count : 0;
    }
    spybody(m, s, n, accuracy, adj);
  }
  // At accuracy 50 the neighbour reports stay silent on the defence, while the priestesses' 40
  // still tells it.
  if (mode == 0 && l.owner >= FIRSTNATION && accuracy < 45 && l.fortowner == l.owner) spydefence(m, l, veiled);
  if (l.fort >= 50) {
    dbgprintf("land %d fort %d max %d\n", lnr, l.fort, 50);
    quit("bad fort");
  }
  if (mode == 0 && l.fort > 0) {
    const char *fn = fortdata[l.fort].name;
    if (l.fortowner != p && l.fortowner != l.owner && observed == l.owner)
      t2msg(m, "The army is besieging a %s. ", fn);
    else if (l.fortowner == l.owner)
      t2msg(m, "There is a %s located here. The %s must be sieged and conquered if we are to take full control of this "
            "province. ", fn, fn);
  }
}

void spyreport(int32_t p, int32_t lnr, int32_t accuracy, const char *heading, int32_t scoutflag, int32_t share,
               int32_t ownsiege) {
  if (p < 0 || p >= MAXKINGDOMS || lnr < 1 || lnr > MAXLNR) return;
  const landrec &l = land[lnr];
  // On an ally's land there is only something to tell if a kingdom not allied to p holds the fort,
  // and then only for sources that set ownsiege.
  if (allied(p, l.owner)) {
    if (allied(p, l.fortowner) || !ownsiege) return;
  }
  int32_t prev = -1;
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (k != p && !(share && allied(k, p))) continue;
    const int32_t m = getscoutmsg(k, lnr, accuracy, 0, scoutflag);
    if (m < 0) continue;
    if (prev < 0) {
      if (heading && heading[0]) t2msg(m, "%s", heading);
      addscoutinfo(m, lnr, p, accuracy, 0);
    } else {
      // Allies get a copy, since a second addscoutinfo call would draw new random numbers and
      // could tell a different count.
      memcpy(msg[m].text, msg[prev].text, sizeof msg[m].text);
      for (int32_t w : {0, 1, 3, 4, 5}) msg[m].data[w] = msg[prev].data[w];
    }
    prev = m;
  }
}

void host_spy() {
  dbgprintf2("host: spy\n");
  const int32_t share = 1;
  dbgprintf2("  godeye\n");
  waitscreen("");
  const int32_t eye = findench(EN_GODEYE, -1, -1);
  if (eye >= 0) {
    const int32_t o = ench[eye].eowner;
    for (int32_t lnr = 1; lnr <= landcount; lnr++)
      if (land[lnr].orvane > 0 && allied(land[lnr].orvowner, o))
        spyreport(o, lnr, 0, "The Eyes of God look upon this province.\n\n", 0, share, 1);
  }
  dbgprintf2("  priestesses\n");
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (natattr(k, NA_PRIESTESSES) <= 0) continue;
    for (int32_t lnr = 1; lnr <= landcount; lnr++)
      if (land[lnr].orvowner == k && land[lnr].orvane >= 1)
        spyreport(k, lnr, 40, "The priestesses have scryed upon our enemies.\n\n", 0, share, 1);
  }
  dbgprintf2("  neighbour\n");
  for (int32_t lnr = 1; lnr <= landcount; lnr++) {
    const int32_t o = land[lnr].owner;
    if (o < FIRSTNATION || o >= MAXKINGDOMS) continue;
    for (int32_t i = 0; i < MAXNBR && landgeo[lnr].nbr[i] > 0; i++) {
      const int32_t nb = landgeo[lnr].nbr[i];
      if (nb > landcount || allied(land[nb].owner, o)) continue;
      for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++)
        if (allied(k, o)) spyreport(k, nb, 50, "", 0, share, 0);
    }
  }
  dbgprintf2("  scrying\n");
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if ((ench[e].kind == EN_SCRY1 || ench[e].kind == EN_SCRY2) && ench[e].elnr > 0)
      spyreport(ench[e].eowner, ench[e].elnr, 0, "Scrying has yielded this information.\n\n", 0, share, 1);
  dbgprintf2("  scout/spy\n");
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
    const int32_t lnr = unit[u].lnr, o = unit[u].owner;
    if (lnr < 1 || lnr > landcount || (allied(o, land[lnr].owner) && allied(o, land[lnr].fortowner))) continue;
    dbgprintf("  %s scouting in (%d)%s\n", com[c].name, lnr, land[lnr].name);
    // A commander without the scouting item effect reports too, only with a larger error.
    const int32_t acc = getitemfx(c, AB_SCOUT, 1) >= 1 ? 10 : 30;
    spyreport(o, lnr, acc, "", 1, share, 0);
  }
  dbgprintf2("  sieging\n");
  for (int32_t lnr = 1; lnr <= landcount; lnr++)
    if (land[lnr].fortowner >= 0 && !allied(land[lnr].owner, land[lnr].fortowner))
      spyreport(land[lnr].fortowner, lnr, 20, "", 1, share, 0);
  // The rest tells human players in team games about allied armies, using mode 1 and no error.
  if (!(gameinfo.gflags & GF_TEAMGAME)) return;
  dbgprintf2("  allies\n");
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++) {
    if (kingdom[p].controller != CTRL_HUMAN) continue;
    for (int32_t lnr = 1; lnr <= landcount; lnr++) {
      if (!allied(land[lnr].owner, p) || tmc(-1, lnr, p, 0, 0, p) <= 0) continue;
      const int32_t m = getscoutmsg(p, lnr, 0, 1, 0);
      if (m >= 0) addscoutinfo(m, lnr, p, 0, 1);
    }
  }
}
