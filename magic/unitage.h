// Aging of a unit; the declarations live with the path queries.
#pragma once
#include "magic/aging.h"
