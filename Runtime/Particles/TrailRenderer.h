#pragma once
// A ribbon behind a moving object: the object's world positions, recorded whenever it has moved far enough and
// forgotten after the trail's lifetime, drawn as a camera-facing triangle strip whose width and colour run from the
// newest point to the oldest.

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <deque>

// The five colours of a trail (red in the low byte), 0 at the newest point, 4 at the oldest.
struct TrailColors
{
    uint32_t colors[5] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x00FFFFFFu};

    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One vertex of the strip: position, colour, first texture coordinate.
struct TrailVertex
{
    Vector3f position;
    uint32_t color;
    float uv[2];
};
static_assert(sizeof(TrailVertex) == 24, "trail vertices are 24 bytes");

// Writes the strip of n >= 2 points (newest first, world space) into out (2n vertices) in camera space, and grows
// the min/max box by the world points.
void BuildTrailStrip(const Vector3f* points, int n, const Matrix4x4f& worldToCamera, float startWidth,
                     float endWidth, const TrailColors& colors, TrailVertex* out, Vector3f& boundsMin,
                     Vector3f& boundsMax);
// The strip colour at t in [0, 1]: entry (t x 262143) >> 16 blended towards the next one.
uint32_t TrailColorAt(const TrailColors& colors, float t);

class TrailRenderer : public Renderer
{
    VEXIL_DECLARE_OBJECT(TrailRenderer, Renderer, kClassTrailRenderer)
public:
    TrailRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~TrailRenderer() override;

    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    void Reset() override;

    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ShaderChannelBindings* channels) override;

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetStartWidth() const { return m_StartWidth; }
    void SetStartWidth(float width) { m_StartWidth = width; }
    float GetEndWidth() const { return m_EndWidth; }
    void SetEndWidth(float width) { m_EndWidth = width; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool on) { m_Autodestruct = on; }
    const TrailColors& GetColors() const { return m_Colors; }
    void SetColors(const TrailColors& colors) { m_Colors = colors; }

    // The recorded points, newest first, with the times they were added.
    const std::deque<Vector3f>& GetPositions() const { return m_Positions; }
    const std::deque<float>& GetTimes() const { return m_Times; }
    bool GetHadTrail() const { return m_HadTrail; }
    void MarkMoved() { m_Moved = true; }
    const Vector3f& GetTrailBoundsMin() const { return m_BoundsMin; }
    const Vector3f& GetTrailBoundsMax() const { return m_BoundsMax; }

private:
    bool m_Moved = true;
    bool m_HadTrail = false;
    std::deque<Vector3f> m_Positions;
    std::deque<float> m_Times;
    Vector3f m_BoundsMin = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_BoundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    TrailColors m_Colors;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    float m_Time = 5.0f;
    float m_MinVertexDistance = 0.1f;
    bool m_Autodestruct = false;
};
