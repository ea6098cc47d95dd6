#include "Runtime/Graphics/GeometryHelpers.h"

#include <cmath>
#include <limits>

#include "Runtime/Math/Matrix3x3.h"

const AABB kZeroAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

bool IsEmptyBox(const MinMaxAABB& box)
{
    return (box.m_Min.x == kInf && box.m_Min.y == kInf && box.m_Min.z == kInf) ||
           (box.m_Max.x == -kInf && box.m_Max.y == -kInf && box.m_Max.z == -kInf);
}

Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3);
    const float z = m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    if (std::fabs(w) > 1e-7f)
        return Vector3f(x / w, y / w, z / w);
    return Vector3f(0, 0, 0);
}

double Det4(const double m[4][4])
{
    double result = 0.0;
    for (int c = 0; c < 4; ++c)
    {
        double minor[3][3];
        for (int r = 1; r < 4; ++r)
            for (int k = 0, j = 0; k < 4; ++k)
                if (k != c)
                    minor[r - 1][j++] = m[r][k];
        const double d = minor[0][0] * (minor[1][1] * minor[2][2] - minor[1][2] * minor[2][1]) -
                         minor[0][1] * (minor[1][0] * minor[2][2] - minor[1][2] * minor[2][0]) +
                         minor[0][2] * (minor[1][0] * minor[2][1] - minor[1][1] * minor[2][0]);
        result += (c % 2 == 0 ? 1.0 : -1.0) * m[0][c] * d;
    }
    return result;
}

void SphereFromDiameter(const Vector3f& a, const Vector3f& b, Vector3f& center, float& radius)
{
    center = (a + b) * 0.5f;
    radius = Magnitude(b - a) * 0.5f;
}

bool InSphere(const Vector3f& p, const Vector3f& center, float radius)
{
    return SqrMagnitude(p - center) <= radius * radius;
}
} // namespace

void MatrixStack::Reset()
{
    depth = 1;
    matrices[0].SetIdentity();
}

float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float result = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float d = point[i] - box.m_Center[i];
        if (d < -box.m_Extent[i])
            result += (d + box.m_Extent[i]) * (d + box.m_Extent[i]);
        else if (d > box.m_Extent[i])
            result += (d - box.m_Extent[i]) * (d - box.m_Extent[i]);
    }
    return result;
}

void AABBCorners(const AABB& box, Vector3f out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = Vector3f(box.m_Center.x + ((i & 1) ? box.m_Extent.x : -box.m_Extent.x),
                          box.m_Center.y + ((i & 2) ? box.m_Extent.y : -box.m_Extent.y),
                          box.m_Center.z + ((i & 4) ? box.m_Extent.z : -box.m_Extent.z));
}

void MinMaxBoxCorners(const MinMaxAABB& box, Vector3f out[8])
{
    static const int kSigns[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; ++i)
        out[i] = Vector3f(kSigns[i][0] ? box.m_Max.x : box.m_Min.x, kSigns[i][1] ? box.m_Max.y : box.m_Min.y,
                          kSigns[i][2] ? box.m_Max.z : box.m_Min.z);
}

MinMaxAABB UniteMinMaxBoxes(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result;
    if (!IsEmptyBox(a))
        result = a;
    if (!IsEmptyBox(b))
    {
        result.m_Min = Min(Min(result.m_Min, b.m_Min), b.m_Max);
        result.m_Max = Max(Max(result.m_Max, b.m_Min), b.m_Max);
    }
    return result;
}

AABB TransformAABB(const AABB& box, const Matrix4x4f& m)
{
    const Vector3f& e = box.m_Extent;
    Vector3f extent;
    for (int i = 0; i < 3; ++i)
        extent[i] = std::fabs(m.Get(i, 0) * e.x) + std::fabs(m.Get(i, 1) * e.y) + std::fabs(m.Get(i, 2) * e.z);
    return AABB(m.MultiplyPoint3(box.m_Center), extent);
}

AABB TransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f m;
    QuaternionToMatrix(rotation, m);
    const Vector3f& e = box.m_Extent;
    Vector3f extent;
    for (int i = 0; i < 3; ++i)
        extent[i] = std::fabs(m.Get(i, 0) * e.x) + std::fabs(m.Get(i, 1) * e.y) + std::fabs(m.Get(i, 2) * e.z);
    return AABB(m.MultiplyPoint3(box.m_Center) + position, extent);
}

AABB InverseTransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    const Quaternionf inverse(-rotation.x, -rotation.y, -rotation.z, rotation.w);
    Matrix3x3f m;
    QuaternionToMatrix(inverse, m);
    const Vector3f& e = box.m_Extent;
    Vector3f extent;
    for (int i = 0; i < 3; ++i)
        extent[i] = std::fabs(m.Get(i, 0) * e.x) + std::fabs(m.Get(i, 1) * e.y) + std::fabs(m.Get(i, 2) * e.z);
    return AABB(m.MultiplyPoint3(box.m_Center - position), extent);
}

AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix)
{
    Vector3f corners[8];
    AABBCorners(box, corners);
    Vector3f lo(kInf, kInf, kInf), hi(-kInf, -kInf, -kInf);
    for (const Vector3f& corner : corners)
    {
        const Vector3f p = matrix.MultiplyPoint3(corner);
        lo = Min(lo, p);
        hi = Max(hi, p);
    }
    return AABB((hi + lo) * 0.5f, (hi - lo) * 0.5f);
}

void FrustumCornersFromMatrix(const Matrix4x4f& m, Vector3f out[8])
{
    static const float kCube[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
        out[i] = ProjectPoint(m, Vector3f(kCube[i][0], kCube[i][1], kCube[i][2]));
}

void SliceFrustumCorners(const Vector3f corners[8], float a, float b, Vector3f out[8])
{
    for (int i = 0; i < 4; ++i)
    {
        out[i] = corners[i] * (1.0f - a) + corners[i + 4] * a;
        out[i + 4] = corners[i] * (1.0f - b) + corners[i + 4] * b;
    }
}

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& point)
{
    const Vector3f d = p1 - p0;
    const float denominator = Dot(plane.normal, d);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    const float t = (-Dot(plane.normal, p0) - plane.distance) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    point = p0 + d * t;
    return true;
}

bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& t)
{
    const float denominator = Dot(plane.normal, direction);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    t = (-Dot(plane.normal, origin) - plane.distance) / denominator;
    return t > 0.0f;
}

bool ClipPolygonByPlane(int count, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
                        Vector3f* outVertices, uint8_t& cutCount, Vector3f* cutVertices)
{
    outCount = 0;
    if (count <= 2)
        return false;
    int written = 0;
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& a = vertices[i];
        const Vector3f& b = vertices[(i + 1) % count];
        const bool aInside = plane.GetDistanceToPoint(a) >= 0.0f;
        const bool bInside = plane.GetDistanceToPoint(b) >= 0.0f;
        Vector3f crossing;
        if (aInside && bInside)
            outVertices[written++] = b;
        else if (aInside != bInside)
        {
            if (IntersectSegmentPlane(a, b, plane, crossing))
            {
                outVertices[written++] = crossing;
                cutVertices[cutCount++] = crossing;
            }
            if (bInside)
                outVertices[written++] = b;
        }
    }
    outCount = (uint8_t)written;
    return outCount != 0;
}

void ClippedPolygonsScreenRect(const Vector3f* vertices, const uint8_t* counts, int polygonCount, const Plane& plane,
                               const Matrix4x4f& matrix, MinMaxAABB& box)
{
    Vector3f clipped[128];
    Vector3f cuts[128];
    for (int p = 0; p < polygonCount; ++p)
    {
        const int count = counts[p];
        uint8_t outCount = 0, cutCount = 0;
        // Each polygon's output is at most twice its input; polygons here are quads and triangles.
        if (count <= 63)
            ClipPolygonByPlane(count, vertices, plane, outCount, clipped, cutCount, cuts);
        for (int i = 0; i < outCount; ++i)
            box.Encapsulate(ProjectPoint(matrix, clipped[i]));
        vertices += count;
    }
    box.m_Min.x = std::fmax(box.m_Min.x, -1.0f);
    box.m_Min.y = std::fmax(box.m_Min.y, -1.0f);
    box.m_Max.x = std::fmin(box.m_Max.x, 1.0f);
    box.m_Max.y = std::fmin(box.m_Max.y, 1.0f);
}

void FrustumBoxExtrudedPoints(const Vector3f corners[8], const Vector3f& d, const MinMaxAABB& box,
                              std::vector<Vector3f>& out)
{
    const Plane planes[6] = {Plane(0, 1, 0, -box.m_Min.y), Plane(0, -1, 0, box.m_Max.y),
                             Plane(1, 0, 0, -box.m_Min.x), Plane(-1, 0, 0, box.m_Max.x),
                             Plane(0, 0, 1, -box.m_Min.z), Plane(0, 0, -1, box.m_Max.z)};
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                                     {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    struct Buffer
    {
        Vector3f vertices[256];
        uint8_t counts[128];
        int vertexCount = 0;
        int polygonCount = 0;
    };
    static thread_local Buffer buffers[2];
    Buffer* in = &buffers[0];
    Buffer* outBuffer = &buffers[1];
    in->vertexCount = 0;
    in->polygonCount = 0;
    for (const auto& face : kFaces)
    {
        for (int k = 0; k < 4; ++k)
            in->vertices[in->vertexCount++] = corners[face[k]];
        in->counts[in->polygonCount++] = 4;
    }
    Vector3f cuts[256];
    for (int p = 0; p < 6; ++p)
    {
        outBuffer->vertexCount = 0;
        outBuffer->polygonCount = 0;
        uint8_t cutCount = 0;
        int offset = 0;
        for (int poly = 0; poly < in->polygonCount; ++poly)
        {
            const int count = in->counts[poly];
            uint8_t outCount = 0;
            // Room for the clipped polygon (at most one vertex more than its input) and its two cut points.
            if (outBuffer->vertexCount + count + 1 <= 256 && outBuffer->polygonCount < 127 && cutCount <= 252 &&
                ClipPolygonByPlane(count, &in->vertices[offset], planes[p], outCount,
                                   &outBuffer->vertices[outBuffer->vertexCount], cutCount, cuts))
            {
                outBuffer->vertexCount += outCount;
                outBuffer->counts[outBuffer->polygonCount++] = outCount;
            }
            offset += count;
        }
        if (p < 5 && cutCount > 0 && outBuffer->vertexCount + cutCount <= 256 && outBuffer->polygonCount < 128)
        {
            for (int i = 0; i < cutCount; ++i)
                outBuffer->vertices[outBuffer->vertexCount++] = cuts[i];
            outBuffer->counts[outBuffer->polygonCount++] = cutCount;
        }
        Buffer* swap = in;
        in = outBuffer;
        outBuffer = swap;
    }
    if (in->polygonCount == 0)
        return;
    out.reserve(out.size() + (size_t)in->vertexCount * 2);
    for (int i = 0; i < in->vertexCount; ++i)
    {
        const Vector3f p = in->vertices[i];
        out.push_back(p);
        float tMin = 0.0f, tMax = 1e30f;
        bool hit = true;
        for (int axis = 2; axis >= 0 && hit; --axis)
        {
            const float dir = -d[axis];
            if (std::fabs(d[axis]) <= 1e-10f)
            {
                if (p[axis] < box.m_Min[axis] || p[axis] > box.m_Max[axis])
                    hit = false;
                continue;
            }
            float t0 = (box.m_Min[axis] - p[axis]) / dir;
            float t1 = (box.m_Max[axis] - p[axis]) / dir;
            if (t0 > t1)
                std::swap(t0, t1);
            if (t0 > tMin)
                tMin = t0;
            if (t1 < tMax)
                tMax = t1;
            if (tMin > tMax)
                hit = false;
        }
        if (hit)
            out.push_back(p - d * tMax);
    }
}

void CircumscribedSphere(const Vector3f points[4], Vector3f& center, float& radius)
{
    double x[4], y[4], z[4], s[4];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = points[i].x;
        y[i] = points[i].y;
        z[i] = points[i].z;
        s[i] = x[i] * x[i] + y[i] * y[i] + z[i] * z[i];
    }
    double m[4][4];
    auto fill = [&](const double* c0, const double* c1, const double* c2, const double* c3) {
        for (int r = 0; r < 4; ++r)
        {
            m[r][0] = c0 ? c0[r] : 1.0;
            m[r][1] = c1 ? c1[r] : 1.0;
            m[r][2] = c2 ? c2[r] : 1.0;
            m[r][3] = c3 ? c3[r] : 1.0;
        }
        return Det4(m);
    };
    const double a = fill(x, y, z, nullptr);
    const double dx = fill(s, y, z, nullptr);
    const double dy = fill(x, s, z, nullptr);
    const double dz = fill(x, y, s, nullptr);
    const double c = fill(s, x, y, z);
    const double cx = dx / (2.0 * a), cy = dy / (2.0 * a), cz = dz / (2.0 * a);
    center = Vector3f((float)cx, (float)cy, (float)cz);
    radius = (float)std::sqrt(cx * cx + cy * cy + cz * cz - c / a);
}

void FrustumSliceBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius)
{
    const Vector3f& p0 = corners[0];
    const Vector3f& p1 = corners[3];
    const Vector3f& p2 = corners[5];
    const Vector3f& p3 = corners[7];
    SphereFromDiameter(p2, p3, center, radius);
    if (InSphere(p0, center, radius) && InSphere(p1, center, radius))
        return;
    SphereFromDiameter(p0, p1, center, radius);
    if (InSphere(p2, center, radius) && InSphere(p3, center, radius))
        return;
    const Vector3f points[4] = {p0, p1, p2, p3};
    CircumscribedSphere(points, center, radius);
}

void PyramidPoints(float h, float k, const Matrix4x4f& m, Vector3f out[5])
{
    const float s = h / k;
    const Vector3f X(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0));
    const Vector3f Y(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1));
    const Vector3f Z(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
    const Vector3f T(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
    const Vector3f base = T + Z * h;
    out[0] = T;
    out[1] = base - X * s - Y * s;
    out[2] = base + X * s - Y * s;
    out[3] = base + X * s + Y * s;
    out[4] = base - X * s + Y * s;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

bool AABBsOverlap(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool AABBsTouch(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool AABBIntersectsSphere(const AABB& box, const Sphere& sphere)
{
    return SqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

namespace
{
bool BoxBehindPlane(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.normal;
    const float reach = std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y +
                        std::fabs(n.z) * box.m_Extent.z;
    return Dot(n, box.m_Center) + plane.distance + reach < 0.0f;
}
} // namespace

bool TestPlanesAABB(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (BoxBehindPlane(box, planes[i]))
            return false;
    return true;
}

bool TestPlanesAABBMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    int i = 0;
    for (uint64_t bit = 1; bit <= mask; bit <<= 1, ++i)
        if ((mask & bit) && BoxBehindPlane(box, planes[i]))
            return false;
    return true;
}

float SmallestOutsideDistance(const Vector3f& point, const Plane* planes, int count)
{
    float best = 0.0f;
    bool found = false;
    for (int i = 0; i < count; ++i)
    {
        const float d = planes[i].GetDistanceToPoint(point);
        if (d < 0.0f && (!found || d > best))
        {
            best = d;
            found = true;
        }
    }
    return found ? -best : 0.0f;
}
