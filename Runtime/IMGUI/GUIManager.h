#pragma once

// The immediate-mode GUI manager: the queue of input events for the scripts' GUI handlers and the repaint pass.
// Until the GUI runs scripts, the queue is dispatched to nobody and the repaint draws nothing.
#include "Runtime/Scene/EngineHelpers.h"

#include <vector>

class Object;

class GUIManager
{
public:
    // Sends the queued input events to the scripts' GUI handlers and empties the queue.
    void DispatchQueuedEvents();
    // Runs the GUI of all scripts with a repaint event.
    void Repaint();
    // Whether the GUI used the last event.
    bool GetMouseUsed() const { return m_MouseUsed; }
    void SetMouseUsed(bool used) { m_MouseUsed = used; }
    int GetQueuedEventCount() const { return m_QueuedEvents; }
    void QueueEvent() { ++m_QueuedEvents; }
    // Appends an input event (a copy) for the next dispatch.
    void QueueInputEvent(const InputEvent& event);
    const std::vector<InputEvent>& GetQueuedInputEvents() const { return m_InputEvents; }

private:
    bool m_MouseUsed = false;
    int m_QueuedEvents = 0;
    std::vector<InputEvent> m_InputEvents;
};

void CreateGUIManager();
void DestroyGUIManager();
// Null before CreateGUIManager and after DestroyGUIManager.
GUIManager* GetGUIManagerPtr();
// The GUI's default font; null selects the built-in "Arial.ttf".
void SetDefaultGUIFont(Object* font);
Object* GetDefaultGUIFont();
