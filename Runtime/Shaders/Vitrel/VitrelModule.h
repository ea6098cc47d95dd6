#pragma once

#include <cstdint>

class PropertySheet;

namespace Vitrel
{
// Once per process: the global maximum level of detail, the global property sheet (later calls do nothing).
void VitrelModuleStart();
// Clears the property names, the tag registry and the shader keywords.
void VitrelModuleCleanup();
// Destroys the global sheet, cleans up, forgets the current shader name.
void VitrelModuleStop();

// Values set globally; property lookups fall back to it.
PropertySheet& GlobalPropertySheet();
int32_t GetGlobalMaximumLOD();
} // namespace Vitrel
