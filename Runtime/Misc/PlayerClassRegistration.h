#pragma once

// Registers the classes of the player's modules (time and input managers, graphics settings, camera, renderer base,
// lightmap settings, preload data) for every one that the start-up class list leaves without a register function.
void RegisterPlayerModuleClasses();

// The same for the settings and resource managers the start-up needs (tags, quality, player, build settings,
// resources). Called by the engine start after RegisterPlayerModuleClasses.
void RegisterPlayerSettingsClasses();
