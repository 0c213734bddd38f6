/*
 * Points the shared hook tables at these functions, so calls through the hooks reach them only
 * after initmagic has run.
 */
#include "magic/magicinit.h"
#include "battle/damage.h"
#include "game/armies.h"
#include "game/unithooks.h"
#include "magic/aging.h"
#include "magic/items.h"

void initmagic() {
  unit_hooks.getiba = getiba;
  unit_hooks.getitem = getitem;
  unit_hooks.catchupage = catchupage;
  army_hooks.getitemf = getitemf;
  initdamagehook();
}
