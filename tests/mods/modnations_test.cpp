// The nation section, case by case over the nation's record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "mods/modexec.h"
#include "mods/modparse.h"
#include "tests/mods/modfixture.h"

namespace {

using ModNations = ModTest;

const int32_t NEWNAT = 100;  // the first free mod nation

// Returns the value of the first entry with the code and, through count, how many entries carry
// it. Codes such as 52, the start sites, may occur more than once, so one value alone does not
// tell the whole state.
int32_t natattrof(int32_t n, int32_t code, int32_t *count = nullptr) {
  int32_t v = 0, k = 0;
  // Used entries are packed from the front; the first id that is not positive ends the list.
  for (int32_t i = 0; i < NATIONATTRS && nationdata[n].featid[i] > 0; i++)
    if (nationdata[n].featid[i] == code) {
      if (!k) v = nationdata[n].featval[i];
      k++;
    }
  if (count) *count = k;
  return v;
}
int32_t natcount(int32_t n, int32_t code) {
  // Needs no initial value, since natattrof writes the count whenever it is given a pointer.
  int32_t k;
  natattrof(n, code, &k);
  return k;
}
// Copies the list up to and including its end marker, so the expected lists below finish with -1.
// Units stand before -2, commanders before -3, foreign units before -4 and foreign commanders
// before -1.
std::vector<int32_t> natrecruit(int32_t n) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < NATIONRECRUIT; i++) {
    out.push_back(nationdata[n].recruit[i]);
    // The test comes after the push so that the marker is kept. A row without an end marker would
    // give NATIONRECRUIT entries.
    if (nationdata[n].recruit[i] == NR_END) break;
  }
  return out;
}
// The first entry that names the monster decides whether it is allowed.
int32_t natgod(int32_t n, int32_t m) {
  // A positive entry allows the monster and a negated one forbids it, and the search stops at the
  // first of either. That is why #addgod 50 followed by #delgod 50 still gives 1, and the reverse
  // order 0.
  for (int32_t i = 0; i < NATIONGODS && nationdata[n].pretenders[i]; i++)
    if (nationdata[n].pretenders[i] == m || nationdata[n].pretenders[i] == -m) return nationdata[n].pretenders[i] > 0;
  // Neither allowed nor forbidden, so a check for 0 cannot pass merely because the list does not
  // name the monster.
  return -1;
}

TEST_F(ModNations, Cases) {
  // Several cases turn on order or range. #defmult1 20 after 30 leaves the 30, while #defmult2 150
  // is held to 100. Of the three #selectnation commands only 199 is taken, hence the two refusals.
  runmodcases({
      {"a new nation named becomes active in the middle era", "#newnation\n#name \"Briarholt\"\n#end", 0,
       [] { return nationdata[NEWNAT].state == 0 && nationdata[NEWNAT].era == 2 && modnation == NEWNAT; }},
      {"an era given first is kept", "#newnation\n#era 3\n#name \"Briarholt\"\n#end", 0,
       [] { return nationdata[NEWNAT].era == 3; }},
      {"selectnation takes 5..199 only", "#selectnation 199\n#end\n#selectnation 4\n#selectnation \"Varn\"\n", 2,
       [] { return true; }},
      {"addreccom on -2, -1 completes the markers first", "#newnation\n#addreccom 18\n#end", 0,
       [] { return natrecruit(NEWNAT) == std::vector<int32_t>{-2, 18, -3, -4, -1}; }},
      {"every kind before its marker",
       "#newnation\n#addrecunit 18\n#addreccom 34\n#addforeignunit 30\n#addforeigncom 35\n#end", 0,
       [] { return natrecruit(NEWNAT) == std::vector<int32_t>{18, -2, 34, -3, 30, -4, 35, -1}; }},
      {"addgod then delgod leaves it allowed", "#selectnation 5\n#cleargods\n#addgod 50\n#delgod 50\n#end", 0,
       [] { return natgod(5, 50) == 1; }},
      {"delgod then addgod leaves it forbidden", "#selectnation 5\n#cleargods\n#delgod 50\n#addgod 50\n#end", 0,
       [] { return natgod(5, 50) == 0; }},
      {"defmult 20 is ignored", "#selectnation 5\n#defmult1 30\n#defmult1 20\n#defmult2 150\n#end", 0,
       [] { return natattrof(5, 80) == 30 && natattrof(5, 82) == 100; }},
      {"hero -1 removes the heroes", "#selectnation 5\n#hero1 18\n#hero1 -1\n#multihero1 30\n#end", 0,
       [] { return natcount(5, 139) == 0 && natattrof(5, 145) == 30; }},
      {"two start sites, then none",
       "#selectnation 5\n#clearsites\n#startsite \"Mine of the Cyclops\"\n#startsite \"Mine of the Cyclops\"\n#end\n"
       "#selectnation 6\n#startsite \"Mine of the Cyclops\"\n#clearsites\n#end",
       0, [] { return natcount(5, 52) == 2 && natcount(6, 52) == 0; }},
      {"startcom after startunittype1 removes the unit type",
       "#selectnation 5\n#startunittype1 18\n#startunitnbrs1 900\n#startcom 34\n#end\n"
       "#selectnation 6\n#startcom 34\n#startunittype1 18\n#startunitnbrs1 0\n#end",
       0,
       [] {
         // Nation 5 names its commander last, which takes away both the unit type (91) and its
         // number (92). Nation 6 names the commander first and keeps type 18; its number 0 leaves
         // no entry 92.
         return natattrof(5, 90) == 34 && natcount(5, 91) == 0 && natcount(5, 92) == 0 && natattrof(6, 91) == 18 &&
                natcount(6, 92) == 0;
       }},
      {"table keywords: temple picture held to the check's range, homerealm added",
       "#selectnation 5\n#templepic 150\n#homerealm 3\n#homerealm 4\n#end", 0,
       [] { return natattrof(5, 138) == 99 && natcount(5, 289) >= 2; }},
      {"refused commands", "#selectnation 5\n#nametype 3\n#name \"\"\n#addgod 7001\n#descr \"\"\n#startsite\n#end", 5,
       [] { return nationdata[5].name[0] != 0; }},
  });
}

TEST_F(ModNations, AFullRecruitmentListKeepsItsMarkers) {
  std::string text = "#newnation\n";
  // As many inserts as the row has words. The markers need four of the 42, so the last four of
  // these inserts must fail, and the command added below makes five refusals.
  for (int32_t i = 0; i < NATIONRECRUIT; i++) text += "#addrecunit 18\n";
  text += "#addforeigncom 35\n#end\n";
  // -2 -3 -4 -1 take four words: 38 units fit, four are refused, and so is
  // the foreign commander.
  runmodcases({{"a full list refuses the insert", text.c_str(), 5, [] {
                  // The size alone would also fit a row that had lost its end marker, because
                  // natrecruit stops at the bound too. The four markers in words 38 to 41 show
                  // that no unit overwrote them.
                  const std::vector<int32_t> r = natrecruit(NEWNAT);
                  return r.size() == NATIONRECRUIT && r[38] == -2 && r[39] == -3 && r[40] == -4 && r[41] == -1;
                }}});
}

}  // namespace
