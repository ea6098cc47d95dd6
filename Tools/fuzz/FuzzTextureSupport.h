#pragma once

// Start-up shared by the texture fuzz targets: the object system with every native class, on the null device.

#include <cstdarg>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

inline int QuietTextureFuzzLog(int, const char*, va_list)
{
    return 0;
}

inline void InitializeTextureFuzzing()
{
    SetLogOutputHook(&QuietTextureFuzzLog);
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    InitializeClassTable();
    InitializeMessageRegistry();
    RunClassStaticInits();
    CreateGfxDevice();
}
