#include "Runtime/Shaders/ShaderStartup.h"

namespace
{
bool s_Initialized = false;
} // namespace

void InitializeShaderLanguage(JobScheduler* scheduler)
{
    s_Initialized = true;
}

void CreateDefaultShader()
{
}

void CleanupShaders()
{
    s_Initialized = false;
}

void ClearPassCache()
{
}

bool IsShaderLanguageInitialized()
{
    return s_Initialized;
}
