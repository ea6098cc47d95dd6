#pragma once

// Start-up and reading shared by the fuzz targets that read stored engine objects from untrusted bytes.

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

inline int QuietFuzzLog(int, const char*, va_list)
{
    return 0;
}

enum class FuzzClasses
{
    kNative,            // the native classes only
    kWithPlayerModules  // and the player modules' classes with their manager slots
};

// The object system on the main thread with its classes, messages and static initializers; logging is silenced.
// registerMore adds the target's own class registrations before the class table is made.
inline void InitializeObjectFuzzing(FuzzClasses classes, void (*registerMore)() = nullptr)
{
    SetLogOutputHook(&QuietFuzzLog);
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    if (classes == FuzzClasses::kWithPlayerModules)
        RegisterPlayerModuleClasses();
    if (registerMore)
        registerMore();
    InitializeClassTable();
    if (classes == FuzzClasses::kWithPlayerModules)
        InitializeManagerClassIds();
    InitializeMessageRegistry();
    RunClassStaticInits();
    BuildMessageSupport();
}

// Reads the object's stored fields from the bytes, as a level load would.
inline void ReadObjectFromBytes(Object& object, const uint8_t* data, size_t size)
{
    SerializeByteArray bytes(data, data + size);
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    object.TransferRead(transfer);
}
