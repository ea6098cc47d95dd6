#pragma once

// The immediate-mode GUI manager: the queue of input events for the scripts' GUI handlers and the repaint pass.
// Until the GUI runs scripts, the queue is dispatched to nobody and the repaint draws nothing.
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

private:
    bool m_MouseUsed = false;
    int m_QueuedEvents = 0;
};

void CreateGUIManager();
void DestroyGUIManager();
// Null before CreateGUIManager and after DestroyGUIManager.
GUIManager* GetGUIManagerPtr();
// The GUI's default font; null selects the built-in "Arial.ttf".
void SetDefaultGUIFont(Object* font);
Object* GetDefaultGUIFont();
