// The shipped content: every table's size, every row that the rules name
// where they expect it, and values that fit what the rules do with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "game/monflags.h"
#include "game/records_numbers.h"
#include "gamedata/events.h"
#include "gamedata/forts.h"
#include "gamedata/items.h"
#include "gamedata/mercs.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"
#include "gamedata/nations.h"
#include "gamedata/population.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gamedata/indepspells.h"
#include "gamedata/summonpicks.h"
#include "gamedata/uniquenames.h"
#include "gamedata/weapons.h"

// Ties fixed monster numbers to the names expected there. An entry with a name must match the
// monster row letter for letter, so renaming a type in the table means changing it here too. An
// entry with nullptr only requires that the row exists and is not spare.
static const struct {
  int16_t mnr;
  const char *name;  // none where the rules give the number only
} namedmons[] = {
    {1, nullptr},
    {17, "Archer"},
    {18, "Militia"},
    {19, "Heavy Cavalry"},
    {20, "Heavy Cavalry"},
    {21, "Heavy Cavalry"},
    {22, "Knight"},
    {23, "Knight Commander"},
    {24, "Light Cavalry"},
    {25, "Light Cavalry"},
    {26, "Light Cavalry"},
    {28, "Light Infantry"},
    {29, "Light Infantry"},
    {30, "Militia"},
    {31, "Militia"},
    {32, "Archer"},
    {33, "Archer"},
    {34, "Commander"},
    {35, "Commander"},
    {36, "Commander"},
    {38, "Heavy Infantry"},
    {39, "Heavy Infantry"},
    {40, "Heavy Infantry"},
    {44, "Mounted Commander"},
    {45, "Mounted Commander"},
    {46, "Mounted Commander"},
    {47, "Crossbowman"},
    {48, "Crossbowman"},
    {49, "Crossbowman"},
    {50, "Slinger"},
    {55, "Longbowman"},
    {82, "Cindrian Infantry"},
    {85, nullptr},
    {86, nullptr},
    {87, nullptr},
    {88, "Fiend of Darkness"},
    {89, nullptr},
    {92, "Cloud Mage"},
    {93, "Wind Master"},
    {94, "Conjurer"},
    {95, "Circle Master"},
    {96, "Azure Initiate"},
    {97, "Azure Mage"},
    {98, "Pyromancer"},
    {99, "Adept of the Burning River"},
    {102, "Initiate of the Deep"},
    {103, "Hydromancer"},
    {105, "Woodhenge Druid"},
    {110, "Atlantian Militia"},
    {112, nullptr},
    {118, nullptr},
    {119, "Warlord"},
    {121, nullptr},
    {122, "Bloodhenge Druid"},
    {123, "Wolf Tribe Archer"},
    {124, "Wolf Tribe Warrior"},
    {125, "Woodsman Blowpipe"},
    {126, "Woodsman"},
    {135, "Knight of the Chalice"},
    {136, "Horse Tribe Chief"},
    {137, "Horse Tribe Cavalry"},
    {138, nullptr},
    {139, "Barbarian"},
    {140, "Barbarian"},
    {141, "Barbarian Chief"},
    {147, "Barbarian Lord"},
    {150, "War Elephant"},
    {156, "Cyclops"},
    {160, nullptr},
    {170, "Shaman"},
    {171, "Slave Warrior"},
    {174, "Triton"},
    {175, "Triton Guard"},
    {176, "Triton"},
    {177, nullptr},
    {178, "Lich"},
    {179, "Master Lich"},
    {183, nullptr},
    {184, nullptr},
    {185, "Bane"},
    {186, nullptr},
    {187, "Longdead Legionnaire"},
    {188, "Mound King"},
    {189, "Longdead Horseman"},
    {190, "Mound King"},
    {191, "Longdead"},
    {192, "Longdead"},
    {193, "Longdead"},
    {194, "Longdead"},
    {195, "Longdead"},
    {196, nullptr},
    {197, "Soulless"},
    {198, "Ghoul"},
    {202, nullptr},
    {203, nullptr},
    {204, nullptr},
    {205, "Raptor"},
    {206, "Shambler"},
    {207, "Shambler Chief"},
    {213, "Salamander"},
    {217, "Flagellant"},
    {235, "War Minotaur"},
    {240, "Priest"},
    {241, "High Priest"},
    {252, "Harab Seraph"},
    {255, "Wailing Lady"},
    {260, nullptr},
    {269, "Wyrm"},
    {270, "Arch Druid"},
    {271, "Burgmeister Guard"},
    {272, "Hoburg Champion"},
    {273, "Hoburg Crossbow"},
    {274, nullptr},
    {278, "Jotun Spearman"},
    {279, "Jotun Axeman"},
    {284, nullptr},
    {286, "Maceman"},
    {287, "Swordsman"},
    {289, "Pikeneer"},
    {297, "Phantasmal Warrior"},
    {299, "Wight Mage"},
    {302, "Wizard"},
    {303, nullptr},
    {304, nullptr},
    {305, nullptr},
    {307, nullptr},
    {308, nullptr},
    {309, "Ice Druid"},
    {310, "Necromancer"},
    {311, nullptr},
    {312, "Wizard"},
    {313, "Manikin"},
    {314, nullptr},
    {315, nullptr},
    {316, "Longdead Giant"},
    {317, "Soulless"},
    {318, nullptr},
    {319, nullptr},
    {321, "Shaman"},
    {323, nullptr},
    {324, nullptr},
    {326, nullptr},  // the blood slave of battles, hunts and letters
    {327, nullptr},
    {328, nullptr},
    {329, "Spectral Mage"},
    {330, "Dark Vines"},
    {332, "Starspawn"},
    {339, "Sorcerer"},
    {341, "Illusionist"},
    {343, "Sorceress"},
    {344, "Sorceress"},
    {346, "Crystal Sorceress"},
    {347, "Crystal Priestess"},
    {348, "Amazon"},
    {349, "Garnet Sorceress"},
    {350, "Garnet Priestess"},
    {351, "Amazon"},
    {352, "Jade Sorceress"},
    {353, "Jade Priestess"},
    {354, "Amazon"},
    {355, "Onyx Sorceress"},
    {356, "Onyx Priestess"},
    {357, "Amazon"},
    {361, "Vine Man"},
    {362, "Vine Ogre"},
    {363, "Enchantress"},
    {364, "Enchantress"},
    {366, "Eternal Knight"},
    {367, "Pegasus Rider"},
    {369, "Nightmare"},
    {370, "Jade Maiden"},
    {374, nullptr},
    {382, nullptr},
    {394, "Lamia"},
    {399, nullptr},
    {403, "Horned Serpent"},
    {404, "Vampire Lord"},
    {405, "Vampire"},
    {406, "Triton Commander"},
    {408, nullptr},
    {409, nullptr},
    {411, nullptr},
    {415, nullptr},
    {416, nullptr},
    {423, "Lizard Warrior"},
    {436, nullptr},
    {437, "Jotun Herse"},
    {438, "Kraken"},
    {439, "Mound Fiend"},
    {440, "Paladin"},
    {442, "Shade Beast"},
    {446, "Lord of the Plague Wind"},
    {447, "Troglodyte"},
    {449, nullptr},
    {452, "Behemoth"},
    {462, nullptr},
    {471, "Golem"},
    {474, "Living Statue"},
    {475, "Crusher"},
    {483, "Hoburg Militia"},
    {487, "Chimera"},
    {488, "Ettin"},
    {490, nullptr},
    {491, "Harvester of Sorrows"},
    {511, "Winter Wolf"},
    {512, "Fall Bear"},
    {513, "Spring Hawk"},
    {514, "Kithaironic Lion"},
    {518, "Troll"},
    {519, "Troll King"},
    {520, "Wyvern"},
    {521, nullptr},
    {522, "Cave Drake"},
    {523, "Fire Drake"},
    {524, "Scorpion Beast"},
    {529, "Sea Father"},
    {533, "Wight"},
    {536, nullptr},
    {541, "Vaetti"},
    {542, "Stone Monstra"},
    {545, "Shark Knight"},
    {548, "Hoburg Hero"},
    {549, "Boar"},
    {552, "Animist"},
    {561, "Earth Gnome"},
    {564, "Sea Troll"},
    {565, "Sea Serpent"},
    {566, "Ghost"},
    {573, "Amber Clan Guard"},
    {574, "Amber Clan Triton"},
    {576, "Amber Clan Priest"},
    {577, "Triton Trooper"},
    {580, "Sea King"},
    {593, "Draconian"},
    {602, "Titan of Heaven"},
    {606, "Great Mother"},
    {608, nullptr},
    {609, "Lamia Queen"},
    {612, "Gryphon Rider"},
    {613, nullptr},
    {615, nullptr},
    {616, nullptr},
    {617, nullptr},
    {618, nullptr},
    {619, nullptr},
    {621, nullptr},
    {625, "Mummy"},
    {632, "Storm Demon"},
    {642, nullptr},
    {646, nullptr},
    {647, nullptr},
    {648, nullptr},
    {649, nullptr},
    {650, nullptr},
    {651, nullptr},
    {652, nullptr},
    {655, nullptr},
    {672, nullptr},
    {673, nullptr},
    {674, nullptr},
    {675, nullptr},
    {676, "Shade"},
    {677, nullptr},
    {681, nullptr},
    {682, nullptr},
    {712, nullptr},
    {713, nullptr},
    {715, nullptr},
    {716, nullptr},
    {717, nullptr},
    {718, nullptr},
    {736, "Ether Warrior"},
    {741, "Giant Mummy"},
    {750, nullptr},
    {751, nullptr},
    {752, nullptr},
    {753, nullptr},
    {754, nullptr},
    {755, nullptr},
    {756, nullptr},
    {757, nullptr},
    {758, nullptr},
    {759, nullptr},
    {762, nullptr},
    {768, "Watcher"},
    {778, "Divine Mummy"},
    {780, nullptr},
    {814, "Fire Snake"},
    {816, nullptr},
    {817, "Clayman"},
    {831, nullptr},
    {832, nullptr},
    {843, "Shade Lord"},
    {845, nullptr},
    {914, nullptr},
    {915, nullptr},
    {916, nullptr},
    {917, nullptr},
    {919, nullptr},
    {920, nullptr},
    {921, nullptr},
    {922, nullptr},
    {931, "Ivy King"},
    {932, "Hama Dryad"},
    {962, nullptr},
    {966, nullptr},
    {967, nullptr},
    {968, nullptr},
    {969, nullptr},
    {970, nullptr},
    {973, nullptr},
    {974, "Ichtyid"},
    {975, "Ichtyid Warrior"},
    {976, "Ichtyid Lord"},
    {980, nullptr},
    {981, nullptr},
    {994, nullptr},
    {995, nullptr},
    {996, nullptr},
    {997, nullptr},
    {1005, nullptr},
    {1006, nullptr},
    {1022, "Thrall"},
    {1060, "Triton Knight"},
    {1062, nullptr},
    {1063, nullptr},
    {1064, nullptr},
    {1065, "Merman"},
    {1067, "Merman Captain"},
    {1082, "Icarid"},
    {1093, nullptr},
    {1118, "Markata"},
    {1121, "Atavi Archer"},
    {1122, "Atavi Infantry"},
    {1127, "Atavi Chieftain"},
    {1148, nullptr},
    {1187, "Cataphract"},
    {1195, "Hoburg Priest"},
    {1196, "Hog Knight"},
    {1197, "Burgmeister"},
    {1198, "Horticulturist"},
    {1200, "Unfrozen Mage"},
    {1201, "Unfrozen Lord"},
    {1203, "Unfrozen"},
    {1204, "Elder Druid"},
    {1224, nullptr},
    {1234, nullptr},
    {1248, "Yamabushi"},
    {1260, "Ko-Oni"},
    {1296, nullptr},
    {1297, nullptr},
    {1298, nullptr},
    {1326, "Guhyaka"},
    {1328, "Yavana Archer"},
    {1329, "Yaksha"},
    {1330, "Yakshini"},
    {1353, "Blood Guard"},
    {1372, "Annunaki of the Sky"},
    {1381, "Great Eagle"},
    {1394, "Bakemono-Sho"},
    {1395, "Bakemono Archer"},
    {1406, nullptr},
    {1407, nullptr},
    {1417, "Amber Clan Mage"},
    {1419, "Amber Clan Guard"},
    {1461, "Troglodyte Lord"},
    {1463, "Pale One Commander"},
    {1465, "Pale One"},
    {1482, "Kappa"},
    {1514, "Shaman"},
    {1521, "Mind Lord"},
    {1529, "Slave Troll"},
    {1530, "Kappa Mage"},
    {1531, "Kappa Chief"},
    {1564, nullptr},
    {1565, nullptr},
    {1566, nullptr},
    {1568, nullptr},
    {1570, nullptr},
    {1571, nullptr},
    {1572, nullptr},
    {1574, nullptr},
    {1575, nullptr},
    {1576, nullptr},
    {1592, "Bear Tribe Warrior"},
    {1593, "Bear Tribe Warrior"},
    {1594, "Deer Tribe Warrior"},
    {1595, "Deer Tribe Archer"},
    {1596, "Wolf Tribe Shaman"},
    {1597, "Bear Tribe Shaman"},
    {1598, "Deer Tribe Shaman"},
    {1600, "Lion Tribe Warrior"},
    {1601, "Lion Tribe Archer"},
    {1602, "Lion Tribe Witch Doctor"},
    {1608, "Bakemono Shaman"},
    {1609, "Demon Priest"},
    {1610, "Jaguar Tribe Slinger"},
    {1611, "Jaguar Tribe Warrior"},
    {1612, "Jaguar Tribe Priest"},
    {1613, "Toad Tribe Warrior"},
    {1614, "Toad Tribe Shaman"},
    {1615, "Caveman"},
    {1616, "Caveman Champion"},
    {1639, nullptr},
    {1640, nullptr},
    {1653, nullptr},
    {1657, nullptr},
    {1658, nullptr},
    {1664, nullptr},
    {1684, "War Shambler"},
    {1704, "Centaur Warrior"},
    {1715, "Pisacha"},
    {1716, nullptr},
    {1717, nullptr},
    {1718, nullptr},
    {1720, nullptr},
    {1721, nullptr},
    {1722, nullptr},
    {1724, nullptr},
    {1725, nullptr},
    {1726, nullptr},
    {1727, nullptr},
    {1728, nullptr},
    {1729, nullptr},
    {1731, nullptr},
    {1732, nullptr},
    {1749, "Fir Bolg Militia"},
    {1750, "Fir Bolg Champion"},
    {1756, "Fir Bolg Warrior"},
    {1758, "Fir Bolg Slinger"},
    {1764, "Gana"},
    {1765, "Possessed Corpse"},
    {1768, nullptr},
    {1769, nullptr},
    {1770, nullptr},
    {2041, nullptr},
    {2042, nullptr},
    {2043, nullptr},
    {2044, nullptr},
    {2089, "Jigami"},
    {2119, nullptr},
    {2120, nullptr},
    {2121, nullptr},
    {2122, nullptr},
    {2123, nullptr},
    {2124, nullptr},
    {2131, "Gryphon"},
    {2163, "Enkidu Archer"},
    {2172, "Enkidu Soldier"},
    {2187, "Dryad"},
    {2201, nullptr},
    {2219, "Forest Troll"},
    {2220, "Troll Shaman"},
    {2221, "Troll Seithberender"},
    {2228, "Deer"},
    {2240, nullptr},
    {2241, nullptr},
    {2242, nullptr},
    {2243, nullptr},
    {2274, nullptr},
    {2336, nullptr},
    {2337, nullptr},
    {2338, nullptr},
    {2339, nullptr},
    {2340, nullptr},
    {2358, "Wormwood Witch"},
    {2361, "Black Witch"},
    {2364, nullptr},
    {2365, nullptr},
    {2366, nullptr},
    {2367, nullptr},
    {2382, "Turtle Tribe Triton"},
    {2383, "Shark Tribe Triton"},
    {2435, "Annunaki of Love and War"},
    {2437, "Annunaki of Growth and Rebirth"},
    {2446, "Neter of Kings"},
    {2451, nullptr},
    {2484, nullptr},
};

// Leaders and the troops that the recipes and the turn rules put under them.
static const int16_t ledpairs[][2] = {
    {23, 22},     {23, 30},     {23, 55},     {34, 17},     {34, 28},     {34, 30},     {34, 38},     {34, 50},
    {34, 150},    {35, 18},     {35, 28},     {35, 29},     {35, 30},     {35, 32},     {35, 33},     {35, 38},
    {35, 39},     {35, 40},     {35, 47},     {36, 29},     {36, 31},     {36, 32},     {36, 40},     {36, 48},
    {36, 49},     {44, 21},     {44, 26},     {44, 31},     {44, 40},     {45, 18},     {45, 19},     {45, 25},
    {45, 39},     {46, 20},     {46, 24},     {46, 26},     {46, 29},     {46, 30},     {46, 38},     {46, 1187},
    {92, 29},     {92, 33},     {92, 39},     {92, 40},     {93, 40},     {94, 33},     {94, 38},     {94, 39},
    {94, 40},     {95, 39},     {95, 40},     {95, 195},    {96, 29},     {96, 30},     {96, 975},    {96, 1684},
    {97, 279},    {98, 28},     {98, 29},     {99, 82},     {102, 206},   {102, 438},   {102, 564},   {103, 545},
    {103, 564},   {103, 573},   {103, 574},   {103, 577},   {105, 125},   {105, 126},   {105, 361},   {105, 1592},
    {105, 2228},  {119, 82},    {119, 213},   {122, 125},   {122, 330},   {136, 137},   {141, 123},   {141, 139},
    {141, 140},   {141, 1592},  {141, 1594},  {147, 140},   {156, 39},    {156, 316},   {170, 171},   {170, 423},
    {178, 191},   {178, 197},   {185, 191},   {185, 192},   {185, 193},   {185, 194},   {185, 533},   {187, 195},
    {188, 189},   {190, 189},   {190, 191},   {190, 192},   {190, 193},   {190, 194},   {190, 195},   {190, 196},
    {198, 198},   {207, 110},   {207, 206},   {240, 18},    {240, 22},    {240, 28},    {240, 29},    {240, 30},
    {240, 31},    {240, 38},    {240, 39},    {240, 40},    {241, 135},   {241, 217},   {252, 205},   {252, 317},
    {255, 566},   {269, 565},   {270, 549},   {270, 1592},  {299, 40},    {299, 190},   {299, 191},   {302, 31},
    {302, 40},    {302, 50},    {302, 235},   {309, 511},   {310, 29},    {310, 40},    {310, 188},   {310, 189},
    {310, 197},   {312, 31},    {312, 40},    {321, 171},   {329, 195},   {332, 736},   {332, 974},   {332, 975},
    {339, 40},    {341, 286},   {341, 287},   {341, 297},   {343, 40},    {343, 297},   {344, 40},    {344, 271},
    {344, 475},   {344, 512},   {344, 561},   {346, 348},   {349, 351},   {350, 351},   {350, 612},   {352, 354},
    {353, 354},   {353, 370},   {355, 357},   {356, 357},   {356, 369},   {363, 40},    {363, 362},   {364, 40},
    {366, 22},    {366, 38},    {366, 366},   {394, 394},   {394, 403},   {399, 284},   {404, 40},    {404, 405},
    {404, 1022},  {406, 174},   {406, 176},   {406, 438},   {406, 545},   {406, 577},   {406, 2383},  {437, 278},
    {437, 566},   {439, 40},    {439, 191},   {439, 198},   {446, 191},   {446, 632},   {471, 474},   {471, 542},
    {471, 768},   {487, 593},   {491, 88},    {491, 442},   {491, 676},   {519, 518},   {541, 518},   {541, 520},
    {541, 522},   {541, 541},   {548, 271},   {552, 361},   {552, 549},   {573, 574},   {580, 438},   {580, 564},
    {602, 40},    {602, 513},   {602, 1082},  {602, 2131},  {606, 361},   {606, 362},   {606, 561},   {609, 394},
    {613, 536},   {676, 442},   {741, 191},   {741, 452},   {741, 524},   {778, 625},   {780, 1768},  {843, 88},
    {843, 442},   {843, 676},   {845, 845},   {931, 361},   {931, 362},   {932, 932},   {976, 974},   {976, 975},
    {1060, 1060}, {1067, 1065}, {1127, 1118}, {1127, 1121}, {1127, 1122}, {1197, 1196}, {1200, 1203}, {1200, 1204},
    {1201, 1204}, {1224, 284},  {1329, 1326}, {1330, 1328}, {1353, 40},   {1353, 362},  {1372, 513},  {1372, 1381},
    {1372, 2131}, {1372, 2163}, {1372, 2172}, {1417, 1419}, {1461, 447},  {1463, 1465}, {1514, 171},  {1514, 1514},
    {1521, 206},  {1521, 1529}, {1530, 1482}, {1531, 1482}, {1596, 124},  {1597, 1593}, {1598, 1595}, {1600, 1600},
    {1602, 1601}, {1608, 1260}, {1608, 1394}, {1608, 1395}, {1609, 1260}, {1613, 1613}, {1614, 1613}, {1616, 1615},
    {1653, 1224}, {1715, 1715}, {1750, 1749}, {1750, 1756}, {1750, 1758}, {1764, 1764}, {1765, 1764}, {1769, 1768},
    {1770, 1770}, {2089, 289},  {2089, 1248}, {2187, 40},   {2187, 1704}, {2201, 511},  {2220, 2219}, {2221, 2219},
    {2240, 536},  {2358, 40},   {2358, 297},  {2358, 313},  {2361, 40},   {2361, 361},  {2435, 514},  {2437, 361},
    {2437, 362},  {2437, 932},  {2446, 39},   {2446, 523},  {2446, 814},  {2446, 817},
};

// Looked up by exact text through mitemnr, which must give a number above 0. Renaming an item in
// the item table without changing its entry here makes the lookup test fail.
static const char *const nameditems[] = {
    "Amulet of Antimagic",
    "Amulet of Missile Protection",
    "Amulet of Resilience",
    "Astral Serpent",
    "Bane Blade",
    "Barkskin Amulet",
    "Bear Claw Talisman",
    "Berserker Pelt",
    "Black Steel Full Plate",
    "Black Steel Helmet",
    "Black Steel Kite Shield",
    "Black Steel Tower Shield",
    "Bone Armor",
    "Boots of Long Strides",
    "Boots of Quickness",
    "Boots of Stone",
    "Boots of the Messenger",
    "Bracers of Protection",
    "Burning Pearl",
    "Carcator the Pocket Lich",
    "Cat Charm",
    "Champion's Skull",
    "Copper Plate",
    "Crown of Command",
    "Crown of Katafagus",
    "Crown of Ptah",
    "Crystal Heart",
    "Dancing Shield",
    "Dancing Trident",
    "Elf Bane",
    "Enchanted Shield",
    "Enchanted Spear",
    "Enchanted Sword",
    "Eye Shield",
    "Faithful",
    "Fenris' Pelt",
    "Fire Brand",
    "Fire Plate",
    "Flambeau",
    "Flesh Eater",
    "Girdle of Might",
    "Green Dragon Scale Mail",
    "Greenstone Armor",
    "Halberd of Might",
    "Hammer of the Cyclops",
    "Herald Lance",
    "Horned Helmet",
    "Horror Helmet",
    "Hydra Skin Armor",
    "Ice Pebble Staff",
    "Ice Sword",
    "Ivy Crown",
    "Knife of the Damned",
    "Lead Shield",
    "Lightning Rod",
    "Lightning Spear",
    "Lightweight Scale Mail",
    "Longbow of Accuracy",
    "Marble Armor",
    "Pendant of Luck",
    "Precious",
    "Rat Tail",
    "Raw Hide Shield",
    "Red Dragon Scale Mail",
    "Ring of Fire",
    "Ring of Sorcery",
    "Ring of the Warrior",
    "Robe of Invulnerability",
    "Robe of Shadows",
    "Robe of the Sea",
    "Robe of the Sorceress",
    "Rune Smasher",
    "Sceptre of Authority",
    "Scutata Volturnus",
    "Shield of the Accursed",
    "Shortsword",
    "Skull Staff",
    "Slave Collar",
    "Snake Ring",
    "Spell Focus",
    "Star of Heroes",
    "Summer Sword",
    "Sun Armor",
    "Sun Helmet",
    "Sun Shield",
    "Sun Sword",
    "The Admiral's Sword",
    "Thorn Staff",
    "Totem Shield",
    "Vial of Frozen Tears",
    "Vine Shield",
    "Vine Whip",
    "Wall Shaker",
    "Wave Breaker",
    "Weightless Scale Mail",
    "Weightless Tower Shield",
    "Wraith Sword",
};

// Looked up through sitename2nr. Unlike the items, a result of 0 is accepted, so a site may stand
// in the first row.
static const char *const namedsites[] = {
    "Bolivar's Tower of Reflections",
    "Catacombs",
    "Cave of Dark Rites",
    "Cave of Ghouls",
    "Halls of the Dead",
    "Jungle Temple",
    "Mine of the Cyclops",
    "Starke's Ice Cave",
    "Surakid's Tower",
    "The Desert of Ptah",
    "The Doom Cloud",
    "The Holy Crypt of Anre",
    "The Iron Caverns",
    "The Primal Forest",
    "The Queen's Galley",
    "Troll Pit",
};

// Marks a row that holds no type. Both spare and real depend on this exact text.
static const char *const SPARE = "Unused Type";

// Gives the number of rows before a table's end mark, which is also the index of the end row. Each
// table marks its end in a different field. An unknown table name gives 0, so a misspelt one makes
// a loop over it run no times. The count is made anew on each call.
static int32_t rows(const char *table) {
  // Turned into a std::string so that == compares the text and not the pointers.
  std::string t = table;
  int32_t n = 0;
  if (t == "mondata")
    while (n < MONROWS && mondata[n].spr != -1) n++;
  if (t == "spellab")
    while (n < SPELLABROWS && spellab[n].mnr >= 0) n++;
  // Weapons and armours end at -999 in dmg and def, so no proper row may hold that value there, or
  // the rows after it would drop out of the count.
  if (t == "weapondata")
    while (n < WEAPONROWS && weapondata[n].dmg != -999) n++;
  if (t == "armordata")
    while (n < ARMORROWS && armordata[n].def != -999) n++;
  if (t == "itemdata")
    while (n < ITEMROWS && itemdata[n].constlevel != CL_END) n++;
  if (t == "spelldata")
    while (n < SPELLROWS && spelldata[n].researchlevel != RL_END) n++;
  if (t == "sitedata")
    while (n < SITEROWS && sitedata[n].path != SITE_ENDPATH) n++;
  if (t == "nationdata")
    while (n < NATIONROWS && nationdata[n].state != NS_END) n++;
  if (t == "mercdata")
    while (n < MERCROWS && mercdata[n].level != MERC_ENDLEVEL) n++;
  if (t == "fortdata")
    while (n < FORTROWS && fortdata[n].picture != -1) n++;
  if (t == "evtdata")
    while (n < EVENTROWS && evtdata[n].rarity != EVT_END) n++;
  if (t == "uniquenames")
    while (n < UNIQUENAMEROWS && uniquenames[n].mnr != UNIQUENAME_END) n++;
  return n;
}

// The list ends at the first zero code and the first match wins. The result is 0 both for a
// missing code and for one stored with value 0, so checks for "has it" ask for more than 0 or for
// a given value.
static int32_t fxof(int32_t m, int32_t code) {
  for (int32_t i = 0; i < MONFX && mondata[m].fxid[i]; i++)
    if (mondata[m].fxid[i] == code) return mondata[m].fxval[i];
  return 0;
}
// Looks no further than the first empty slot; a weapon placed behind a zero is not found.
static bool hasweapon(int32_t m, int32_t w) {
  for (int32_t i = 0; i < MONWEAPONS && mondata[m].weapons[i]; i++)
    if (mondata[m].weapons[i] == w) return true;
  return false;
}
// A single weapon with a range other than 0 makes the type a shooter, whatever else it carries.
static bool shoots(int32_t m) {
  for (int32_t i = 0; i < MONWEAPONS && mondata[m].weapons[i]; i++)
    if (weapondata[mondata[m].weapons[i]].range != 0) return true;
  return false;
}
// Does no range check, so m must already lie inside the monster table. Use real for a number that
// comes from another table.
static bool spare(int32_t m) { return strcmp(mondata[m].name, SPARE) == 0; }
// Matches a part of the name, capitals included. "Crossbow" finds both "Crossbowman" and "Hoburg
// Crossbow", while "Mage" would not find "mage".
static bool has(const char *name, const char *part) { return strstr(name, part) != nullptr; }
// A monster type of the shipped rows that is not a spare one.
static bool real(int32_t m) { return m > 0 && m < rows("mondata") && !spare(m); }

// The figures are lower limits, so tables may grow freely, but a table cut short or an end mark
// placed too early shows up here. The other tests loop up to rows() and would merely check less in
// that case.
TEST(Content, RowsOfEveryTable) {
  struct {
    const char *table;
    int32_t least;
  } tables[] = {{"mondata", 2400}, {"spellab", 200},  {"weapondata", 539}, {"armordata", 50},
                {"itemdata", 120}, {"spelldata", 59}, {"sitedata", 50},    {"nationdata", 95},
                {"mercdata", 15},  {"fortdata", 20},  {"evtdata", 40},     {"uniquenames", 3}};
  for (auto &t : tables) {
    int32_t n = rows(t.table);
    printf("%-12s %5d rows\n", t.table, n);
    EXPECT_GE(n, t.least) << t.table;
  }
  // This local real hides the function of the same name inside the test, which is why the loop
  // below asks spare instead. It starts at 1 because row 0 is "no one" and not a type to count.
  int32_t named = 0, real = 0;
  for (int32_t m = 1; m < rows("mondata"); m++) real += !spare(m);
  for (auto &n : namedmons) named += n.mnr > 0;
  printf("monster types: %d named by the rules, %d in all, the rest spare rows\n", named, real);
}

// Walks namedmons and then checks a few number ranges that the rules treat as groups. A type that
// moves to another row breaks this test even if it still exists elsewhere in the table.
TEST(Content, EveryMonsterTypeTheRulesNameIsThere) {
  for (auto &n : namedmons) {
    // Fatal, because the next checks read the row. A number beyond the end mark must stop the test
    // before that.
    ASSERT_LT(n.mnr, rows("mondata")) << n.mnr;
    EXPECT_FALSE(spare(n.mnr)) << n.mnr;
    // Without this guard EXPECT_STREQ would compare a real name with a null pointer and fail for
    // each entry that gives the number only.
    if (n.name) {
      EXPECT_STREQ(mondata[n.mnr].name, n.name) << n.mnr;
    }
  }
  // the base types, numbered ranges and the forms of the rules
  EXPECT_STREQ(mondata[0].name, "no one");
  for (int m = 967; m <= 970; m++) EXPECT_TRUE(real(m)) << "hybrid " << m;
  // Asks for a part of the name only, as these rows may differ in full name. Row 196 has no name
  // in namedmons, so this is where its kind is checked.
  for (int m = 191; m <= 196; m++) EXPECT_TRUE(has(mondata[m].name, "Longdead")) << m;
  // Effect 236 must have a positive value on all four rows from 994 to 997; fxof gives 0 for a row
  // that lacks it.
  for (int m = 994; m <= 997; m++) EXPECT_GT(fxof(m, 236), 0) << "the eater of the dead eats: " << m;
}

// Each pair is a leader and a troop type. The test checks that the leader may lead at all and, for
// troops that need it, that he has undead leadership. It does not compare how many he can lead.
TEST(Content, LeadersCanLeadTheirTroops) {
  for (auto &p : ledpairs) {
    int32_t l = p[0], t = p[1];
    // real covers both the table range and spare rows, so the flag reads below need no further
    // check.
    ASSERT_TRUE(real(l) && real(t)) << l << " " << t;
    // The bit means that the type cannot lead, so it must be clear.
    EXPECT_FALSE(mondata[l].flags3 & 0x1000000) << l << " cannot lead " << t;
    // Bit 0x4 marks troops that need undead leadership, and any one of the five bits in 0x1f00
    // provides it. For the pair 178 and 191, a Lich with Longdead, the name rules in the next test
    // make 191 undead and give it bit 0x4, so 178 must have one of the five.
    if (mondata[t].flags3 & 0x4) {
      EXPECT_TRUE(mondata[l].flags3 & 0x1f00) << l << " lacks undead leadership for " << t;
    }
  }
}

// The name rules work one way only: a name that promises an ability requires it, but a type may
// have the ability without the name. A new type whose name contains one of these words comes under
// the rule at once.
TEST(Content, TypesDoWhatTheirNamesSay) {
  for (int32_t m = 1; m < rows("mondata"); m++) {
    const monrow &r = mondata[m];
    if (spare(m)) {
      // nothing offers a spare row: no abilities, no magic, no leadership
      EXPECT_EQ(r.fxid[0], 0) << m;
      // The checks on a spare row make sure that it brings nothing into play if a number reaches
      // it by mistake; the no-leadership bit must even be set.
      EXPECT_EQ(getsa(m, 55), 0) << m;
      EXPECT_TRUE(r.flags3 & 0x1000000) << m;
      // A spare row ends here, so neither its flags nor its weapon and armour numbers are checked.
      continue;
    }
    // Several spellings are listed because has is a plain search for text: "Bowman" with a capital
    // does not occur in "Longbowman" or "Crossbowman", which are caught by "Longbow" and
    // "Crossbow".
    if (has(r.name, "Archer") || has(r.name, "Crossbow") || has(r.name, "Slinger") || has(r.name, "Longbow") ||
        has(r.name, "Bowman") || has(r.name, "Blowpipe")) {
      EXPECT_TRUE(shoots(m)) << m << " " << r.name;
    }
    // A lich has to be both undead and a mage, so a "Master Lich" is held to the same two checks.
    if (has(r.name, "Lich")) {
      EXPECT_TRUE(r.flags & MF_UNDEAD) << r.name;
      EXPECT_GT(getsa(m, 53), 0) << r.name;
    }
    // "Priest" also occurs in "Priestess", so a type such as "Garnet Priestess" needs a priest
    // level here and the female flag further down.
    if (has(r.name, "Priest") || has(r.name, "Prophet")) {
      EXPECT_GT(getsa(m, 8), 0) << m << " " << r.name;
    }
    // "Sorcer" covers "Sorcerer" and "Sorceress", and "mancer" covers "Pyromancer" and
    // "Hydromancer".
    if (has(r.name, "Mage") || has(r.name, "Wizard") || has(r.name, "Sorcer") || has(r.name, "Necromancer") ||
        has(r.name, "Druid") || has(r.name, "Conjurer") || has(r.name, "mancer")) {
      EXPECT_GT(getsa(m, 55), 0) << m << " " << r.name;
    }
    if (has(r.name, "Cavalry") || has(r.name, "Horseman") || has(r.name, "Cataphract") || has(r.name, "Mounted")) {
      EXPECT_TRUE(r.flags & MF_MOUNTED) << m << " " << r.name;
    }
    if (has(r.name, "Longdead") || has(r.name, "Soulless") || has(r.name, "Mound King") || has(r.name, "Ghost")) {
      EXPECT_TRUE(r.flags & MF_UNDEAD) << m << " " << r.name;
    }
    // Goes by flags and not by name. It keeps bit 0x4 in step with the undead and demon flags, and
    // LeadersCanLeadTheirTroops relies on that bit to know which troops need undead leadership.
    if (r.flags & (MF_UNDEAD | MF_DEMON)) {
      EXPECT_TRUE(r.flags3 & 0x4) << m << " needs undead leadership";
    }
    // Either flag will do, but MF_POORAMPHIBIAN alone is not enough for these peoples, although
    // the nation tests count it as seagoing.
    if (has(r.name, "Triton") || has(r.name, "Kraken") || has(r.name, "Merman") || has(r.name, "Ichtyid")) {
      EXPECT_TRUE(r.flags & (MF_AQUATIC | MF_AMPHIBIAN)) << m << " " << r.name;
    }
    if (has(r.name, "Sorceress") || has(r.name, "Priestess") || has(r.name, "Amazon")) {
      EXPECT_TRUE(r.flags & MF_FEMALE) << m << " " << r.name;
    }
    // Weapon and armour numbers must lie before the end mark of their tables, since other code,
    // such as shoots, uses them directly as indexes.
    for (int32_t i = 0; i < MONWEAPONS && r.weapons[i]; i++) EXPECT_LT(r.weapons[i], rows("weapondata")) << m;
    for (int32_t i = 0; i < MONARMORS && r.armors[i]; i++) EXPECT_LT(r.armors[i], rows("armordata")) << m;
  }
}

// Gathers the checks on fixed numbers and names that do not belong to a single table: natural
// weapons, horrors, items, sites, forts and unique beings. Most groups are independent, but a
// failed ASSERT on a weapon number skips all that follow it.
TEST(Content, TheRulesFindTheFormsTheyAskFor) {
  // lost natural weapons by type
  struct {
    int32_t mnr, weapon;
  } lost[] = {{138, 38},  {438, 85},  {462, 144}, {521, 63},  {608, 20}, {621, 240},
              {980, 240}, {981, 240}, {652, 271}, {655, 273}, {973, 85}};
  // The weapon may stand in any slot before the first zero. Several types can share one weapon, as
  // 621, 980 and 981 all need weapon 240.
  for (auto &l : lost) EXPECT_TRUE(hasweapon(l.mnr, l.weapon)) << l.mnr;
  struct {
    int32_t w;
    const char *name;
  } weapons[] = {{92, "Fist"}, {346, "Useless Kick"}, {538, "Head Butt"}, {358, nullptr}, {68, nullptr}, {71, nullptr}};
  for (auto &w : weapons) {
    ASSERT_LT(w.w, rows("weapondata"));
    // Where no name is given, it is enough that the weapon number lies inside the table.
    if (w.name) {
      EXPECT_STREQ(weapondata[w.w].name, w.name);
    }
  }
  // the void: one aquatic creature among the table's
  for (int m : {750, 751, 752, 753, 754, 755, 756, 757, 758, 762, 966, 308})
    EXPECT_FALSE(mondata[m].flags & MF_AQUATIC) << m;
  // Together with the loop above, this makes 759 the one aquatic type among those listed. A second
  // one, or none, would fail.
  EXPECT_TRUE(mondata[759].flags & MF_AQUATIC);
  // horrors of every class for the random horror
  for (int cls = 1; cls <= 3; cls++) {
    int n = 0;
    // Adds 1 for each row whose effect 391 equals the class. Rows without the effect give 0, and
    // as the classes start at 1 they are never counted.
    for (int32_t m = 0; m < rows("mondata"); m++) n += fxof(m, 391) == cls;
    EXPECT_GE(n, 1) << "horror class " << cls;
  }
  // Fixes the class of two particular rows in addition to the count per class, so the two types
  // cannot trade places unnoticed.
  EXPECT_EQ(fxof(307, 391), 1);
  EXPECT_EQ(fxof(308, 391), 2);
  // the visitors carry their items; the hunters and eaters of gods are one of a kind
  for (int m = 646; m <= 650; m++) EXPECT_FALSE(mondata[m].flags & MF_NOITEM) << m;
  // Effect 275 with value 1 marks a type as unique. The same mark is asked of each type in
  // uniquenames at the end of this test.
  for (int m : {1406, 1407, 1148}) EXPECT_EQ(fxof(m, 275), 1) << m;
  // Only asks for a name that is not empty; the entry for 490 in namedmons checks that the row is
  // not spare.
  EXPECT_TRUE(mondata[490].name[0]);
  // the items, sites and spells that the rules name
  for (const char *name : nameditems) EXPECT_GT(mitemnr(name), 0) << name;
  for (const char *name : namedsites) EXPECT_GE(sitename2nr(name), 0) << name;
  // Stays -1 if no spell has the name, which fails the check after the loop. With several copies
  // the last one would be kept.
  int32_t corruption = -1;
  for (int32_t s = 0; s < rows("spelldata"); s++)
    if (!strcmp(spelldata[s].name, "Astral Corruption")) corruption = s;
  EXPECT_GT(corruption, 0);
  // The number is fixed by another rule, so spell 57 must stay in use even though its name is not
  // checked here.
  EXPECT_NE(spelldata[57].researchlevel, RL_FREE) << "the scrying enchantment names spell 57";
  // an item whose forging sends the jinn away, and the arena's prizes
  int32_t prizes = 0, jinnbane = 0;
  for (int32_t i = 1; i < rows("itemdata"); i++) {
    // A prize may have effect 239 in any slot, so all slots up to the first zero are read. An item
    // that held the effect twice would count twice, which does no harm to a minimum of 1.
    for (int32_t f = 0; f < ITEMFX && itemdata[i].fxid[f]; f++) prizes += itemdata[i].fxid[f] == 239;
    // Looks at the first slot only, unlike the prizes: an item with effect 155 further down its
    // list is not counted.
    jinnbane += itemdata[i].fxid[0] == 155;
  }
  EXPECT_GE(prizes, 1);
  EXPECT_GE(jinnbane, 1);
  // Each forging level from 0 to 4 needs at least three items. Other values of constlevel are not
  // counted, and row 0 is passed over as in the loops above.
  for (int level = 0; level <= 4; level++) {
    int n = 0;
    for (int32_t i = 1; i < rows("itemdata"); i++) n += itemdata[i].constlevel == level;
    EXPECT_GE(n, 3) << "items of forging level " << level;
  }
  // forts defend, additions add
  for (int f : {1, 2, 3, 4, 5, 13, 15, 16, 17}) EXPECT_GT(fortdata[f].defence, 0) << f;
  // Numbers 6 to 12 are additions and are left out of the defence check above. Forts 14 and 18
  // appear in neither check and are held only to the building time below.
  for (int f = 6; f <= 12; f++) EXPECT_TRUE(fortdata[f].flags & FORT_ADDITION) << f;
  for (int f = 1; f <= 18; f++) EXPECT_GT(fortdata[f].months, 0) << f;
  for (int32_t i = 0; i < rows("uniquenames"); i++)
    EXPECT_EQ(fxof(uniquenames[i].mnr, 275), 1) << uniquenames[i].mnr << " has a fixed name but is not unique";
}

// Checks the layout of the spell table that other code builds on: the end row, no effects below
// 95, one starter per path at 95 to 102, and the spells that are looked up by name.
TEST(Content, SpellsTheRulesNameAndTheStarters) {
  int32_t end = rows("spelldata");
  // Finds a spell by its exact name and reports a failure unless there is exactly one. It still
  // returns, with -1 for a missing spell, so the caller must check the result before using it as
  // an index.
  auto spell = [&](const char *name) {
    int32_t found = -1, copies = 0;
    for (int32_t s = 0; s < end; s++)
      if (!strcmp(spelldata[s].name, name)) found = s, copies++;
    EXPECT_EQ(copies, 1) << name;
    return found;
  };
  // rows gives the index of the end row, so this reads the end row itself. Its name, school and
  // effect are fixed as well as its research level.
  EXPECT_STREQ(spelldata[end].name, "end");
  EXPECT_EQ(spelldata[end].school, -1);
  EXPECT_EQ(spelldata[end].effect, -1);
  for (int32_t s = 95; s < end; s++) {
    const spellrow &r = spelldata[s];
    // Free rows are left out of the printed list; a gap in the numbers there is a free row.
    if (r.researchlevel == RL_FREE) continue;
    printf("spell %4d %-24s school %2d level %3d path %2d/%d effect %5d damage %lld\n", s, r.name, r.school,
           r.researchlevel, r.path[0], r.pathlevel[0], r.effect, (long long)r.damage);
  }
  // Battle spells and rituals lie at 95 and up, where the battle's scan starts.
  for (int32_t s = 1; s < 95; s++)
    if (spelldata[s].researchlevel != RL_FREE) {
      // Anything with an effect placed below 95 would be missed by a scan that starts there, so
      // rows in use down here must have effect 0.
      EXPECT_EQ(spelldata[s].effect, 0) << s;
    }
  // One starter per path, the first spell of its path, researched from the start.
  for (int32_t p = 0; p < 8; p++) {
    int32_t first = -1;
    // The second loop condition stops at the first match, which makes this the lowest numbered
    // spell of the path. It searches from row 0, so a spell of that path placed anywhere before
    // its starter is found first and fails the check.
    for (int32_t s = 0; s < end && first < 0; s++)
      if (spelldata[s].researchlevel != RL_FREE && spelldata[s].path[0] == p && spelldata[s].pathlevel[0] >= 1) first = s;
    // Path 4, astral, for example, must have its first spell at 99. RecruitableTypesAreSound in
    // the nation tests counts on the same layout when it reads row 95 plus the path.
    EXPECT_EQ(first, 95 + p) << "path " << p;
    const spellrow &r = spelldata[95 + p];
    // Research level 0 is what makes the starter available from the beginning. A higher level
    // would leave mages of that path without a spell until it is researched.
    EXPECT_EQ(r.researchlevel, 0) << r.name;
    EXPECT_TRUE(r.school >= 0 && r.school <= 6) << r.name;
    EXPECT_TRUE(r.effect > 0 && r.effect < 10000 && r.damage > 0 && r.nreff >= 1) << r.name;
  }
  struct {
    const char *name;
    int16_t effect;
    // These spells all share effect 81, and the damage field tells them apart: it holds the number
    // of the enchantment, not an amount of harm. Darkness, for example, needs 77 there.
    int64_t kind;
  } enchs[] = {{"Heat from Hell", 81, 6}, {"Darkness", 81, 77}, {"Vafur Flames", 81, 73}, {"Storm", 81, 1}};
  for (auto &e : enchs) {
    int32_t s = spell(e.name);
    // Stops before the row is read, since spell gives -1 for a name it cannot find. It also keeps
    // the spell in the part of the table where effects are allowed.
    ASSERT_GE(s, 95) << e.name;
    EXPECT_EQ(spelldata[s].effect, e.effect) << e.name;
    EXPECT_EQ(spelldata[s].damage, e.kind) << e.name;
  }
  // This spell is found by a name that states its own values: area 10 and 3 points of cold damage.
  // The checks below hold the row to them, so the name and the numbers must be changed together.
  int32_t aura = spell("area10 cold dmg3");
  ASSERT_GE(aura, 95);
  EXPECT_EQ(spelldata[aura].school, -1) << "not researchable";
  EXPECT_EQ(spelldata[aura].aoe, 10);
  EXPECT_EQ(spelldata[aura].damage, 3);
  EXPECT_TRUE(spelldata[aura].spec & 0x200) << "cold";
  for (const char *name : {"Enslave Mind", "Horror Mark", "Blink", "Body Ethereal", "Soul Slay", "Paralyze", "Mind Burn"}) {
    int32_t s = spell(name);
    ASSERT_GE(s, 95) << name;
    EXPECT_GT(spelldata[s].effect, 0) << name;
    // The limit of 10000 is the same one that the path starters must keep to.
    EXPECT_LT(spelldata[s].effect, 10000) << name;
    EXPECT_EQ(spelldata[s].path[0], 4) << name << " is astral";
  }
  // Uses the result of spell directly as an index. That works because these three names were all
  // in the list above, where a missing one ends the test.
  EXPECT_EQ(spelldata[spell("Enslave Mind")].effect, 28);
  EXPECT_EQ(spelldata[spell("Paralyze")].effect, 66);
  // For this effect the damage field holds the number of an attribute and not an amount of harm.
  EXPECT_EQ(spelldata[spell("Horror Mark")].damage, 261) << "gives the horror mark attribute";
}

// A status spell sets only states that the battle rules read in the word its
// effect writes, and a spell named for a state sets that state.
TEST(Content, StatusSpellsSetTheStatesTheirNamesSay) {
  enum { BEN = 10, BEN2 = 23 };  // the effect that writes each word
  // A state is known by its effect and its bit together, because the two words use the same bits
  // for different things: 0x1 is blessing under effect 10 but one save under effect 23.
  struct state {
    int16_t effect;
    // Must be 64 bits wide: fool's luck is 0x100000000, which is bit 32 and would be lost in a
    // 32-bit value.
    uint64_t bit;
    const char *name;
  };
  // The list of bits that a status spell may set. A rule that reads a new bit needs an entry here,
  // or the first spell to set it fails the check below.
  static const state states[] = {
      {BEN, 0x1, "blessing"},          {BEN, 0x2, "luck"},
      {BEN, 0x4, "precision"},         {BEN, 0x8, "air shield"},
      {BEN, 0x10, "barkskin"},         {BEN, 0x20, "regeneration"},
      {BEN, 0x100, "berserk"},         {BEN, 0x200, "pain transfer"},
      {BEN, 0x400, "fire resistance"}, {BEN, 0x800, "shock resistance"},
      {BEN, 0x1000, "cold resistance"}, {BEN, 0x10000, "stoneskin"},
      {BEN, 0x20000, "flying"},        {BEN, 0x40000, "quickness"},
      {BEN, 0x80000, "sharpness"},     {BEN, 0x100000, "astral weapon"},
      {BEN, 0x200000, "life after death"}, {BEN, 0x400000, "holy avenger"},
      {BEN, 0x800000, "fire missiles"}, {BEN, 0x1000000, "poison resistance"},
      {BEN, 0x4000000, "magic resistance"}, {BEN, 0x8000000, "ethereal"},
      {BEN, 0x10000000, "ironskin"},   {BEN, 0x20000000, "communion master"},
      {BEN, 0x40000000, "communion slave"},
      {BEN2, 0x1, "one save"},         {BEN2, 0x8, "moss body"},
      {BEN2, 0x20, "sea defence"},     {BEN2, 0x40, "trample"},
      {BEN2, 0x4000, "charged body"},  {BEN2, 0x8000, "fire shield"},
      {BEN2, 0x10000, "mist form"},    {BEN2, 0x400000, "twice born"},
      {BEN2, 0x800000, "returning"},   {BEN2, 0x1000000, "mirror image"},
      {BEN2, 0x4000000, "death blast"}, {BEN2, 0x8000000, "phoenix pyre"},
      {BEN2, 0x10000000, "astral shield"}, {BEN2, 0x100000000, "fool's luck"},
  };
  // Looks for the name within one effect's word only. An unknown name is reported as a failure and
  // gives 0, so a slip in the named table below is not passed over in silence.
  auto statebit = [&](int16_t effect, const char *name) -> uint64_t {
    for (const state &st : states)
      if (st.effect == effect && !strcmp(st.name, name)) return st.bit;
    ADD_FAILURE() << "no state " << name;
    return 0;
  };
  int32_t end = rows("spelldata");
  for (int32_t s = 95; s < end; s++) {
    const spellrow &r = spelldata[s];
    if (r.researchlevel == RL_FREE || (r.effect != BEN && r.effect != BEN2)) continue;
    // Collects all the known bits of the word that this spell's effect writes, so a bit known only
    // in the other word does not excuse it.
    uint64_t known = 0;
    for (const state &st : states)
      if (st.effect == r.effect) known |= st.bit;
    // A status spell with no bit at all would pass the mask check below, since 0 has no unknown
    // bits, so it is refused here.
    EXPECT_NE(r.damage, 0) << r.name;
    // Several states at once are allowed: 0x3 under effect 10 is blessing and luck and passes.
    // 0x40 under effect 10 fails, because trample has that bit only under effect 23.
    EXPECT_EQ((uint64_t)r.damage & ~known, 0u) << r.name << " sets a bit no rule reads in that word";
  }
  struct {
    const char *spell;
    int16_t effect;
    const char *state;
  } named[] = {
      {"Luck", BEN, "luck"},
      {"Quickness", BEN, "quickness"},
      {"Haste", BEN, "quickness"},
      {"Resist Magic", BEN, "magic resistance"},
      {"Body Ethereal", BEN, "ethereal"},
      {"Barkskin", BEN, "barkskin"},
      {"Stoneskin", BEN, "stoneskin"},
      {"Ironskin", BEN, "ironskin"},
      {"Fire Resistance", BEN, "fire resistance"},
      {"Cold Resistance", BEN, "cold resistance"},
      {"Resist Lightning", BEN, "shock resistance"},
      {"Resist Poison", BEN, "poison resistance"},
      {"Communion Master", BEN, "communion master"},
      {"Communion Slave", BEN, "communion slave"},
      {"Mistform", BEN2, "mist form"},
      {"Charge Body", BEN2, "charged body"},
      {"Mirror Image", BEN2, "mirror image"},
      {"Fire Shield", BEN2, "fire shield"},
      {"Astral Shield", BEN2, "astral shield"},
  };
  for (auto &n : named) {
    int32_t found = -1;
    // Takes the first row with the name from 95 on and does not ask whether there are more copies.
    for (int32_t s = 95; s < end && found < 0; s++)
      if (!strcmp(spelldata[s].name, n.spell)) found = s;
    ASSERT_GE(found, 95) << n.spell;
    EXPECT_EQ(spelldata[found].effect, n.effect) << n.spell;
    // Asks for equality, so a named spell may set its own state and nothing besides. Quickness and
    // Haste must both hold exactly 0x40000.
    EXPECT_EQ((uint64_t)spelldata[found].damage, statebit(n.effect, n.state)) << n.spell;
  }
}

// The types stand in the monster table; those still spare rows are counted.
TEST(Content, SummoningPicksAndIndependentsSpellsNameTypesOfTheTable) {
  // Counts each mention, so a type named in two lists counts twice in the printed totals.
  int32_t named = 0, spares = 0;
  // A spare row is only counted, while a number outside the table is a failure. real tests the
  // range before it reads a name, so a bad number is also counted as spare instead of being read
  // out of bounds.
  auto check = [&](int32_t m) {
    EXPECT_TRUE(m > 0 && m < rows("mondata")) << m;
    named++;
    spares += !real(m);
  };
  // Declared outside the loop because the number of rows is checked afterwards and printed at the
  // end.
  int32_t n = 0;
  for (; n < UNIQUEBEINGROWS && uniquebeings[n].kind != -1; n++) {
    const uniquebeingrow &r = uniquebeings[n];
    // The kinds must run 1, 2, 3 and so on without gaps, so that the row of a kind is its number
    // less one.
    EXPECT_EQ(r.kind, n + 1);
    // At least one type is checked even when draws is 0, so the first type must be valid in each
    // row.
    for (int32_t i = 0; i < std::max<int32_t>(r.draws, 1); i++) check(r.types[i]);
  }
  EXPECT_EQ(n, 14);
  for (int32_t row = 0; row < 2; row++) {
    // Both counts are fixed, 10 in the first row and 8 in the second. A type added to either list
    // needs a change here.
    EXPECT_EQ(foulspawns[row].count, row == 0 ? 10 : 8);
    for (int32_t i = 0; i < foulspawns[row].count; i++) check(foulspawns[row].types[i]);
  }
  int32_t lists = 0, any = 0;
  for (; lists < INDEPSPELLROWS && indepspells[lists].first != INDEP_END; lists++) {
    const indepspellrow &r = indepspells[lists];
    any += r.first == INDEP_ANYMAGE;
    // INDEP_ANYMAGE stands in the place of a type but is no monster number, so it must not go
    // through check.
    if (r.first != INDEP_ANYMAGE) check(r.first);
    for (int32_t k = 0; k < INDEPTYPES && r.also[k]; k++) check(r.also[k]);
    // The first spell slot must be filled, as a list without any spell would serve no purpose.
    EXPECT_TRUE(r.spells[0]) << r.first;
  }
  // Exactly one list may serve any mage; none or a second one fails.
  EXPECT_EQ(any, 1);
  printf("%d independents' spell lists, %d unique being kinds; %d types named, %d of them spare rows\n", lists, n,
         named, spares);
}

// Checks each nation row from FIRSTNATION to the end mark. The free rows are fixed by number, so
// bringing one into use or retiring a nation means changing freerows as well. Each other row needs
// its texts, a unique stem, a well-formed recruitment list and pretenders.
TEST(Content, NationsOfEveryEra) {
  const std::set<int> freerows = {31, 32, 57, 58, 59, 80, 81, 82, 93, 94};
  EXPECT_STREQ(nationdata[0].name, "Independents");
  // eras is indexed by the era itself, 1 to 3, and element 0 stays unused. The two ASSERT checks
  // on n.era below keep the index inside the array.
  int32_t eras[4] = {0, 0, 0, 0}, ziziv = 0;
  std::set<std::string> stems;
  for (int32_t k = FIRSTNATION; k < rows("nationdata"); k++) {
    const nationrow &n = nationdata[k];
    if (freerows.count(k)) {
      EXPECT_EQ(n.state, NS_FREE) << k;
      continue;
    }
    EXPECT_NE(n.state, NS_FREE) << k;
    ASSERT_GE(n.era, 1) << k;
    ASSERT_LE(n.era, 3) << k;
    eras[n.era]++;
    EXPECT_TRUE(n.name[0] && n.epithet[0] && n.tag[0]) << k;
    // insert reports false in second when the stem is already present, so the failure names the
    // later of two nations that share one.
    EXPECT_TRUE(stems.insert(n.stem).second) << "stem " << n.stem << " twice";
    // Counts the nations of this name in era 3; the check after the loop wants exactly one.
    ziziv += !strcmp(n.name, "Ziziv") && n.era == 3;
    // the recruitment list: units, -2, commanders, -3, foreign units, -4, foreign commanders, -1
    int32_t section = -1, units = 0, coms = 0, i = 0;
    for (; i < NATIONRECRUIT && n.recruit[i] != NR_END; i++) {
      int32_t t = n.recruit[i];
      if (t < 0) {
        // Marks must fall strictly. Starting from -1, the marks -2, -3, -4 pass, while -3 followed
        // by -2, or the same mark twice, fails. Leaving out a section is allowed.
        EXPECT_LT(t, section) << k << " sections out of order";
        section = t;
        continue;
      }
      // Applies to all sections, foreign troops and commanders included. Only the nation's own two
      // sections count towards the minimums below.
      EXPECT_TRUE(real(t)) << k << " recruits " << t;
      units += section == -1;
      coms += section == NR_COMMANDERS;
    }
    // i reaches NATIONRECRUIT only when the loop ran out of room without meeting NR_END, so this
    // is the check that the list is closed.
    EXPECT_LT(i, NATIONRECRUIT) << k;
    EXPECT_GE(units, 1) << k;
    EXPECT_GE(coms, 1) << k;
    int32_t gods = 0;
    for (int32_t g = 0; g < NATIONGODS && n.pretenders[g]; g++, gods++) EXPECT_GT(fxof(n.pretenders[g], 242), 0) << k;
    EXPECT_GE(gods, 3) << k;
  }
  EXPECT_EQ(ziziv, 1);
  for (int era = 1; era <= 3; era++) EXPECT_GE(eras[era], 15) << era;
  // Fixes the size of the table: row 95 must be the end mark, so adding a nation there needs a
  // change here.
  EXPECT_EQ(nationdata[95].state, NS_END);
}

// Mercenary bands and population types both refer to monsters by number. This follows those
// numbers into the monster table, and the items of a band into the item table by name.
TEST(Content, ListsOfBandsAndPopulationsNameRealTypes) {
  // Band 0 is the empty band and is checked on its own after the loop.
  for (int32_t b = 1; b < rows("mercdata"); b++) {
    const mercrow &r = mercdata[b];
    EXPECT_TRUE(real(r.com) && real(r.unit)) << b;
    // A band with fewer troops than its own minimum would be below strength from the start.
    EXPECT_GE(r.nrunits, r.minmen) << b;
    // The mask must name at least one era. Band 0 shows the opposite case, with a mask of 0 so
    // that it is never offered.
    EXPECT_TRUE(r.eramask) << b;
    // Items are stored as text, and an empty string ends the list, hence the look at the first
    // character.
    for (int32_t i = 0; i < MERCITEMS && r.items[i][0]; i++) EXPECT_GT(mitemnr(r.items[i]), 0) << r.items[i];
  }
  EXPECT_EQ(mercdata[0].eramask, 0) << "the empty band is never offered";
  for (int32_t p = 25; p <= 92; p++) {
    int32_t i = 0;
    // The list ends at -1. The value -2 may stand between types and is passed over, as it is no
    // monster number.
    for (; i < POPLIST && poptypedata[p].mon[i] != -1; i++)
      if (poptypedata[p].mon[i] != -2) {
        EXPECT_TRUE(real(poptypedata[p].mon[i])) << p;
      }
    // i equals POPLIST only if no -1 was found, so a list that fills all its places without an end
    // mark fails.
    EXPECT_LT(i, POPLIST) << p;
  }
}

TEST(Content, EventsOfEveryClass) {
  // Holds one counter for each rarity from -2 to 12, shifted by 2 to start at 0: rarity -2 counts
  // in element 0 and 12 in element 14.
  int32_t classes[15] = {};
  for (int32_t e = 0; e < rows("evtdata"); e++) {
    int32_t r = evtdata[e].rarity;
    // Fatal, as are the bounds on the other side, because a rarity outside -2 to 12 would write
    // outside classes.
    ASSERT_GE(r, -2) << e;
    ASSERT_LE(r, 12) << e;
    classes[r + 2]++;
    // The pointer is tested before its first character, so a missing text is reported here. The
    // length check below still needs a text to read.
    EXPECT_TRUE(evtdata[e].text && evtdata[e].text[0]) << e;
    // Keeps each text to 590 characters, not counting the closing zero.
    EXPECT_LE(strlen(evtdata[e].text), 590u) << e;
  }
  // Only these eight classes must have an event. Rarities 3 to 9 are accepted above but may be
  // empty.
  for (int r : {-2, -1, 0, 1, 2, 10, 11, 12}) EXPECT_GE(classes[r + 2], 1) << "class " << r;
}
