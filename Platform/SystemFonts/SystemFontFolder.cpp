#include "Platform/SystemFonts/SystemFontFolder.h"

#include <cstdlib>

std::string GetSystemFontFolder()
{
    const char* folder = getenv("VEXIL_SYSTEM_FONTS");
    if (folder != nullptr && folder[0] != 0)
        return folder;
    return VEXIL_BUILD_SYSTEM_FONTS;
}
