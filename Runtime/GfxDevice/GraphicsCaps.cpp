#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstring>

namespace
{
GraphicsCaps s_Caps;
ExtensionStringReader s_Reader = nullptr;
bool s_ExtensionsRead = false;
bool s_ExtensionsNull = true;
std::string s_Extensions;
} // namespace

GraphicsCaps& GetGraphicsCaps()
{
    return s_Caps;
}

void ResetGraphicsCaps()
{
    s_Caps = GraphicsCaps();
}

bool ExtensionListHas(const char* list, const char* name)
{
    if (list == nullptr || name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name))
    {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool QueryGLExtension(const char* name)
{
    if (!s_ExtensionsRead)
    {
        const char* list = s_Reader ? s_Reader() : nullptr;
        s_ExtensionsNull = list == nullptr;
        s_Extensions = list ? list : "";
        s_ExtensionsRead = true;
    }
    return !s_ExtensionsNull && ExtensionListHas(s_Extensions.c_str(), name);
}

void SetGLExtensionStringReader(ExtensionStringReader reader)
{
    s_Reader = reader;
    s_ExtensionsRead = false;
    s_Extensions.clear();
}

std::string GetGpuUnsupportedReason(const GraphicsCaps& caps)
{
    return std::string();
}

void ComputeDerivedCapability(GraphicsCaps& caps, int physicalMemoryMB)
{
    caps.hasDerivedRenderFeatures = caps.shaderCaps >= 30 && caps.hasRenderToTexture && caps.hasRenderToCubemap &&
                                    caps.hasNativeDepthTexture && caps.supportsRenderTextureFormat[1] &&
                                    (physicalMemoryMB == 0 || physicalMemoryMB >= 450);
}
