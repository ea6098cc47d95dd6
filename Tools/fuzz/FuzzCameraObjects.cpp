// The camera-side stored classes read from untrusted bytes (the first byte picks the class): Camera, RenderSettings,
// SceneSettings (with its occlusion data), LODGroup, MeshFilter, MeshRenderer, SkinnedMeshRenderer, Light and
// GUITexture. Each is checked, awakened on a game object in front of a camera with a GUI layer, the cameras are
// culled and rendered once (lights culled, GUI elements drawn) and the GUI layer is hit-tested. A skinned renderer
// also gets the frame steps that need no device: its bounds, its skin job filled (given a small skinned mesh when
// the stored one does not resolve) and the frame's skinning pass.

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/GUILayer.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/SceneSettings.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/SkinJob.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzObjectSupport.h"

namespace
{
const int kClasses[] = {kClassCamera,       kClassRenderSettings, kClassSceneSettings,
                        kClassLODGroup,     kClassMeshFilter,     kClassMeshRenderer,
                        kClassLight,        kClassGUITexture,     kClassSkinnedMeshRenderer};

// Two bones, three vertices, one blend shape lifting vertex 0.
Mesh* MakeSkinnedTriangle()
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
    const Vector3f p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(p, 3);
    const uint32_t triangle[] = {0, 1, 2};
    mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    BoneInfluence influences[3];
    for (int i = 0; i < 3; ++i)
    {
        influences[i].weight[0] = 1.0f;
        influences[i].boneIndex[0] = i == 2 ? 1 : 0;
    }
    mesh->SetBoneWeights(influences, 3);
    const Matrix4x4f poses[] = {Matrix4x4f::Identity(), Matrix4x4f::Identity()};
    mesh->SetBindposes(poses, 2);
    return mesh;
}

// The steps of a frame that need no device, with the stored fields as read (bones, root bone, quality, weights).
void ExerciseSkinned(SkinnedMeshRenderer& renderer, Transform& host)
{
    Mesh* own = nullptr;
    if (renderer.GetCachedMesh() == nullptr)
    {
        own = MakeSkinnedTriangle();
        renderer.SetSharedMesh(own);
    }
    renderer.SetBones({host.GetInstanceID(), 0});
    renderer.GetLocalBounds();
    for (int weight = 0; weight < renderer.GetBlendShapeChannelCount() && weight < 4; ++weight)
        renderer.SetBlendShapeWeight(weight, 50.0f);
    SkinJob job;
    InitSkinJob(job);
    if (renderer.FillSkinJob(1, SkinnedMeshRenderer::kSkinNoVertexBuffer, job))
        FreeSkinJobMemory(job);
    renderer.RendererBecameVisible();
    UpdateSkinnedMeshes(true);
    renderer.RendererBecameInvisible();
    if (own)
    {
        renderer.SetSharedMesh(nullptr);
        DeleteObjectNow(own);
    }
}

void Initialize()
{
    InitializeObjectFuzzing(FuzzClasses::kWithPlayerModules);
    if (GetRenderManagerPtr() == nullptr)
        CreateRenderManager();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (Initialize(), true);
    (void)initialized;
    if (size < 1)
        return 0;
    const int classID = kClasses[data[0] % (sizeof(kClasses) / sizeof(kClasses[0]))];

    GameObject* eye = CreateGameObjectWithComponents("Eye", true, 0, {"Transform", "Camera", "GUILayer"});
    GameObject* host = CreateGameObjectWithComponents("Host", true, 0, {"Transform"});
    host->GetTransform().SetPosition(Vector3f(0, 0, 5));

    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return 0;
    ReadObjectFromBytes(*object, data + 1, size - 1);
    // The stored game object reference is replaced by the host before the checks run: left in place, it may name a
    // live game object (the eye or the host), whose consistency fix-up would list the component there as well.
    Component* component = dynamic_pptr_cast<Component>(object);
    if (component)
        component->SetGameObjectInternal(nullptr);
    object->CheckConsistency();
    if (component)
        host->AddComponentInternal(component);
    else
        SetManagerSlot(classID == kClassSceneSettings ? kSceneSettings : kRenderSettings, object);
    object->Awake(kDefaultAwakeFromLoad);
    Renderer::UpdatePendingRenderers();

    RenderManager& manager = GetRenderManager();
    manager.RenderOffscreenCameras();
    manager.RenderCameras();
    GetRendererScene().EndFrameVisibility();
    if (SkinnedMeshRenderer* skinned = dynamic_pptr_cast<SkinnedMeshRenderer>(object))
        ExerciseSkinned(*skinned, host->GetTransform());
    if (GUILayer* layer = static_cast<GUILayer*>(eye->FindComponentByClass(kClassGUILayer)))
        for (const Vector2f& point : {Vector2f(0, 0), Vector2f(50, 50), Vector2f(-1e30f, 3e38f)})
            layer->HitTest(point);

    if (!component)
    {
        SetManagerSlot(classID == kClassSceneSettings ? kSceneSettings : kRenderSettings, nullptr);
        DeleteObjectNow(object);
    }
    DestroyGameObjectHierarchy(*host);
    DestroyGameObjectHierarchy(*eye);
    Renderer::UpdatePendingRenderers();
    GetRendererScene().ApplyDeferredRemovals();
    return 0;
}
