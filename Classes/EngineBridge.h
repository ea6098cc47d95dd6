#pragma once

// The player program's engine: the PlayerEngine operations over the engine's modules, and the services the player
// loop takes from this layer (deferred script events, plug-in messages).

#include "Classes/VexilAppController.h"

// The engine as the player program drives it. One per process.
PlayerEngine& GetEnginePlayer();

// Installs what the player and its loop take from this layer: preferences, downloads clean-up, the hardware
// statistics report, the display link's frame rate, the scripting runtime's collection and shutdown, deferred script
// events and plug-in messages. Done by the engine start; exposed for tests.
void InstallPlayerServices();

// Makes the engine's time follow the display link's virtual clock (true) or the monotonic clock (false).
void UseDisplayLinkVirtualTime(bool enable);
