// The camera-side stored classes read from untrusted bytes (the first byte picks the class): Camera, RenderSettings,
// SceneSettings (with its occlusion data), LODGroup, MeshFilter, MeshRenderer, Light and GUITexture. Each is
// checked, awakened on a game object in front of a camera with a GUI layer, the cameras are culled and rendered once
// (lights culled, GUI elements drawn) and the GUI layer is hit-tested.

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
const int kClasses[] = {kClassCamera,     kClassRenderSettings, kClassSceneSettings, kClassLODGroup,
                        kClassMeshFilter, kClassMeshRenderer,   kClassLight,         kClassGUITexture};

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
