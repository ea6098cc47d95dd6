#include "Runtime/BaseClasses/GameManager.h"

namespace
{
ManagerTableEntry gManagers[kManagerCount];

const char* const kManagerClassNames[kManagerCount] = {
    "PlayerSettings", "InputManager",     "TagManager",     "AudioManager",      "ScriptMapper",
    "MonoManager",    "GraphicsSettings", "TimeManager",    "DelayedCallManager", "PhysicsManager",
    "BuildSettings",  "QualitySettings",  "ResourceManager", "NetworkManager",   "MasterServerInterface",
    "NavMeshLayers",  "Physics2DSettings", "SceneSettings", "RenderSettings",    "HaloManager",
    "LightmapSettings", "NavMeshSettings"};
} // namespace

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(GameManager)
VEXIL_IMPLEMENT_ABSTRACT_OBJECT(GlobalGameManager)
VEXIL_IMPLEMENT_ABSTRACT_OBJECT(LevelGameManager)

GameManager::~GameManager()
{
    for (int i = 0; i < kManagerCount; ++i)
        if (gManagers[i].manager == this)
            gManagers[i].manager = nullptr;
}

Object* ManagerSlot(int index)
{
    return index >= 0 && index < kManagerCount ? gManagers[index].manager : nullptr;
}

Object* ManagerSlotPtr(int index)
{
    return ManagerSlot(index);
}

void SetManagerSlot(int index, Object* manager)
{
    if (index >= 0 && index < kManagerCount)
        gManagers[index].manager = manager;
}

ManagerTableEntry* GetManagerTable()
{
    return gManagers;
}

void InitializeManagerClassIds()
{
    for (int i = 0; i < kManagerCount; ++i)
        gManagers[i].classID = FindClassIdByName(kManagerClassNames[i]);
}

bool IsPlayMode()
{
    return true;
}
