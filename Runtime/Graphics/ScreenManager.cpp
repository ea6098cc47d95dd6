#include "Runtime/Graphics/ScreenManager.h"

namespace
{
ScreenManager* s_Screen = nullptr;
} // namespace

void CreateScreenManager()
{
    if (s_Screen == nullptr)
        s_Screen = new ScreenManager();
}

void DestroyScreenManager()
{
    delete s_Screen;
    s_Screen = nullptr;
}

ScreenManager& GetScreenManager()
{
    return *s_Screen;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_Screen;
}
