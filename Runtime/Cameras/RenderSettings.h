#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"

// The level's render settings. Level manager slot 18. Its class initialisation runs the installed hook (the
// program makes the engine's built-in textures there).
class RenderSettings : public LevelGameManager
{
    VEXIL_DECLARE_OBJECT(RenderSettings, LevelGameManager, kClassRenderSettings)
public:
    DECLARE_OBJECT_SERIALIZE()

    RenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    static void InitializeClass();
    // Run by InitializeClass; null: nothing.
    static void SetClassInitializeHook(void (*hook)());
};

// The current level's render settings, or null.
RenderSettings* GetRenderSettingsPtr();
