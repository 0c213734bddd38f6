/*
 * Turns event rows into short developers' words and writes them as an HTML page. A row's
 * requirements and effects are parallel lists of kinds and values that end at the first zero kind
 * or at the array's end. Each kind is looked up in the word tables and its text is appended to a
 * static buffer, one for requirements and one for effects. The page dump files unchained events by
 * nation and rarity, then gathers those with a chain code in a last table, and both parts build
 * their rows through the same two text functions.
 */
#include <cstdio>
#include <cstring>

#include "foundation/html.h"
#include "foundation/strings.h"
#include "game/records_numbers.h"
#include "game/names.h"
#include "gamedata/events.h"
#include "gamedata/nations.h"
#include "info/datadumps.h"
#include "magic/aging.h"

namespace eventtexts_file {
namespace {

// ABSENT is the default that tells a missing code from one whose value is 0 or negative.
// REQ_NATION chooses an event's table on the page.
enum { EVTTEXTLEN = 1000, REQ_NATION = 47, EFF_CODE = 93, ABSENT = 88888 };

struct codeword {
  int32_t code;
  const char *word;
};
// Requirements; the monster codes name the type.
const codeword reqwords[] = {
    {1, "lab"},          {2, "pop"},           {3, "coast"},        {4, "temple"},        {5, "land"},
    {6, "minunrest"},    {7, "maxunrest"},     {8, "mintroops"},    {9, "maxtroops"},     {10, "gem"},
    {11, "commander"},   {12, "orvane"},       {13, "mountain"},    {14, "forest"},       {15, "farm"},
    {16, "maxorvane"},   {17, "nativesoil"},   {18, "nation"},      {19, "myorvane"},     {20, "turn"},
    {21, "fullowner"},   {23, "notnation"},    {24, "swamp"},       {25, "waste"},        {27, "season"},
    {28, "noseason"},    {29, "freesites"},    {30, "freshwater"},  {31, "era"},          {32, "noera"},
    {34, "humanoidres"}, {35, "researcher"},   {37, "capital"},     {38, "maxturn"},      {39, "pathfire"},
    {40, "pathair"},     {41, "pathwater"},    {42, "pathearth"},   {43, "pathastral"},   {44, "pathdeath"},
    {45, "pathnature"},  {46, "pathblood"},    {49, "foundsite"},   {50, "hiddensite"},   {51, "site"},
    {52, "nearbysite"},  {53, "rare"},         {54, "mindef"},      {55, "maxdef"},       {56, "poptype"},
    {57, "fort"},        {58, "unique"},       {59, "code"},        {60, "nomonster"},    {61, "monster"},
    {62, "claimedthrone"}, {63, "unclaimedthrone"}, {64, "pop0ok"}, {100, "chaos"},       {101, "lazy"},
    {102, "cold"},       {103, "death"},       {104, "unluck"},     {105, "unmagic"},     {110, "order"},
    {111, "prod"},       {112, "heat"},        {113, "growth"},     {114, "luck"},        {115, "magic"},
};
// Effects with a number.
const codeword effwords[] = {
    {1, "nation"},          {8, "landgold"},        {9, "landprod"},        {10, "kill"},
    {11, "emigration"},     {12, "unrest"},         {13, "lab"},            {40, "id"},
    {41, "magicitem"},      {42, "gold"},           {43, "neworv"},         {44, "addequip"},
    {47, "fort"},           {49, "mercenary"},      {50, "defence"},        {51, "temple"},
    {52, "revolt"},         {60, "visitors"},       {61, "curse"},          {62, "disease"},
    {64, "incorv"},         {65, "newsite"},        {69, "worldunrest"},    {71, "worldincscale"},
    {72, "worldincscale2"}, {73, "worldincscale3"}, {74, "worlddecscale"},  {75, "worlddecscale2"},
    {76, "worlddecscale3"}, {77, "researchaff"},    {78, "taxboost"},       {79, "worldritrebate"},
    {80, "worldincorv"},    {81, "incpop"},         {82, "revealsite"},     {93, "code"},
    {95, "strikeunits"},    {96, "revealprov"},     {97, "linger"},         {98, "worlddarkness"},
    {99, "worldcurse"},     {100, "worlddisease"},  {101, "worldmark"},     {102, "worldheal"},
    {103, "worldage"},
};
// Effects naming one monster of the type.
const codeword effmonwords[] = {
    {2, "assassin"},     {63, "killmon"},     {66, "stealthcom"},   {68, "killcom"},     {83, "fireboost"},
    {84, "airboost"},    {85, "waterboost"},  {86, "earthboost"},   {87, "astralboost"}, {88, "deathboost"},
    {89, "natureboost"}, {90, "bloodboost"},  {91, "holyboost"},    {104, "1unit"},
};
// Effects naming a magic path.
const codeword effpathwords[] = {{14, "1d3vis"}, {15, "1d6vis"}, {17, "2d6vis"},
                                 {18, "3d6vis"}, {19, "4d6vis"}, {53, "gemloss"}};
// Indexed by the value of a scale effect, 0 to 5; the next table is indexed by its code less 54.
const char *const scalewords[6] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};
const char *const effscalewords[6] = {"incscale", "incscale2", "incscale3", "decscale", "decscale2", "decscale3"};

// Scans from the front, so the first row wins and the tables need no order. The null result lets a
// caller try the next table or fall back to bare numbers.
const char *wordof(const codeword *t, size_t n, int32_t code) {
  for (size_t i = 0; i < n; i++)
    if (t[i].code == code) return t[i].word;
  return nullptr;
}
// The row count comes from sizeof, so t must be the array itself; a pointer would give a wrong
// count.
#define WORDOF(t, code) wordof(t, sizeof t / sizeof t[0], code)

// Separate buffers, so an event's requirement text and effect text can be held at the same time.
char reqbuf[EVTTEXTLEN], effbuf[EVTTEXTLEN];

// Reads event 0 too, unlike evtreqval.
int32_t reqof(const evtrow &e, int32_t code, int32_t def) {
  for (int32_t i = 0; i < EVTREQS && e.reqkind[i] != 0; i++)
    if (e.reqkind[i] == code) return e.reqval[i];
  return def;
}
// The first matching effect wins, and def comes back when none matches, so def must be a value the
// caller can tell from a real one.
int32_t effof(const evtrow &e, int32_t code, int32_t def) {
  for (int32_t i = 0; i < EVTEFFS && e.effkind[i] != 0; i++)
    if (e.effkind[i] == code) return static_cast<int32_t>(e.effval[i]);
  return def;
}

// Checks the array bounds only; a row behind the EVT_END mark still passes.
bool validevent(int32_t evtnr) { return evtnr >= 0 && evtnr < EVENTROWS; }

void eventrow(int32_t ev) {
  const evtrow &e = evtdata[ev];
  html_cell("%d", e.rarity);
  // The text goes in as an argument, so a percent sign in it is not read as a format; a null text
  // gives an empty cell.
  html_cell("%s", e.text ? e.text : "");
  html_cell("%s", evtreqtext(ev));
  html_cell("%s", evtefftext(ev));
}

void columnheads() {
  html_cell("r");
  html_cell("message");
  html_cell("requirement____________");
  html_cell("effect_________________");
}

// A chain code among the requirements or the effects is enough, whatever its value, 0 included.
bool chained(const evtrow &e) { return reqof(e, REQ_CODE, ABSENT) != ABSENT || effof(e, EFF_CODE, ABSENT) != ABSENT; }

}  // namespace
}  // namespace eventtexts_file
using namespace eventtexts_file;

const char *evtreqtext(int32_t evtnr) {
  // The text is built by appending, so the last call's words must go first; a bad event number
  // then returns an empty text.
  reqbuf[0] = 0;
  if (!validevent(evtnr)) return reqbuf;
  const evtrow &e = evtdata[evtnr];
  for (int32_t i = 0; i < EVTREQS && e.reqkind[i] != 0; i++) {
    const int32_t code = e.reqkind[i], v = e.reqval[i];
    // The nation is left out of the words, as the page shows it in the table's heading.
    if (code == REQ_NATION) continue;
    const char *w = WORDOF(reqwords, code);
    // A code without a word keeps its number: kind 200 with value 3 becomes "r200 3, ".
    if (!w)
      catf(reqbuf, EVTTEXTLEN, "r%d %d, ", code, v);
    else if (code == 60 || code == 61)
      catf(reqbuf, EVTTEXTLEN, "%s %s, ", w, montypename(v, 1));
    else
      catf(reqbuf, EVTTEXTLEN, "%s %d, ", w, v);
  }
  tidytext(reqbuf, 0);
  return reqbuf;
}

// Tries the word tables and code ranges in turn, and the first that fits decides the form. Where
// the code itself holds a count, it is worked out by subtraction: 21 gives "2com", 24 gives
// "1d6units" and 39 gives "16d6units". Code 56 with value 2 gives "incscale3 Cold", while a scale
// outside 0 to 5 leaves the name blank. Codes that fit nowhere are shown as "e" and their number.
const char *evtefftext(int32_t evtnr) {
  effbuf[0] = 0;
  if (!validevent(evtnr)) return effbuf;
  const evtrow &e = evtdata[evtnr];
  for (int32_t i = 0; i < EVTEFFS && e.effkind[i] != 0; i++) {
    const int32_t code = e.effkind[i], v = static_cast<int32_t>(e.effval[i]);
    const char *w;
    if ((w = WORDOF(effwords, code)))
      catf(effbuf, EVTTEXTLEN, "%s %d, ", w, v);
    else if ((w = WORDOF(effmonwords, code)))
      catf(effbuf, EVTTEXTLEN, "%s %s, ", w, montypename(v, 1));
    else if (code == 92)
      catf(effbuf, EVTTEXTLEN, "1d3units %s, ", montypename(v, 2));
    else if (code >= 20 && code <= 23)
      catf(effbuf, EVTTEXTLEN, "%dcom %s, ", code - 19, montypename(v, 1));
    else if (code >= 24 && code <= 39)
      catf(effbuf, EVTTEXTLEN, "%dd6units %s, ", code - 23, montypename(v, 2));
    else if ((w = WORDOF(effpathwords, code)))
      catf(effbuf, EVTTEXTLEN, "%s %s, ", w, pathword(static_cast<uint32_t>(v)));
    else if (code >= 54 && code <= 59)
      catf(effbuf, EVTTEXTLEN, "%s %s, ", effscalewords[code - 54], v >= 0 && v < 6 ? scalewords[v] : "");
    else
      catf(effbuf, EVTTEXTLEN, "e%d %d, ", code, v);
  }
  tidytext(effbuf, 0);
  return effbuf;
}

void eventsdump() {
  countsupercommon();
  htmltablewidth = 900;
  html_open("events.html");
  // Pass -1 takes the events without a nation requirement, since reqof then returns its default of
  // -1; the later passes take one nation each.
  for (int32_t n = -1; n < MAXKINGDOMS; n++) {
    bool open = false;
    for (int32_t r = -2; r <= 20; r++) {
      for (int32_t ev = 0; ev < EVENTROWS && evtdata[ev].rarity != EVT_END; ev++) {
        const evtrow &e = evtdata[ev];
        if (e.rarity != r || reqof(e, REQ_NATION, -1) != n || chained(e)) continue;
        // The table is opened by its first matching event, so a nation or rarity without events
        // leaves no empty heading.
        if (!open) {
          html_begintable(4);
          if (n >= 0) {
            html_header(HTML_WHITE, "Random Events for %s", nationdata[n].name);
          } else {
            html_header(HTML_WHITE, "Random Events, rarity %d", r);
            columnheads();
          }
          open = true;
        }
        eventrow(ev);
      }
      // General events get a table for each rarity, so it closes here. A nation's table stays open
      // through the rarities and closes after the loop.
      if (open && n < 0) {
        html_endtable();
        html_puts("<br><br>");
        open = false;
      }
    }
    if (open) {
      html_endtable();
      html_puts("<br><br>");
    }
  }
  html_begintable(4);
  html_header(HTML_WHITE, "Random Event Chains");
  columnheads();
  // Chained events were skipped above and are listed here in table order, whatever their nation or
  // rarity.
  for (int32_t ev = 0; ev < EVENTROWS && evtdata[ev].rarity != EVT_END; ev++)
    if (chained(evtdata[ev])) eventrow(ev);
  html_endtable();
  html_close();
}
