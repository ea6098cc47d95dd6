// The shader system's start-up and shutdown, as the player's graphics start-up calls them.
#include "Runtime/Shaders/Vitrel/ShaderStartup.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"
#include "Runtime/Shaders/Vitrel/VitrelModule.h"

namespace
{
bool s_Initialized = false;
void (*s_ModuleShutdown)() = nullptr;
} // namespace

void InitializeShaderLanguage(JobScheduler* scheduler)
{
    Vitrel::VitrelModuleStart();
    s_Initialized = true;
}

void CreateDefaultShader()
{
    // Parsed for the device's renderer kind, so only once a device exists.
    if (GetGfxDevicePtr())
        Vitrel::GetDefaultRuntimeShader();
}

void SetShaderModuleShutdownHook(void (*shutdown)())
{
    s_ModuleShutdown = shutdown;
}

void CleanupShaders()
{
    if (s_ModuleShutdown)
        s_ModuleShutdown();
    else
        StopShaderLanguage();
}

void StopShaderLanguage()
{
    Vitrel::DestroyDefaultRuntimeShader();
    Vitrel::VitrelModuleStop();
    s_Initialized = false;
}

void ClearPassCache()
{
}

bool IsShaderLanguageInitialized()
{
    return s_Initialized;
}
