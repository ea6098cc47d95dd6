#include "Runtime/Particles/ParticleQuads.h"

#include "Runtime/Particles/ParticleArrays.h"

#include <algorithm>
#include <cmath>

namespace
{
Vector3f Rotate3(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// Texture coordinates of the four corners for the current and the next sheet tile.
struct QuadCoordinates
{
    float uv[4][2];
    float next[4][2];
    float blend;
};

void TileEdges(const ParticleRenderSetup& s, int n, float& left, float& right, float& top, float& bottom)
{
    const int column = n % s.tilesX;
    const int row = n / s.tilesX;
    left = float(column) / float(s.tilesX);
    right = left + s.tileWidth;
    top = 1.0f - float(row) / float(s.tilesY);
    bottom = top - s.tileHeight;
}

void CornerCoordinates(float left, float right, float top, float bottom, float out[4][2])
{
    out[0][0] = left;
    out[0][1] = top;
    out[1][0] = right;
    out[1][1] = top;
    out[2][0] = right;
    out[2][1] = bottom;
    out[3][0] = left;
    out[3][1] = bottom;
}

QuadCoordinates SheetCoordinates(const ParticleRenderSetup& s, const float* frames, size_t i)
{
    QuadCoordinates q;
    if (!s.hasSheetFrames || frames == nullptr)
    {
        CornerCoordinates(0.0f, 1.0f, 1.0f, 0.0f, q.uv);
        CornerCoordinates(0.0f, 1.0f, 1.0f, 0.0f, q.next);
        q.blend = 0.0f;
        return q;
    }
    const float f = frames[i] * s.tileCount;
    // Damaged frame values stay within a range whose tiles can be computed.
    const float clamped = f >= 0.0f ? std::min(f, 65536.0f) : 0.0f;
    const int n = int(clamped);
    q.blend = clamped - float(n);
    float l, r, t, b;
    TileEdges(s, n, l, r, t, b);
    CornerCoordinates(l, r, t, b, q.uv);
    TileEdges(s, n + 1, l, r, t, b);
    CornerCoordinates(l, r, t, b, q.next);
    return q;
}

void WriteCorner(ParticleQuadVertex& v, const Vector3f& p, const Vector3f& normal, ColorRGBA32 color,
                 const QuadCoordinates& q, int corner)
{
    v.position = p;
    v.normal = normal;
    v.color = color;
    v.uv[0] = q.uv[corner][0];
    v.uv[1] = q.uv[corner][1];
    v.tangent[0] = q.next[corner][0];
    v.tangent[1] = q.next[corner][1];
    v.tangent[2] = q.blend;
    v.tangent[3] = 0.0f;
}
} // namespace

void BuildParticleRenderSetup(const ParticleQuadSettings& settings, const ParticleCameraData& camera,
                              const Matrix4x4f& view, const Matrix4x4f& particleToWorld, int tilesX, int tilesY,
                              bool hasSheetFrames, ParticleRenderSetup& s, Matrix4x4f& particleToView,
                              Matrix4x4f& viewToWorld)
{
    s = ParticleRenderSetup();
    s.view = view;
    s.cameraVelocity = Rotate3(view, camera.velocity);
    s.tilesX = std::max(1, tilesX);
    s.tilesY = std::max(1, tilesY);
    s.tileCount = float(s.tilesX * s.tilesY);
    s.tileWidth = 1.0f / float(s.tilesX);
    s.tileHeight = 1.0f / float(s.tilesY);
    s.hasSheetFrames = hasSheetFrames;
    if (camera.orthographic)
    {
        s.maxSizeSlope = 0.0f;
        s.maxSizeOffset = camera.nearPlaneWidth * settings.maxParticleSize;
    }
    else
    {
        s.maxSizeSlope = -(camera.nearPlaneWidth * settings.maxParticleSize) / camera.nearClip;
        s.maxSizeOffset = 0.0f;
    }
    Vector3f r(-1.0f, 0.0f, 0.0f), u(0.0f, 0.0f, 1.0f);
    if (settings.renderMode == kParticleVertical)
    {
        const Vector3f c = Rotate3(view, Vector3f(0.0f, 0.0f, 1.0f));
        r = NormalizeOrZero(Vector3f(c.z, 0.0f, -c.x));
        u = Vector3f(0.0f, 1.0f, 0.0f);
    }
    s.axisR = Rotate3(view, r);
    s.axisU = Rotate3(view, u);
    particleToView = Matrix4x4f(view) * particleToWorld;
    if (!view.InvertAffine(viewToWorld))
        viewToWorld.SetIdentity();
    const float phi = settings.normalDirection * 90.0f * 0.017453292f;
    s.normalBend = (settings.renderMode == kParticleBillboard ? 0.70710677f : 1.0f) * std::cos(phi);
    Vector3f nv(0.0f, 0.0f, 1.0f);
    if (settings.renderMode == kParticleHorizontal || settings.renderMode == kParticleVertical)
        nv = Rotate3(view, NormalizeOrZero(Cross(s.axisR, s.axisU)));
    s.normalBase = Rotate3(viewToWorld, nv * std::sin(phi));
}

void FillParticleQuads(const ParticleQuadSettings& settings, const ParticleRenderSetup& s,
                       const ParticleArrays& particles, const ColorRGBA32* colors, const float* sizes,
                       const float* frames, size_t first, size_t end, const Matrix4x4f& m, const Matrix4x4f& r,
                       ParticleQuadVertex* out)
{
    auto normalFor = [&](const Vector3f& direction) { return s.normalBase + Rotate3(r, direction * s.normalBend); };
    for (size_t i = first; i < end; ++i, out += 4)
    {
        const Vector3f c = m.MultiplyPoint3(particles.position[i]);
        const float size0 = sizes[i];
        const float h = std::min(size0, c.z * s.maxSizeSlope + s.maxSizeOffset) * 0.5f;
        const ColorRGBA32 color = colors[i];
        const QuadCoordinates q = SheetCoordinates(s, frames, i);
        switch (settings.renderMode)
        {
        case kParticleStretched:
        {
            const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
            const Vector3f d = Rotate3(m, v) - s.cameraVelocity * settings.cameraVelocityScale;
            Vector3f tail = c;
            float sx = 1.0f, sy = 0.0f;
            const float d2 = SqrMagnitude(d);
            if (d2 > 1e-5f)
            {
                const float k = settings.velocityScale + settings.lengthScale * size0 / std::sqrt(d2);
                tail = c - d * k;
                sx = tail.y * c.z - tail.z * c.y;
                sy = tail.z * c.x - tail.x * c.z;
                const float length = std::sqrt(sx * sx + sy * sy);
                if (length > 0.0f)
                {
                    sx /= length;
                    sy /= length;
                }
                else
                    sx = sy = 0.0f;
            }
            const Vector3f o(sx * h, sy * h, 0.0f);
            const Vector3f side(sx, sy, 0.0f);
            WriteCorner(out[0], c + o, normalFor(side), color, q, 0);
            WriteCorner(out[1], tail + o, normalFor(side), color, q, 1);
            WriteCorner(out[2], tail - o, normalFor(-side), color, q, 2);
            WriteCorner(out[3], c - o, normalFor(-side), color, q, 3);
            break;
        }
        case kParticleHorizontal:
        case kParticleVertical:
        {
            const float beta = particles.rotation[i] + 0.7853982f;
            const float cb = std::cos(beta), sb = std::sin(beta);
            const Vector3f a = s.axisR * cb + s.axisU * sb;
            const Vector3f b = s.axisU * cb - s.axisR * sb;
            WriteCorner(out[0], c + a * h, normalFor(a), color, q, 0);
            WriteCorner(out[1], c + b * h, normalFor(b), color, q, 1);
            WriteCorner(out[2], c - a * h, normalFor(-a), color, q, 2);
            WriteCorner(out[3], c - b * h, normalFor(-b), color, q, 3);
            break;
        }
        default:
        {
            const float theta = particles.rotation[i];
            const float ct = std::cos(theta), st = std::sin(theta);
            const float offsets[4][2] = {{st - ct, st + ct}, {st + ct, ct - st}, {ct - st, -(st + ct)},
                                         {-(st + ct), st - ct}};
            for (int k = 0; k < 4; ++k)
            {
                const Vector3f d(offsets[k][0], offsets[k][1], 0.0f);
                WriteCorner(out[k], Vector3f(c.x + d.x * h, c.y + d.y * h, c.z), normalFor(d), color, q, k);
            }
            break;
        }
        }
    }
}
