// Scenario "mages": the "battle" scenario with mages leading the two armies
// that meet on the border, each side with a book of battle spells and a
// script that opens with a bolt and then leaves the choice to the mage.
#pragma once

void magesscenario();
