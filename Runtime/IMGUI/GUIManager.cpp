#include "Runtime/IMGUI/GUIManager.h"

#include "Runtime/Allocator/MemoryManager.h"

namespace
{
GUIManager* s_GUIManager = nullptr;
Object* s_DefaultFont = nullptr;
} // namespace

void GUIManager::DispatchQueuedEvents()
{
    m_QueuedEvents = 0;
}

void GUIManager::Repaint()
{
}

void CreateGUIManager()
{
    if (s_GUIManager == nullptr)
        s_GUIManager = new GUIManager();
}

void DestroyGUIManager()
{
    delete s_GUIManager;
    s_GUIManager = nullptr;
    s_DefaultFont = nullptr;
}

GUIManager* GetGUIManagerPtr()
{
    return s_GUIManager;
}

void SetDefaultGUIFont(Object* font)
{
    s_DefaultFont = font;
}

Object* GetDefaultGUIFont()
{
    return s_DefaultFont;
}
