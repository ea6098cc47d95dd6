// Native bodies of VexilEngine.Screen: the screen's size in pixels (0 before the screen manager exists).

#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"

static int Screen_Get_Custom_PropWidth()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen ? screen->GetWidth() : 0;
}

static int Screen_Get_Custom_PropHeight()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen ? screen->GetHeight() : 0;
}

void Register_VexilEngine_Screen_get_width()
{
    ScriptingAddInternalCall("VexilEngine.Screen::get_width", (const void*)&Screen_Get_Custom_PropWidth);
}

void Register_VexilEngine_Screen_get_height()
{
    ScriptingAddInternalCall("VexilEngine.Screen::get_height", (const void*)&Screen_Get_Custom_PropHeight);
}
