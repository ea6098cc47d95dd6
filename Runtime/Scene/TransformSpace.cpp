// World-space queries, setters and the cached local-to-world matrix of Transform.
#include <cmath>
#include <vector>

#include "Runtime/Math/MathUtility.h"
#include "Runtime/Scene/Transform.h"

namespace
{
const float kSpaceEpsilon = 0.00001f;
const float kDegToRad = 3.14159265358979323846f / 180.0f;
const float kRadToDeg = 180.0f / 3.14159265358979323846f;
const int kMaxCachedChain = 32;

Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    if (!(length >= kSpaceEpsilon))
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return q / length;
}

float SafeReciprocal(float s)
{
    return std::fabs(s) > kSpaceEpsilon ? 1.0f / s : 0.0f;
}

Matrix3x3f RotationAndScale(const Quaternionf& q, const Vector3f& s)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    m.Scale(s);
    return m;
}
// The parent chain of a transform from its root down to the transform itself, for the queries that apply the
// ancestors root first. Built without recursion, as a hierarchy may be deeper than the stack allows.
class ChainFromRoot
{
public:
    ChainFromRoot(const ChainFromRoot&) = delete;
    ChainFromRoot& operator=(const ChainFromRoot&) = delete;
    explicit ChainFromRoot(const Transform* start)
    {
        size_t depth = 0;
        for (const Transform* t = start; t != nullptr; t = t->GetParent())
            ++depth;
        const Transform** slots = m_Inline;
        if (depth > kInline)
        {
            m_Heap.resize(depth);
            slots = m_Heap.data();
        }
        size_t i = depth;
        for (const Transform* t = start; t != nullptr; t = t->GetParent())
            slots[--i] = t;
        m_Begin = slots;
        m_End = slots + depth;
    }
    const Transform* const* begin() const { return m_Begin; }
    const Transform* const* end() const { return m_End; }

private:
    static const size_t kInline = 32;
    const Transform* m_Inline[kInline];
    std::vector<const Transform*> m_Heap;
    const Transform** m_Begin;
    const Transform** m_End;
};
} // namespace

Matrix4x4f Transform::LocalMatrix() const
{
    Matrix4x4f m;
    if (m_LocalScaleKind == kScaleNone)
        m.SetTR(m_LocalPosition, m_LocalRotation);
    else
        m.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m;
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

Vector3f Transform::GetPosition() const
{
    Vector3f v = m_LocalPosition;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        v = a->m_LocalRotation * Scale(a->m_LocalScale, v) + a->m_LocalPosition;
    return v;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf q = m_LocalRotation;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        q = a->m_LocalRotation * q;
    return q;
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    if (GetParent() == nullptr)
        return RotationAndScale(m_LocalRotation, m_LocalScale);
    ChainFromRoot chain(this);
    Matrix3x3f m;
    bool first = true;
    for (const Transform* t : chain)
    {
        const Matrix3x3f local = RotationAndScale(t->m_LocalRotation, t->m_LocalScale);
        m = first ? local : m * local;
        first = false;
    }
    return m;
}

Vector3f Transform::GetLossyScale() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(GetRotation()), inverseRotation);
    const Matrix3x3f m = inverseRotation * GetWorldRotationAndScale();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    Vector3f v = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        v = a->m_LocalRotation * Scale(a->m_LocalScale, v) + a->m_LocalPosition;
        q = a->m_LocalRotation * q;
    }
    position = v;
    rotation = q;
}

TransformScaleKindBits Transform::GetPositionRotationAndKind(Vector3f& position, Quaternionf& rotation) const
{
    Vector3f v = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    TransformScaleKindBits kind = m_LocalScaleKind;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        v = a->m_LocalRotation * Scale(a->m_LocalScale, v) + a->m_LocalPosition;
        q = a->m_LocalRotation * q;
        kind = (TransformScaleKindBits)(((kind | a->m_LocalScaleKind) & 3) | ((kind ^ a->m_LocalScaleKind) & 4));
    }
    if (kind & kScaleNonUniform)
        kind &= ~kScaleUniform;
    position = v;
    rotation = q;
    return kind;
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f v = point;
    for (const Transform* a = this; a != nullptr; a = a->GetParent())
        v = a->m_LocalRotation * Scale(a->m_LocalScale, v) + a->m_LocalPosition;
    return v;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    Vector3f v = point;
    for (const Transform* t : ChainFromRoot(this))
    {
        v = Conjugate(t->m_LocalRotation) * (v - t->m_LocalPosition);
        if (t->m_LocalScaleKind != kScaleNone)
        {
            v.x = std::fabs(t->m_LocalScale.x) > kSpaceEpsilon ? v.x / t->m_LocalScale.x : 0.0f;
            v.y = std::fabs(t->m_LocalScale.y) > kSpaceEpsilon ? v.y / t->m_LocalScale.y : 0.0f;
            v.z = std::fabs(t->m_LocalScale.z) > kSpaceEpsilon ? v.z / t->m_LocalScale.z : 0.0f;
        }
    }
    return v;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return GetRotation() * direction;
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return Conjugate(GetRotation()) * direction;
}

Vector3f Transform::GetLocalEulerAngles() const
{
    const Vector3f euler = QuaternionToEuler(NormalizeOrIdentity(m_LocalRotation));
    return euler * kRadToDeg;
}

// ---------------------------------------------------------------------------------------------------------------
// Matrices

TransformScaleKindBits Transform::FinalWorldKind(TransformScaleKindBits ored) const
{
    TransformScaleKindBits kind = ored;
    if (kind & kScaleMirrored)
    {
        kind &= ~kScaleMirrored;
        TransformScaleKindBits mirrored = 0;
        for (const Transform* t = this; t != nullptr; t = t->GetParent())
            mirrored ^= (t->m_LocalScaleKind & kScaleMirrored);
        kind |= mirrored;
    }
    if (kind & kScaleNonUniform)
        kind &= ~kScaleUniform;
    return kind;
}

TransformScaleKindBits Transform::ComputeWorldMatrixUncached(Matrix4x4f& out)
{
    Matrix4x4f m = LocalMatrix();
    TransformScaleKindBits kind = m_LocalScaleKind;
    for (Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        Matrix4x4f product;
        if (a->m_CacheValid)
        {
            MultiplyMatrices3x4(a->m_CachedLocalToWorld, m, product);
            kind |= a->m_CachedWorldKind;
            m = product;
            break;
        }
        MultiplyMatrices3x4(a->LocalMatrix(), m, product);
        kind |= a->m_LocalScaleKind;
        m = product;
    }
    out = m;
    return kind;
}

TransformScaleKindBits Transform::GetLocalToWorldMatrix(Matrix4x4f& out)
{
    if (m_CacheValid)
    {
        out = m_CachedLocalToWorld;
        return m_CachedWorldKind;
    }

    // The transform, up to 30 ancestors, and the base whose cache is (or becomes) valid.
    Transform* chain[kMaxCachedChain];
    int count = 0;
    chain[count++] = this;
    Transform* base = nullptr;
    Transform* walk = GetParent();
    while (walk != nullptr)
    {
        if (walk->m_CacheValid)
        {
            base = walk;
            break;
        }
        if (count == 31)
        {
            // The 31st ancestor becomes the base, computed without the chain.
            Matrix4x4f m;
            const TransformScaleKindBits ored = walk->ComputeWorldMatrixUncached(m);
            walk->m_CachedLocalToWorld = m;
            walk->m_CachedWorldKind = walk->FinalWorldKind(ored);
            walk->m_CacheValid = true;
            base = walk;
            break;
        }
        chain[count++] = walk;
        walk = walk->GetParent();
    }

    TransformScaleKindBits running = 0;
    for (int i = count - 1; i >= 0; --i)
    {
        Transform* t = chain[i];
        const Matrix4x4f local = t->LocalMatrix();
        if (base != nullptr)
        {
            MultiplyMatrices3x4(base->m_CachedLocalToWorld, local, t->m_CachedLocalToWorld);
            running = (TransformScaleKindBits)(running | t->m_LocalScaleKind | base->m_CachedWorldKind);
        }
        else
        {
            t->m_CachedLocalToWorld = local;
            running = (TransformScaleKindBits)(running | t->m_LocalScaleKind);
        }
        t->m_CachedWorldKind = t->FinalWorldKind(running);
        t->m_CacheValid = true;
        base = t;
    }

    out = m_CachedLocalToWorld;
    return m_CachedWorldKind;
}

const Matrix4x4f& Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f unused;
    GetLocalToWorldMatrix(unused);
    return m_CachedLocalToWorld;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f result;
    bool first = true;
    for (const Transform* t : ChainFromRoot(this))
    {
        Matrix4x4f m;
        m.SetTRInverse(t->m_LocalPosition, t->m_LocalRotation);
        if (t->m_LocalScaleKind != kScaleNone)
        {
            Matrix4x4f scale;
            scale.SetScale(Vector3f(SafeReciprocal(t->m_LocalScale.x), SafeReciprocal(t->m_LocalScale.y),
                                    SafeReciprocal(t->m_LocalScale.z)));
            m = scale * m;
        }
        result = first ? m : m * result;
        first = false;
    }
    return result;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTR(position, rotation);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTRInverse(position, rotation);
    return m;
}

TransformScaleKindBits Transform::GetWorldScaleMatrix(Matrix4x4f& out)
{
    Matrix4x4f world;
    const TransformScaleKindBits kind = GetLocalToWorldMatrix(world);
    if ((kind & (kScaleUniform | kScaleNonUniform)) == 0)
    {
        out.SetIdentity();
        return kind;
    }
    out = GetWorldToLocalMatrixNoScale() * world;
    out.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    return kind;
}

TransformScaleKindBits Transform::GetWorldMatrixSplit(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix,
                                                      float& uniformScale) const
{
    Matrix4x4f m = LocalMatrix();
    float factor = m_LocalScale.x;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        Matrix4x4f product;
        MultiplyMatrices3x4(a->LocalMatrix(), m, product);
        m = product;
        factor *= a->m_LocalScale.x;
    }
    Vector3f position;
    Quaternionf rotation;
    TransformScaleKindBits kind = GetPositionRotationAndKind(position, rotation);

    if (kind & kScaleNonUniform)
    {
        Matrix4x4f inverseTR;
        inverseTR.SetTRInverse(position, rotation);
        scaleMatrix = inverseTR * m;
        scaleMatrix.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        matrix.SetTR(position, rotation);
        uniformScale = 1.0f;
        kind &= ~kScaleUniform;
    }
    else
    {
        scaleMatrix.SetIdentity();
        matrix = m;
        uniformScale = factor;
    }
    return kind;
}

// ---------------------------------------------------------------------------------------------------------------
// Setters

Vector3f Transform::ParentInverseTransformPoint(const Vector3f& worldPoint) const
{
    const Transform* parent = GetParent();
    return parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
}

Quaternionf Transform::WorldToLocalRotation(const Quaternionf& worldRotation, bool normalize) const
{
    Quaternionf q = worldRotation;
    if (const Transform* parent = GetParent())
        q = Conjugate(parent->GetRotation()) * worldRotation;
    return normalize ? NormalizeOrIdentity(q) : q;
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    NotifyTransformChange(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeOrIdentity(rotation);
    NotifyTransformChange(kRotationChanged);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    UpdateLocalScaleKind();
    NotifyTransformChange(kLocalValuesChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = NormalizeOrIdentity(rotation);
    m_LocalScale = scale;
    UpdateLocalScaleKind();
    NotifyTransformChange(kLocalValuesChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * kDegToRad));
}

void Transform::SetPosition(const Vector3f& position)
{
    m_LocalPosition = ParentInverseTransformPoint(position);
    NotifyTransformChange(kPositionChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    m_LocalRotation = WorldToLocalRotation(rotation, true);
    NotifyTransformChange(kRotationChanged);
}

void Transform::SetRotationUnnormalized(const Quaternionf& rotation)
{
    m_LocalRotation = WorldToLocalRotation(rotation, false);
    NotifyTransformChange(kRotationChanged);
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    const Matrix3x3f m = inverse * worldRotationAndScale;
    m_LocalScale = Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
    UpdateLocalScaleKind();
    NotifyTransformChange(kLocalValuesChanged);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    m_LocalPosition = ParentInverseTransformPoint(position);
    m_LocalRotation = WorldToLocalRotation(rotation, true);
    NotifyTransformChange(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationUnnormalized(const Vector3f& position, const Quaternionf& rotation)
{
    m_LocalPosition = ParentInverseTransformPoint(position);
    m_LocalRotation = WorldToLocalRotation(rotation, false);
    NotifyTransformChange(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    m_LocalPosition = ParentInverseTransformPoint(position);
    m_LocalRotation = WorldToLocalRotation(rotation, true);
}

void Transform::SetPositionSilently(const Vector3f& position)
{
    m_LocalPosition = ParentInverseTransformPoint(position);
}

void Transform::SetRotationSilently(const Quaternionf& rotation)
{
    m_LocalRotation = WorldToLocalRotation(rotation, false);
}

Vector3f Transform::PositionForPointAt(const Vector3f& target, const Vector3f& localPoint) const
{
    return target - TransformPoint(localPoint) + GetPosition();
}

void Transform::MovePointTo(const Vector3f& target, const Vector3f& localPoint)
{
    SetPosition(PositionForPointAt(target, localPoint));
}

void Transform::RotateAroundLocal(const Vector3f& axis, float radians)
{
    if (!(SqrMagnitude(axis) > kSpaceEpsilon))
        return;
    const Vector3f n = Normalize(axis);
    const float half = radians * 0.5f;
    const float s = std::sin(half);
    const Quaternionf a(n.x * s, n.y * s, n.z * s, std::cos(half));
    m_LocalRotation = NormalizeOrIdentity(a * m_LocalRotation);
    NotifyTransformChange(kRotationChanged);
}

void Transform::RotateAround(const Vector3f& worldAxis, float radians)
{
    const Vector3f axis = InverseTransformDirection(worldAxis);
    if (!(SqrMagnitude(axis) > kSpaceEpsilon))
        return;
    const Vector3f n = Normalize(axis);
    const float half = radians * 0.5f;
    const float s = std::sin(half);
    const Quaternionf a(n.x * s, n.y * s, n.z * s, std::cos(half));
    m_LocalRotation = NormalizeOrIdentity(m_LocalRotation * a);
    NotifyTransformChange(kRotationChanged);
}
