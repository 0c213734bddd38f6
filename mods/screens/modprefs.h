// The Mods screen: enabling and disabling the installed mods.
#pragma once

void modprefs();
