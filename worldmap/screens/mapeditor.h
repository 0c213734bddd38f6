// The map editor's first screen.
#pragma once

void mapeditormenu();
