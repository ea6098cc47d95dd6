#include "Runtime/Particles/Legacy/ParticleRenderer.h"

#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/GeometryHelpers.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Position, normal, colour, first texture coordinate.
const uint32_t kLegacyParticleChannels = 0xF;
const float kHalfSqrt2 = 0.70710677f;

// The process-wide keys of the depth sort.
std::vector<float>& SortKeys()
{
    static std::vector<float> keys;
    return keys;
}

ShaderChannelBindings LegacyQuadBindings()
{
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, kVertexInputVertex);
    bindings.Bind(kShaderChannelNormal, kVertexInputNormal);
    bindings.Bind(kShaderChannelColor, kVertexInputColor);
    bindings.Bind(kShaderChannelTexCoord0, kVertexInputTexCoord0);
    return bindings;
}

struct UVAnimation
{
    int* xTile;
    int* yTile;
    float* cycles;
    static const char* GetTypeString() { return "UVAnimation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(*xTile, "x Tile", 0x800);
        transfer.Transfer(*yTile, "y Tile", 0x800);
        transfer.Transfer(*cycles, "cycles", 0x800);
    }
};

void WriteQuad(LegacyParticleVertex* v, const Vector3f corners[4], ColorRGBA32 color, const Rectf& r)
{
    const float uv[4][2] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
    for (int k = 0; k < 4; ++k)
    {
        v[k].position = corners[k];
        v[k].normal = Vector3f(0.0f, 0.0f, 1.0f);
        v[k].color = color;
        v[k].uv[0] = uv[k][0];
        v[k].uv[1] = uv[k][1];
    }
}

void GnomeSort(LegacyParticleArray& particles, const Matrix4x4f& m)
{
    const size_t count = particles.size();
    if (count < 2)
        return;
    std::vector<float>& keys = SortKeys();
    if (keys.size() < count)
        keys.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& p = particles[i].position;
        keys[i] = m.m_Data[2] * p.x + m.m_Data[6] * p.y + m.m_Data[10] * p.z;
    }
    size_t i = 0;
    while (i < count - 1)
    {
        if (keys[i] > keys[i + 1])
        {
            std::swap(keys[i], keys[i + 1]);
            std::swap(particles[i], particles[i + 1]);
            i = i > 0 ? i - 1 : 1;
        }
        else
            ++i;
    }
}
} // namespace

VEXIL_IMPLEMENT_OBJECT(ParticleRenderer)
const int ParticleRenderer::kClassID;

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererLegacyParticle)
{
    m_VisibilitySwitch = false;
}

ParticleRenderer::~ParticleRenderer() = default;

template <class TransferFunction> void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(stretchParticles, "m_StretchParticles", 0x800);
    transfer.Transfer(lengthScale, "m_LengthScale", 0x800);
    transfer.Transfer(velocityScale, "m_VelocityScale");
    transfer.Transfer(maxParticleSize, "m_MaxParticleSize");
    UVAnimation animation = {&xTile, &yTile, &cycles};
    transfer.Transfer(animation, "UV Animation");
}
IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)
INSTANTIATE_TEMPLATE_TRANSFER(ParticleRenderer)

void ParticleRenderer::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    BuildUVFrames();
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (!(maxParticleSize > 0.0f))
        maxParticleSize = 0.0f;
    if (xTile <= 1)
        xTile = 1;
    if (yTile <= 1)
        yTile = 1;
    if (!(cycles > 0.0f))
        cycles = 0.0f;
}

void ParticleRenderer::Reset()
{
    stretchParticles = kBillboard;
    lengthScale = 2.0f;
    velocityScale = 0.0f;
    maxParticleSize = 0.25f;
    xTile = 1;
    yTile = 1;
    cycles = 1.0f;
    cameraVelocityScale = 0.0f;
}

void ParticleRenderer::BuildUVFrames()
{
    if (xTile <= 0)
        xTile = 1;
    if (yTile <= 0)
        yTile = 1;
    m_Frames.clear();
    const int64_t n = int64_t(xTile) * int64_t(yTile);
    if (n == 1)
        return;
    if (n > kMaxLegacySheetFrames)
    {
        ErrorStringObject("Particle renderer texture sheet of " + std::to_string(xTile) + " x " +
                              std::to_string(yTile) + " tiles is too large; it is drawn as one tile",
                          GetInstanceID());
        return;
    }
    m_Frames.resize(size_t(n));
    const float w = 1.0f / float(xTile);
    const float h = 1.0f / float(yTile);
    for (int64_t i = 0; i < n; ++i)
    {
        const int64_t column = i % xTile;
        const int64_t row = i / xTile;
        m_Frames[size_t(i)] = Rectf(float(column) * w, 1.0f - h - float(row) / float(yTile), w, h);
    }
}

ParticleEmitter* ParticleRenderer::FindEmitter() const
{
    GameObject* go = GetGameObjectPtr();
    return go != nullptr ? static_cast<ParticleEmitter*>(go->FindComponentDerivedFrom(kClassParticleEmitter))
                         : nullptr;
}

void ParticleRenderer::UpdateRenderer()
{
    if (ParticleEmitter* emitter = FindEmitter())
    {
        const bool any = emitter->GetParticleCount() > 0;
        SetVisibilitySwitch(any);
        if (any)
            SetBoundsDirty();
    }
    else
        LeavePendingList();
    Super::UpdateRenderer();
}

void ParticleRenderer::UpdateTransformInfo()
{
    Transform* transform = GetGameObjectPtr() != nullptr ? QueryTransform() : nullptr;
    if (m_TransformDirty)
    {
        if (transform != nullptr)
            m_TransformType = transform->GetLocalToWorldMatrix(m_WorldMatrix);
        else
        {
            m_WorldMatrix.SetIdentity();
            m_TransformType = 0;
        }
        m_InverseScale = 1.0f;
        m_TransformDirty = false;
    }
    if (!m_BoundsDirty)
        return;
    m_BoundsDirty = false;
    ParticleEmitter* emitter = FindEmitter();
    if (emitter == nullptr)
    {
        m_WorldAABB = m_LocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
        return;
    }
    const ParticleEmitterInfo& info = emitter->GetInfo();
    Vector3f lo = info.boundsMin, hi = info.boundsMax;
    if (stretchParticles == kStretchedBehind)
    {
        for (const LegacyParticle& p : emitter->GetParticles())
        {
            const float speed2 = SqrMagnitude(p.velocity);
            if (!(speed2 > 1e-5f))
                continue;
            const float speed = std::sqrt(speed2);
            const Vector3f tail = p.position - p.velocity * (velocityScale + lengthScale * p.size / speed);
            lo = Min(lo, tail);
            hi = Max(hi, tail);
        }
    }
    const float d = info.maxGrownSize * kHalfSqrt2;
    lo -= Vector3f(d, d, d);
    hi += Vector3f(d, d, d);
    const AABB box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
    Vector3f position(0.0f, 0.0f, 0.0f);
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    if (transform != nullptr)
        transform->GetPositionAndRotation(position, rotation);
    if (info.worldSpace)
    {
        m_WorldAABB = box;
        m_LocalAABB = InverseTransformAABBByRotation(box, position, rotation);
    }
    else
    {
        m_LocalAABB = box;
        m_WorldAABB = TransformAABBByRotation(box, position, rotation);
    }
}

bool ParticleRenderer::BuildVertices(ParticleEmitter& emitter, const Matrix4x4f& view, LegacyParticleVertex* out)
{
    Camera* camera = GetRenderManagerPtr() != nullptr ? GetRenderManager().GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    const bool worldSpace = emitter.GetInfo().worldSpace;
    Transform* transform = GetGameObjectPtr() != nullptr ? QueryTransform() : nullptr;

    // Axes of the flat modes.
    Vector3f axisA(0.0f, 0.0f, 0.0f), axisB(0.0f, 0.0f, 0.0f);
    if (stretchParticles == kHorizontal)
    {
        axisA = Vector3f(1.0f, 0.0f, 0.0f);
        axisB = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else if (stretchParticles == kVertical)
    {
        Vector3f f(0.0f, 0.0f, 1.0f);
        if (Transform* cameraTransform = camera->QueryTransform())
            f = cameraTransform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        axisA = Vector3f(f.z, 0.0f, -f.x);
        const float length = Magnitude(axisA);
        axisA = length > 1e-5f ? axisA / length : Vector3f(0.0f, 0.0f, 0.0f);
        axisB = Vector3f(0.0f, 1.0f, 0.0f);
    }

    Matrix4x4f m = view;
    Vector3f cameraVelocity = camera->GetVelocity();
    if (!worldSpace && transform != nullptr)
    {
        m = view * transform->GetLocalToWorldMatrixNoScale();
        cameraVelocity = transform->InverseTransformDirection(cameraVelocity);
    }

    // The size limit line k0 + k1 x z from the viewport's width at the far plane.
    const Rectf rect = camera->GetPixelRect();
    const float farClip = camera->GetFar();
    const float y = rect.y + rect.height * 0.5f;
    const Vector3f left = camera->ScreenToWorldPoint(Vector3f(rect.x, y, farClip));
    const Vector3f right = camera->ScreenToWorldPoint(Vector3f(rect.x + rect.width, y, farClip));
    const float width = Magnitude(right - left);
    float k0 = 0.0f, k1 = 0.0f;
    if (camera->GetOrthographic())
        k0 = width * maxParticleSize;
    else if (farClip != 0.0f)
        k1 = -(width * maxParticleSize) / farClip;

    LegacyParticleArray& particles = emitter.GetParticles();
    if (stretchParticles == kSortedBillboard)
        GnomeSort(particles, m);

    const int frames = GetFrameCount();
    const double totalCycles = std::floor(double(frames) * double(cycles));
    const float total = float(totalCycles);
    const Rectf fullRect(0.0f, 0.0f, 1.0f, 1.0f);

    for (size_t i = 0; i < particles.size(); ++i)
    {
        const LegacyParticle& p = particles[i];
        Rectf uv = fullRect;
        if (frames >= 1)
        {
            float e = p.startEnergy != 0.0f ? p.energy / p.startEnergy : 0.0f;
            e = e > 0.0f ? std::min(e, 1.0f) : 0.0f;
            const double step = std::floor(double((1.0f - e) * total));
            const int64_t index = step >= 0.0 && step < 9.0e18 ? int64_t(step) % frames : 0;
            uv = m_Frames[size_t(index)];
        }
        const Vector3f v = m.MultiplyPoint3(p.position);
        const float c = std::cos(p.rotation), sn = std::sin(p.rotation);
        const float signs[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
        Vector3f corners[4];
        switch (stretchParticles)
        {
        case kBillboard:
        case kSortedBillboard:
        {
            const float h = std::min(p.size, k0 + k1 * v.z) * 0.5f;
            for (int k = 0; k < 4; ++k)
            {
                const float a = signs[k][0], b = signs[k][1];
                corners[k] = v + Vector3f(a * c + b * sn, -a * sn + b * c, 0.0f) * h;
            }
            break;
        }
        case kHorizontal:
        case kVertical:
        {
            const float h = std::min(p.size, k0 + k1 * (v.z - kHalfSqrt2 * p.size)) * 0.5f;
            const Vector3f a2 = axisA * c + axisB * sn;
            const Vector3f b2 = axisA * -sn + axisB * c;
            for (int k = 0; k < 4; ++k)
                corners[k] = m.MultiplyPoint3(p.position + (a2 * signs[k][0] + b2 * signs[k][1]) * h);
            break;
        }
        case kStretched:
        case kStretchedBehind:
        {
            const Vector3f rv = p.velocity - cameraVelocity * cameraVelocityScale;
            const float speed2 = SqrMagnitude(rv);
            const float f = speed2 > 1e-5f ? velocityScale + lengthScale * p.size / std::sqrt(speed2) : 0.0f;
            if (stretchParticles == kStretched)
            {
                const Vector3f front = m.MultiplyPoint3(p.position + rv * f);
                float dx = front.x - v.x, dy = front.y - v.y;
                if (dx * dx + dy * dy < 1e-5f)
                {
                    dx = 1.0f;
                    dy = 0.0f;
                }
                const float h = std::min(p.size, k0 + k1 * front.z) * 0.5f;
                const float k = h / std::sqrt(dx * dx + dy * dy);
                const Vector3f side(-dy * k, dx * k, 0.0f);
                corners[0] = v + side;
                corners[1] = front + side;
                corners[2] = front - side;
                corners[3] = v - side;
            }
            else
            {
                const Vector3f head = v;
                const Vector3f tail = m.MultiplyPoint3(p.position - rv * f);
                const Vector3f d = head - tail;
                float gx = head.y * d.z - head.z * d.y, gy = head.z * d.x - head.x * d.z;
                const float g = std::sqrt(gx * gx + gy * gy);
                if (g > 0.0f)
                {
                    gx /= g;
                    gy /= g;
                }
                else
                    gx = gy = 0.0f;
                const float h = std::min(p.size, k0 + k1 * tail.z) * 0.5f;
                const Vector3f side(gx * h, gy * h, 0.0f);
                corners[0] = head + side;
                corners[1] = tail + side;
                corners[2] = tail - side;
                corners[3] = head - side;
            }
            break;
        }
        default:
            for (Vector3f& corner : corners)
                corner = Vector3f(0.0f, 0.0f, 0.0f);
            break;
        }
        WriteQuad(out + 4 * i, corners, p.color, uv);
    }
    return true;
}

void ParticleRenderer::Render(int, const ShaderChannelBindings* channels)
{
    ParticleEmitter* emitter = FindEmitter();
    if (emitter == nullptr || emitter->GetParticleCount() == 0 || !IsGfxDeviceCreated())
        return;
    if (GetRenderManagerPtr() == nullptr || GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    Matrix4x4f view;
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, view.m_Data);
    const int vertexCount = int(emitter->GetParticleCount() * 4);
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo->GetChunk(kLegacyParticleChannels, vertexCount, 0, kDrawQuads, &vertices, &indices))
        return;
    if (!BuildVertices(*emitter, view, static_cast<LegacyParticleVertex*>(vertices)))
    {
        vbo->ReleaseChunk(0, 0);
        return;
    }
    vbo->ReleaseChunk(vertexCount, 0);
    device.SetViewMatrix(Matrix4x4f::Identity().GetPtr());
    const ShaderChannelBindings fallback = LegacyQuadBindings();
    vbo->DrawChunk(channels != nullptr ? *channels : fallback);
    device.SetViewMatrix(view.GetPtr());
}
