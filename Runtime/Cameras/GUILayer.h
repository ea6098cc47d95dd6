#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/Behaviour.h"

// The base of the screen-space picture and text elements: drawn over a camera's image by the camera's GUI layer,
// placed by the transform in viewport units.
class GUIElement : public Behaviour
{
    VEXIL_DECLARE_OBJECT(GUIElement, Behaviour, kClassGUIElement)
public:
    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    // Queue the change; the set follows at the next GUI layer render.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Draws the element given the camera's pixel rectangle.
    virtual void Render(const Rectf& cameraRect) = 0;
    // The element's rectangle in pixels relative to the camera rectangle's origin.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // Left and bottom edges inside, right and top edges outside.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);
    // The local z of the element's transform (its drawing order).
    float GetDepth() const;
};

// Every enabled GUI element by instance ID, with the changes queued since the last layer render.
class GUIElementManager
{
public:
    void Queue(bool add, int instanceID) { m_Pending.emplace_back(add, instanceID); }
    // Applies the queued changes in order (a later one for the same ID wins) and empties the queue.
    void ApplyPending();
    const std::set<int>& GetElements() const { return m_Elements; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    void Clear();

private:
    std::set<int> m_Elements;
    std::vector<std::pair<bool, int>> m_Pending;
};

void CreateGUIElementManager();
void DestroyGUIElementManager();
GUIElementManager& GetGUIElementManager();

// Shows the GUI elements over the image of the camera on the same game object.
class GUILayer : public Behaviour
{
    VEXIL_DECLARE_OBJECT(GUILayer, Behaviour, kClassGUILayer)
public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    static void InitializeClass();
    static void CleanupClass();

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Draws every element on a layer of the camera's culling mask, lowest local z first.
    void Render();
    // The element under a screen point (pixels), highest local z; none outside the camera's viewport. Layer 2 is
    // never hit.
    GUIElement* HitTest(const Vector2f& screenPoint);
};
