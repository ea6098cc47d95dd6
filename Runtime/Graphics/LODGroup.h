#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Renderer;
struct CullingParameters;

// A renderer of one level, as stored: "LODRenderer" holding "renderer".
struct LODRenderer
{
    int32_t renderer = 0;
    static const char* GetTypeString() { return "LODRenderer"; }
    template<class T>
    void Transfer(T& transfer);
};

// One level of detail: used while the group's screen-relative height is above the value.
struct LOD
{
    float screenRelativeHeight = 0.0f;
    std::vector<LODRenderer> renderers;
    static const char* GetTypeString() { return "LOD"; }
    template<class T>
    void Transfer(T& transfer);
};

// Groups renderers into levels of detail measured by one world size and one reference point; each camera shows the
// level that fits the group's size on screen, and none beyond the last.
class LODGroup : public Component
{
    VEXIL_DECLARE_OBJECT(LODGroup, Component, kClassLODGroup)
public:
    DECLARE_OBJECT_SERIALIZE()
    enum
    {
        kMaximumLODLevels = 8
    };

    LODGroup(MemoryLabel label, ObjectCreationMode mode);
    ~LODGroup() override;

    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    // The three default levels (0.6, 0.3, 0.1).
    void ResetToDefaults();
    void CheckConsistency() override;
    void Awake(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    void Register();
    void Unregister();
    void OnTransformChanged(int changes);
    void RemoveRenderer(Renderer& renderer);
    // The record index and the level bits of the renderer (0 and 0 when this group does not list it).
    void GetRendererLODInfo(const Renderer& renderer, int& index, uint32_t& mask) const;
    void SetLODGroupIndex(int index);
    int GetLODGroupIndex() const { return m_LODGroupIndex; }

    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& p) { m_LocalReferencePoint = p; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float h) { m_ScreenRelativeTransitionHeight = h; }
    std::vector<LOD>& GetLODs() { return m_LODs; }
    const std::vector<LOD>& GetLODs() const { return m_LODs; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    const std::vector<Renderer*>& GetClaimedRenderers() const { return m_Claimed; }

    Vector3f GetWorldReferencePoint() const;
    float GetWorldSize() const;

private:
    void RegisterRenderers();

    Vector3f m_LocalReferencePoint = Vector3f(0, 0, 0);
    float m_Size = 1.0f;
    float m_ScreenRelativeTransitionHeight = 0.0f;
    std::vector<LOD> m_LODs;
    bool m_Enabled = true;
    int m_LODGroupIndex = -1;
    std::vector<Renderer*> m_Claimed;
};

// The record of one registered group.
struct LODGroupRecord
{
    Vector3f worldReferencePoint = Vector3f(0, 0, 0);
    float worldSpaceSizeSqr = 0.0f;
    float switchHeights[LODGroup::kMaximumLODLevels] = {};
    int lodCount = 0;
    float crossfadeWidth = 0.0f;
    LODGroup* group = nullptr;
};

// Every registered group's record (record 0 a placeholder whose mask is always 0); per camera it turns them into
// LOD masks and crossfade weights for culling.
class LODGroupManager
{
public:
    LODGroupManager();
    int AddLODGroup(LODGroup& group, const Vector3f& worldPoint, float worldSize);
    void RemoveLODGroup(int index);
    void UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldPoint, float worldSize);
    void UpdateReferencePoint(int index, const Vector3f& worldPoint);
    int GetLODGroupCount() const { return (int)m_Records.size(); }
    const LODGroupRecord& GetRecord(int index) const { return m_Records[(size_t)index]; }
    void CalculateLODMasks(const CullingParameters& parameters, uint8_t* masks, float* fades, int count) const;

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int GetMaximumLODLevel() const { return m_MaximumLOD; }
    void SetMaximumLODLevel(int level) { m_MaximumLOD = level; }

private:
    std::vector<LODGroupRecord> m_Records;
    float m_LODBias = 1.0f;
    int m_MaximumLOD = 0;
};

LODGroupManager& GetLODGroupManager();
LODGroupManager* GetLODGroupManagerPtr();
