// The setup phase's poll, once per frame of any screen, so that a server in
// its setup phase answers requests while a screen waits.
#pragma once

void ng_poll();
