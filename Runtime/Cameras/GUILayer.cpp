#include "Runtime/Cameras/GUILayer.h"

#include <algorithm>
#include <limits>

#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Scene/Transform.h"

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(GUIElement)
VEXIL_IMPLEMENT_OBJECT(GUILayer)

namespace
{
GUIElementManager* s_GUIElements = nullptr;

GUIElement* ResolveElement(int instanceID)
{
    return dynamic_cast<GUIElement*>(FindLoadedObject(instanceID));
}

Rectf WindowRect()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager ? manager->GetWindowRect() : Rectf(0, 0, 0, 0);
}

// The camera's pixel rectangle without the window's offset.
Rectf CameraRectOf(const Camera& camera)
{
    Rectf rect = camera.GetPixelRect();
    const Rectf window = WindowRect();
    rect.x -= window.x;
    rect.y -= window.y;
    return rect;
}
} // namespace

void GUIElement::AddToManager()
{
    GetGUIElementManager().Queue(true, GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    GetGUIElementManager().Queue(false, GetInstanceID());
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf r = GetScreenRect(cameraRect);
    return r.x <= point.x && point.x < r.x + r.width && r.y <= point.y && point.y < r.y + r.height;
}

float GUIElement::GetDepth() const
{
    Transform* transform = GetGameObjectPtr() ? QueryTransform() : nullptr;
    return transform ? transform->GetLocalPosition().z : 0.0f;
}

void GUIElementManager::ApplyPending()
{
    for (const auto& change : m_Pending)
    {
        if (change.first)
            m_Elements.insert(change.second);
        else
            m_Elements.erase(change.second);
    }
    m_Pending.clear();
}

void GUIElementManager::Clear()
{
    m_Elements.clear();
    m_Pending.clear();
}

void CreateGUIElementManager()
{
    if (!s_GUIElements)
        s_GUIElements = new GUIElementManager();
}

void DestroyGUIElementManager()
{
    delete s_GUIElements;
    s_GUIElements = nullptr;
}

GUIElementManager& GetGUIElementManager()
{
    CreateGUIElementManager();
    return *s_GUIElements;
}

void GUILayer::InitializeClass()
{
    CreateGUIElementManager();
}

void GUILayer::CleanupClass()
{
    DestroyGUIElementManager();
}

void GUILayer::Render()
{
    GUIElementManager& manager = GetGUIElementManager();
    manager.ApplyPending();
    if (manager.GetElements().empty())
        return;
    std::vector<GUIElement*> elements;
    elements.reserve(manager.GetElements().size());
    for (int id : manager.GetElements())
        if (GUIElement* element = ResolveElement(id))
            elements.push_back(element);
    std::sort(elements.begin(), elements.end(),
              [](const GUIElement* a, const GUIElement* b) { return a->GetDepth() < b->GetDepth(); });

    Camera* camera = GetGameObjectPtr() ? static_cast<Camera*>(GetGameObject().FindComponentByClass(kClassCamera))
                                        : nullptr;
    if (!camera)
        return;
    const uint32_t mask = camera->GetCullingMask();
    const Rectf cameraRect = CameraRectOf(*camera);
    for (GUIElement* element : elements)
        if (element->GetGameObjectPtr() && (mask & element->GetGameObject().GetLayerMask()))
            element->Render(cameraRect);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    Camera* camera = GetGameObjectPtr() ? static_cast<Camera*>(GetGameObject().FindComponentByClass(kClassCamera))
                                        : nullptr;
    if (!camera)
        return nullptr;
    const Rectf pixels = camera->GetPixelRect();
    if (pixels.width <= 0.0f || pixels.height <= 0.0f)
        return nullptr;
    const Vector2f v((screenPoint.x - pixels.x) / pixels.width, (screenPoint.y - pixels.y) / pixels.height);
    if (!(v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f))
        return nullptr;
    const Rectf cameraRect = CameraRectOf(*camera);
    const Rectf window = WindowRect();
    const Vector2f q(v.x * window.width, v.y * window.height);
    const uint32_t mask = camera->GetCullingMask() & ~(1u << 2);

    GUIElement* best = nullptr;
    float bestDepth = -std::numeric_limits<float>::infinity();
    for (int id : GetGUIElementManager().GetElements())
    {
        GUIElement* element = ResolveElement(id);
        if (!element || !element->GetGameObjectPtr() || !(mask & element->GetGameObject().GetLayerMask()))
            continue;
        if (!element->HitTest(q, cameraRect))
            continue;
        const float depth = element->GetDepth();
        if (depth > bestDepth)
        {
            bestDepth = depth;
            best = element;
        }
    }
    return best;
}
