#pragma once
// Where the system's font files live: $VEXIL_SYSTEM_FONTS when set, else the folder of font links the build made.

#include <string>

std::string GetSystemFontFolder();
