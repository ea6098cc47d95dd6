#pragma once

// The player program's engine: the PlayerEngine operations over the engine's modules, and the services the player
// loop takes from this layer (deferred script events, plug-in messages).

#include "Classes/VexilAppController.h"

// The engine as the player program drives it. One per process.
PlayerEngine& GetEnginePlayer();

// Makes the engine's time follow the display link's virtual clock (true) or the monotonic clock (false).
void UseDisplayLinkVirtualTime(bool enable);
