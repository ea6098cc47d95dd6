// The camera-side stored classes read from untrusted bytes (the first byte picks the class): Camera, RenderSettings,
// SceneSettings (with its occlusion data), LODGroup, MeshFilter, MeshRenderer, SkinnedMeshRenderer, Light,
// GUITexture, Flare, LensFlare and GUIText. Each is checked, awakened on a game object in front of a camera with a GUI
// layer and a flare layer, the cameras are culled and rendered once (lights culled, GUI elements drawn) and the GUI
// layer is hit-tested. A skinned renderer also gets the frame steps that need no device: its bounds, its skin job
// filled (given a small skinned mesh when the stored one does not resolve) and the frame's skinning pass. A flare gets
// its sprites laid out, a lens flare its fades updated for the camera, a GUI text its font, material and rectangle.
// The corpus starts from a stored flare, lens flare and GUI text.

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderLoops/LensFlares.h"
#include "Runtime/Cameras/GUILayer.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/SceneSettings.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/IMGUI/Drawing/GUIText.h"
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
#include "Tools/fuzz/FuzzSeeds.h"

namespace
{
const int kClasses[] = {kClassCamera,     kClassRenderSettings, kClassSceneSettings,       kClassLODGroup,
                        kClassMeshFilter, kClassMeshRenderer,   kClassLight,               kClassGUITexture,
                        kClassSkinnedMeshRenderer, kClassFlare, kClassLensFlare,           kClassGUIText};
const int kFlareIndex = 9, kLensFlareIndex = 10, kGUITextIndex = 11;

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

void RegisterEffectClasses()
{
    RegisterLightEffectClasses();
    RegisterGUITextClass();
}

void Initialize()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InitializeObjectFuzzing(FuzzClasses::kWithPlayerModules, &RegisterEffectClasses);
    if (GetRenderManagerPtr() == nullptr)
        CreateRenderManager();
}

// The flare's sprites seen from a few view-space points and brightnesses (the step of a flare draw that needs no
// device).
void ExerciseFlare(Flare& flare)
{
    const Vector2f halfTexel = flare.GetHalfTexel();
    std::vector<FlareVertex> quads(flare.GetElements().size() * 4);
    for (const Vector3f& p : {Vector3f(0, 0, -5), Vector3f(3, -2, -1), Vector3f(0, 0, 0), Vector3f(1e30f, 0, -1)})
        for (float brightness : {0.0f, 0.5f, 1.0f})
            BuildFlareQuads(flare, halfTexel, p, brightness, ColorRGBAf(1, 0.5f, 0.25f, 1), quads.data());
}

std::string StoredBytes(int index, Object& object)
{
    SerializeByteArray bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    return std::string(1, char(index)) + std::string(bytes.begin(), bytes.end());
}

// A flare of three sprites in a 2 x 2 layout, a directional lens flare, and a centred GUI text.
std::vector<std::pair<std::string, std::string>> EffectSeeds()
{
    Flare* flare = CreateObjectFromCode<Flare>();
    flare->Reset();
    flare->SetTextureLayout(3);
    flare->GetElements().resize(3);
    for (int i = 0; i < 3; ++i)
    {
        FlareElement& e = flare->GetElements()[i];
        e.m_ImageIndex = uint32_t(i + 1);
        e.m_Position = 0.5f * float(i);
        e.m_Size = 0.3f;
        e.m_Color = ColorRGBAf(1, 1, 1, 1);
        e.m_Rotate = i == 2;
        e.m_Zoom = i != 1;
    }
    LensFlare* lens = CreateObjectFromCode<LensFlare>();
    lens->Reset();
    lens->SetBrightness(0.8f);
    lens->SetDirectional(true);
    GUIText* text = CreateObjectFromCode<GUIText>();
    text->Reset();
    text->SetText("Hi there\n<b>bold</b>");
    text->SetAnchor(4);
    text->SetAlignment(1);
    text->SetPixelOffset(Vector2f(0.3f, -2.0f));
    std::vector<std::pair<std::string, std::string>> seeds = {{"flare", StoredBytes(kFlareIndex, *flare)},
                                                              {"lens_flare", StoredBytes(kLensFlareIndex, *lens)},
                                                              {"gui_text", StoredBytes(kGUITextIndex, *text)}};
    DeleteObjectNow(flare);
    DeleteObjectNow(lens);
    DeleteObjectNow(text);
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Initialize();
    WriteFuzzSeeds(*argc, *argv, EffectSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Initialize();
    if (size < 1)
        return 0;
    const int classID = kClasses[data[0] % (sizeof(kClasses) / sizeof(kClasses[0]))];

    GameObject* eye =
        CreateGameObjectWithComponents("Eye", true, 0, {"Transform", "Camera", "GUILayer", "FlareLayer"});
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
    const bool settings = !component && classID != kClassFlare;
    if (component)
        host->AddComponentInternal(component);
    else if (settings)
        SetManagerSlot(classID == kClassSceneSettings ? kSceneSettings : kRenderSettings, object);
    object->Awake(kDefaultAwakeFromLoad);
    Renderer::UpdatePendingRenderers();

    RenderManager& manager = GetRenderManager();
    manager.RenderOffscreenCameras();
    manager.RenderCameras();
    GetRendererScene().EndFrameVisibility();
    if (SkinnedMeshRenderer* skinned = dynamic_pptr_cast<SkinnedMeshRenderer>(object))
        ExerciseSkinned(*skinned, host->GetTransform());
    if (Flare* flare = dynamic_pptr_cast<Flare>(object))
        ExerciseFlare(*flare);
    if (LensFlare* lens = dynamic_pptr_cast<LensFlare>(object))
    {
        lens->UpdateFlareData();
        if (Camera* camera = static_cast<Camera*>(eye->FindComponentByClass(kClassCamera)))
            for (float step : {1.0f / 30.0f, 1.0f})
                GetFlareManager().UpdateFades(*camera, step);
        if (Flare* flare = dynamic_pptr_cast<Flare>(ResolveObjectPPtr(lens->GetFlare())))
            ExerciseFlare(*flare);
    }
    if (GUIText* text = dynamic_pptr_cast<GUIText>(object))
    {
        Font* font = nullptr;
        Material* material = nullptr;
        text->GetFontAndMaterial(font, material);
        text->GetScreenRect(Rectf(0, 0, 320, 240));
        text->Render(Rectf(0, 0, 320, 240));
    }
    if (GUILayer* layer = static_cast<GUILayer*>(eye->FindComponentByClass(kClassGUILayer)))
        for (const Vector2f& point : {Vector2f(0, 0), Vector2f(50, 50), Vector2f(-1e30f, 3e38f)})
            layer->HitTest(point);

    if (settings)
        SetManagerSlot(classID == kClassSceneSettings ? kSceneSettings : kRenderSettings, nullptr);
    if (!component)
        DeleteObjectNow(object);
    DestroyGameObjectHierarchy(*host);
    DestroyGameObjectHierarchy(*eye);
    Renderer::UpdatePendingRenderers();
    GetRendererScene().ApplyDeferredRemovals();
    return 0;
}
