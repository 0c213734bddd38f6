// The Random Map Creator screen.
#pragma once

void randommapscreen();
