// A game object and a transform read from untrusted bytes (the stored form with raw instance IDs), then put
// through the consistency checks that run after loading: unloadable components and children, foreign owners,
// duplicate transforms, parent cycles and non-finite values must be repaired without crashing.

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzObjectSupport.h"

namespace
{
void Initialize()
{
    InitializeObjectFuzzing(FuzzClasses::kNative);
}

// Unlinks and deletes every object made since the counter stood at firstID.
void DeleteObjectsSince(int firstID)
{
    std::vector<Object*> made;
    Object::FindAllDerivedObjectPtrs(kClassObject, made, false);
    std::vector<Object*> fresh;
    for (Object* object : made)
        if (object->GetInstanceID() < firstID)
            fresh.push_back(object);
    for (Object* object : fresh)
    {
        if (GameObject* go = dynamic_pptr_cast<GameObject>(object))
            go->GetComponentContainerInternal().clear();
        if (Transform* transform = dynamic_pptr_cast<Transform>(object))
        {
            transform->GetChildrenInternal().clear();
            transform->GetParentInternal() = nullptr;
        }
        if (Component* component = dynamic_pptr_cast<Component>(object))
            component->SetGameObjectInternal(nullptr);
    }
    for (Object* object : fresh)
        DeleteObjectNow(object);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (Initialize(), true);
    (void)initialized;
    if (size < 1)
        return 0;

    const int firstID = GetRuntimeInstanceIdCounter();
    GameObject* go = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject,
                                                                  kCreateObjectDefault));
    Transform* transform = static_cast<Transform*>(CreateObjectOfClass(kClassTransform, 0, kMemBaseObject,
                                                                       kCreateObjectDefault));
    // The first byte splits the input between the two objects. IDs in the data are made relative to the two new
    // objects now and then, so that references can meet them.
    const size_t split = 1 + (size_t)data[0] * (size - 1) / 255;
    std::vector<uint8_t> bytes(data + 1, data + size);
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    {
        int32_t value;
        std::memcpy(&value, &bytes[i], 4);
        if ((value & 0xFF) == 0xA5)
        {
            value = (value & 0x100) ? go->GetInstanceID() : transform->GetInstanceID();
            std::memcpy(&bytes[i], &value, 4);
        }
    }
    ReadObjectFromBytes(*go, bytes.data(), split - 1);
    ReadObjectFromBytes(*transform, bytes.data() + (split - 1), bytes.size() - (split - 1));

    transform->CheckConsistency();
    go->CheckConsistency();
    transform->GetPosition();
    Matrix4x4f world;
    if (transform->GetParent() == nullptr || transform->GetDepth() < 64)
        transform->GetLocalToWorldMatrix(world);

    DeleteObjectsSince(firstID);
    return 0;
}
