// The stored 2D physics classes read from untrusted bytes (the first byte picks the class): the settings in their
// slot (short and long layer matrices), a material under a falling body, or a body, collider or joint on a game
// object with a body and a circle above a static box; then awakened and stepped ten times.

#include <cstdarg>
#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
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
Physics2DSettings* gSettings2D = nullptr;

void Initialize()
{
    InitializeObjectFuzzing(FuzzClasses::kWithPlayerModules);
    gSettings2D = CreateObjectFromCode<Physics2DSettings>();
    SetManagerSlot(kPhysics2DSettings, gSettings2D);
    gSettings2D->Awake(kDefaultAwakeFromLoad);
}

const char* const kComponents2D[] = {"Rigidbody2D",     "BoxCollider2D", "CircleCollider2D", "EdgeCollider2D",
                                     "DistanceJoint2D", "SpringJoint2D", "HingeJoint2D",     "SliderJoint2D",
                                     "PolygonCollider2D"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (Initialize(), true);
    (void)initialized;
    if (size < 1)
        return 0;
    const size_t kinds = sizeof(kComponents2D) / sizeof(kComponents2D[0]);
    const size_t pick = data[0] % (kinds + 2);
    GameObject* floor = CreateGameObjectWithComponents("Floor", true, 0, {"Transform", "BoxCollider2D"});
    GameObject* go = CreateGameObjectWithComponents("Fuzz", true, 0, {"Transform"});
    go->GetTransform().SetPosition(Vector3f(0, 2, 0));
    std::string error;
    AddComponentByName(*go, "Rigidbody2D", &error);
    AddComponentByName(*go, "CircleCollider2D", &error);
    PhysicsMaterial2D* material = nullptr;
    if (pick == kinds)
    {
        // The settings, as the first level stores them.
        ReadObjectFromBytes(*gSettings2D, data + 1, size - 1);
        gSettings2D->CheckConsistency();
        gSettings2D->Awake(kDidLoadFromDisk);
    }
    else if (pick == kinds + 1)
    {
        material = CreateObjectFromCode<PhysicsMaterial2D>();
        ReadObjectFromBytes(*material, data + 1, size - 1);
        material->CheckConsistency();
        go->GetComponent<Collider2D>().SetMaterial(material->GetInstanceID());
        go->GetComponent<Collider2D>().Refresh();
    }
    else
    {
        Component* component = pick == 0 ? go->QueryComponent<Rigidbody2D>() : nullptr;
        if (component == nullptr)
            component = AddComponentByName(*go, kComponents2D[pick], &error);
        if (component != nullptr)
        {
            // The component's own fields come from the bytes; its link to the game object stays.
            ReadObjectFromBytes(*component, data + 1, size - 1);
            component->SetGameObjectInternal(go);
            component->CheckConsistency();
            if (Joint2D* joint = dynamic_pptr_cast<Joint2D>(component))
                if (size & 1)
                    joint->SetConnectedRigidbody(go->QueryComponent<Rigidbody2D>());
            component->Awake(kDidLoadFromDisk);
            component->Awake(kDefaultAwakeFromLoad);
        }
    }
    for (int i = 0; i < 10; ++i)
        GetPhysics2DManager()->Step(0.02f);
    RaycastHit2DRecord hits[4];
    GetRayIntersectionNonAlloc2D(Vector3f(0, 0, -10), Vector3f(0, 0, 1), 100, ~0u, hits, 4);
    DestroyObjectImmediate(go);
    DestroyObjectImmediate(floor);
    if (material != nullptr)
        DestroyObjectImmediate(material);
    if (pick == kinds)
    {
        gSettings2D->Reset();
        gSettings2D->layerCollisionMatrix.assign(32, 0xFFFFFFFFu);
        gSettings2D->Awake(kDefaultAwakeFromLoad);
    }
    return 0;
}
