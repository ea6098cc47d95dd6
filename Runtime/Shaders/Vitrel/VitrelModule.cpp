#include "Runtime/Shaders/Vitrel/VitrelModule.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/ShaderParser.h"
#include "Runtime/Shaders/Vitrel/ShaderTags.h"

namespace Vitrel
{
namespace
{
bool s_Started = false;
int32_t s_MaximumLOD = 2147483647;
} // namespace

void VitrelModuleStart()
{
    if (s_Started)
        return;
    s_Started = true;
    s_MaximumLOD = 2147483647;
}

void VitrelModuleCleanup()
{
    ClearPropertyNames();
    ClearShaderTags();
    ClearShaderKeywords();
}

void VitrelModuleStop()
{
    GlobalPropertySheet() = PropertySheet();
    VitrelModuleCleanup();
    SetCurrentShaderName(std::string());
    s_Started = false;
}

PropertySheet& GlobalPropertySheet()
{
    return GetGlobalPropertySheet();
}

int32_t GetGlobalMaximumLOD()
{
    return s_MaximumLOD;
}
} // namespace Vitrel
