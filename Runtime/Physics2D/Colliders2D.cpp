#include "Runtime/Physics2D/Colliders2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"

VEXIL_IMPLEMENT_OBJECT(BoxCollider2D)
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D)
VEXIL_IMPLEMENT_OBJECT(CircleCollider2D)
IMPLEMENT_OBJECT_SERIALIZE(CircleCollider2D)
VEXIL_IMPLEMENT_OBJECT(EdgeCollider2D)
IMPLEMENT_OBJECT_SERIALIZE(EdgeCollider2D)

namespace
{
// Shape coordinates beyond this never reach Box2D: its contact arithmetic would overflow.
const float kMaxShapeCoordinate2D = 1e6f;

bool IsUsable2D(float value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxShapeCoordinate2D;
}

bool IsFinite2D(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A collider point, scaled, in body coordinates.
Vector2f BodyPoint(const Matrix4x4f& colliderToBody, const Vector2f& point, const Vector2f& scale)
{
    const Vector3f p = colliderToBody.MultiplyPoint3(Vector3f(point.x * scale.x, point.y * scale.y, 0.0f));
    return Vector2f(p.x, p.y);
}

// The bounds of what the collider's game object draws, in its local space.
bool DrawnLocalBounds2D(const Collider2D& collider, AABB& bounds)
{
    GameObject* go = collider.GetGameObjectPtr();
    return go != nullptr && CalculateLocalBounds(*go, bounds);
}

float MatrixAngle(const Matrix4x4f& matrix)
{
    return QuaternionToEuler(MatrixToQuaternion(matrix)).z;
}
} // namespace

BoxCollider2D::BoxCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Collider2D(label, mode), m_Size(1.0f, 1.0f), m_Center(0.0f, 0.0f)
{
}

template<class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Size, "m_Size", kTransferVector2AsVector3);
    transfer.Transfer(m_Center, "m_Center", kTransferVector2AsVector3);
}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsFinite2D(m_Size))
        m_Size = Vector2f(1.0f, 1.0f);
    m_Size.x = std::max(m_Size.x, 0.0001f);
    m_Size.y = std::max(m_Size.y, 0.0001f);
    if (!IsFinite2D(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::ApplyDefaults()
{
    Super::ApplyDefaults();
    AABB bounds;
    if (DrawnLocalBounds2D(*this, bounds))
    {
        m_Size = Vector2f(2.0f * bounds.m_Extent.x, 2.0f * bounds.m_Extent.y);
        m_Center = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
    }
    else
    {
        m_Size = Vector2f(1.0f, 1.0f);
        m_Center = Vector2f(0.0f, 0.0f);
    }
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    m_Size = size;
    Refresh();
}

void BoxCollider2D::SetCenter(const Vector2f& center)
{
    m_Center = center;
    Refresh();
}

void BoxCollider2D::Create()
{
    DestroyFixtures();
    if (!CanBuild())
        return;
    FixturePlacement at;
    if (!PlaceFixtures(at))
        return;
    const Matrix4x4f& m = at.colliderToBody;
    const Vector2f& scale = at.scale;
    const float hx = 0.5f * std::max(0.0001f, std::fabs(m_Size.x * scale.x));
    const float hy = 0.5f * std::max(0.0001f, std::fabs(m_Size.y * scale.y));
    const Vector2f center = BodyPoint(m, m_Center, scale);
    const float angle = MatrixAngle(m);
    // Box2D aborts when it weighs a polygon whose area is not clearly above its epsilon (the smallest boxes of the size
    // clamp are below it): on a moving body such a box is refused like the other shapes Box2D cannot take.
    if (!IsUsable2D(hx) || !IsUsable2D(hy) || !IsUsable2D(center.x) || !IsUsable2D(center.y) ||
        !std::isfinite(angle) || (at.body->GetType() == b2_dynamicBody && 4.0f * hx * hy <= 16.0f * b2_epsilon))
    {
        ReportBadShape();
        return;
    }
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle);
    shape.m_radius = 0.01f;
    AddShapeFixtures(at, &shape, nullptr);
}

CircleCollider2D::CircleCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Collider2D(label, mode), m_Radius(0.5f), m_Center(0.0f, 0.0f)
{
}

template<class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center", kTransferVector2AsVector3);
}

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = std::isnan(m_Radius) ? 0.0001f : std::min(std::max(m_Radius, 0.0001f), 1000000.0f);
    if (!IsFinite2D(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::ApplyDefaults()
{
    Super::ApplyDefaults();
    AABB bounds;
    if (DrawnLocalBounds2D(*this, bounds))
    {
        const float radius = std::max(bounds.m_Extent.x, bounds.m_Extent.y);
        m_Radius = std::isnan(radius) ? 0.0001f : std::min(std::max(radius, 0.0001f), 1000000.0f);
        m_Center = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
    }
    else
    {
        m_Radius = 0.5f;
        m_Center = Vector2f(0.0f, 0.0f);
    }
}

void CircleCollider2D::SetRadius(float radius)
{
    m_Radius = radius;
    Refresh();
}

void CircleCollider2D::SetCenter(const Vector2f& center)
{
    m_Center = center;
    Refresh();
}

void CircleCollider2D::Create()
{
    DestroyFixtures();
    if (!CanBuild())
        return;
    FixturePlacement at;
    if (!PlaceFixtures(at))
        return;
    const Matrix4x4f& m = at.colliderToBody;
    const Vector2f& scale = at.scale;
    float radius = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    radius = std::isnan(radius) ? 0.0001f : std::min(std::max(radius, 0.0001f), 1000000.0f);
    const Vector2f center = BodyPoint(m, m_Center, scale);
    if (!IsUsable2D(center.x) || !IsUsable2D(center.y))
    {
        ReportBadShape();
        return;
    }
    b2CircleShape shape;
    shape.m_radius = radius;
    shape.m_p.Set(center.x, center.y);
    AddShapeFixtures(at, &shape, nullptr);
}

EdgeCollider2D::EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

template<class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Points, "m_Points");
}

void EdgeCollider2D::Reset()
{
    Super::Reset();
    m_Points = {Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f)};
}

void EdgeCollider2D::ApplyDefaults()
{
    Super::ApplyDefaults();
    AABB bounds;
    if (!DrawnLocalBounds2D(*this, bounds))
        return;
    const Vector3f c = bounds.m_Center;
    const float e = bounds.m_Extent.x;
    if (e >= 5.025e-5f)
    {
        const Vector2f points[2] = {Vector2f(c.x - e, c.y), Vector2f(c.x + e, c.y)};
        SetPoints(points, 2);
    }
    else
        m_Points = {Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f)};
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (points == nullptr || count < 2)
        return false;
    m_Points.assign(points, points + count);
    Create();
    return true;
}

void EdgeCollider2D::Create()
{
    DestroyFixtures();
    if (!CanBuild() || m_Points.size() < 2)
        return;
    FixturePlacement at;
    if (!PlaceFixtures(at))
        return;
    const Matrix4x4f& m = at.colliderToBody;
    const Vector2f& scale = at.scale;
    std::vector<b2Vec2> kept;
    kept.reserve(m_Points.size());
    for (const Vector2f& point : m_Points)
    {
        const Vector2f p = BodyPoint(m, point, scale);
        if (!IsUsable2D(p.x) || !IsUsable2D(p.y))
        {
            ReportBadShape();
            return;
        }
        const b2Vec2 v(p.x, p.y);
        if (!kept.empty() && b2DistanceSquared(v, kept.back()) <= 5.025e-5f)
            continue;
        kept.push_back(v);
    }
    if (kept.size() < 2)
        return;
    // Each chain collides on its right-hand side; the reversed one covers the other side. The ghost vertices at the
    // ends continue the end segments, as an open chain's ends would.
    std::vector<b2Vec2> reversed(kept.rbegin(), kept.rend());
    b2ChainShape forward;
    b2ChainShape backward;
    const size_t n = kept.size();
    forward.CreateChain(kept.data(), (int)n, kept[0] + (kept[0] - kept[1]), kept[n - 1] + (kept[n - 1] - kept[n - 2]));
    backward.CreateChain(reversed.data(), (int)n, reversed[0] + (reversed[0] - reversed[1]),
                         reversed[n - 1] + (reversed[n - 1] - reversed[n - 2]));
    forward.m_radius = 0.01f;
    backward.m_radius = 0.01f;
    std::vector<b2Shape*> shapes = {&forward, &backward};
    AddShapeFixtures(at, nullptr, &shapes);
}
