#include "Runtime/Particles/ShapeModule.h"

#include "Runtime/Math/Vector2.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Shaders/TriangleStripBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
const float kTwoPi = 6.2831855f;

float ShapeFloat(uint32_t g)
{
    return ParticleRandomFloat(g);
}

float ShapeTheta(uint32_t g)
{
    return (1.0f - ShapeFloat(g)) * kTwoPi;
}

float SafeNormalizeLimit()
{
    const uint32_t bits = 0x3727C5ACu;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

Vector3f SafeNormalize3(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > SafeNormalizeLimit() ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

void SafeNormalize2(float& x, float& y)
{
    const float length = std::sqrt(x * x + y * y);
    if (length > SafeNormalizeLimit())
    {
        x /= length;
        y /= length;
    }
    else
        x = y = 0.0f;
}

Vector3f UnitSphereDirection(uint32_t a, uint32_t b)
{
    const float z = 1.0f - 2.0f * ShapeFloat(a);
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float theta = ShapeTheta(b);
    return Vector3f(s * std::cos(theta), s * std::sin(theta), z);
}

uint8_t ShapeColorByte(float x)
{
    x = std::max(0.0f, x);
    return uint8_t(x > 1.0f ? 255.5f : x * 255.0f + 0.5f);
}
} // namespace

ShapeModule::~ShapeModule()
{
    Unbind();
}

void ShapeModule::Unbind()
{
    if (m_ResolvedMesh != nullptr && m_Owner != nullptr)
        m_ResolvedMesh->RemoveUser(m_Owner);
    m_ResolvedMesh = nullptr;
}

void ShapeModule::BindToSystem(Object* owner, const ParticleMainSettings& settings)
{
    Unbind();
    m_Owner = owner;
    m_ResolvedMesh = mesh.Get();
    if (m_ResolvedMesh != nullptr && m_Owner != nullptr)
        m_ResolvedMesh->AddUser(m_Owner);
    BuildMeshCache();
    ResetRandomSeed(settings);
}

void ShapeModule::ClampSettings()
{
    type = std::max(0, std::min(type, 9));
    placementMode = std::max(0, std::min(placementMode, 2));
    angle = angle > 0.0f ? std::min(angle, 90.0f) : 0.0f;
    radius = radius > 0.01f ? radius : 0.01f;
    length = length > 0.0f ? length : 0.0f;
    boxX = boxX > 0.0f ? boxX : 0.0f;
    boxY = boxY > 0.0f ? boxY : 0.0f;
    boxZ = boxZ > 0.0f ? boxZ : 0.0f;
}

void ShapeModule::BuildMeshCache()
{
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    Mesh* source = m_ResolvedMesh;
    if (source == nullptr)
        return;
    const int vertexCount = source->GetVertexCount();
    if (source->GetSubMeshCount() < 1 || vertexCount <= 0 || !source->HasChannel(kShaderChannelVertex))
    {
        m_ResolvedMesh = nullptr;
        return;
    }
    std::vector<Vector3f> positions(static_cast<size_t>(vertexCount));
    source->ExtractVertices(positions.data());
    const SubMesh& sub = source->GetSubMesh(0);
    const uint16_t* indices = source->GetSubMeshIndices(0);
    // The index count is bounded by the bytes the buffer holds past the sub-mesh's first index.
    const size_t bufferBytes = source->GetIndexBuffer().size();
    const size_t available = sub.firstByte < bufferBytes ? (bufferBytes - sub.firstByte) / 2 : 0;
    const int indexCount = indices != nullptr ? int(std::min<size_t>(sub.indexCount, available)) : 0;
    std::vector<uint16_t> list;
    if (sub.topology == 0)
        list.assign(indices, indices + (indexCount / 3) * 3);
    else if (sub.topology == 1)
    {
        list.resize(size_t(CountStripTriangles16(indices, indexCount)) * 3);
        if (!list.empty())
            StripToTriangles16(indices, indexCount, list.data());
    }
    else
    {
        m_ResolvedMesh = nullptr;
        return;
    }
    m_Triangles.reserve(list.size() / 3);
    for (size_t t = 0; t + 2 < list.size(); t += 3)
    {
        ShapeMeshTriangle tri;
        bool valid = true;
        for (int k = 0; k < 3; ++k)
        {
            tri.indices[k] = list[t + size_t(k)];
            valid = valid && tri.indices[k] < vertexCount;
        }
        if (!valid)
            continue; // an index past the vertices of damaged data
        const Vector3f& p0 = positions[tri.indices[0]];
        tri.area = 0.5f * Magnitude(Cross(positions[tri.indices[1]] - p0, positions[tri.indices[2]] - p0));
        m_TotalArea += tri.area;
        m_Triangles.push_back(tri);
    }
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const ShapeMeshTriangle& a, const ShapeMeshTriangle& b) { return a.area > b.area; });

    std::vector<Vector3f> normals;
    if (source->HasChannel(kShaderChannelNormal))
    {
        normals.resize(size_t(vertexCount));
        source->ExtractNormals(normals.data());
    }
    std::vector<ColorRGBA32> colors;
    if (source->HasChannel(kShaderChannelColor))
    {
        colors.resize(size_t(vertexCount));
        source->ExtractColors32(colors.data());
    }
    m_Vertices.resize_uninitialized(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
    {
        ShapeMeshVertex& v = m_Vertices[size_t(i)];
        v.position = positions[size_t(i)];
        v.normal = normals.empty() ? Vector3f(0.0f, 0.0f, 0.0f) : normals[size_t(i)];
        v.color = colors.empty() ? ColorRGBA32(255, 255, 255, 255) : colors[size_t(i)];
    }
}

bool ShapeModule::SampleMesh(Vector3f& point, Vector3f& normal, ColorRGBA32& color)
{
    if (m_ResolvedMesh == nullptr || m_Vertices.empty() || m_Triangles.empty())
        return false;
    if (placementMode == 0)
    {
        const ShapeMeshVertex& v = m_Vertices[random.Next() % uint32_t(m_Vertices.size())];
        point = v.position;
        normal = v.normal;
        color = v.color;
        return true;
    }
    if (placementMode != 1 && placementMode != 2)
        return false;
    const float r1 = ShapeFloat(random.Next());
    const float threshold = r1 * 0.0f + (1.0f - r1) * m_TotalArea;
    size_t chosen = 0;
    float sum = 0.0f;
    for (size_t i = 0; i < m_Triangles.size(); ++i)
    {
        sum += m_Triangles[i].area;
        if (sum >= threshold)
        {
            chosen = i;
            break;
        }
    }
    float a = ShapeFloat(random.Next());
    float b = ShapeFloat(random.Next());
    if (a + b > 1.0f)
    {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    float c = 1.0f - a - b;
    if (placementMode == 1)
    {
        // The draw's lowest bit picks the edge V1-V2 or V0-V2.
        if ((random.Next() & 1u) == 0)
        {
            b += a / 2.0f;
            c += a / 2.0f;
            a = 0.0f;
        }
        else
        {
            a += b / 2.0f;
            c += b / 2.0f;
            b = 0.0f;
        }
    }
    const ShapeMeshTriangle& tri = m_Triangles[chosen];
    const ShapeMeshVertex& v0 = m_Vertices[tri.indices[0]];
    const ShapeMeshVertex& v1 = m_Vertices[tri.indices[1]];
    const ShapeMeshVertex& v2 = m_Vertices[tri.indices[2]];
    point = v0.position * a + v1.position * b + v2.position * c;
    normal = v0.normal * a + v1.normal * b + v2.normal * c;
    auto mix = [&](uint8_t c0, uint8_t c1, uint8_t c2) {
        return ShapeColorByte(a * float(c0) / 255.0f + b * float(c1) / 255.0f + c * float(c2) / 255.0f);
    };
    color = ColorRGBA32(mix(v0.color.r, v1.color.r, v2.color.r), mix(v0.color.g, v1.color.g, v2.color.g),
                        mix(v0.color.b, v1.color.b, v2.color.b), mix(v0.color.a, v1.color.a, v2.color.a));
    return true;
}

void ShapeModule::EmitFromShape(const ParticleMainSettings&, const ParticleRuntimeState& state,
                                ParticleArrays& particles, const Matrix4x4f& m, size_t first)
{
    if (type < 0 || type > kShapeConeVolumeShell)
        return;
    const float alpha = (angle / 360.0f + angle / 360.0f) * 3.14159265f;
    const float sinA = std::sin(alpha), cosA = std::cos(alpha);
    const float R = radius, L = length;
    const Vector3f T = m.GetPosition();
    const Vector3f S = state.emitterScale;
    const size_t count = particles.GetParticleCount();
    for (size_t i = first; i < count; ++i)
    {
        Vector3f p(0.0f, 0.0f, 0.0f), d(0.0f, 0.0f, 1.0f);
        ColorRGBA32 meshColor(255, 255, 255, 255);
        switch (type)
        {
        case kShapeSphere:
        case kShapeSphereShell:
        case kShapeHemiSphere:
        case kShapeHemiSphereShell:
        {
            const uint32_t g1 = random.Next(), g2 = random.Next();
            p = UnitSphereDirection(g1, g2) * R;
            if (type == kShapeSphere || type == kShapeHemiSphere)
                p = p * std::pow(ShapeFloat(random.Next()), 0.33333334f);
            if (type == kShapeHemiSphere || type == kShapeHemiSphereShell)
                p.z = std::fabs(p.z);
            d = p;
            break;
        }
        case kShapeCone:
        case kShapeConeVolume:
        {
            const float theta = ShapeTheta(random.Next());
            const float rho = std::sqrt(1.0f - ShapeFloat(random.Next()));
            const float cx = rho * std::cos(theta), cy = rho * std::sin(theta);
            d = Vector3f(cx * sinA, cy * sinA, cosA);
            p = Vector3f(cx * R, cy * R, 0.0f);
            if (type == kShapeConeVolume)
            {
                const Vector3f n = SafeNormalize3(d);
                const float k = L * ShapeFloat(random.Next());
                p = Vector3f(p.x + n.x * k, p.y + n.y * k, n.z * k);
            }
            break;
        }
        case kShapeConeShell:
        case kShapeConeVolumeShell:
        {
            const float theta = ShapeTheta(random.Next());
            float c = std::cos(theta), s = std::sin(theta);
            SafeNormalize2(c, s);
            d = Vector3f(c * sinA, s * sinA, cosA);
            p = Vector3f(c * R, s * R, 0.0f);
            if (type == kShapeConeVolumeShell)
            {
                const Vector3f n = SafeNormalize3(d);
                const float k = L * ShapeFloat(random.Next());
                p = Vector3f(p.x + n.x * k, p.y + n.y * k, n.z * k);
            }
            break;
        }
        case kShapeBox:
        {
            const float hx = boxX * 0.5f, hy = boxY * 0.5f, hz = boxZ * 0.5f;
            const float rx = ShapeFloat(random.Next()), ry = ShapeFloat(random.Next()), rz = ShapeFloat(random.Next());
            p = Vector3f(rx * -hx + (1.0f - rx) * hx, ry * -hy + (1.0f - ry) * hy, rz * -hz + (1.0f - rz) * hz);
            d = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        }
        case kShapeMesh:
            if (!SampleMesh(p, d, meshColor))
                return;
            break;
        }
        if (randomDirection)
        {
            if (type == kShapeCone || type == kShapeConeShell)
            {
                const float theta = ShapeTheta(random.Next());
                const float rho = std::sqrt(1.0f - ShapeFloat(random.Next()));
                d = Vector3f(rho * std::cos(theta) * sinA, rho * std::sin(theta) * sinA, cosA);
            }
            else
            {
                const uint32_t a = random.Next(), b = random.Next();
                d = UnitSphereDirection(a, b);
            }
        }
        d = SafeNormalize3(d);
        const Vector3f offset = m.MultiplyPoint3(Vector3f(p.x * S.x, p.y * S.y, p.z * S.z)) - T;
        particles.position[i] += offset;
        const float speed = Magnitude(particles.velocity[i]);
        particles.velocity[i] = m.MultiplyVector3(d) * speed;
        if (particles.usesAxisOfRotation)
        {
            Vector3f axis = Cross(Vector3f(0.0f, 0.0f, 1.0f), d);
            if (!(double(SqrMagnitude(axis)) > 0.01))
            {
                axis = Cross(Vector3f(0.0f, 0.0f, 1.0f), offset);
                if (!(double(SqrMagnitude(axis)) > 0.01))
                    axis = Vector3f(0.0f, 1.0f, 0.0f);
            }
            particles.axisOfRotation[i] = axis / Magnitude(axis);
        }
        if (type == kShapeMesh)
        {
            ColorRGBA32& c = particles.color[i];
            c.r = uint8_t(((meshColor.r + 1) * c.r) >> 8);
            c.g = uint8_t(((meshColor.g + 1) * c.g) >> 8);
            c.b = uint8_t(((meshColor.b + 1) * c.b) >> 8);
            c.a = uint8_t(((meshColor.a + 1) * c.a) >> 8);
        }
    }
}

void ShapeModule::ExtendProceduralBounds(Vector3f& min, Vector3f& max, const Vector3f& emitterScale,
                                         float nearDistance, float farDistance) const
{
    const float R = radius;
    const float L = length;
    const float alpha = (angle / 360.0f + angle / 360.0f) * 3.14159265f;
    const float sa = std::sin(alpha);
    const float ca = std::cos(alpha);
    Vector3f smin, smax;
    switch (type)
    {
    case kShapeSphere:
    case kShapeSphereShell:
        smin = Vector3f(-R, -R, -R);
        smax = Vector3f(R, R, R);
        break;
    case kShapeHemiSphere:
    case kShapeHemiSphereShell:
        smin = Vector3f(-R, -R, 0.0f);
        smax = Vector3f(R, R, R);
        break;
    case kShapeCone:
    case kShapeConeShell:
        smin = Vector3f(-R, -R, 0.0f);
        smax = Vector3f(R, R, 0.0f);
        break;
    case kShapeBox:
        smax = Vector3f(boxX, boxY, boxZ) * 0.5f;
        smin = -smax;
        break;
    case kShapeMesh:
        smin = smax = Vector3f(0.0f, 0.0f, 0.0f);
        if (m_ResolvedMesh != nullptr && m_ResolvedMesh->GetSubMeshCount() > 0)
        {
            const AABB& box = m_ResolvedMesh->GetSubMesh(0).localAABB;
            smin = box.GetMin();
            smax = box.GetMax();
        }
        break;
    case kShapeConeVolume:
    case kShapeConeVolumeShell:
    {
        const float r = R + L * sa;
        smin = Vector3f(-r, -r, 0.0f);
        smax = Vector3f(r, r, L * ca);
        break;
    }
    default:
        smin = min;
        smax = max;
        break;
    }
    smin = Scale(smin, emitterScale);
    smax = Scale(smax, emitterScale);
    Vector3f dmin, dmax;
    const bool cone = type == kShapeCone || type == kShapeConeShell;
    if (randomDirection && !cone)
    {
        dmin = Vector3f(-1.0f, -1.0f, -1.0f);
        dmax = Vector3f(1.0f, 1.0f, 1.0f);
        nearDistance = std::fabs(nearDistance);
        farDistance = std::fabs(farDistance);
    }
    else if (cone || type == kShapeConeVolume || type == kShapeConeVolumeShell)
    {
        dmin = Vector3f(-sa, -sa, 0.0f);
        dmax = Vector3f(sa, sa, 1.0f);
    }
    else if (type == kShapeSphere || type == kShapeSphereShell || type == kShapeMesh)
    {
        dmin = Vector3f(-1.0f, -1.0f, -1.0f);
        dmax = Vector3f(1.0f, 1.0f, 1.0f);
    }
    else if (type == kShapeHemiSphere || type == kShapeHemiSphereShell)
    {
        dmin = Vector3f(-1.0f, -1.0f, 0.0f);
        dmax = Vector3f(1.0f, 1.0f, 1.0f);
    }
    else if (type == kShapeBox)
    {
        dmin = Vector3f(0.0f, 0.0f, 0.0f);
        dmax = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else
    {
        const float inf = std::numeric_limits<float>::infinity();
        dmin = Vector3f(inf, inf, inf);
        dmax = Vector3f(-inf, -inf, -inf);
    }
    const Vector3f a = dmin * nearDistance, b = dmax * nearDistance;
    min = Min(Min(a, b), Min(smin + dmin * farDistance, smin));
    max = Max(Max(a, b), Max(smax + dmax * farDistance, smax));
}
