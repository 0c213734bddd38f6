#include "host/standins.h"


#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
