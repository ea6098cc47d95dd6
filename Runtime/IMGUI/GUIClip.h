#pragma once
// The clip stack of one GUI pass: nested clip rectangles with the GUI matrix. Every change of the top rewrites the
// current event's mouse position and delta into the top clip's local coordinates; during Repaint it also points
// the device's projection at the clip's pixels and moves the clip texture over the visible area.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

#include <vector>

struct InputEvent;

struct GUIClipRecord
{
    Rectf physicalRect;   // visible part in absolute coordinates, inside the parent's
    Rectf screenRect;     // as pushed, in the parent's local coordinates
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;
    Vector2f renderOffset;
};

// What a Repaint asks of the renderer when the top clip changes. Filled by the GUI drawing module; unset members
// (or no hooks at all) leave the device alone.
struct GUIClipDeviceHooks
{
    // The size of the active render target (render texture, else the screen) in pixels.
    void (*targetSize)(int* width, int* height);
    // Viewport (0, 0, width, height), the projection given, view matrix identity.
    void (*setPixelProjection)(int width, int height, const Matrix4x4f& projection);
    // Stores the clip texture's texture matrix in the built-in "_GUIClipTextureMatrix" slot.
    void (*setClipTextureMatrix)(const Matrix4x4f& matrix);
};
void SetGUIClipDeviceHooks(const GUIClipDeviceHooks* hooks);

// The clip texture's matrix for a visible rect: the rect maps onto texture coordinates [0.0625, 0.9375].
Matrix4x4f MakeClipTextureMatrix(const Rectf& visible);
// Builds the matrix and hands it to the device hook.
void SetClipTextureRect(const Rectf& visible);

class GUIClipStack
{
public:
    GUIClipStack();

    void BeginPass(InputEvent& event);
    void EndPass(InputEvent& event);
    void Push(InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event);
    void Clear() { m_Stack.clear(); }

    // Absolute point to the top clip's local coordinates and back; (0, 0) with an empty stack.
    Vector2f Clip(Vector2f absolute) const;
    Vector2f Unclip(Vector2f local) const;

    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_Inverse; }

    Rectf GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInClip() const { return m_MouseInClip; }
    Vector2f GetAbsoluteMousePosition() const { return m_AbsoluteMouse; }
    size_t GetCount() const { return m_Stack.size(); }
    const GUIClipRecord* GetTop() const { return m_Stack.empty() ? nullptr : &m_Stack.back(); }

private:
    void Apply(InputEvent& event);
    void UpdateEventMouse(InputEvent& event);

    std::vector<GUIClipRecord> m_Stack;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_Inverse;
    Vector2f m_AbsoluteMouse;
    Vector2f m_AbsolutePreviousMouse;
    Rectf m_VisibleRect;
    bool m_MouseInClip = false;
};

// The matrix applied to (p, 0, 1) with a division by w; (0, 0) when |w| <= 1e-7.
Vector2f GUITransformPoint(const Matrix4x4f& m, Vector2f p);
