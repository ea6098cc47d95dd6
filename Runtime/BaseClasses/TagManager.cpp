#include "Runtime/BaseClasses/TagManager.h"

#include <map>

#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct TagTables
{
    std::map<std::string, uint32_t> tagByName;
    std::map<uint32_t, std::string> nameByTag;
    std::map<std::string, int> layerByName;
    std::string layerNames[kNumLayers];
    const std::string empty;
};

TagTables& Tables()
{
    static TagTables tables;
    return tables;
}

int TagManagerInstanceID()
{
    TagManager* manager = GetTagManagerPtr();
    return manager ? manager->GetInstanceID() : 0;
}

void LogAlreadyRegistered(const std::string& text)
{
    ReportMessage(text, 0, "", __LINE__, kReportLog, TagManagerInstanceID());
}
} // namespace

VEXIL_IMPLEMENT_OBJECT(TagManager)
IMPLEMENT_OBJECT_SERIALIZE(TagManager)

TagManager* GetTagManagerPtr()
{
    return dynamic_pptr_cast<TagManager>(ManagerSlotPtr(kTagManager));
}

TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode), m_DefaultLayerIndex(0)
{
}

TagManager::~TagManager() {}

void TagManager::ResetSortingLayers()
{
    m_SortingLayers.clear();
    m_SortingLayers.push_back(SortingLayerEntry("Default", 0, 0));
    m_DefaultLayerIndex = 0;
}

void TagManager::AfterReadSortingLayers()
{
    int index = -1;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].userID == 0)
        {
            index = int(i);
            break;
        }
    }
    if (index == -1)
    {
        m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry("Default", 0, 0));
        index = 0;
    }
    m_DefaultLayerIndex = index;
}

template <class TransferFunction> void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);

    std::vector<std::string> tags;
    if (transfer.IsWriting())
    {
        for (const auto& entry : Tables().nameByTag)
            if (entry.first >= kFirstUserTag && entry.first <= kLastUserTag)
                tags.push_back(entry.second);
        // A written list always ends with an empty name.
        if (tags.empty() || !tags.back().empty())
            tags.push_back(std::string());
    }
    transfer.Transfer(tags, "tags", kDebugPropertyMask);
    if (transfer.IsReading())
    {
        RegisterDefaultTagsAndLayers();
        for (size_t i = 0; i < tags.size(); ++i)
            RegisterDefaultTag(uint32_t(kFirstUserTag + i), tags[i]);
    }

    for (int i = 0; i < kNumLayers; ++i)
    {
        std::string layer = transfer.IsWriting() ? Tables().layerNames[i] : std::string();
        std::string name = (i < kFirstUserLayer ? "Builtin Layer " : "User Layer ") + std::to_string(i);
        transfer.Transfer(layer, name.c_str(), i < kFirstUserLayer ? kNotEditableMask : 0);
        if (transfer.IsReading() && i >= kFirstUserLayer)
            RegisterDefaultLayer(i, layer);
    }

    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    if (transfer.IsReading())
        AfterReadSortingLayers();
}

int StringToTag(const std::string& name)
{
    auto it = Tables().tagByName.find(name);
    return it == Tables().tagByName.end() ? -1 : int(it->second);
}

const std::string& TagToString(uint32_t tag)
{
    auto it = Tables().nameByTag.find(tag);
    return it == Tables().nameByTag.end() ? Tables().empty : it->second;
}

int NameToLayer(const std::string& name)
{
    auto it = Tables().layerByName.find(name);
    return it == Tables().layerByName.end() ? -1 : it->second;
}

const std::string& LayerToName(uint32_t index)
{
    if (index >= uint32_t(kNumLayers))
    {
        ErrorString("Layer index out of bounds");
        return Tables().empty;
    }
    return Tables().layerNames[index];
}

void RegisterDefaultTag(uint32_t tag, const std::string& name)
{
    TagTables& t = Tables();
    if (!t.tagByName.emplace(name, tag).second && !name.empty())
        LogAlreadyRegistered("Default GameObject Tag: " + name + " already registered");
    if (!t.nameByTag.emplace(tag, name).second)
        LogAlreadyRegistered("Default GameObject Tag for name: " + name + " already registered");
}

void RegisterDefaultLayer(int index, const std::string& name)
{
    TagTables& t = Tables();
    if (index < 0 || index >= kNumLayers)
        return;
    if (!t.layerByName.emplace(name, index).second && !name.empty())
        LogAlreadyRegistered("Default GameObject BitMask: " + name + " already registered");
    if (t.layerNames[index].empty())
        t.layerNames[index] = name;
    else
        LogAlreadyRegistered("Default GameObject BitMask for name: " + name + " already registered");
}

void RegisterDefaultTagsAndLayers()
{
    TagTables& t = Tables();
    t.tagByName.clear();
    t.nameByTag.clear();
    t.layerByName.clear();
    for (std::string& name : t.layerNames)
        name.clear();
    if (TagManager* manager = GetTagManagerPtr())
        manager->ResetSortingLayers();

    RegisterDefaultTag(kUntaggedTag, "Untagged");
    RegisterDefaultTag(kRespawnTag, "Respawn");
    RegisterDefaultTag(kFinishTag, "Finish");
    RegisterDefaultTag(kEditorOnlyTag, "EditorOnly");
    RegisterDefaultTag(kMainCameraTag, "MainCamera");
    RegisterDefaultTag(kGameControllerTag, "GameController");
    RegisterDefaultTag(kPlayerTag, "Player");
    RegisterDefaultLayer(0, "Default");
    RegisterDefaultLayer(1, "TransparentFX");
    RegisterDefaultLayer(2, "Ignore Raycast");
    RegisterDefaultLayer(4, "Water");
}

void CleanupTagsAndLayers()
{
    TagTables& t = Tables();
    t.tagByName.clear();
    t.nameByTag.clear();
    t.layerByName.clear();
    for (std::string& name : t.layerNames)
        name.clear();
}
