// Stand-ins for calls of the host into subsystems that are not written yet.
// Each does the least its real counterpart promises; replace each by the real
// call when that lands.
#pragma once
#include <cstdint>
