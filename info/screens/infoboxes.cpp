// The site box and the fort box: what a magic site and a fort give, in words.
#include "info/screens/infoboxes.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "game/names.h"
#include "game/plurals.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"
#include "game/rules_forts.h"
#include "gamedata/descriptions.h"
#include "gamedata/forts.h"
#include "gamedata/sites.h"
#include "gamedata/vocabulary.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/nationinfo.h"

namespace infoboxes_file {
namespace {

constexpr int32_t IB_SHEET = 27, SITEEXIT = ACTION_EXIT, FORTEXIT = 9, SITE_THRONE = 276;

// A path outside 0 to 9 has no entry in magenames and gets the general word.
const char *casterword(int32_t path) { return path >= 0 && path < 10 ? magenames[path] : "mage"; }

// "Increases ..." and the orvane codes name a scale; a value outside them names none.
const char *scaleword(const char *const *names, int32_t v) { return v >= 0 && v < 6 ? names[v] : "???"; }

// Ties a feature code to its finished sentence, so that a feature needing no special wording is
// one table row instead of a branch in sitelines.
struct fixedline {
  int32_t code;
  // In plainlines this is itself the format and must hold exactly one %d for the value; in
  // wordlines it is printed through %s.
  const char *text;
  // Sends the line through boxtextx instead of boxtext. It is read for plainlines only.
  bool tidied;
};

// The lines of one value and no further words.
const fixedline plainlines[] = {
    {13, "Brings %d gold per turn", false},
    {14, "Produces %d resources", false},
    {277, "Spreads orvane (%d)", false},
    {20, "Provides %d supply points", false},
    {60, "Conjuration Bonus: %d", false},
    {61, "Alteration Bonus: %d", false},
    {62, "Evocation Bonus: %d", false},
    {63, "Construction Bonus: %d", false},
    {64, "Enchantment Bonus: %d", false},
    {65, "Thaumaturgy Bonus: %d", false},
    {66, "Blood Magic Bonus: %d", false},
    {250, "Boosts fire ritual range by %d provinces", true},
    {251, "Boosts air ritual range by %d provinces", true},
    {252, "Boosts water ritual range by %d provinces", true},
    {253, "Boosts earth ritual range by %d provinces", true},
    {254, "Boosts astral ritual range by %d provinces", true},
    {255, "Boosts death ritual range by %d provinces", true},
    {256, "Boosts nature ritual range by %d provinces", true},
    {257, "Boosts blood ritual range by %d provinces", true},
    {260, "Boosts ritual range by %d provinces", true},
    {500, "Blessed troops get morale +%d", true},
    {501, "Blessed troops get attack skill +%d", true},
    {502, "Blessed troops get defence skill +%d", true},
    {503, "Blessed troops get magic resistance +%d", true},
    {504, "Blessed troops get undying +%d", true},
    {505, "Blessed troops get hit points +%d", true},
    {506, "Blessed troops get strength +%d", true},
    {507, "Blessed troops get fire resistance +%d", true},
    {508, "Blessed troops get cold resistance +%d", true},
    {509, "Blessed troops get shock resistance +%d", true},
    {510, "Blessed troops get poison resistance +%d", true},
    {511, "Blessed troops get reinvigoration +%d", true},
    {516, "Blessed troops get precision +%d", true},
};

// Lines without a value.
const fixedline wordlines[] = {
    {21, "Spreads deadly diseases", false},
    {57, "Enter to summon void monsters", false},
    {192, "Enter to hunt for treasures and fame", false},
    {22, "Enter for combat training", false},
    {224, "Adds extra units to native province defence", false},
    {512, "Blessed troops get air shield", false},
    {513, "Blessed troops get animal awe", false},
    {514, "Blessed troops get awe", false},
    {515, "Blessed troops get darkvision", false},
};

// The orvane codes 281..286: the scale's two sides.
const char *const orvanewords[6][2] = {{"turmoil", "order"}, {"sloth", "productivity"}, {"cold", "heat"},
                                       {"death", "growth"},  {"misfortune", "luck"},   {"drain", "magic"}};

// Writes a site's features in the order they are stored. The list ends at the first code 0 or
// after SITEFEATS entries. The two tables are tried first, then the branches for codes whose
// wording depends on the value; a code known to neither adds no line.
void sitelines(int32_t fnr) {
  const siterow &s = sitedata[fnr];
  const char *caster = casterword(s.path);
  int32_t prevcode = -1, prevval = -1;
  for (int32_t i = 0; i < SITEFEATS && s.featid[i] != 0; i++) {
    const int32_t code = s.featid[i], v = s.featval[i];
    // Drops an entry equal to the one just before it in both code and value. Only neighbours are
    // compared: 13/50, 14/20, 13/50 still gives three lines.
    if (code == prevcode && v == prevval) continue;
    prevcode = code, prevval = v;
    bool done = false;
    for (const fixedline &f : plainlines)
      if (f.code == code) {
        if (f.tidied) boxtextx(0, f.text, v);
        else boxtext(0, f.text, v);
        done = true;
      }
    for (const fixedline &f : wordlines)
      if (f.code == code) boxtext(0, "%s", f.text), done = true;
    // A code found in a table must not reach the branches below, or it could be worded twice.
    if (done) continue;
    if (code >= 1 && code <= 8) {
      // Text, gem picture and text share one row until setnewline(1). Code 3 with value 2 gives
      // "Produces 2", sprite 87 and "per turn".
      setnewline(0);
      boxtext(0, "Produces %d", v);
      boxspritescale(0, IB_SHEET, 84 + code, 4, 0.75f);
      boxtext(0, "per turn");
      setnewline(1);
    } else if (code == 11 || code == 12 || code == 29 || code == 30) {
      boxtext(0, "Enables recruitment of %s", montypename(v, 1));
    } else if (code == 19) {
      // The sign picks the wording, so the number shown is not negative: -10 reads "Increases
      // unrest by 10".
      if (v >= 0) boxtext(0, "Decreases unrest by %d", v);
      else boxtext(0, "Increases unrest by %d", -v);
    } else if (code == 18) {
      // Two equal neighbouring entries mean more than one monster, so the name is asked for in
      // form 2. With code 18 and the same value in entries 0 and 1, entry 0 writes the plural line
      // and entry 1 is dropped by the repeat test above. Only entries 0 to 3 can start such a
      // pair, and i + 1 is checked before it is read.
      if (i <= 3 && i + 1 < SITEFEATS && s.featid[i + 1] == 18 && s.featval[i + 1] == v) {
        boxtext(0, "%s %s may enter to summon %s", AAn(caster), caster, montypename(v, 2));
      } else {
        // The name is fetched first because the article in front of it depends on it.
        const char *name = montypename(v, 1);
        boxtext(0, "%s %s may enter to summon %s %s", AAn(caster), caster, aan(name), name);
      }
    } else if (code == 72) {
      // A duration is named only above 1; a value of 1 or less gives the plain sentence.
      if (v > 1) boxtext(0, "%s %s may enter to scry (duration %d months)", AAn(caster), caster, v);
      else boxtext(0, "%s %s may enter to scry", AAn(caster), caster);
    } else if (code == 32) {
      // Codes 32 and 31 index two different name tables, each with values 0 to 5.
      boxtext(0, "Increases %s", scaleword(scalenames, v));
    } else if (code == 31) {
      boxtext(0, "Increases %s", scaleword(scalenames2, v));
    } else if (code == 262) {
      // A value other than these four adds no line.
      if (v == 999) boxtext(0, "Reveals all score graphs");
      else if (v == 0) boxtext(0, "Reveals mundane score graphs");
      else if (v == 3) boxtext(0, "Reveals magic score graphs");
      else if (v == 5) boxtext(0, "Reveals orvane score graphs");
    } else if (code == SITE_THRONE) {
      // Acts as a divider: the features stored after this code appear below the heading, so their
      // place in the list decides whether they read as effects of claiming.
      boxvspace(4);
      boxstripe(0, 350);
      boxtext(0, "The throne must be claimed to gain the following effects");
    } else if (code >= 281 && code <= 286) {
      // The code picks the row and the sign the side. Code 283 is row 2: value 2 reads "Orvane
      // gets cold +2", value -1 reads "Orvane gets heat +1", and 0 adds no line.
      const char *const *w = orvanewords[code - 281];
      if (v > 0) boxtextx(0, "Orvane gets %s +%d", w[0], v);
      else if (v < 0) boxtextx(0, "Orvane gets %s +%d", w[1], -v);
    }
  }
}

// Gives an empty text for a number outside the table or an entry without text, so callers can pass
// on a lookup result unchecked.
const char *descrtext(int32_t d) { return d >= 0 && d < DESCRROWS && descrdata[d] ? descrdata[d] : ""; }

// One stat row with its help. The format must hold exactly one %d, and the key is the name under
// which finddescr looks for the help text.
void statline(const char *key, const char *fmt, int32_t v) {
  boxtext(0, fmt, v);
  boxhelp("%s", descrtext(finddescr("%s", key)));
}

}  // namespace
}  // namespace infoboxes_file

using namespace infoboxes_file;

void featbox(int32_t fnr, int32_t lnr) {
  failif(fnr < 0 || fnr > 1999, "featbox: bad fnr");
  // The table's own size is what protects the reads below; the 1999 above is a fixed limit that
  // does not follow SITEROWS.
  if (fnr < 0 || fnr >= SITEROWS) return;
  for (;;) {
    cleargui();
    boxtitle("%s", sitedata[fnr].name);
    setboxminw(350);
    boxmarker(IT_CENTRE);
    setfontscale(3.5f);
    boxsprite(0, IB_SHEET, sitepic(fnr), 4);
    setfontscale(1);
    boxvspace(2);
    // The sitevalue field is both flag and kingdom number: 0 means no claimant is shown, and 5
    // names kingdom 5. The province number is tested first because -1 must not index land.
    if (lnr >= 0 && lnr < MAXLANDS && land[lnr].sitevalue > 0 && land[lnr].sitevalue < MAXKINGDOMS &&
        siteattr(fnr, SITE_THRONE)) {
      boxtext(0, "This Throne of Quellaris has been claimed by %s", kingdom[land[lnr].sitevalue].name);
      boxvspace(5);
    }
    boxmarker(IT_LEFT);
    sitelines(fnr);
    // Number 0 counts as no description, and an empty text also leaves out the gap above it.
    if (const int32_t d = sitedescr(fnr); d > 0 && descrdata[d][0]) {
      boxvspace(3);
      boxtextw(0, 350, descrdata[d]);
    }
    boxmarker(IT_CENTRE);
    boxvspace(3);
    boxtext(SITEEXIT, "Exit");
    addshortcut(SITEEXIT, 27);
    addshortcut(SITEEXIT, 13);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // An action of 0 or below closes this box too, while castlebox stays open until its exit
    // action comes.
    if (a == SITEEXIT || a <= 0) return;
  }
}

void castlebox(int32_t player, int32_t lnr, int32_t forttype) {
  // A type past the table would read beyond it: refused as a negative one is.
  failif(forttype < 0 || forttype >= FORTROWS, "castlebox: bad type");
  if (forttype < 0 || forttype >= FORTROWS) return;
  // Without a valid province the box still opens: administration and supply show 0, defence comes
  // from the fort table, and the extra buildings and status stay empty.
  const bool inland = lnr >= 0 && lnr < MAXLANDS;
  const fortrow &f = fortdata[forttype];
  for (;;) {
    cleargui();
    setboxw(250);
    boxtitle("%s", f.name ? f.name : "");
    boxmarker(IT_CENTRE);
    setfontscale(3.5f);
    boxsprite(0, IB_SHEET, f.picture, 4);
    setfontscale(1);
    boxvspace(2);
    boxstripe(0, 250);
    boxtext(0, "Stats");
    boxmarker(IT_LEFT);
    statline("fortadmin", "Administration %d", inland ? fortadmin(lnr) : 0);
    statline("fortsupply", "Supply storage %d", inland ? fortsupply(lnr) : 0);
    statline("forttime", "Time to build %d", f.months);
    // The cost depends on the player and the fort type, so it needs no province.
    statline("fortcost", "Cost %d", fortcost(player, forttype));
    statline("fortdef", "Defence %d", inland ? fortdef(forttype, lnr) : f.defence);
    boxvspace(5);
    boxmarker(IT_CENTRE);
    boxstripe(0, 250);
    boxtext(0, "Extra Buildings");
    boxmarker(IT_LEFT);
    for (int32_t i = 0; inland && i < 8; i++) {
      const int32_t b = land[lnr].fortopts[i];
      // A number of 0 or below ends the list, while one past the table or without a name is only
      // skipped and later entries still show.
      if (b <= 0) break;
      if (b >= FORTROWS || !fortdata[b].name) continue;
      boxtext(0, "%s", fortdata[b].name);
      const int32_t d = finddescr("fort %s", fortdata[b].name);
      if (d > 0) boxhelp("%s", descrtext(d));
    }
    boxvspace(5);
    boxmarker(IT_CENTRE);
    boxstripe(0, 250);
    boxtext(0, "Status");
    boxmarker(IT_LEFT);
    // Province 0 passes the inland test but gets no status line.
    if (lnr > 0 && inland) {
      const landrec &l = land[lnr];
      // The siege state comes from comparing two owners with the player. Holding the fort but not
      // the land means the player is besieged, and the remaining defence is shown. Holding both
      // means no siege. Holding only the land gives the siege line without the defence, and
      // holding neither gives no line at all.
      if (l.fortowner == player && l.owner != player) {
        boxtext(0, "Fort is under siege");
        boxtext(0, "Defence left %d", l.defleft);
      } else if (l.fortowner == player && l.owner == player) {
        boxtext(0, "Fort is not under siege");
      } else if (l.owner == player) {
        boxtext(0, "Fort is under siege");
      }
    }
    boxvspace(5);
    boxmarker(IT_CENTRE);
    boxtext(FORTEXIT, "Exit");
    addshortcut(FORTEXIT, 27);
    addshortcut(FORTEXIT, 13);
    addshortcut(FORTEXIT, 'f');
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == FORTEXIT) return;
  }
}
