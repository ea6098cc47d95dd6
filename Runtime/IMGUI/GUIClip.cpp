#include "Runtime/IMGUI/GUIClip.h"

#include "Runtime/Scene/EngineHelpers.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const GUIClipDeviceHooks* s_ClipDeviceHooks = nullptr;

enum
{
    kClipEventScrollWheel = 6,
    kClipEventRepaint = 7,
    kClipEventIgnore = 11,
    kClipEventUsed = 12
};
} // namespace

void SetGUIClipDeviceHooks(const GUIClipDeviceHooks* hooks)
{
    s_ClipDeviceHooks = hooks;
}

Vector2f GUITransformPoint(const Matrix4x4f& m, Vector2f p)
{
    const float x = m.m_Data[0] * p.x + m.m_Data[4] * p.y + m.m_Data[12];
    const float y = m.m_Data[1] * p.x + m.m_Data[5] * p.y + m.m_Data[13];
    const float w = m.m_Data[3] * p.x + m.m_Data[7] * p.y + m.m_Data[15];
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x / w, y / w);
}

Matrix4x4f MakeClipTextureMatrix(const Rectf& visible)
{
    Matrix4x4f m = Matrix4x4f::Identity();
    const float inf = std::numeric_limits<float>::infinity();
    const float m00 = visible.width <= 0.0f ? inf : 0.875f / visible.width;
    const float m11 = visible.height <= 0.0f ? inf : 0.875f / visible.height;
    m.Get(0, 0) = m00;
    m.Get(1, 1) = m11;
    m.Get(0, 3) = 0.0625f - m00 * visible.x;
    m.Get(1, 3) = 0.0625f - m11 * visible.y;
    m.Get(2, 2) = 0.0f;
    m.Get(2, 3) = 1.0f;
    return m;
}

void SetClipTextureRect(const Rectf& visible)
{
    if (s_ClipDeviceHooks != nullptr && s_ClipDeviceHooks->setClipTextureMatrix != nullptr)
        s_ClipDeviceHooks->setClipTextureMatrix(MakeClipTextureMatrix(visible));
}

GUIClipStack::GUIClipStack()
{
    m_Matrix.SetIdentity();
    m_Inverse.SetIdentity();
}

void GUIClipStack::BeginPass(InputEvent& event)
{
    m_AbsoluteMouse = Vector2f(event.mousePosition[0], event.mousePosition[1]);
    m_AbsolutePreviousMouse = Vector2f(m_AbsoluteMouse.x - event.delta[0], m_AbsoluteMouse.y - event.delta[1]);
    m_Matrix.SetIdentity();
    m_Inverse.SetIdentity();
    m_Stack.clear();
    GUIClipRecord top;
    top.physicalRect = Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f);
    top.screenRect = top.physicalRect;
    top.scrollOffset = Vector2f(10000.0f, 10000.0f);
    m_Stack.push_back(top);
    Apply(event);
}

void GUIClipStack::EndPass(InputEvent& event)
{
    if (m_Stack.size() != 1 && event.type != kClipEventIgnore && event.type != kClipEventUsed)
    {
        if (m_Stack.empty())
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    if (!m_Stack.empty())
        m_Stack.pop_back();
    event.mousePosition[0] = m_AbsoluteMouse.x;
    event.mousePosition[1] = m_AbsoluteMouse.y;
    event.delta[0] = m_AbsoluteMouse.x - m_AbsolutePreviousMouse.x;
    event.delta[1] = m_AbsoluteMouse.y - m_AbsolutePreviousMouse.y;
}

void GUIClipStack::Push(InputEvent& event, const Rectf& r, Vector2f s, Vector2f o, bool reset)
{
    if (m_Stack.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipRecord& p = m_Stack.back();
    float x0 = r.x + p.physicalRect.x + p.scrollOffset.x;
    float y0 = r.y + p.physicalRect.y + p.scrollOffset.y;
    float x1 = r.x + r.width + p.physicalRect.x + p.scrollOffset.x;
    float y1 = r.y + r.height + p.physicalRect.y + p.scrollOffset.y;
    if (x0 < p.physicalRect.x)
    {
        s.x += x0 - p.physicalRect.x;
        x0 = p.physicalRect.x;
    }
    if (y0 < p.physicalRect.y)
    {
        s.y += y0 - p.physicalRect.y;
        y0 = p.physicalRect.y;
    }
    x1 = std::min(x1, p.physicalRect.x + p.physicalRect.width);
    y1 = std::min(y1, p.physicalRect.y + p.physicalRect.height);
    GUIClipRecord record;
    record.physicalRect = Rectf(x0, y0, std::max(x0, x1) - x0, std::max(y0, y1) - y0);
    record.screenRect = r;
    record.scrollOffset = s;
    record.globalScrollOffset = Vector2f(p.globalScrollOffset.x + s.x, p.globalScrollOffset.y + s.y);
    if (reset)
        record.renderOffset = Vector2f(x0 + s.x + o.x, y0 + s.y + o.y);
    else
        record.renderOffset = Vector2f(p.renderOffset.x + o.x, p.renderOffset.y + o.y);
    m_Stack.push_back(record);
    Apply(event);
}

void GUIClipStack::Pop(InputEvent& event)
{
    if (m_Stack.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event);
}

Vector2f GUIClipStack::Clip(Vector2f absolute) const
{
    if (m_Stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipRecord& t = m_Stack.back();
    const Vector2f p = GUITransformPoint(m_Inverse, absolute);
    return Vector2f(p.x - t.scrollOffset.x - t.physicalRect.x, p.y - t.scrollOffset.y - t.physicalRect.y);
}

Vector2f GUIClipStack::Unclip(Vector2f local) const
{
    if (m_Stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipRecord& t = m_Stack.back();
    const Vector2f p = GUITransformPoint(m_Matrix, local);
    return Vector2f(p.x + t.scrollOffset.x + t.physicalRect.x, p.y + t.scrollOffset.y + t.physicalRect.y);
}

void GUIClipStack::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!matrix.Invert(inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_Inverse = inverse;
    if (!m_Stack.empty())
        Apply(event);
}

void GUIClipStack::UpdateEventMouse(InputEvent& event)
{
    if (m_Stack.empty())
        return;
    const GUIClipRecord& t = m_Stack.back();
    const Vector2f local = Clip(m_AbsoluteMouse);
    event.mousePosition[0] = local.x;
    event.mousePosition[1] = local.y;
    const Vector2f m = GUITransformPoint(m_Inverse, m_AbsoluteMouse);
    m_MouseInClip = t.physicalRect.Contains(m.x, m.y);
    if (event.type != kClipEventScrollWheel)
    {
        const Vector2f previous = Clip(m_AbsolutePreviousMouse);
        event.delta[0] = local.x - previous.x;
        event.delta[1] = local.y - previous.y;
    }
}

void GUIClipStack::Apply(InputEvent& event)
{
    UpdateEventMouse(event);
    const GUIClipRecord& t = m_Stack.back();
    m_VisibleRect = Rectf(-t.scrollOffset.x, -t.scrollOffset.y, t.physicalRect.width, t.physicalRect.height);
    if (event.type != kClipEventRepaint || s_ClipDeviceHooks == nullptr)
        return;
    const float px = std::floor(t.physicalRect.x - t.renderOffset.x + 0.5f);
    const float py = std::floor(t.physicalRect.y - t.renderOffset.y + 0.5f);
    const int W = (int)(std::max(0.0f, t.physicalRect.width) + 0.5f);
    const int H = (int)(std::max(0.0f, t.physicalRect.height) + 0.5f);
    int targetWidth = 0, targetHeight = 0;
    if (s_ClipDeviceHooks->targetSize != nullptr)
        s_ClipDeviceHooks->targetSize(&targetWidth, &targetHeight);
    if (s_ClipDeviceHooks->setPixelProjection != nullptr && targetWidth > 0 && targetHeight > 0)
    {
        const Vector2f xy = GUITransformPoint(m_Matrix, Vector2f(px, py));
        const Vector2f uv = GUITransformPoint(m_Matrix, Vector2f(-t.scrollOffset.x, -t.scrollOffset.y));
        const float sx = (float)W / (float)targetWidth;
        const float sy = (float)H / (float)targetHeight;
        const float wp = std::floor(t.physicalRect.width + 0.5f);
        const float hp = std::floor(t.physicalRect.height + 0.5f);
        // Ortho over (left, top, width, height) with y growing downwards.
        const float left = uv.x * sx;
        const float top = uv.y * sy + hp;
        const float bottom = top - hp;
        Matrix4x4f projection;
        projection.SetOrtho(left, left + wp, top, bottom, -1.0f, 100.0f);
        projection.Translate(Vector3f(xy.x * sx, xy.y * sy, 0.0f));
        projection.Scale(Vector3f(sx, sy, 1.0f));
        projection *= m_Matrix;
        s_ClipDeviceHooks->setPixelProjection(targetWidth, targetHeight, projection);
    }
    SetClipTextureRect(m_VisibleRect);
}
