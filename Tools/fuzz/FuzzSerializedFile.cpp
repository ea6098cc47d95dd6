// Serialized files from untrusted bytes: header, metadata, object rows and the objects' read transfers, through
// the persistent manager as the player opens a file held in memory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

void Initialize()
{
    SetLogOutputHook(&Quiet);
    SetMainThread();
    InitializeObjectSystem();
    AddClassRegistration(78, &TagManager::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(47, &QualitySettings::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(129, &PlayerSettings::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(141, &BuildSettings::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(147, &ResourceManager::RegisterClass, nullptr, nullptr, nullptr);
    InitializeClassTable();
    InitializeManagerClassIds();
    CreatePathNamePersistentManager();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (Initialize(), true);
    (void)initialized;

    // The file as memory blocks of the reader's block size.
    const size_t blockSize = kSerializedFileMemoryBlockSize;
    std::vector<std::vector<uint8_t>> storage((size + blockSize - 1) / blockSize + 1, std::vector<uint8_t>(blockSize));
    std::vector<uint8_t*> blocks;
    for (size_t i = 0; i < storage.size(); ++i)
    {
        const size_t offset = i * blockSize;
        if (offset < size)
            std::memcpy(storage[i].data(), data + offset, std::min(blockSize, size - offset));
        blocks.push_back(storage[i].data());
    }

    PersistentManager& pm = *GetPersistentManager();
    if (pm.LoadStreamFromMemory("fuzz.assets", blocks.data(), size, 0))
    {
        std::vector<int32_t> pathIDs;
        {
            Mutex::AutoLock lock(pm.GetMutex());
            if (SerializedFile* file = pm.GetSerializedFile("fuzz.assets"))
                for (const SerializedObjectEntry& entry : file->GetObjects())
                    pathIDs.push_back(entry.pathID);
        }
        if (pathIDs.size() > 32)
            pathIDs.resize(32);
        for (int32_t pathID : pathIDs)
        {
            Object* object = ResolveObjectPPtr(pm.GetInstanceIDFromPathAndPathID("fuzz.assets", pathID));
            if (object)
                DeleteObjectLocked(object);
        }
    }
    pm.UnloadStream("fuzz.assets");
    pm.RemovePathRemaps("fuzz.assets");
    for (int i = 0; i < kManagerCount; ++i)
        SetManagerSlot(i, nullptr);
    return 0;
}
