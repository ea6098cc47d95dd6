// The kit's cloth: cooked cloth meshes and a position-based particle solver stepped with its scene.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

#include "Platform/PhysicsKit/KitInternal.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace PhysicsKit
{
namespace
{
const uint32_t kClothMeshTag = 0x434C5448u; // "CLTH"

inline Vector3f CrossOf(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float LengthOf(const Vector3f& v)
{
    return std::sqrt(Dot(v, v));
}
inline bool FiniteCloth(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline Vector3f Rotate(const Quaternionf& q, const Vector3f& v)
{
    return kit::FromBt(btTransform(btQuaternion(q.x, q.y, q.z, q.w)).getBasis() * kit::ToBt(v));
}
inline Vector3f ToLocal(const Pose& pose, const Vector3f& p)
{
    return kit::FromBt(kit::ToBt(pose).inverse() * kit::ToBt(p));
}
inline Vector3f ToWorld(const Pose& pose, const Vector3f& p)
{
    return kit::FromBt(kit::ToBt(pose) * kit::ToBt(p));
}
// The stiffness per iteration that gives the stiffness over all iterations.
inline float PerIteration(float stiffness, int iterations)
{
    stiffness = std::min(1.0f, std::max(0.0f, stiffness));
    return 1.0f - std::pow(1.0f - stiffness, 1.0f / (float)iterations);
}

// Pushes a point out of a primitive shape by the radius; false when it is already clear.
bool ProjectOutOfPrimitive(const Shape& shape, Vector3f& point, float radius, Vector3f& normal)
{
    const Pose pose = shape.GetGlobalPose();
    switch (shape.GetType())
    {
    case kShapeSphere:
    {
        const Vector3f d = point - pose.position;
        const float length = LengthOf(d);
        const float reach = shape.GetRadius() + radius;
        if (length >= reach)
            return false;
        normal = length > 1e-6f ? d * (1.0f / length) : Vector3f(0, 1, 0);
        point = pose.position + normal * reach;
        return true;
    }
    case kShapeCapsule:
    {
        const Vector3f local = ToLocal(pose, point);
        const float half = shape.GetHeight() * 0.5f;
        const Vector3f axisPoint(0, std::max(-half, std::min(half, local.y)), 0);
        const Vector3f d = local - axisPoint;
        const float length = LengthOf(d);
        const float reach = shape.GetRadius() + radius;
        if (length >= reach)
            return false;
        const Vector3f n = length > 1e-6f ? d * (1.0f / length) : Vector3f(1, 0, 0);
        point = ToWorld(pose, axisPoint + n * reach);
        normal = Rotate(pose.rotation, n);
        return true;
    }
    case kShapeBox:
    {
        const Vector3f local = ToLocal(pose, point);
        const Vector3f h = shape.GetBoxHalfExtents();
        const Vector3f clamped(std::max(-h.x, std::min(h.x, local.x)), std::max(-h.y, std::min(h.y, local.y)),
                               std::max(-h.z, std::min(h.z, local.z)));
        Vector3f n;
        Vector3f moved;
        if (clamped.x == local.x && clamped.y == local.y && clamped.z == local.z)
        {
            // Inside: out through the nearest face.
            const float gaps[3] = {h.x - std::fabs(local.x), h.y - std::fabs(local.y), h.z - std::fabs(local.z)};
            const int axis = gaps[0] <= gaps[1] ? (gaps[0] <= gaps[2] ? 0 : 2) : (gaps[1] <= gaps[2] ? 1 : 2);
            moved = local;
            float* c = &moved.x;
            const float* e = &h.x;
            const float sign = c[axis] >= 0.0f ? 1.0f : -1.0f;
            c[axis] = sign * (e[axis] + radius);
            n = Vector3f(0, 0, 0);
            (&n.x)[axis] = sign;
        }
        else
        {
            const Vector3f d = local - clamped;
            const float length = LengthOf(d);
            if (length >= radius)
                return false;
            n = d * (1.0f / length);
            moved = clamped + n * radius;
        }
        point = ToWorld(pose, moved);
        normal = Rotate(pose.rotation, n);
        return true;
    }
    default:
        return false;
    }
}

// Bullet's closest points between a sphere at the point and a mesh shape of the actor.
struct ClosestToShape : public btCollisionWorld::ContactResultCallback
{
    const btCollisionObject* probe = nullptr;
    const Shape* shape = nullptr;
    float deepest = 0.0f;
    btVector3 normal{0, 1, 0};
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override
    {
        const bool probeFirst = w0->getCollisionObject() == probe;
        if (kit::ShapeOfWrapper(probeFirst ? w1 : w0) != shape)
            return 0;
        const float distance = cp.getDistance();
        if (distance < deepest)
        {
            deepest = distance;
            normal = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            hit = true;
        }
        return 0;
    }
};
} // namespace

bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream)
{
    if (desc.vertexCount == 0 || desc.vertexCount > 65535 || desc.triangleCount == 0 || desc.points == nullptr ||
        desc.triangles == nullptr || (desc.flags & kClothMesh16BitIndices) == 0 || desc.pointStride < 12 ||
        desc.triangleStride < 6)
        return false;
    const uint8_t* points = static_cast<const uint8_t*>(desc.points);
    const uint8_t* triangles = static_cast<const uint8_t*>(desc.triangles);
    for (uint32_t i = 0; i < desc.vertexCount; ++i)
    {
        float v[3];
        std::memcpy(v, points + size_t(i) * desc.pointStride, 12);
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
            return false;
    }
    for (uint32_t t = 0; t < desc.triangleCount; ++t)
    {
        uint16_t idx[3];
        std::memcpy(idx, triangles + size_t(t) * desc.triangleStride, 6);
        for (uint16_t index : idx)
            if (index >= desc.vertexCount)
                return false;
    }
    stream.StoreDword(kClothMeshTag).StoreDword(desc.flags).StoreDword(desc.vertexCount);
    for (uint32_t i = 0; i < desc.vertexCount; ++i)
        stream.StoreBuffer(points + size_t(i) * desc.pointStride, 12);
    stream.StoreDword(desc.triangleCount);
    for (uint32_t t = 0; t < desc.triangleCount; ++t)
        stream.StoreBuffer(triangles + size_t(t) * desc.triangleStride, 6);
    return true;
}

ClothMesh* CreateClothMesh(Stream& stream)
{
    if (stream.GetRemaining() < 12 || stream.ReadDword() != kClothMeshTag)
        return nullptr;
    const uint32_t flags = stream.ReadDword();
    const uint32_t vertexCount = stream.ReadDword();
    if (vertexCount == 0 || vertexCount > 65535 || stream.GetRemaining() < size_t(vertexCount) * 12 + 4)
        return nullptr;
    ClothMesh* mesh = VEXIL_NEW(ClothMesh, kMemPhysics)();
    mesh->flags = flags;
    mesh->vertices.resize(size_t(vertexCount) * 3);
    stream.ReadBuffer(mesh->vertices.data(), mesh->vertices.size() * 4);
    const uint32_t triangleCount = stream.ReadDword();
    bool ok = triangleCount > 0 && stream.GetRemaining() >= size_t(triangleCount) * 6;
    if (ok)
    {
        mesh->indices.resize(size_t(triangleCount) * 3);
        stream.ReadBuffer(mesh->indices.data(), mesh->indices.size() * 2);
        for (float v : mesh->vertices)
            ok = ok && std::isfinite(v);
        for (uint16_t index : mesh->indices)
            ok = ok && index < vertexCount;
    }
    if (!ok)
    {
        VEXIL_DELETE(mesh, kMemPhysics);
        return nullptr;
    }
    return mesh;
}

void ReleaseClothMesh(ClothMesh* mesh)
{
    if (mesh != nullptr && --mesh->references <= 0)
        VEXIL_DELETE(mesh, kMemPhysics);
}

bool ClothDesc::IsValid() const
{
    const float values[] = {thickness, selfCollisionThickness, density, bendingStiffness, stretchingStiffness,
                            dampingCoefficient, friction, pressure, tearFactor, collisionResponseCoefficient,
                            attachmentResponseCoefficient, attachmentTearFactor};
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    if (clothMesh == nullptr || !FiniteCloth(globalPose.position) || !FiniteCloth(externalAcceleration))
        return false;
    if (thickness < 0.0f || selfCollisionThickness < 0.0f || density <= 0.0f || bendingStiffness < 0.0f ||
        bendingStiffness > 1.0f || stretchingStiffness <= 0.0f || stretchingStiffness > 1.0f ||
        dampingCoefficient < 0.0f || dampingCoefficient > 1.0f || friction < 0.0f || friction > 1.0f ||
        pressure < 0.0f || tearFactor <= 1.0f || attachmentTearFactor <= 1.0f || collisionResponseCoefficient < 0.0f ||
        attachmentResponseCoefficient < 0.0f || attachmentResponseCoefficient > 1.0f || solverIterations < 1)
        return false;
    const uint32_t vertices = clothMesh->GetVertexCount();
    if (meshData.positions == nullptr || meshData.maxVertices < vertices || meshData.positionStride < 12)
        return false;
    if (meshData.indices != nullptr && meshData.maxIndices < clothMesh->indices.size())
        return false;
    return true;
}

struct Cloth::Impl
{
    struct Link
    {
        uint32_t a, b;
        float rest;
    };
    struct Attachment
    {
        uint32_t particle;
        Shape* shape;
        Vector3f local;
        uint32_t flags;
    };
    struct Candidate
    {
        uint32_t particle;
        Shape* shape;
    };
    std::vector<Vector3f> x, v, p, rest;
    std::vector<float> invMass, mass;
    std::vector<uint16_t> triangles;
    std::vector<uint16_t> parents;
    std::vector<Link> edges, bends;
    std::vector<Attachment> attachments;
    std::vector<ClothConstrainCoefficients> coefficients;
    std::vector<Vector3f> constrainPositions, constrainNormals;
    std::vector<Candidate> candidates;
    std::vector<uint8_t> touching;
    uint32_t capacity = 0;
    float restVolume = 0.0f;
    bool closed = false;

    void BuildLinks()
    {
        edges.clear();
        bends.clear();
        // Each edge once; the two triangles around it give a bending link between their far corners.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> firstFar;
        size_t interior = 0, boundary = 0;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k)
            {
                uint32_t a = triangles[t + k], b = triangles[t + (k + 1) % 3];
                const uint32_t far = triangles[t + (k + 2) % 3];
                if (a > b)
                    std::swap(a, b);
                auto found = firstFar.find({a, b});
                if (found == firstFar.end())
                {
                    firstFar.emplace(std::make_pair(a, b), far);
                    edges.push_back(Link{a, b, LengthOf(rest[b] - rest[a])});
                    ++boundary;
                }
                else
                {
                    if (found->second != far)
                        bends.push_back(Link{found->second, far, LengthOf(rest[far] - rest[found->second])});
                    --boundary;
                    ++interior;
                }
            }
        closed = boundary == 0 && interior > 0;
    }

    float Volume(const std::vector<Vector3f>& at) const
    {
        float volume = 0.0f;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            volume += Dot(at[triangles[t]], CrossOf(at[triangles[t + 1]], at[triangles[t + 2]]));
        return volume / 6.0f;
    }

    void ComputeMasses(float density)
    {
        const size_t n = x.size();
        mass.assign(n, 0.0f);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            const Vector3f& a = rest[triangles[t]];
            const float area = 0.5f * LengthOf(CrossOf(rest[triangles[t + 1]] - a, rest[triangles[t + 2]] - a));
            for (int k = 0; k < 3; ++k)
                mass[triangles[t + k]] += density * area / 3.0f;
        }
        invMass.resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            if (mass[i] <= 1e-8f)
                mass[i] = 1e-8f;
            invMass[i] = 1.0f / mass[i];
        }
    }

    bool Pinned(uint32_t i) const
    {
        for (const Attachment& a : attachments)
            if (a.particle == i)
                return true;
        return false;
    }

    // Splits vertex a of the edge (a, b): the triangles around a on b's side of the plane across the edge at a take
    // a new vertex. False when there is no room or no side to split off.
    bool Split(uint32_t a, uint32_t b)
    {
        if (x.size() >= capacity || x.size() >= 65535)
            return false;
        const Vector3f axis = rest[b] - rest[a];
        std::vector<size_t> moving;
        size_t around = 0;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            int corner = -1;
            for (int k = 0; k < 3; ++k)
                if (triangles[t + k] == a)
                    corner = k;
            if (corner < 0)
                continue;
            ++around;
            const Vector3f centre = (rest[triangles[t]] + rest[triangles[t + 1]] + rest[triangles[t + 2]]) * (1.0f / 3);
            if (Dot(centre - rest[a], axis) > 0.0f)
                moving.push_back(t + corner);
        }
        if (moving.empty() || moving.size() == around)
            return false;
        const uint16_t added = (uint16_t)x.size();
        x.push_back(x[a]);
        v.push_back(v[a]);
        p.push_back(p[a]);
        rest.push_back(rest[a]);
        // The new vertex is free even when the split one is pinned.
        mass.push_back(mass[a] * 0.5f);
        mass[a] *= 0.5f;
        invMass.push_back(1.0f / mass.back());
        if (invMass[a] != 0.0f)
            invMass[a] = 1.0f / mass[a];
        parents.push_back((uint16_t)a);
        touching.push_back(0);
        if (!coefficients.empty())
            coefficients.push_back(coefficients[std::min<size_t>(a, coefficients.size() - 1)]);
        for (size_t slot : moving)
            triangles[slot] = added;
        return true;
    }
};

Cloth::Cloth(Scene& scene, const ClothDesc& desc) : m_Scene(&scene), m_Mesh(desc.clothMesh), m_Desc(desc)
{
    ++m_Mesh->references;
    m_Impl = VEXIL_NEW(Impl, kMemPhysics)();
    Impl& s = *m_Impl;
    const uint32_t n = m_Mesh->GetVertexCount();
    s.capacity = std::max(n, desc.meshData.maxVertices);
    s.x.resize(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector3f local(m_Mesh->vertices[i * 3], m_Mesh->vertices[i * 3 + 1], m_Mesh->vertices[i * 3 + 2]);
        s.x[i] = ToWorld(desc.globalPose, local);
    }
    s.rest = s.x;
    s.p = s.x;
    s.v.assign(n, Vector3f(0, 0, 0));
    s.touching.assign(n, 0);
    s.triangles = m_Mesh->indices;
    s.parents.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        s.parents[i] = (uint16_t)i;
    s.ComputeMasses(desc.density);
    s.BuildLinks();
    s.restVolume = s.Volume(s.rest);
    WriteMeshData();
}

Cloth::~Cloth()
{
    VEXIL_DELETE(m_Impl, kMemPhysics);
    ReleaseClothMesh(m_Mesh);
}

void Cloth::PutToSleep()
{
    m_Sleeping = true;
    m_WakeCounter = 0.0f;
    for (Vector3f& velocity : m_Impl->v)
        velocity = Vector3f(0, 0, 0);
}

void Cloth::WakeUp(float wakeCounter)
{
    m_Sleeping = false;
    m_WakeCounter = std::max(m_WakeCounter, wakeCounter);
}

int Cloth::GetParticleCount() const
{
    return (int)m_Impl->x.size();
}

Vector3f Cloth::GetParticlePosition(int index) const
{
    return m_Impl->x[size_t(index)];
}

int Cloth::GetAttachmentCount() const
{
    return (int)m_Impl->attachments.size();
}

void Cloth::AttachToShape(Shape* shape, uint32_t flags)
{
    if (shape == nullptr || &shape->GetActor().GetScene() != m_Scene)
        return;
    Impl& s = *m_Impl;
    const Pose pose = shape->GetGlobalPose();
    for (uint32_t i = 0; i < s.x.size(); ++i)
    {
        Vector3f point = s.x[i];
        Vector3f normal;
        bool inside = false;
        if (shape->GetType() == kShapeSphere || shape->GetType() == kShapeBox || shape->GetType() == kShapeCapsule)
            inside = ProjectOutOfPrimitive(*shape, point, 0.0f, normal);
        else
        {
            Vector3f min, max;
            shape->GetWorldBounds(min, max);
            inside = s.x[i].x >= min.x && s.x[i].y >= min.y && s.x[i].z >= min.z && s.x[i].x <= max.x &&
                     s.x[i].y <= max.y && s.x[i].z <= max.z;
        }
        if (!inside || s.Pinned(i))
            continue;
        s.attachments.push_back(Impl::Attachment{i, shape, ToLocal(pose, s.x[i]), flags});
        s.invMass[i] = 0.0f;
        s.v[i] = Vector3f(0, 0, 0);
    }
}

void Cloth::ForgetShape(Shape* shape)
{
    Impl& s = *m_Impl;
    for (size_t i = 0; i < s.attachments.size();)
    {
        if (s.attachments[i].shape == shape)
        {
            const uint32_t particle = s.attachments[i].particle;
            s.attachments.erase(s.attachments.begin() + long(i));
            if (!s.Pinned(particle))
                s.invMass[particle] = 1.0f / s.mass[particle];
        }
        else
            ++i;
    }
    s.candidates.erase(std::remove_if(s.candidates.begin(), s.candidates.end(),
                                      [shape](const Impl::Candidate& c) { return c.shape == shape; }),
                       s.candidates.end());
}

void Cloth::SetConstrainCoefficients(const ClothConstrainCoefficients* records, uint32_t count, uint32_t stride)
{
    Impl& s = *m_Impl;
    s.coefficients.clear();
    if (records == nullptr || stride < sizeof(ClothConstrainCoefficients))
        return;
    const uint8_t* at = reinterpret_cast<const uint8_t*>(records);
    for (uint32_t i = 0; i < count && i < s.x.size(); ++i)
    {
        ClothConstrainCoefficients c;
        std::memcpy(&c, at + size_t(i) * stride, sizeof c);
        s.coefficients.push_back(c);
    }
}

namespace
{
void CopyVectors(std::vector<Vector3f>& out, const Vector3f* in, uint32_t count, uint32_t stride, size_t limit)
{
    out.clear();
    if (in == nullptr || stride < 12)
        return;
    const uint8_t* at = reinterpret_cast<const uint8_t*>(in);
    for (uint32_t i = 0; i < count && i < limit; ++i)
    {
        Vector3f value;
        std::memcpy(&value, at + size_t(i) * stride, 12);
        out.push_back(value);
    }
}
} // namespace

void Cloth::SetPositions(const Vector3f* positions, uint32_t count, uint32_t stride)
{
    Impl& s = *m_Impl;
    std::vector<Vector3f> given;
    CopyVectors(given, positions, count, stride, s.x.size());
    for (size_t i = 0; i < given.size(); ++i)
        if (FiniteCloth(given[i]))
        {
            s.x[i] = s.p[i] = given[i];
            s.v[i] = Vector3f(0, 0, 0);
        }
}

void Cloth::SetConstrainPositions(const Vector3f* positions, uint32_t count, uint32_t stride)
{
    CopyVectors(m_Impl->constrainPositions, positions, count, stride, m_Impl->x.size());
}

void Cloth::SetConstrainNormals(const Vector3f* normals, uint32_t count, uint32_t stride)
{
    CopyVectors(m_Impl->constrainNormals, normals, count, stride, m_Impl->x.size());
}

void Cloth::Step(float dt, const Vector3f& gravity)
{
    Impl& s = *m_Impl;
    const uint32_t flags = m_Desc.flags;
    if (!(dt > 0.0f) || (flags & kClothStatic) != 0 || m_Sleeping)
        return;
    const size_t n = s.x.size();
    const int iterations = std::max(1, std::min(m_Desc.solverIterations, 64));
    Vector3f acceleration = m_Desc.externalAcceleration;
    if (flags & kClothGravity)
        acceleration += gravity;
    if (!FiniteCloth(acceleration))
        acceleration = Vector3f(0, 0, 0);
    // Per step, a damping coefficient of 1 stops a particle within about a tenth of a second.
    const float keep = (flags & kClothDamping) ? std::max(0.0f, 1.0f - m_Desc.dampingCoefficient * dt * 10.0f) : 1.0f;

    // Attached particles follow their shapes; the others move under the accelerations.
    for (size_t i = 0; i < n; ++i)
    {
        if (s.invMass[i] == 0.0f)
        {
            s.p[i] = s.x[i];
            continue;
        }
        s.v[i] = (s.v[i] + acceleration * dt) * keep;
        s.p[i] = s.x[i] + s.v[i] * dt;
    }
    for (const Impl::Attachment& a : s.attachments)
        s.p[a.particle] = ToWorld(a.shape->GetGlobalPose(), a.local);

    // Shapes near the cloth's path.
    s.candidates.clear();
    const float thickness = std::max(0.0f, m_Desc.thickness);
    if ((flags & kClothDisableCollision) == 0 && n > 0)
    {
        Vector3f lo = s.x[0], hi = s.x[0];
        for (size_t i = 0; i < n; ++i)
            for (const Vector3f* q : {&s.x[i], &s.p[i]})
            {
                lo = Vector3f(std::min(lo.x, q->x), std::min(lo.y, q->y), std::min(lo.z, q->z));
                hi = Vector3f(std::max(hi.x, q->x), std::max(hi.y, q->y), std::max(hi.z, q->z));
            }
        const Vector3f margin(thickness, thickness, thickness);
        lo -= margin;
        hi += margin;
        const uint32_t row = m_Scene->GetGroupCollisionRow(m_Desc.collisionGroup & 31);
        for (int ai = 0; ai < m_Scene->GetActorCount(); ++ai)
        {
            Actor* actor = m_Scene->m_Actors[size_t(ai)];
            for (int si = 0; si < actor->GetShapeCount(); ++si)
            {
                Shape* shape = actor->GetShape(si);
                if (shape->IsTrigger() || shape->GetType() == kShapeWheel || ((row >> shape->GetGroup()) & 1u) == 0)
                    continue;
                Vector3f min, max;
                shape->GetWorldBounds(min, max);
                if (min.x > hi.x || min.y > hi.y || min.z > hi.z || max.x < lo.x || max.y < lo.y || max.z < lo.z)
                    continue;
                for (uint32_t i = 0; i < n; ++i)
                    s.candidates.push_back(Impl::Candidate{i, shape});
            }
        }
    }
    std::fill(s.touching.begin(), s.touching.end(), 0);
    std::vector<Vector3f> pushes(n, Vector3f(0, 0, 0));

    const float stretch = PerIteration(m_Desc.stretchingStiffness, iterations);
    const float bend = PerIteration(m_Desc.bendingStiffness, iterations);
    const bool skinned = !s.constrainPositions.empty();
    const bool pressure = (flags & kClothPressure) && s.closed && std::fabs(s.restVolume) > 1e-9f;
    std::vector<Vector3f> gradient;
    auto relax = [&s](const std::vector<Impl::Link>& links, float k) {
        for (const Impl::Link& link : links)
        {
            const float wa = s.invMass[link.a], wb = s.invMass[link.b];
            const float w = wa + wb;
            const Vector3f d = s.p[link.b] - s.p[link.a];
            const float length = LengthOf(d);
            if (w <= 0.0f || length < 1e-9f)
                continue;
            const Vector3f correction = d * (k * (length - link.rest) / (w * length));
            s.p[link.a] += correction * wa;
            s.p[link.b] -= correction * wb;
        }
    };
    for (int it = 0; it < iterations; ++it)
    {
        relax(s.edges, stretch);
        if ((flags & kClothBending) && m_Desc.bendingStiffness > 0.0f)
            relax(s.bends, bend);
        if (pressure)
        {
            const float c = s.Volume(s.p) - m_Desc.pressure * s.restVolume;
            gradient.assign(n, Vector3f(0, 0, 0));
            for (size_t t = 0; t + 2 < s.triangles.size(); t += 3)
            {
                const uint16_t a = s.triangles[t], b = s.triangles[t + 1], d = s.triangles[t + 2];
                gradient[a] += CrossOf(s.p[b], s.p[d]) * (1.0f / 6);
                gradient[b] += CrossOf(s.p[d], s.p[a]) * (1.0f / 6);
                gradient[d] += CrossOf(s.p[a], s.p[b]) * (1.0f / 6);
            }
            float sum = 0.0f;
            for (size_t i = 0; i < n; ++i)
                sum += s.invMass[i] * Dot(gradient[i], gradient[i]);
            if (sum > 1e-12f)
            {
                const float lambda = -c / sum;
                for (size_t i = 0; i < n; ++i)
                    s.p[i] += gradient[i] * (lambda * s.invMass[i]);
            }
        }
        if (skinned)
            for (size_t i = 0; i < n && i < s.constrainPositions.size(); ++i)
            {
                if (s.invMass[i] == 0.0f)
                    continue;
                const ClothConstrainCoefficients c =
                    i < s.coefficients.size() ? s.coefficients[i] : ClothConstrainCoefficients();
                const Vector3f anchor = s.constrainPositions[i];
                const Vector3f normal = i < s.constrainNormals.size() ? s.constrainNormals[i] : Vector3f(0, 0, 0);
                const float normalLength = LengthOf(normal);
                if (c.collisionSphereRadius > 0.0f && normalLength > 1e-6f)
                {
                    const Vector3f centre =
                        anchor - normal * ((c.collisionSphereRadius + c.collisionSphereDistance) / normalLength);
                    const Vector3f d = s.p[i] - centre;
                    const float length = LengthOf(d);
                    if (length < c.collisionSphereRadius && length > 1e-9f)
                        s.p[i] = centre + d * (c.collisionSphereRadius / length);
                }
                const float reach = std::max(0.0f, c.maxDistance + c.maxDistanceBias);
                const Vector3f d = s.p[i] - anchor;
                const float length = LengthOf(d);
                if (length > reach)
                    s.p[i] = reach > 0.0f ? anchor + d * (reach / length) : anchor;
            }
        for (const Impl::Candidate& c : s.candidates)
        {
            if (s.invMass[c.particle] == 0.0f)
                continue;
            Vector3f point = s.p[c.particle];
            Vector3f normal;
            const ShapeType type = c.shape->GetType();
            bool moved = false;
            if (type == kShapeSphere || type == kShapeBox || type == kShapeCapsule)
                moved = ProjectOutOfPrimitive(*c.shape, point, thickness, normal);
            else if (it == iterations - 1)
            {
                btSphereShape sphere(std::max(thickness, 0.001f));
                btCollisionObject probe;
                probe.setCollisionShape(&sphere);
                probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), kit::ToBt(point)));
                ClosestToShape closest;
                closest.probe = &probe;
                closest.shape = c.shape;
                m_Scene->GetImpl()->world.contactPairTest(&probe, c.shape->GetActor().GetImpl()->body, closest);
                if (closest.hit)
                {
                    normal = kit::FromBt(closest.normal);
                    point = point - normal * closest.deepest;
                    moved = true;
                }
            }
            if (!moved)
                continue;
            pushes[c.particle] += point - s.p[c.particle];
            s.p[c.particle] = point;
            s.touching[c.particle] = 1;
        }
    }
    // Self-collision, once per step: particles that share no edge keep the self-collision thickness apart.
    if ((flags & kClothSelfCollision) && m_Desc.selfCollisionThickness > 0.0f && n <= 4096)
    {
        const float reach = m_Desc.selfCollisionThickness;
        std::unordered_map<uint64_t, std::vector<uint32_t>> grid;
        // Cells of the thickness; far-off coordinates share the outermost cells.
        auto along = [reach](float v) {
            const double c = std::floor(double(v) / double(reach));
            return (int64_t)std::max(-1e15, std::min(1e15, std::isfinite(c) ? c : 0.0));
        };
        auto cell = [&along](const Vector3f& q) { return std::make_tuple(along(q.x), along(q.y), along(q.z)); };
        auto key = [](int64_t a, int64_t b, int64_t c) {
            return (uint64_t(a & 0x1FFFFF) << 42) | (uint64_t(b & 0x1FFFFF) << 21) | uint64_t(c & 0x1FFFFF);
        };
        for (uint32_t i = 0; i < n; ++i)
        {
            const auto c = cell(s.p[i]);
            grid[key(std::get<0>(c), std::get<1>(c), std::get<2>(c))].push_back(i);
        }
        std::unordered_map<uint64_t, bool> neighbours;
        for (const Impl::Link& e : s.edges)
            neighbours[(uint64_t(std::min(e.a, e.b)) << 32) | std::max(e.a, e.b)] = true;
        for (uint32_t i = 0; i < n; ++i)
        {
            const auto c = cell(s.p[i]);
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dz = -1; dz <= 1; ++dz)
                    {
                        auto found = grid.find(key(std::get<0>(c) + dx, std::get<1>(c) + dy, std::get<2>(c) + dz));
                        if (found == grid.end())
                            continue;
                        for (uint32_t j : found->second)
                        {
                            if (j <= i || neighbours.count((uint64_t(i) << 32) | j))
                                continue;
                            const float w = s.invMass[i] + s.invMass[j];
                            const Vector3f d = s.p[j] - s.p[i];
                            const float length = LengthOf(d);
                            if (w <= 0.0f || length >= reach || length < 1e-9f)
                                continue;
                            const Vector3f correction = d * ((length - reach) / (w * length));
                            s.p[i] += correction * s.invMass[i];
                            s.p[j] -= correction * s.invMass[j];
                        }
                    }
        }
    }

    // Two-way contacts: what pushed a particle out of a body pushes the body back.
    if ((flags & kClothCollisionTwoWay) && m_Desc.collisionResponseCoefficient > 0.0f)
    {
        std::map<Actor*, Vector3f> impulses;
        for (const Impl::Candidate& c : s.candidates)
        {
            Actor& actor = c.shape->GetActor();
            if (!s.touching[c.particle] || !actor.IsDynamic() || (actor.GetBodyFlags() & kBodyKinematic) != 0)
                continue;
            impulses[&actor] -= pushes[c.particle] * (s.mass[c.particle] / dt * m_Desc.collisionResponseCoefficient);
        }
        for (auto& entry : impulses)
            if (FiniteCloth(entry.second))
                entry.first->AddForce(entry.second, kImpulse, false);
    }
    // Two-way attachments: the cloth pulls the bodies it is pinned to.
    if (m_Desc.attachmentResponseCoefficient > 0.0f && !s.attachments.empty())
    {
        std::map<Actor*, Vector3f> pulls;
        for (const Impl::Link& e : s.edges)
            for (int side = 0; side < 2; ++side)
            {
                const uint32_t pinned = side == 0 ? e.a : e.b, other = side == 0 ? e.b : e.a;
                if (s.invMass[pinned] != 0.0f || s.invMass[other] == 0.0f)
                    continue;
                for (const Impl::Attachment& a : s.attachments)
                {
                    Actor& actor = a.shape->GetActor();
                    if (a.particle != pinned || (a.flags & kClothAttachTwoWay) == 0 || !actor.IsDynamic() ||
                        (actor.GetBodyFlags() & kBodyKinematic) != 0)
                        continue;
                    const Vector3f d = s.p[other] - s.p[pinned];
                    const float length = LengthOf(d);
                    if (length > e.rest && length > 1e-9f)
                        pulls[&actor] += d * ((length - e.rest) / length * s.mass[other] / dt *
                                              m_Desc.attachmentResponseCoefficient);
                }
            }
        for (auto& entry : pulls)
            if (FiniteCloth(entry.second))
                entry.first->AddForce(entry.second, kImpulse, false);
    }

    // New velocities; friction slows what slides along a shape.
    float fastest = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        if (!FiniteCloth(s.p[i]))
            s.p[i] = s.x[i];
        Vector3f velocity = (s.p[i] - s.x[i]) * (1.0f / dt);
        if (s.touching[i] && s.invMass[i] != 0.0f)
        {
            const float pushLength = LengthOf(pushes[i]);
            if (pushLength > 1e-9f)
            {
                const Vector3f normal = pushes[i] * (1.0f / pushLength);
                const Vector3f along = normal * Dot(velocity, normal);
                velocity = along + (velocity - along) * (1.0f - m_Desc.friction);
            }
        }
        s.v[i] = s.invMass[i] == 0.0f ? Vector3f(0, 0, 0) : velocity;
        s.x[i] = s.p[i];
        fastest = std::max(fastest, LengthOf(s.v[i]));
    }

    // Attachments let go past their tear factor; edges past the tear factor split a vertex.
    bool torn = false;
    for (size_t ai = 0; ai < s.attachments.size();)
    {
        const Impl::Attachment& a = s.attachments[ai];
        bool release = false;
        if (a.flags & kClothAttachTearable)
            for (const Impl::Link& e : s.edges)
                if ((e.a == a.particle || e.b == a.particle) &&
                    LengthOf(s.x[e.b] - s.x[e.a]) > e.rest * m_Desc.attachmentTearFactor)
                    release = true;
        if (release)
        {
            const uint32_t particle = a.particle;
            s.attachments.erase(s.attachments.begin() + long(ai));
            if (!s.Pinned(particle))
                s.invMass[particle] = 1.0f / s.mass[particle];
        }
        else
            ++ai;
    }
    if (flags & kClothTearable)
    {
        const std::vector<Impl::Link> edges = s.edges;
        for (const Impl::Link& e : edges)
        {
            if (LengthOf(s.x[e.b] - s.x[e.a]) <= e.rest * m_Desc.tearFactor)
                continue;
            torn = s.Split(e.a, e.b) || s.Split(e.b, e.a) || torn;
        }
        if (torn)
            s.BuildLinks();
    }

    // Still cloths fall asleep.
    if (fastest < m_Scene->GetSettings().sleepLinearVelocity && s.attachments.empty())
    {
        m_WakeCounter -= dt;
        if (m_WakeCounter <= 0.0f)
            PutToSleep();
    }
    else
        m_WakeCounter = std::max(m_WakeCounter, 0.4f);
    WriteMeshData();
}

void Cloth::WriteMeshData()
{
    Impl& s = *m_Impl;
    const ClothMeshData& out = m_Desc.meshData;
    const size_t n = s.x.size();
    if (out.positions == nullptr || n > out.maxVertices)
        return;
    std::vector<Vector3f> normals(n, Vector3f(0, 0, 0));
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3)
    {
        const Vector3f& a = s.x[s.triangles[t]];
        const Vector3f face = CrossOf(s.x[s.triangles[t + 1]] - a, s.x[s.triangles[t + 2]] - a);
        for (int k = 0; k < 3; ++k)
            normals[s.triangles[t + k]] += face;
    }
    uint8_t* positions = reinterpret_cast<uint8_t*>(out.positions);
    uint8_t* normalBytes = reinterpret_cast<uint8_t*>(out.normals);
    for (size_t i = 0; i < n; ++i)
    {
        std::memcpy(positions + i * out.positionStride, &s.x[i], 12);
        if (normalBytes != nullptr && out.normalStride >= 12)
        {
            const float length = LengthOf(normals[i]);
            const Vector3f unit = length > 1e-12f ? normals[i] * (1.0f / length) : Vector3f(0, 0, 0);
            std::memcpy(normalBytes + i * out.normalStride, &unit, 12);
        }
    }
    if (out.numVertices != nullptr)
        *out.numVertices = (uint32_t)n;
    if (out.indices != nullptr && s.triangles.size() <= out.maxIndices && out.indexStride >= 2)
    {
        uint8_t* indices = reinterpret_cast<uint8_t*>(out.indices);
        for (size_t i = 0; i < s.triangles.size(); ++i)
            std::memcpy(indices + i * out.indexStride, &s.triangles[i], 2);
        if (out.numIndices != nullptr)
            *out.numIndices = (uint32_t)s.triangles.size();
    }
    if (out.parentIndices != nullptr && n <= out.maxParentIndices && out.parentStride >= 2)
    {
        uint8_t* parents = reinterpret_cast<uint8_t*>(out.parentIndices);
        for (size_t i = 0; i < n; ++i)
            std::memcpy(parents + i * out.parentStride, &s.parents[i], 2);
        if (out.numParentIndices != nullptr)
            *out.numParentIndices = (uint32_t)n;
    }
}

Cloth* Scene::CreateCloth(const ClothDesc& desc)
{
    if (!desc.IsValid())
        return nullptr;
    Cloth* cloth = VEXIL_NEW(Cloth, kMemPhysics)(*this, desc);
    m_Cloths.push_back(cloth);
    return cloth;
}

void Scene::ReleaseCloth(Cloth* cloth)
{
    auto it = std::find(m_Cloths.begin(), m_Cloths.end(), cloth);
    if (it == m_Cloths.end())
        return;
    m_Cloths.erase(it);
    VEXIL_DELETE(cloth, kMemPhysics);
}

int Scene::GetClothParticleCount() const
{
    int total = 0;
    for (const Cloth* cloth : m_Cloths)
        total += cloth->GetParticleCount();
    return total;
}
} // namespace PhysicsKit
