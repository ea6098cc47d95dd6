#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"

// The object system with the start-up class list and the settings managers, once per test program.
inline void EnsureMiscTestEnvironment()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    InitializeClassTable();
    InitializeManagerClassIds();
}

// Deletes every object, clears the manager table and gives a fresh persistent manager over a new folder.
inline std::string ResetMiscTestWorld()
{
    EnsureMiscTestEnvironment();
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
    for (Object* object : objects)
        DeleteObjectLocked(object);
    for (int i = 0; i < kManagerCount; ++i)
        SetManagerSlot(i, nullptr);
    ReleasePersistentManager();
    CreatePathNamePersistentManager();
    static int counter = 0;
    std::string folder = std::string(::testing::TempDir()) + "/vexil_misc_" + std::to_string(::getpid()) + "_" +
                         std::to_string(counter++);
    if (std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()) != 0)
        ADD_FAILURE() << "cannot make " << folder;
    GetPersistentManager()->SetDataFolder(folder);
    return folder;
}

template <class T> void WriteToBytes(T& object, SerializeByteArray& bytes)
{
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(writer);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

template <class T> void ReadFromBytes(T& object, SerializeByteArray& bytes)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer;
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    object.TransferRead(transfer);
    transfer.GetCachedReader().End();
    object.CheckConsistency();
}
