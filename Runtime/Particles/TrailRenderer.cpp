#include "Runtime/Particles/TrailRenderer.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/CurrentCamera.h"
#include "Runtime/Graphics/GeometryHelpers.h"
#include "Runtime/IMGUI/Gradient.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeGeometryTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
const uint32_t kTrailChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                (1u << kShaderChannelTexCoord0);
const size_t kTrailStackBytes = 2000;

void TrailTransformChanged(Object* receiver, int, MessageData&)
{
    TrailRenderer* trail = static_cast<TrailRenderer*>(receiver);
    trail->SetTransformDirty();
    trail->MarkMoved();
}

void DestroyTrailOwner(Object* object, void*)
{
    if (object != nullptr)
        DestroyObjectImmediate(object);
}

float TrailClockNow()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetTime()) : 0.0f;
}

Vector3f CameraPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return m.MultiplyPoint3(p);
}
} // namespace

template <class TransferFunction>
void TrailColors::Transfer(TransferFunction& transfer)
{
    char name[] = "m_Color[ ]";
    for (int i = 0; i < 5; ++i)
    {
        name[8] = char('0' + i);
        ColorRGBA32 color;
        std::memcpy(&color, &colors[i], 4);
        transfer.Transfer(color, name);
        std::memcpy(&colors[i], &color, 4);
    }
}

uint32_t TrailColorAt(const TrailColors& colors, float t)
{
    const uint32_t k = uint32_t(t * 262143.0f);
    const uint32_t entry = std::min<uint32_t>(k >> 16, 3u);
    const uint32_t f = (k & 0xFFFFu) >> 8;
    return BlendPackedColors(colors.colors[entry], colors.colors[entry + 1], f);
}

void BuildTrailStrip(const Vector3f* points, int n, const Matrix4x4f& worldToCamera, float startWidth,
                     float endWidth, const TrailColors& colors, TrailVertex* out, Vector3f& boundsMin,
                     Vector3f& boundsMax)
{
    Vector3f d(0.0f, 0.0f, 0.0f);
    Vector3f next = CameraPoint(worldToCamera, points[0]);
    for (int i = 0; i < n; ++i)
    {
        const float t = float(i) / float(n - 1);
        const Vector3f v = next;
        if (i + 1 < n)
        {
            next = CameraPoint(worldToCamera, points[i + 1]);
            d = v - next;
        }
        const Vector3f c = Cross(v, d);
        const float length = std::sqrt(c.x * c.x + c.y * c.y);
        const float halfWidth = (endWidth * t + startWidth * (1.0f - t)) * 0.5f;
        float ox = 0.0f, oy = 0.0f;
        if (length > 0.0f)
        {
            ox = c.x / length * halfWidth;
            oy = c.y / length * halfWidth;
        }
        const uint32_t color = TrailColorAt(colors, t);
        TrailVertex& a = out[2 * i];
        TrailVertex& b = out[2 * i + 1];
        a.position = Vector3f(v.x - ox, v.y - oy, v.z);
        a.color = color;
        a.uv[0] = t;
        a.uv[1] = 1.0f;
        b.position = Vector3f(v.x + ox, v.y + oy, v.z);
        b.color = color;
        b.uv[0] = t;
        b.uv[1] = 0.0f;
        boundsMin = Min(boundsMin, points[i]);
        boundsMax = Max(boundsMax, points[i]);
    }
}

VEXIL_IMPLEMENT_OBJECT(TrailRenderer)
const int TrailRenderer::kClassID;

TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererTrail) {}

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::InitializeClass()
{
    AddClassMessageHandler(kClassTrailRenderer, kOnTransformChanged, &TrailTransformChanged, kMessageParamInt);
}

void TrailRenderer::Reset()
{
    Super::Reset();
    m_Colors = TrailColors();
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    m_Moved = true;
    m_Positions.clear();
    m_Times.clear();
}

template <class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", 0x800);
    transfer.Transfer(m_StartWidth, "m_StartWidth", 0x800);
    transfer.Transfer(m_EndWidth, "m_EndWidth", 0x800);
    transfer.Transfer(m_Colors, "m_Colors", 0x800);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    if (transfer.IsReading() && !m_Autodestruct)
        m_HadTrail = false;
}
IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)
INSTANTIATE_TEMPLATE_TRANSFER(TrailRenderer)

void TrailRenderer::UpdateRenderer()
{
    Super::UpdateRenderer();
    const float now = TrailClockNow();
    while (!m_Times.empty() && now > m_Time + m_Times.back())
    {
        m_Times.pop_back();
        m_Positions.pop_back();
    }
    if (m_Moved)
    {
        if (Transform* transform = GetGameObjectPtr() != nullptr ? QueryTransform() : nullptr)
        {
            const Vector3f p = transform->GetPosition();
            if (m_Positions.empty() || SqrMagnitude(m_Positions.front() - p) > m_MinVertexDistance * m_MinVertexDistance)
            {
                m_Positions.push_front(p);
                m_Times.push_front(now);
            }
            const float h = std::max(m_StartWidth, m_EndWidth) * 0.5f;
            const Vector3f grow(h, h, h);
            m_BoundsMin = Min(m_BoundsMin, m_Positions.front() - grow);
            m_BoundsMax = Max(m_BoundsMax, m_Positions.front() + grow);
            SetBoundsDirty();
        }
    }
    if (m_Positions.size() > 1)
        m_HadTrail = true;
    else if (m_Autodestruct && m_HadTrail && IsPlayMode() && GetGameObjectPtr() != nullptr)
        ScheduleDelayedCall(&DestroyTrailOwner, PPtr<Object>(GetGameObjectPtr()), -100.0f);
    JoinPendingList();
    m_Moved = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    Transform* transform = GetGameObjectPtr() != nullptr ? QueryTransform() : nullptr;
    if (transform != nullptr)
        m_TransformType = transform->GetLocalToWorldMatrix(m_WorldMatrix);
    else
        m_WorldMatrix.SetIdentity();
    m_WorldAABB.SetMinMax(m_BoundsMin, m_BoundsMax);
    if (transform != nullptr)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        m_LocalAABB = InverseTransformAABBByRotation(m_WorldAABB, position, rotation);
    }
    else
        m_LocalAABB = m_WorldAABB;
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

void TrailRenderer::Render(int, const ShaderChannelBindings* channels)
{
    const int n = int(m_Positions.size());
    if (n < 2 || !IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;

    // The points, the first one replaced by where the object is now.
    const size_t bytes = sizeof(Vector3f) * size_t(n);
    alignas(16) uint8_t stackPoints[kTrailStackBytes];
    Vector3f* points = bytes < kTrailStackBytes ? reinterpret_cast<Vector3f*>(stackPoints)
                                                : static_cast<Vector3f*>(VEXIL_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
    for (int i = 0; i < n; ++i)
        points[i] = m_Positions[size_t(i)];
    if (GetGameObjectPtr() != nullptr)
        if (Transform* transform = QueryTransform())
            points[0] = transform->GetPosition();

    void* vertices = nullptr;
    void* indices = nullptr;
    if (vbo->GetChunk(kTrailChannels, 2 * n, 0, kDrawTriangleStrip, &vertices, &indices))
    {
        CurrentCameraInfo camera;
        GetCurrentCameraInfo(camera);
        const float inf = std::numeric_limits<float>::infinity();
        Vector3f boundsMin(inf, inf, inf), boundsMax(-inf, -inf, -inf);
        BuildTrailStrip(points, n, camera.worldToCamera, m_StartWidth, m_EndWidth, m_Colors,
                        static_cast<TrailVertex*>(vertices), boundsMin, boundsMax);
        vbo->ReleaseChunk(2 * n, 0);

        const float h = std::max(m_StartWidth, m_EndWidth) * 0.5f;
        boundsMin -= Vector3f(h, h, h);
        boundsMax += Vector3f(h, h, h);
        if (boundsMin != m_BoundsMin || boundsMax != m_BoundsMax)
        {
            m_BoundsMin = boundsMin;
            m_BoundsMax = boundsMax;
            SetBoundsDirty();
        }
        // The vertices are in camera space.
        Matrix4x4f cameraToWorld;
        if (!camera.worldToCamera.Invert(cameraToWorld))
            cameraToWorld.SetIdentity();
        device.SetWorldMatrix(cameraToWorld.GetPtr());
        ShaderChannelBindings fallback;
        if (channels == nullptr)
        {
            fallback.Bind(kShaderChannelVertex, kVertexInputVertex);
            fallback.Bind(kShaderChannelColor, kVertexInputColor);
            fallback.Bind(kShaderChannelTexCoord0, kVertexInputTexCoord0);
            channels = &fallback;
        }
        vbo->DrawChunk(*channels);
    }
    if (bytes >= kTrailStackBytes)
        VEXIL_FREE(kMemTempAlloc, points);
}
