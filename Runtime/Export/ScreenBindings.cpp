// Native bodies of VexilEngine.Screen: the screen's size in pixels (0 before the screen manager exists), the
// orientations automatic rotation may choose, the requested orientation, the sleep timeout and the cursor.

#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace
{
bool AllowedOrientation(int bit)
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && (screen->GetAutorotationBits() >> bit & 1) != 0;
}
} // namespace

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

static ScriptingBool Screen_Get_Custom_PropAutorotateToPortrait()
{
    return AllowedOrientation(0);
}

static ScriptingBool Screen_Get_Custom_PropAutorotateToPortraitUpsideDown()
{
    return AllowedOrientation(1);
}

static ScriptingBool Screen_Get_Custom_PropAutorotateToLandscapeLeft()
{
    return AllowedOrientation(2);
}

static ScriptingBool Screen_Get_Custom_PropAutorotateToLandscapeRight()
{
    return AllowedOrientation(3);
}

static void Screen_Set_Custom_PropOrientation(int orientation)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetRequestedOrientation(orientation);
}

static int Screen_Get_Custom_PropSleepTimeout()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen ? screen->GetSleepTimeout() : -1;
}

static void Screen_Set_Custom_PropSleepTimeout(int seconds)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetSleepTimeout(seconds);
}

static void Screen_Set_Custom_PropShowCursor(ScriptingBool show)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetShowCursor(show != 0);
}

void Register_VexilEngine_Screen_get_width()
{
    ScriptingAddInternalCall("VexilEngine.Screen::get_width", (const void*)&Screen_Get_Custom_PropWidth);
}

void Register_VexilEngine_Screen_get_height()
{
    ScriptingAddInternalCall("VexilEngine.Screen::get_height", (const void*)&Screen_Get_Custom_PropHeight);
}

void Register_VexilEngine_Screen_get_autorotateToPortrait()
{
    ScriptingAddInternalCall("VexilEngine.Screen::get_autorotateToPortrait",
                             (const void*)&Screen_Get_Custom_PropAutorotateToPortrait);
}

void Register_VexilEngine_Screen_get_autorotateToPortraitUpsideDown()
{
    ScriptingAddInternalCall("VexilEngine.Screen::get_autorotateToPortraitUpsideDown",
                             (const void*)&Screen_Get_Custom_PropAutorotateToPortraitUpsideDown);
}

void Register_VexilEngine_Screen_get_autorotateToLandscapeLeft()
{
    ScriptingAddInternalCall("VexilEngine.Screen::get_autorotateToLandscapeLeft",
                             (const void*)&Screen_Get_Custom_PropAutorotateToLandscapeLeft);
}

void Register_VexilEngine_Screen_get_autorotateToLandscapeRight()
{
    ScriptingAddInternalCall("VexilEngine.Screen::get_autorotateToLandscapeRight",
                             (const void*)&Screen_Get_Custom_PropAutorotateToLandscapeRight);
}

void Register_VexilEngine_Screen_set_orientation()
{
    ScriptingAddInternalCall("VexilEngine.Screen::set_orientation", (const void*)&Screen_Set_Custom_PropOrientation);
}

void Register_VexilEngine_Screen_get_sleepTimeout()
{
    ScriptingAddInternalCall("VexilEngine.Screen::get_sleepTimeout", (const void*)&Screen_Get_Custom_PropSleepTimeout);
}

void Register_VexilEngine_Screen_set_sleepTimeout()
{
    ScriptingAddInternalCall("VexilEngine.Screen::set_sleepTimeout", (const void*)&Screen_Set_Custom_PropSleepTimeout);
}

void Register_VexilEngine_Screen_set_showCursor()
{
    ScriptingAddInternalCall("VexilEngine.Screen::set_showCursor", (const void*)&Screen_Set_Custom_PropShowCursor);
}
