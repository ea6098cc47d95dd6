#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"

class OcclusionData;

// A reference stored as "PPtr<...>" by instance ID.
template<const char* const& TypeName>
struct StoredReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return TypeName; }
    template<class T>
    void Transfer(T& t)
    {
        t.TransferPPtr(instanceID, GetTypeString());
    }
};
extern const char* const kRendererReferenceType;
extern const char* const kPortalReferenceType;

// The level's precomputed visibility: the occlusion data and the renderer behind each static object of it (by the
// object's user index), and the portal of each gate. Level manager slot 17.
class SceneSettings : public LevelGameManager
{
    VEXIL_DECLARE_OBJECT(SceneSettings, LevelGameManager, kClassSceneSettings)
public:
    DECLARE_OBJECT_SERIALIZE()

    SceneSettings(MemoryLabel label, ObjectCreationMode mode);
    ~SceneSettings() override;

    void Awake(AwakeFromLoadMode mode) override;

    // Loads occlusion data from stored bytes (empty: none). False when the bytes are refused.
    bool SetOcclusionBytes(const uint8_t* bytes, size_t size);
    const OcclusionData* GetOcclusionData() const { return m_Data; }
    std::vector<StoredReference<kRendererReferenceType>>& GetPVSObjects() { return m_PVSObjectsArray; }
    std::vector<StoredReference<kPortalReferenceType>>& GetPVSPortals() { return m_PVSPortalsArray; }

private:
    void ReleaseData();

    OcclusionData* m_Data = nullptr;
    std::vector<StoredReference<kRendererReferenceType>> m_PVSObjectsArray;
    std::vector<StoredReference<kPortalReferenceType>> m_PVSPortalsArray;
};

SceneSettings* GetSceneSettingsPtr();
