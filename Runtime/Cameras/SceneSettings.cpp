#include "Runtime/Cameras/SceneSettings.h"

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

const char* const kRendererReferenceType = "PPtr<Renderer>";
const char* const kPortalReferenceType = "PPtr<OcclusionPortal>";

VEXIL_IMPLEMENT_OBJECT(SceneSettings)
IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)
INSTANTIATE_TEMPLATE_TRANSFER(SceneSettings)

namespace
{
BaseRenderer* ResolveStaticRenderer(int userIndex)
{
    SceneSettings* settings = GetSceneSettingsPtr();
    if (!settings || userIndex < 0 || (size_t)userIndex >= settings->GetPVSObjects().size())
        return nullptr;
    return dynamic_cast<BaseRenderer*>(ResolveObjectPPtr(settings->GetPVSObjects()[(size_t)userIndex].instanceID));
}

int StaticRendererHandle(BaseRenderer* renderer)
{
    return renderer->GetSceneHandle();
}
} // namespace

SceneSettings::SceneSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

SceneSettings::~SceneSettings()
{
    RendererScene& scene = GetRendererScene();
    if (m_Data && scene.GetStaticOcclusionSource().data == m_Data)
    {
        scene.SetStaticOcclusionSource(StaticOcclusionSource());
        scene.ClearStaticData();
    }
    ReleaseData();
}

void SceneSettings::ReleaseData()
{
    RendererScene& scene = GetRendererScene();
    if (m_Data && scene.GetStaticOcclusionSource().data == m_Data)
    {
        scene.SetStaticOcclusionSource(StaticOcclusionSource());
        scene.SetStaticDataDirty();
    }
    OcclusionData::Release(m_Data);
    m_Data = nullptr;
}

bool SceneSettings::SetOcclusionBytes(const uint8_t* bytes, size_t size)
{
    ReleaseData();
    if (size == 0)
        return true;
    OcclusionLoadError error;
    m_Data = OcclusionData::Load(bytes, size, error);
    if (error == kOcclusionLoadDeprecated)
        WarningStringObject("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion "
                            "culling data.",
                            GetInstanceID());
    else if (!m_Data)
        ErrorStringObject("The occlusion culling data (m_PVSData) is corrupt; the level is culled without it.",
                          GetInstanceID());
    return m_Data != nullptr;
}

template<class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    std::vector<uint8_t> bytes;
    if (m_Data)
        bytes = m_Data->GetBytes();
    transfer.Transfer(bytes, "m_PVSData");
    transfer.Align();
    if (transfer.IsReading())
        SetOcclusionBytes(bytes.data(), bytes.size());
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}

void SceneSettings::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    StaticOcclusionSource source;
    source.data = m_Data;
    source.resolveRenderer = &ResolveStaticRenderer;
    source.getHandle = &StaticRendererHandle;
    RendererScene& scene = GetRendererScene();
    scene.SetStaticOcclusionSource(source);
    scene.SetStaticDataDirty();
}

SceneSettings* GetSceneSettingsPtr()
{
    return dynamic_pptr_cast<SceneSettings>(ManagerSlotPtr(kSceneSettings));
}
