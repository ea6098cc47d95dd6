// Stored animation objects read from untrusted bytes: the first byte picks a clip (its compressed flag from the
// second) or an Animation component that plays the clip read from the rest. Each is awakened, its states sampled at
// three times, and the clip posed onto a small hierarchy with SampleAnimation.

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

GameObject* gRoot = nullptr;

void Initialize()
{
    SetLogOutputHook(&Quiet);
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    InitializeClassTable();
    InitializeMessageRegistry();
    RunClassStaticInits();
    BuildMessageSupport();
    gRoot = CreateGameObjectWithComponents("Root", true, 0, {"Transform"});
    GameObject* bone0 = CreateGameObjectWithComponents("Bone0", true, 0, {"Transform"});
    GameObject* bone1 = CreateGameObjectWithComponents("Bone1", true, 0, {"Transform"});
    bone0->QueryComponent<Transform>()->SetParent(gRoot->QueryComponent<Transform>());
    bone1->QueryComponent<Transform>()->SetParent(bone0->QueryComponent<Transform>());
}

void Read(Object& object, const uint8_t* data, size_t size)
{
    SerializeByteArray bytes(data, data + size);
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    object.TransferRead(transfer);
    transfer.GetCachedReader().End();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (Initialize(), true);
    (void)initialized;
    if (size < 2)
        return 0;
    const uint8_t kind = data[0] % 3;
    AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kMemAnimation);
    if (kind == 2)
    {
        Animation* animation = static_cast<Animation*>(
            AddComponent(*gRoot, kClassAnimation));
        if (animation != nullptr)
        {
            Read(*animation, data + 2, size - 2);
            animation->GetClips().clear();
            animation->SetClip(clip);
            animation->GetClips().push_back(PPtr<AnimationClip>(clip));
            clip->SetName("fuzz");
            animation->Awake(kDefaultAwakeFromLoad);
            animation->Play("fuzz", data[1] & 5);
            for (double t : {0.1, 0.7, 2.5})
                animation->UpdateAnimation(t);
            animation->Sample();
            DestroyObjectImmediate(animation);
        }
    }
    else
    {
        Read(*clip, data + 1, size - 1);
        clip->CheckConsistency();
        clip->Awake(kDefaultAwakeFromLoad);
        if (kind == 1)
        {
            // Written compressed and read back.
            clip->SetCompressed(true);
            SerializeByteArray bytes;
            MemoryCacheWriter writer(bytes);
            StreamWriteTransfer transfer;
            transfer.GetCachedWriter().InitWrite(writer);
            clip->TransferWrite(transfer);
            transfer.GetCachedWriter().CompleteWriting();
            Read(*clip, bytes.data(), bytes.size());
        }
        clip->GetRange();
        for (float t : {0.0f, 0.5f, 3.0f})
            SampleAnimation(*gRoot, *clip, t, clip->GetWrapMode());
    }
    DeleteObjectNow(clip);
    return 0;
}
