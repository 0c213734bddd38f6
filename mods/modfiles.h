// The installed mod files.
#pragma once

void findmods();  // scans the mod directory and reads each mod's header
