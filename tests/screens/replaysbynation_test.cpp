// The battle list of a province: its title and its rows name the nations
// that fought, not their gods.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "game/armies.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/guardwords.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "gui/guidata.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/game/testgame_battle.h"
#include "tests/support/game/testgames.h"
#include "turn/screens/replays.h"
#include "turn/turnload.h"

namespace {

const char *const GAME = "battle";
// The gods, named apart from their nations.
const char *const GODS[3] = {"Veiled Lantern", "Ashen Warden", "Ninefold Maw"};

// The battle game, with an army of C's capital sent against B's army in
// the province where B storms C's fort: two battles listed under it.
void hostgame() {
  freshgamedirs();
  resetgeneral();
  setguardwords();
  delvcrs();
  ASSERT_TRUE(maketestgame(GAME));
  const int32_t nations[3] = {FIXA, FIXB, FIXC};
  for (int32_t i = 0; i < 3; i++) mystrcpy(kingdom[nations[i]].name, GODS[i], KDMNAMELEN);
  const int32_t c = popgang(unit[17].mnr, unit[21].mnr, 5, FIXC, FIXCAPC);
  ASSERT_GE(c, 0);
  com[c].host_order = 1;
  com[c]._a1 = BATSTORMED;
  unitrec &u = unit[com[c].unr];
  u.fxid[3] = 310;  // the computer player keeps the order written here
  u.fxval[3] = 1;
  writetestgame(GAME);
  ASSERT_EQ(hostfixed(GAME, FIXTURETURN), 0);
}

// Whether any area or box title of the window holds the text.
bool showsanywhere(const std::string &text) {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && std::string(guiareas[i].text).find(text) != std::string::npos) return true;
  for (int32_t b = 0; b <= highestbox; b++)
    if (std::string(boxes[b].title).find(text) != std::string::npos) return true;
  return false;
}

class ReplaysByNation : public ScreenTest {};

TEST_F(ReplaysByNation, TheListOfAProvinceNamesTheNationsNotTheirGods) {
  hostgame();
  if (HasFatalFailure()) return;
  loadedturn lt;
  ASSERT_EQ(loadturn(FIXA, GAME, &lt), LOAD_PLAYED);
  ASSERT_GE(lt.replays, 2);
  // The rows the list should show: each battle of the province, the
  // attacker before the defender, by the turn file's replays.
  std::vector<std::string> rows;
  int32_t turn = -1;
  FILE *f = readfileheader(GAME, 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  for (int32_t i = 0; i < lt.replays; i++) {
    int32_t blnr = -1, provarg = -1, def = -1, att = -1, seed = 0;
    ASSERT_TRUE(findvcr(f, 0) && rvcri(&blnr, &provarg, &def, &att, &seed, f));
    if (provarg != BATSTORMED) continue;
    ASSERT_TRUE(att >= FIXA && att <= FIXC && def >= FIXA && def <= FIXC) << att << " " << def;
    rows.push_back(std::string(land[blnr].name) + ", " + nationdata[att].name + " vs " + nationdata[def].name);
  }
  fclose(f);
  ASSERT_EQ(rows.size(), 2u) << "C's attack on B and B's storming of C's fort";
  for (int32_t k : {FIXA, FIXB, FIXC}) ASSERT_NE(std::string(nationdata[k].name), kingdom[k].name);

  const std::string title = std::string("the battles of ") + nationdata[FIXA].name;
  uiscript s;
  s.name = "battlesbynation";
  s.steps = {uicheck(title,
                     [&] {
                       for (const std::string &r : rows)
                         if (!uihastext(r)) uifail("no row \"" + r + "\"");
                       for (const char *god : GODS)
                         if (showsanywhere(god)) uifail(std::string("the god ") + god + " is named");
                     }),
             uikey(title, SDLK_ESCAPE)};
  EXPECT_EQ(uirun(s, [&] { viewvcrs(FIXA, BATSTORMED, lt.replays, GAME); }), "");
}

}  // namespace
