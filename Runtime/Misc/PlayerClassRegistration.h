#pragma once

// Registers the classes of the player's modules (time and input managers, graphics settings, camera, renderer base,
// lightmap settings, preload data) for every one that the start-up class list leaves without a register function.
void RegisterPlayerModuleClasses();
