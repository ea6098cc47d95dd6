#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"

// The built game: ordered levels and their file names, build flags, the data's engine version and class hashes.
class BuildSettings : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(BuildSettings, GlobalGameManager, 141)
public:
    BuildSettings(MemoryLabel label, ObjectCreationMode mode);
    DECLARE_OBJECT_SERIALIZE()

    void Awake(AwakeFromLoadMode mode) override;

    // The empty text outside the list.
    std::string GetLevelFileName(int index) const;
    std::string GetLevelName(int index) const;
    int GetLevelIndexByName(const std::string& name) const;
    int GetLevelCount() const { return int(levels.size()); }
    uint32_t GetRuntimeClassHash(int classID) const;
    uint32_t GetVersionNumber() const { return m_VersionNumber; }

    std::vector<std::string> levels;
    std::vector<std::string> levelFileNames;
    std::map<int32_t, uint32_t> runtimeClassHashes;
    bool enableDynamicBatching;
    bool isEmbedded;
    bool isDebugBuild;
    bool usesOnMouseEvents;
    uint32_t m_VersionNumber;
    std::string m_Version;
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();
