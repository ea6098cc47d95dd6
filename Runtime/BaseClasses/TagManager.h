#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"

// One sorting layer of the project.
struct SortingLayerEntry
{
    DECLARE_SERIALIZE(SortingLayerEntry)
    SortingLayerEntry() : userID(0), uniqueID(0), locked(false) {}
    SortingLayerEntry(const std::string& n, uint32_t user, uint32_t unique)
        : name(n), userID(user), uniqueID(unique), locked(false)
    {
    }
    std::string name;
    uint32_t userID;   // 0 is the default sorting layer
    uint32_t uniqueID;
    bool locked;       // not serialized
};

// Names for the tag IDs and layer indices of game objects, stored in the project's tag manager.
class TagManager : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(TagManager, GlobalGameManager, kClassTagManager)
public:
    TagManager(MemoryLabel label, ObjectCreationMode mode);
    ~TagManager() override;
    DECLARE_OBJECT_SERIALIZE()

    bool IgnoreInDependencyScan() const override { return true; }
    virtual void SetUnused(int) {}

    std::vector<SortingLayerEntry>& GetSortingLayers() { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultLayerIndex; }
    void ResetSortingLayers();

private:
    void AfterReadSortingLayers();

    std::vector<SortingLayerEntry> m_SortingLayers;
    int m_DefaultLayerIndex;
};

enum
{
    kUntaggedTag = 0,
    kRespawnTag = 1,
    kFinishTag = 2,
    kEditorOnlyTag = 3,
    kMainCameraTag = 5,
    kPlayerTag = 6,
    kGameControllerTag = 7,
    kFirstUserTag = 20000,
    kLastUserTag = 30000,
    kNumLayers = 32,
    kFirstUserLayer = 8
};

// -1 when the name is not registered.
int StringToTag(const std::string& name);
// The empty text when the ID has no name.
const std::string& TagToString(uint32_t tag);
int NameToLayer(const std::string& name);
// Reports "Layer index out of bounds" for indices of 32 and more.
const std::string& LayerToName(uint32_t index);
void RegisterDefaultTag(uint32_t tag, const std::string& name);
void RegisterDefaultLayer(int index, const std::string& name);
void RegisterDefaultTagsAndLayers();
// Frees the tables (shutdown).
void CleanupTagsAndLayers();
TagManager* GetTagManagerPtr();

template <class TransferFunction> void SortingLayerEntry::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(userID);
    TRANSFER(uniqueID);
    transfer.Align();
}
