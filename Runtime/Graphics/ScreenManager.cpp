#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
ScreenManager* s_Screen = nullptr;
} // namespace

void CreateScreenManager()
{
    if (s_Screen == nullptr)
        s_Screen = VEXIL_NEW(ScreenManager, kMemManager)();
}

void DestroyScreenManager()
{
    VEXIL_DELETE(s_Screen, kMemManager);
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
