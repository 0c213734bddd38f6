// The network menu of the title menu: joining a network game or starting a server.
#pragma once
#include <cstdint>

int32_t networkmenu();  // 0 when left without a game
