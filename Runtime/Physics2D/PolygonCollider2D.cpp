#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "Runtime/Graphics/PolygonTessellator.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(PolygonColliderBase2D)
VEXIL_IMPLEMENT_OBJECT(PolygonCollider2D)
IMPLEMENT_OBJECT_SERIALIZE(PolygonCollider2D)

namespace
{
// Squared distances under which a point repeats the last one kept: along a path, and along a tessellated piece.
const float kPathWeld2D = 2.5e-5f;
// Paths with a point this far from the body origin (squared) are left out: Box2D's arithmetic would overflow.
const float kMaxPathDistanceSquared2D = 1e12f;

// The path's points scaled and moved into body space, repeats dropped; none when a point is unusable.
int TransformPathPoints(const Polygon2D::Path& path, const Matrix4x4f& m, const Vector2f& scale,
                        std::vector<Vector2f>& out)
{
    out.clear();
    for (const Vector2f& p : path)
    {
        const Vector3f q = m.MultiplyPoint3(Vector3f(p.x * scale.x, p.y * scale.y, 0.0f));
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
            double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z > kMaxPathDistanceSquared2D)
        {
            out.clear();
            return 0;
        }
        const Vector2f v(q.x, q.y);
        if (!out.empty())
        {
            const float dx = v.x - out.back().x, dy = v.y - out.back().y;
            if (dx * dx + dy * dy <= kPathWeld2D)
                continue;
        }
        out.push_back(v);
    }
    return int(out.size());
}
} // namespace

bool IsValidConvexPolygon(const Vector2f* points, int count, float* area)
{
    if (points == nullptr || count < 3 || count > b2_maxPolygonVertices)
        return false;
    // Box2D welds points closer than half its slop before it wraps the hull: do the same so that the hull judged
    // here is the one it builds.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    Vector2f ps[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
        {
            const float dx = points[i].x - ps[j].x, dy = points[i].y - ps[j].y;
            unique = dx * dx + dy * dy >= weld;
        }
        if (unique)
            ps[n++] = points[i];
    }
    if (n < 3)
        return false;
    // The rightmost point (lowest among equals) starts the wrap.
    int start = 0;
    for (int i = 1; i < n; ++i)
        if (ps[i].x > ps[start].x || (ps[i].x == ps[start].x && ps[i].y < ps[start].y))
            start = i;
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int h = start;
    for (;;)
    {
        if (m == b2_maxPolygonVertices)
            return false;
        hull[m++] = h;
        int e = 0;
        for (int j = 1; j < n; ++j)
        {
            if (e == h)
            {
                e = j;
                continue;
            }
            const float rx = ps[e].x - ps[h].x, ry = ps[e].y - ps[h].y;
            const float vx = ps[j].x - ps[h].x, vy = ps[j].y - ps[h].y;
            const float c = rx * vy - ry * vx;
            if (c < 0.0f || (c == 0.0f && vx * vx + vy * vy > rx * rx + ry * ry))
                e = j;
        }
        h = e;
        if (e == start)
            break;
    }
    if (m < 3)
        return false;
    for (int i = 0; i < m; ++i)
    {
        const Vector2f& a = ps[hull[i]];
        const Vector2f& b = ps[hull[(i + 1) % m]];
        const float ex = b.x - a.x, ey = b.y - a.y;
        if (ex * ex + ey * ey <= 1.4210855e-14f)
            return false;
    }
    // The area as Box2D weighs it: a fan from the first hull point.
    float sum = 0.0f;
    const Vector2f& s = ps[hull[0]];
    for (int i = 1; i + 1 < m; ++i)
    {
        const float e1x = ps[hull[i]].x - s.x, e1y = ps[hull[i]].y - s.y;
        const float e2x = ps[hull[i + 1]].x - s.x, e2y = ps[hull[i + 1]].y - s.y;
        sum += 0.5f * (e1x * e2y - e1y * e2x);
    }
    if (area != nullptr)
        *area = sum;
    return std::isfinite(sum) && sum > 1.1920929e-7f;
}

void SetRegularPolygonPath(int count, float rx, float ry, float cx, float cy, Polygon2D& polygon)
{
    if (count < 0)
        count = 0;
    std::vector<Vector2f> points;
    points.reserve(size_t(count));
    float angle = 0.0f;
    const float step = 6.2831855f / float(count > 0 ? count : 1);
    for (int i = 0; i < count; ++i)
    {
        points.emplace_back(cx + rx * std::sin(angle), cy + ry * std::cos(angle));
        angle += step;
    }
    polygon.SetPathCount(1);
    polygon.SetPath(0, points.data(), points.size());
}

bool BuildConvexPolygonShapes(const Polygon2D& polygon, const Matrix4x4f& colliderToBody, const Vector2f& scale,
                              bool dynamicBody, std::vector<b2PolygonShape>& storage, std::vector<b2Shape*>& shapes)
{
    storage.clear();
    shapes.clear();
    PolygonTessellator tess;
    tess.SetWindingRule(PolygonTessellator::kWindingOdd);
    std::vector<Vector2f> buffer;
    int handled = 0;
    for (const Polygon2D::Path& path : polygon.GetPaths())
    {
        if (path.size() < 3)
            continue;
        ++handled;
        const int kept = TransformPathPoints(path, colliderToBody, scale, buffer);
        if (kept > 0)
            tess.AddContour(buffer.data(), int(sizeof(Vector2f)), kept);
    }
    if (handled == 0 || !tess.Tessellate(b2_maxPolygonVertices))
        return false;
    const int n = tess.GetElementCount();
    if (n == 0)
        return false;
    storage.reserve(size_t(n));
    shapes.reserve(size_t(n));
    const int size = tess.GetPolygonSize();
    const int* elements = tess.GetElements();
    const float* vertices = tess.GetVertices();
    Vector2f piece[b2_maxPolygonVertices];
    b2Vec2 corners[b2_maxPolygonVertices];
    for (int e = 0; e < n; ++e)
    {
        int k = 0;
        for (int i = 0; i < size && i < b2_maxPolygonVertices; ++i)
        {
            const int index = elements[e * size + i];
            if (index < 0)
                break;
            const Vector2f v(vertices[index * 2], vertices[index * 2 + 1]);
            if (k > 0)
            {
                const float dx = v.x - piece[k - 1].x, dy = v.y - piece[k - 1].y;
                if (dx * dx + dy * dy <= kPathWeld2D)
                    continue;
            }
            piece[k++] = v;
        }
        float area = 0.0f;
        if (k < 3 || !IsValidConvexPolygon(piece, k, &area))
            continue;
        // Box2D weighs the pieces of a moving body and stops the process when the area is not clearly above its
        // epsilon (the same margin the box collider keeps).
        if (dynamicBody && area <= 16.0f * b2_epsilon)
            continue;
        for (int i = 0; i < k; ++i)
            corners[i].Set(piece[i].x, piece[i].y);
        storage.emplace_back();
        b2PolygonShape& shape = storage.back();
        shape.Set(corners, k);
        shape.m_radius = 0.01f;
        shapes.push_back(&shape);
    }
    if (shapes.empty())
    {
        storage.clear();
        return false;
    }
    return true;
}

PolygonColliderBase2D::PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

void PolygonColliderBase2D::Create()
{
    DestroyFixtures();
    if (!CanBuild())
        return;
    const Polygon2D& polygon = GetPolygon();
    if (polygon.GetPathCount() == 0 || polygon.GetPath(0).size() < 3)
        return;
    FixturePlacement at;
    if (!PlaceFixtures(at))
        return;
    const Matrix4x4f& m = at.colliderToBody;
    const Vector2f& scale = at.scale;
    std::vector<b2PolygonShape> storage;
    std::vector<b2Shape*> shapes;
    if (!BuildConvexPolygonShapes(polygon, m, scale, at.body->GetType() == b2_dynamicBody, storage, shapes))
        return;
    AddShapeFixtures(at, nullptr, &shapes);
}

PolygonCollider2D::PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode) : PolygonColliderBase2D(label, mode)
{
}

template<class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Poly, "m_Poly");
}

void PolygonCollider2D::Reset()
{
    Super::Reset();
    SetRegularPolygonPath(5, 1.0f, 1.0f, 0.0f, 0.0f, m_Poly);
}

void PolygonCollider2D::ApplyDefaults()
{
    Super::ApplyDefaults();
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    if (go != nullptr && CalculateLocalBounds(*go, bounds))
    {
        float m = std::max(bounds.m_Extent.x, bounds.m_Extent.y);
        if (!(m > 0.0f))
            m = 1.0f;
        SetRegularPolygonPath(5, m, m, bounds.m_Center.x, bounds.m_Center.y, m_Poly);
    }
    else
        SetRegularPolygonPath(5, 1.0f, 1.0f, 0.0f, 0.0f, m_Poly);
}

void PolygonCollider2D::SetPolygon(const Polygon2D& polygon)
{
    m_Poly = polygon;
    Refresh();
}
