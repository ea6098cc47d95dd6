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
    m_InputEvents.clear();
}

void GUIManager::QueueInputEvent(const InputEvent& event)
{
    m_InputEvents.push_back(event);
    ++m_QueuedEvents;
}

void GUIManager::Repaint()
{
}

void CreateGUIManager()
{
    if (s_GUIManager == nullptr)
        s_GUIManager = VEXIL_NEW(GUIManager, kMemManager)();
}

void DestroyGUIManager()
{
    VEXIL_DELETE(s_GUIManager, kMemManager);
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
