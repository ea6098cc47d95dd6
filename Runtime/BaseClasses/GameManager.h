#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// Manager table slots.
enum ManagerSlotIndex
{
    kPlayerSettings = 0,
    kInputManager = 1,
    kTagManager = 2,
    kAudioManager = 3,
    kScriptMapper = 4,
    kMonoManager = 5,
    kGraphicsSettings = 6,
    kTimeManager = 7,
    kDelayedCallManager = 8,
    kPhysicsManager = 9,
    kBuildSettings = 10,
    kQualitySettings = 11,
    kResourceManager = 12,
    kNetworkManager = 13,
    kMasterServerInterface = 14,
    kNavMeshLayers = 15,
    kPhysics2DSettings = 16,
    kGlobalManagerCount = 17,
    kSceneSettings = 17,
    kRenderSettings = 18,
    kHaloManager = 19,
    kLightmapSettings = 20,
    kNavMeshSettings = 21,
    kManagerCount = 22
};

// Project-wide and per-level settings and services: one instance each, reached through the manager table.
class GameManager : public Object
{
    VEXIL_DECLARE_OBJECT(GameManager, Object, kClassGameManager)
public:
    GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    // Clears every table slot that points to this manager.
    ~GameManager() override;

    virtual void NetworkQuitHook() {}
    virtual void NetworkUpdateHook() {}
};

class GlobalGameManager : public GameManager
{
    VEXIL_DECLARE_OBJECT(GlobalGameManager, GameManager, kClassGlobalGameManager)
public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override { return ClassIDToName(GetClassID()); }
};

class LevelGameManager : public GameManager
{
    VEXIL_DECLARE_OBJECT(LevelGameManager, GameManager, kClassLevelGameManager)
public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override { return ClassIDToName(GetClassID()); }
};

struct ManagerTableEntry
{
    Object* manager = nullptr;
    int classID = -1;
};

Object* ManagerSlot(int index);
Object* ManagerSlotPtr(int index);
void SetManagerSlot(int index, Object* manager);
ManagerTableEntry* GetManagerTable();
// Looks the class ID of every slot up by name (-1 for classes that are not declared).
void InitializeManagerClassIds();
bool IsPlayMode();
