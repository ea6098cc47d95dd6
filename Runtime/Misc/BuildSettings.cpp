#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Graphics/DrawBatchCollector.h"

#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"
#include "Runtime/Utilities/VersionNumber.h"

VEXIL_IMPLEMENT_OBJECT(BuildSettings)
IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), enableDynamicBatching(true), isEmbedded(false), isDebugBuild(true),
      usesOnMouseEvents(true), m_Version("1.6.0")
{
    m_VersionNumber = ParseVersionNumber(m_Version);
}

template <class TransferFunction> void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(levels);
    TRANSFER(isEmbedded);
    TRANSFER(enableDynamicBatching);
    TRANSFER(isDebugBuild);
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Align();
    TRANSFER(m_Version);
    TRANSFER(runtimeClassHashes);
}

void BuildSettings::Awake(AwakeFromLoadMode mode)
{
    SetDynamicBatchingEnabled(enableDynamicBatching);
    levelFileNames = levels;
    if (levels.empty())
    {
        levelFileNames.assign(1, "mainData");
        levels.assign(1, std::string());
    }
    else
    {
        levelFileNames[0] = "mainData";
        for (size_t i = 1; i < levels.size(); ++i)
            levelFileNames[i] = "level" + std::to_string(i - 1);
    }
    m_VersionNumber = ParseVersionNumber(m_Version);
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || size_t(index) >= levelFileNames.size())
        return std::string();
    return levelFileNames[index];
}

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || size_t(index) >= levels.size())
        return std::string();
    return DeletePathNameExtension(GetLastPathComponent(levels[index]));
}

int BuildSettings::GetLevelIndexByName(const std::string& name) const
{
    for (size_t i = 0; i < levels.size(); ++i)
        if (StrCaseCompare(GetLevelName(int(i)).c_str(), name.c_str()) == 0)
            return int(i);
    return -1;
}

uint32_t BuildSettings::GetRuntimeClassHash(int classID) const
{
    auto it = runtimeClassHashes.find(classID);
    return it == runtimeClassHashes.end() ? 0 : it->second;
}

BuildSettings* GetBuildSettingsPtr()
{
    return dynamic_pptr_cast<BuildSettings>(ManagerSlotPtr(kBuildSettings));
}

BuildSettings& GetBuildSettings()
{
    return *GetBuildSettingsPtr();
}
