#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cstring>

#include "Platform/Foundation/Foundation.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The random generator all cloths share (xorshift-128).
struct ClothRandom
{
    uint32_t x, y, z, w;
};
ClothRandom gClothRandom = {1u, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu};

const char* const kGreaterThanZero = "value must be greater than 0";
const char* const kAtLeastZero = "value must be greater than or equal to 0";
const char* const kAtMostOne = "value must be smaller than or equal to 1";

// Reports and clamps a value outside [low, high] (open at low when strict).
float CheckedClothValue(float value, bool strictLow, bool checkHigh, int instanceID)
{
    if (strictLow ? !(value > 0.0f) : !(value >= 0.0f))
    {
        ErrorStringObject(strictLow ? kGreaterThanZero : kAtLeastZero, instanceID);
        return 0.0f;
    }
    if (checkHigh && value > 1.0f)
    {
        ErrorStringObject(kAtMostOne, instanceID);
        return 1.0f;
    }
    return value;
}
} // namespace

namespace Vexil
{
VEXIL_IMPLEMENT_ABSTRACT_OBJECT_NAMED(Cloth, "Cloth")
IMPLEMENT_OBJECT_SERIALIZE(Cloth)
VEXIL_IMPLEMENT_OBJECT(InteractiveCloth)
IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_BendingStiffness(0.0f), m_StretchingStiffness(1.0f), m_Damping(0.0f),
      m_Thickness(0.2f), m_UseGravity(true), m_SelfCollision(false), m_ExternalAcceleration(0, 0, 0),
      m_RandomAcceleration(0, 0, 0), m_Mesh(0), m_Cloth(nullptr), m_ClothScene(nullptr), m_PauseRequests(0),
      m_PutToSleep(false), m_WakeUp(false), m_FixedUpdateNode(this)
{
}

Cloth::~Cloth()
{
    Cloth::Release();
}

void Cloth::InitializeClass()
{
    ReseedRandom();
    GetGlobalCallbacks().didLoadLevel().Register(&Cloth::ReseedRandom);
}

void Cloth::CleanupClass()
{
    GetGlobalCallbacks().didLoadLevel().Unregister(&Cloth::ReseedRandom);
}

void Cloth::ReseedRandom()
{
    gClothRandom = {1u, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu};
}

uint32_t Cloth::NextRandom()
{
    ClothRandom& r = gClothRandom;
    const uint32_t t = r.x ^ (r.x << 11);
    r.x = r.y;
    r.y = r.z;
    r.z = r.w;
    r.w = r.w ^ (r.w >> 19) ^ t ^ (t >> 8);
    return r.w;
}

template<class TransferFunction>
void Cloth::TransferBase(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration", 0x200000);
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
}

template<class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
}

void Cloth::Reset()
{
    Super::Reset();
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0, 0, 0);
}

void Cloth::AddToManager()
{
    GetFixedBehaviourManager().Join(m_FixedUpdateNode, -1);
}

void Cloth::RemoveFromManager()
{
    BaseBehaviourManager::Leave(m_FixedUpdateNode);
}

Mesh* Cloth::ResolveMesh() const
{
    return m_Mesh != 0 ? dynamic_cast<Mesh*>(ResolveObjectPPtr(m_Mesh)) : nullptr;
}

void Cloth::Awake(AwakeFromLoadMode mode)
{
    if (m_Cloth != nullptr)
    {
        // Values loaded over a live cloth reach the kit through the setters' checks.
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Super::Awake(mode);
    if (GetGameObjectPtr() == nullptr || !IsActive())
        Release();
    else if (m_Cloth != nullptr)
        m_WakeUp = true;
    else
        Create();
    m_PauseRequests = 0;
    if (!GetEnabled())
        AddPauseRequest(true);
}

void Cloth::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Release();
}

void Cloth::Release()
{
    if (m_Cloth != nullptr)
    {
        // The kit cloth holds the last reference to its cooked mesh.
        m_ClothScene->ReleaseCloth(m_Cloth);
        m_Cloth = nullptr;
        m_ClothScene = nullptr;
    }
    m_SimulatedVertexCount = m_KitVertexCount = m_RenderVertexCount = 0;
    m_SimulatedIndexCount = m_KitIndexCount = m_RenderIndexCount = 0;
}

bool Cloth::SetupMeshData(bool worldSpace, bool keepMap, int capacityFactor)
{
    Mesh* mesh = ResolveMesh();
    if (mesh == nullptr)
        return false;
    std::vector<Vector3f> merged;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> remap;
    if (!ExtractCollisionData(MakeCollisionMeshSource(*mesh), merged, indices, &remap))
        return false;
    const uint32_t sourceCount = (uint32_t)mesh->GetVertexCount();
    const uint32_t k = (uint32_t)merged.size();
    m_SimulatedVertexCount = k;
    m_SimulatedIndexCount = (uint32_t)indices.size();
    m_RenderMap.assign(remap.begin(), remap.end());

    const bool hasUV0 = mesh->HasChannel(kShaderChannelTexCoord0);
    const bool hasUV1 = mesh->HasChannel(kShaderChannelTexCoord1);
    const bool hasColor = mesh->HasChannel(kShaderChannelColor);
    const bool hasTangent = mesh->HasChannel(kShaderChannelTangent);
    std::vector<Vector2f> uv0(hasUV0 ? sourceCount : 0), uv1(hasUV1 ? sourceCount : 0);
    std::vector<ColorRGBA32> colors(hasColor ? sourceCount : 0);
    std::vector<Vector4f> tangents(hasTangent ? sourceCount : 0);
    if (hasUV0)
        mesh->ExtractUV(0, uv0.data());
    if (hasUV1)
        mesh->ExtractUV(1, uv1.data());
    if (hasColor)
        mesh->ExtractColors32(colors.data());
    if (hasTangent)
        mesh->ExtractTangents(tangents.data());

    m_SplitMode = false;
    if (!keepMap)
    {
        // A source vertex that differs in a channel from the first source vertex of its merged vertex keeps the
        // map (a seam).
        std::vector<uint32_t> firstSource(k, 0xFFFFFFFFu);
        for (uint32_t i = 0; i < sourceCount; ++i)
            if (firstSource[remap[i]] == 0xFFFFFFFFu)
                firstSource[remap[i]] = i;
        bool differs = false;
        for (uint32_t i = 0; i < sourceCount && !differs; ++i)
        {
            const uint32_t j = firstSource[remap[i]];
            differs = (hasUV0 && !(uv0[i] == uv0[j])) || (hasUV1 && !(uv1[i] == uv1[j])) ||
                      (hasColor && std::memcmp(&colors[i], &colors[j], sizeof(ColorRGBA32)) != 0);
        }
        if (differs)
            m_SplitMode = true;
        else
            m_RenderMap.clear();
    }

    const int f = std::max(1, capacityFactor);
    const size_t capacity = std::max<size_t>({k, m_KitVertexCount, size_t(k) * f});
    m_Positions.assign(capacity, Vector3f(0, 0, 0));
    std::copy(merged.begin(), merged.end(), m_Positions.begin());
    m_Normals.assign(capacity, Vector3f(0, 0, 0));
    m_Indices.assign(std::max(indices.size(), indices.size() * f), 0);
    std::copy(indices.begin(), indices.end(), m_Indices.begin());
    if (f < 2)
        m_ParentIndices.clear();
    else
        m_ParentIndices.assign(capacity, 0);

    m_RenderPositions.clear();
    m_RenderNormals.clear();
    m_RenderIndices.clear();
    if (m_SplitMode)
    {
        std::vector<uint32_t> own;
        mesh->GetTriangles(own);
        m_RenderIndices.assign(own.begin(), own.end());
        m_RenderIndices.resize(own.size() + size_t(f - 1) * indices.size(), 0);
        m_RenderPositions.assign(sourceCount + size_t(f - 1) * k, Vector3f(0, 0, 0));
        m_RenderNormals.assign(m_RenderPositions.size(), Vector3f(0, 0, 0));
        m_RenderVertexCount = sourceCount;
        m_RenderIndexCount = (uint32_t)own.size();
    }
    else
    {
        m_RenderVertexCount = k;
        m_RenderIndexCount = m_SimulatedIndexCount;
    }

    if (mesh->HasChannel(kShaderChannelNormal))
    {
        std::vector<Vector3f> normals(sourceCount);
        mesh->ExtractNormals(normals.data());
        if (m_SplitMode || keepMap)
            for (uint32_t j = 0; j < sourceCount; ++j)
                m_Normals[remap[j]] = normals[j];
        else
            std::copy(normals.begin(), normals.begin() + std::min(sourceCount, k), m_Normals.begin());
    }
    else
        WarningStringObject("Cloth simulation requires normals!", GetInstanceID());

    m_UV0.clear();
    m_UV1.clear();
    m_Colors.clear();
    m_Tangents.clear();
    if (!keepMap)
    {
        const uint32_t rv = m_RenderVertexCount;
        auto take = [rv](auto& out, const auto& in, size_t room) {
            if (in.empty())
                return;
            out.resize(room);
            std::copy(in.begin(), in.begin() + std::min<size_t>(rv, in.size()), out.begin());
        };
        const size_t room = m_SplitMode ? std::max(capacity, m_RenderPositions.size()) : capacity;
        take(m_UV0, uv0, room);
        take(m_UV1, uv1, room);
        std::vector<uint32_t> packed(colors.size());
        for (size_t i = 0; i < colors.size(); ++i)
            std::memcpy(&packed[i], &colors[i], 4);
        take(m_Colors, packed, room);
        take(m_Tangents, tangents, room);
    }

    if (worldSpace && GetGameObjectPtr() != nullptr)
    {
        Transform& transform = GetGameObject().GetTransform();
        const Matrix4x4f local = transform.GetLocalToWorldMatrix();
        const Matrix4x4f rotation = transform.GetLocalToWorldMatrixNoScale();
        for (uint32_t i = 0; i < k; ++i)
        {
            m_Positions[i] = local.MultiplyPoint3(m_Positions[i]);
            m_Normals[i] = rotation.MultiplyVector3(m_Normals[i]);
        }
        for (uint32_t i = 0; i < k && i < m_Tangents.size(); ++i)
        {
            Vector3f xyz = rotation.MultiplyVector3(Vector3f(m_Tangents[i].x, m_Tangents[i].y, m_Tangents[i].z));
            const float length = Magnitude(xyz);
            xyz = length > 1e-5f ? xyz * (1.0f / length) : Vector3f(0, 0, 0);
            m_Tangents[i] = Vector4f(xyz.x, xyz.y, xyz.z, m_Tangents[i].w);
        }
    }
    m_KitVertexCount = k;
    return true;
}

void Cloth::FillMeshData(PhysicsKit::ClothMeshData& data)
{
    data.positions = &m_Positions[0].x;
    data.positionStride = 12;
    data.normals = m_Normals.empty() ? nullptr : &m_Normals[0].x;
    data.normalStride = 12;
    data.maxVertices = (uint32_t)m_Positions.size();
    data.numVertices = &m_KitVertexCount;
    data.indices = m_Indices.empty() ? nullptr : m_Indices.data();
    data.indexStride = 2;
    data.indexFlags = 1;
    data.maxIndices = (uint32_t)m_Indices.size();
    data.numIndices = &m_KitIndexCount;
    if (!m_ParentIndices.empty())
    {
        data.parentIndices = m_ParentIndices.data();
        data.parentStride = 2;
        data.maxParentIndices = (uint32_t)m_ParentIndices.size();
        data.numParentIndices = &m_KitParentCount;
    }
}

PhysicsKit::ClothMesh* Cloth::CookClothMesh(bool tearable)
{
    PhysicsKit::ClothMeshDesc desc;
    desc.vertexCount = m_SimulatedVertexCount;
    desc.triangleCount = m_SimulatedIndexCount / 3;
    desc.points = m_Positions.data();
    desc.triangles = m_Indices.data();
    desc.flags = PhysicsKit::kClothMesh16BitIndices | (tearable ? PhysicsKit::kClothMeshTearable : 0);
    MemoryStream stream;
    if (!PhysicsKit::CookClothMesh(desc, stream))
    {
        ErrorStringObject("Failed cooking cloth", GetInstanceID());
        return nullptr;
    }
    return PhysicsKit::CreateClothMesh(stream);
}

void Cloth::SetupClothDesc(PhysicsKit::ClothDesc& desc, bool tearable)
{
    FillMeshData(desc.meshData);
    desc.collisionGroup = GetGameObjectPtr() != nullptr ? (uint16_t)GetGameObject().GetLayer() : 0;
    desc.clothMesh = CookClothMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    auto flag = [&desc](uint32_t bit, bool on) { desc.flags = on ? (desc.flags | bit) : (desc.flags & ~bit); };
    flag(PhysicsKit::kClothBending, m_BendingStiffness > 0.0f);
    flag(PhysicsKit::kClothDamping, m_Damping > 0.0f);
    flag(PhysicsKit::kClothGravity, m_UseGravity);
    flag(PhysicsKit::kClothSelfCollision, m_SelfCollision);
}

void Cloth::SetKitFlag(uint32_t flag, bool on)
{
    if (m_Cloth != nullptr)
        m_Cloth->SetFlags(on ? (m_Cloth->GetFlags() | flag) : (m_Cloth->GetFlags() & ~flag));
}

void Cloth::UpdateRenderData()
{
    if (m_KitVertexCount > m_SimulatedVertexCount)
    {
        // Tearing made new vertices: each takes its parent's attributes.
        const uint32_t added = m_KitVertexCount - m_SimulatedVertexCount;
        size_t first = m_SimulatedVertexCount;
        if (!m_RenderMap.empty())
        {
            first = m_RenderMap.size();
            for (uint32_t i = 0; i < added; ++i)
                m_RenderMap.push_back((uint16_t)(m_SimulatedVertexCount + i));
        }
        for (uint32_t i = 0; i < added; ++i)
        {
            const size_t to = first + i;
            const size_t parentSlot = m_SimulatedVertexCount + i;
            const size_t from = parentSlot < m_ParentIndices.size() ? m_ParentIndices[parentSlot] : 0;
            auto inherit = [to, from](auto& channel) {
                if (channel.empty())
                    return;
                if (channel.size() <= to)
                    channel.resize(to + 1);
                if (from < channel.size())
                    channel[to] = channel[from];
            };
            inherit(m_UV0);
            inherit(m_UV1);
            inherit(m_Colors);
            inherit(m_Tangents);
        }
        m_SimulatedVertexCount = m_KitVertexCount;
        m_RenderVertexCount += added;
    }
    if (!m_RenderMap.empty())
    {
        std::vector<Vector3f>& positions = RenderPositions();
        std::vector<Vector3f>& normals = RenderNormals();
        if (positions.size() < m_RenderMap.size())
            positions.resize(m_RenderMap.size());
        if (normals.size() < m_RenderMap.size())
            normals.resize(m_RenderMap.size());
        if (m_SplitMode)
            for (size_t r = 0; r < m_RenderMap.size(); ++r)
            {
                positions[r] = m_Positions[m_RenderMap[r]];
                normals[r] = m_Normals[m_RenderMap[r]];
            }
        if (m_KitIndexCount > m_SimulatedIndexCount && m_SplitMode)
        {
            // New triangles of a torn split cloth: one index reaches the render indices.
            uint16_t index = m_Indices[m_SimulatedIndexCount];
            if (index >= m_RenderMap.size())
                index = 0;
            if (m_RenderIndexCount < m_RenderIndices.size())
                m_RenderIndices[m_RenderIndexCount++] = index;
            m_SimulatedIndexCount = m_KitIndexCount;
        }
    }
    else if (m_KitIndexCount > m_SimulatedIndexCount)
    {
        m_SimulatedIndexCount = m_RenderIndexCount = m_KitIndexCount;
    }
}

void Cloth::SetThickness(float value)
{
    value = CheckedClothValue(value, true, false, GetInstanceID());
    if (value != m_Thickness)
        m_WakeUp = true;
    m_Thickness = value;
    if (m_Cloth != nullptr)
    {
        m_Cloth->SetThickness(value);
        m_Cloth->SetSelfCollisionThickness(value);
    }
}

void Cloth::SetBendingStiffness(float value)
{
    value = CheckedClothValue(value, false, true, GetInstanceID());
    if (value != m_BendingStiffness)
        m_WakeUp = true;
    m_BendingStiffness = value;
    if (m_Cloth != nullptr)
    {
        if (value > 0.0f)
            m_Cloth->SetBendingStiffness(value);
        SetKitFlag(PhysicsKit::kClothBending, value > 0.0f);
    }
}

void Cloth::SetStretchingStiffness(float value)
{
    value = CheckedClothValue(value, true, true, GetInstanceID());
    if (value != m_StretchingStiffness)
        m_WakeUp = true;
    m_StretchingStiffness = value;
    // The kit keeps a stretching stiffness above 0.
    if (m_Cloth != nullptr && value > 0.0f)
        m_Cloth->SetStretchingStiffness(value);
}

void Cloth::SetDamping(float value)
{
    value = CheckedClothValue(value, false, true, GetInstanceID());
    if (value != m_Damping)
        m_WakeUp = true;
    m_Damping = value;
    if (m_Cloth != nullptr)
    {
        if (value > 0.0f)
            m_Cloth->SetDampingCoefficient(value);
        SetKitFlag(PhysicsKit::kClothDamping, value > 0.0f);
    }
}

void Cloth::SetUseGravity(bool value)
{
    if (value != m_UseGravity)
        m_WakeUp = true;
    m_UseGravity = value;
    SetKitFlag(PhysicsKit::kClothGravity, value);
}

void Cloth::SetSelfCollision(bool value)
{
    if (value != m_SelfCollision)
        m_WakeUp = true;
    m_SelfCollision = value;
    SetKitFlag(PhysicsKit::kClothSelfCollision, value);
}

Vector3f Cloth::RandomTerms() const
{
    float terms[3];
    const float* amplitude = &m_RandomAcceleration.x;
    for (int i = 0; i < 3; ++i)
    {
        const float u = (float)(NextRandom() & 0x7FFFFFu) / 8388607.0f;
        terms[i] = amplitude[i] * (1.0f - u) - amplitude[i] * u;
    }
    return Vector3f(terms[0], terms[1], terms[2]);
}

void Cloth::FixedUpdate()
{
    if (m_Cloth != nullptr)
    {
        m_Cloth->SetExternalAcceleration(m_ExternalAcceleration + RandomTerms());
        if (m_WakeUp && !m_PutToSleep)
            m_Cloth->WakeUp(0.4f);
    }
    m_WakeUp = false;
}

void Cloth::AddPauseRequest(bool add)
{
    m_PauseRequests += add ? 1 : -1;
    if (m_Cloth == nullptr)
        return;
    if (m_PauseRequests != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

void Cloth::PauseSimulation()
{
    if (m_Cloth->IsSleeping())
        return;
    m_PutToSleep = true;
    m_Cloth->PutToSleep();
}

void Cloth::ResumeSimulation()
{
    if (!m_PutToSleep)
        return;
    m_PutToSleep = false;
    m_Cloth->WakeUp(0.4f);
}

void Cloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    AddPauseRequest(!enabled);
}

// ---------------------------------------------------------------------------------------------------------------

template<class TransferFunction>
void ClothAttachment::Transfer(TransferFunction& transfer)
{
    PPtr<Object> reference = PPtr<Object>::FromInstanceID(collider);
    transfer.TransferWithTypeString(reference, "m_Collider", "PPtr<Collider>");
    collider = reference.GetInstanceID();
    transfer.Transfer(twoWayInteraction, "m_TwoWayInteraction");
    transfer.Transfer(tearable, "m_Tearable");
}

InteractiveCloth::InteractiveCloth(MemoryLabel label, ObjectCreationMode mode)
    : Cloth(label, mode), m_Friction(0.5f), m_Density(1.0f), m_Pressure(0.0f), m_CollisionResponse(0.0f),
      m_AttachmentTearFactor(0.5f), m_AttachmentResponse(0.2f), m_TearFactor(0.0f), m_CreationMesh(0), m_Torn(false)
{
}

template<class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    PPtr<Object> mesh = PPtr<Object>::FromInstanceID(m_Mesh);
    transfer.TransferWithTypeString(mesh, "m_Mesh", "PPtr<Mesh>");
    m_Mesh = mesh.GetInstanceID();
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}

void InteractiveCloth::Reset()
{
    Super::Reset();
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_TearFactor = 0.0f;
    m_AttachedColliders.clear();
}

void InteractiveCloth::Create()
{
    Release();
    m_CreationMesh = m_Mesh;
    if (ResolveMesh() == nullptr)
        return;
    m_Torn = false;
    if (!SetupMeshData(true, false, m_TearFactor > 0.0f ? 2 : 1))
        return;
    PhysicsKit::ClothDesc desc;
    SetupClothDesc(desc, true);
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    if (m_TearFactor > 0.0f)
        desc.tearFactor = m_TearFactor + 1.0f;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    if (m_Pressure > 0.0f)
        desc.flags |= PhysicsKit::kClothPressure;
    if (m_CollisionResponse > 0.0f)
        desc.flags |= PhysicsKit::kClothCollisionTwoWay;
    if (m_TearFactor > 0.0f)
        desc.flags |= PhysicsKit::kClothTearable;
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    m_Cloth = scene != nullptr ? scene->CreateCloth(desc) : nullptr;
    if (m_Cloth == nullptr)
    {
        PhysicsKit::ReleaseClothMesh(desc.clothMesh);
        return;
    }
    // The kit cloth holds its own reference to the cooked mesh.
    PhysicsKit::ReleaseClothMesh(desc.clothMesh);
    m_ClothScene = scene;
    for (const ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(dynamic_cast<Collider*>(ResolveObjectPPtr(attachment.collider)), attachment.twoWayInteraction,
                         attachment.tearable);
}

void InteractiveCloth::AttachToCollider(Collider* collider, bool twoWay, bool tearable)
{
    if (collider == nullptr || m_Cloth == nullptr)
        return;
    // A missing shape is made when the collider is enabled and active.
    PhysicsKit::Shape* shape = collider->EnsureShape();
    if (shape == nullptr)
        return;
    m_Cloth->AttachToShape(shape, (twoWay ? PhysicsKit::kClothAttachTwoWay : 0u) |
                                      (tearable ? PhysicsKit::kClothAttachTearable : 0u));
    m_WakeUp = true;
}

void InteractiveCloth::Awake(AwakeFromLoadMode mode)
{
    if (m_Cloth != nullptr)
    {
        if (m_Mesh != m_CreationMesh)
            Create();
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Super::Awake(mode);
}

void InteractiveCloth::CheckTearing()
{
    if (m_Cloth != nullptr && m_KitVertexCount > m_SimulatedVertexCount)
    {
        m_Torn = true;
        SetKitFlag(PhysicsKit::kClothPressure, false);
    }
}

void InteractiveCloth::FixedUpdate()
{
    Super::FixedUpdate();
    if (m_Cloth != nullptr)
        CheckTearing();
}

void InteractiveCloth::UpdateRenderData()
{
    CheckTearing();
    Super::UpdateRenderData();
}

void InteractiveCloth::PauseSimulation()
{
    Super::PauseSimulation();
    SetKitFlag(PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision, true);
}

void InteractiveCloth::ResumeSimulation()
{
    Super::ResumeSimulation();
    SetKitFlag(PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision, false);
}

void InteractiveCloth::SetFriction(float value)
{
    value = CheckedClothValue(value, false, true, GetInstanceID());
    if (value != m_Friction)
        m_WakeUp = true;
    m_Friction = value;
    if (m_Cloth != nullptr)
        m_Cloth->SetFriction(value);
}

void InteractiveCloth::SetDensity(float value)
{
    value = CheckedClothValue(value, true, false, GetInstanceID());
    if (value != m_Density)
        m_WakeUp = true;
    m_Density = value;
    // The density is fixed at creation.
    if (m_Cloth != nullptr && value != m_Cloth->GetDensity())
        Create();
}

void InteractiveCloth::SetPressure(float value)
{
    value = CheckedClothValue(value, false, false, GetInstanceID());
    if (value != m_Pressure)
        m_WakeUp = true;
    m_Pressure = value;
    if (m_Cloth == nullptr)
        return;
    if (!(value > 0.0f) || m_Torn)
        SetKitFlag(PhysicsKit::kClothPressure, false);
    else
    {
        m_Cloth->SetPressure(value);
        SetKitFlag(PhysicsKit::kClothPressure, true);
    }
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    value = CheckedClothValue(value, false, false, GetInstanceID());
    if (value != m_CollisionResponse)
        m_WakeUp = true;
    m_CollisionResponse = value;
    if (m_Cloth == nullptr)
        return;
    if (value > 0.0f)
        m_Cloth->SetCollisionResponseCoefficient(value);
    SetKitFlag(PhysicsKit::kClothCollisionTwoWay, value > 0.0f);
}

void InteractiveCloth::SetTearFactor(float value)
{
    value = CheckedClothValue(value, false, false, GetInstanceID());
    if (value != m_TearFactor)
        m_WakeUp = true;
    m_TearFactor = value;
    if (m_Cloth == nullptr)
        return;
    if ((value > 0.0f) != ((m_Cloth->GetFlags() & PhysicsKit::kClothTearable) != 0))
        Create();
    else if (value > 0.0f)
        m_Cloth->SetTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    value = CheckedClothValue(value, false, false, GetInstanceID());
    if (value != m_AttachmentTearFactor)
        m_WakeUp = true;
    m_AttachmentTearFactor = value;
    if (m_Cloth != nullptr && value > 0.0f)
        m_Cloth->SetAttachmentTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    value = CheckedClothValue(value, false, true, GetInstanceID());
    if (value != m_AttachmentResponse)
        m_WakeUp = true;
    m_AttachmentResponse = value;
    if (m_Cloth != nullptr)
        m_Cloth->SetAttachmentResponseCoefficient(value);
}
} // namespace Vexil

// ---------------------------------------------------------------------------------------------------------------

namespace Vexil
{
VEXIL_IMPLEMENT_OBJECT(SkinnedCloth)
IMPLEMENT_OBJECT_SERIALIZE(SkinnedCloth)

template<class TransferFunction>
void ClothConstrainCoefficients::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxDistance, "maxDistance");
    transfer.Transfer(maxDistanceBias, "maxDistanceBias");
    transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
    transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
}

SkinnedCloth::SkinnedCloth(MemoryLabel label, ObjectCreationMode mode)
    : Cloth(label, mode), m_WorldVelocityScale(0.5f), m_WorldAccelerationScale(1.0f), m_MaxDistanceScale(0.0f),
      m_MaxDistanceTarget(1.0f), m_FadeTime(0.1f), m_FirstSkin(true), m_PreviousRootPosition(0, 0, 0),
      m_RootVelocity(0, 0, 0), m_OutPositions(nullptr), m_OutNormals(nullptr), m_OutTangents(nullptr), m_OutStride(0),
      m_InverseRootRotation(Quaternionf::identity()), m_LinkedRenderer(0), m_LateUpdateNode(this)
{
}

SkinnedCloth::~SkinnedCloth()
{
    SkinnedCloth::Release();
}

template<class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients", 1);
}

void SkinnedCloth::Reset()
{
    Super::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
}

void SkinnedCloth::AddToManager()
{
    GetLateBehaviourManager().Join(m_LateUpdateNode, -1);
}

void SkinnedCloth::RemoveFromManager()
{
    BaseBehaviourManager::Leave(m_LateUpdateNode);
}

SkinnedMeshRenderer* SkinnedCloth::Renderer() const
{
    return GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<SkinnedMeshRenderer>() : nullptr;
}

Vector3f SkinnedCloth::RootPosition() const
{
    SkinnedMeshRenderer* renderer = Renderer();
    Transform* root = renderer != nullptr ? renderer->GetRootTransform() : nullptr;
    return root != nullptr ? root->GetPosition() : Vector3f(0, 0, 0);
}

void SkinnedCloth::Create()
{
    Release();
    // Without a renderer (or its mesh) there is nothing to make.
    SkinnedMeshRenderer* renderer = Renderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetSharedMesh() : nullptr;
    if (mesh == nullptr)
        return;
    m_PreviousRootPosition = RootPosition();
    m_RootVelocity = Vector3f(0, 0, 0);
    LinkRenderer(renderer);
    m_Mesh = mesh->GetInstanceID();
    if (!SetupMeshData(false, true, 1))
        return;
    PhysicsKit::ClothDesc desc;
    SetupClothDesc(desc, false);
    desc.flags |= PhysicsKit::kClothDisableCollision;
    PhysicsKit::Scene* scene = ChooseClothScene();
    m_Cloth = scene != nullptr && desc.clothMesh != nullptr ? scene->CreateCloth(desc) : nullptr;
    PhysicsKit::ReleaseClothMesh(desc.clothMesh);
    if (m_Cloth != nullptr)
        m_ClothScene = scene;
    ApplyCoefficients();
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    m_OutStride = 0;
}

void SkinnedCloth::Release()
{
    Cloth::Release();
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    UnlinkRenderer();
}

void SkinnedCloth::LinkRenderer(SkinnedMeshRenderer* renderer)
{
    UnlinkRenderer();
    if (renderer == nullptr)
        return;
    renderer->SetClothLink(this);
    m_LinkedRenderer = renderer->GetInstanceID();
}

// By the remembered instance: also safe while the game object is being destroyed (a renderer already gone is not
// found).
void SkinnedCloth::UnlinkRenderer()
{
    if (m_LinkedRenderer == 0)
        return;
    if (SkinnedMeshRenderer* renderer = dynamic_cast<SkinnedMeshRenderer*>(FindLoadedObject(m_LinkedRenderer)))
        if (renderer->GetClothLink() == this)
            renderer->SetClothLink(nullptr);
    m_LinkedRenderer = 0;
}

void SkinnedCloth::ApplyCoefficients()
{
    m_Coefficients.resize(m_SimulatedVertexCount);
    if (m_Cloth == nullptr)
        return;
    static_assert(sizeof(ClothConstrainCoefficients) == 16, "records of four floats");
    if (m_MaxDistanceScale == 1.0f)
    {
        m_Cloth->SetConstrainCoefficients(
            reinterpret_cast<const PhysicsKit::ClothConstrainCoefficients*>(m_Coefficients.data()),
            (uint32_t)m_Coefficients.size(), 16);
        return;
    }
    std::vector<ClothConstrainCoefficients> scaled = m_Coefficients;
    for (ClothConstrainCoefficients& c : scaled)
        c.maxDistance *= m_MaxDistanceScale;
    m_Cloth->SetConstrainCoefficients(reinterpret_cast<const PhysicsKit::ClothConstrainCoefficients*>(scaled.data()),
                                      (uint32_t)scaled.size(), 16);
}

void SkinnedCloth::SetSkinnedBuffers(uint8_t* positions, uint8_t* normals, uint8_t* tangents, int stride)
{
    SkinnedMeshRenderer* renderer = Renderer();
    if (renderer == nullptr || positions == nullptr || stride < 12)
        return;
    Mesh* mesh = renderer->GetSharedMesh();
    if (mesh == nullptr || mesh->GetInstanceID() != m_Mesh || (size_t)mesh->GetVertexCount() != m_RenderMap.size())
    {
        Create();
        mesh = renderer->GetSharedMesh();
    }
    // A cloth the kit refused takes nothing.
    if (m_Cloth == nullptr || mesh == nullptr || (size_t)mesh->GetVertexCount() != m_RenderMap.size())
        return;
    Transform* root = renderer->GetRootTransform();
    m_InverseRootRotation = root != nullptr ? Inverse(root->GetRotation()) : Quaternionf::identity();
    for (size_t i = 0; i < m_RenderMap.size(); ++i)
    {
        std::memcpy(&m_Positions[m_RenderMap[i]], positions + i * size_t(stride), 12);
        if (normals != nullptr)
            std::memcpy(&m_Normals[m_RenderMap[i]], normals + i * size_t(stride), 12);
    }
    if (m_FirstSkin)
    {
        m_FirstSkin = false;
        m_Cloth->SetPositions(m_Positions.data(), m_SimulatedVertexCount, 12);
    }
    m_Cloth->SetConstrainPositions(m_Positions.data(), m_SimulatedVertexCount, 12);
    if (normals != nullptr)
        m_Cloth->SetConstrainNormals(m_Normals.data(), m_SimulatedVertexCount, 12);
    m_OutPositions = positions;
    m_OutNormals = normals;
    m_OutTangents = tangents;
    m_OutStride = stride;
}

void SkinnedCloth::CopySimulatedVertices()
{
    if (m_OutPositions == nullptr)
        return;
    for (uint32_t i = 0; i < m_SimulatedVertexCount; ++i)
    {
        m_Positions[i] = RotateVectorByQuat(m_InverseRootRotation, m_Positions[i]);
        m_Normals[i] = RotateVectorByQuat(m_InverseRootRotation, m_Normals[i]);
    }
    for (size_t i = 0; i < m_RenderMap.size(); ++i)
    {
        std::memcpy(m_OutPositions + i * size_t(m_OutStride), &m_Positions[m_RenderMap[i]], 12);
        if (m_OutNormals != nullptr)
            std::memcpy(m_OutNormals + i * size_t(m_OutStride), &m_Normals[m_RenderMap[i]], 12);
        if (m_OutTangents != nullptr)
        {
            float* tangent = reinterpret_cast<float*>(m_OutTangents + i * size_t(m_OutStride));
            Vector3f xyz;
            std::memcpy(&xyz, tangent, 12);
            xyz = RotateVectorByQuat(m_InverseRootRotation, xyz);
            std::memcpy(tangent, &xyz, 12);
        }
    }
}

void SkinnedCloth::LateUpdate()
{
    if (m_Cloth != nullptr)
    {
        const Vector3f r = RandomTerms();
        const Vector3f root = RootPosition();
        const float dt = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetDeltaTime() : 0.0f;
        const float k = dt <= 1e-5f ? 1.0f : 1.0f / dt;
        const Vector3f v = (m_PreviousRootPosition - root) * k;
        const Vector3f u = m_RootVelocity;
        m_PreviousRootPosition = root;
        m_RootVelocity = v;
        const Vector3f a = m_ExternalAcceleration + r + v * (m_WorldVelocityScale * Magnitude(v)) -
                           (u - v) * (m_WorldAccelerationScale * k);
        m_Cloth->SetExternalAcceleration(a);
    }
    // The max distances fade towards their target.
    if (m_MaxDistanceScale == m_MaxDistanceTarget)
        return;
    const float dt = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetDeltaTime() : 0.0f;
    if (m_FadeTime == 0.0f)
        m_MaxDistanceScale = m_MaxDistanceTarget;
    else if (m_MaxDistanceScale > m_MaxDistanceTarget)
        m_MaxDistanceScale = std::max(m_MaxDistanceTarget, m_MaxDistanceScale - dt / m_FadeTime);
    else
        m_MaxDistanceScale = std::min(m_MaxDistanceTarget, m_MaxDistanceScale + dt / m_FadeTime);
    ApplyCoefficients();
    if (m_MaxDistanceScale == 0.0f && m_MaxDistanceTarget == 0.0f)
        SetEnabled(false);
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    if (!enabled)
    {
        UnlinkRenderer();
        return;
    }
    SkinnedMeshRenderer* renderer = Renderer();
    m_MaxDistanceScale = 0.0f;
    m_MaxDistanceTarget = 1.0f;
    m_FadeTime = 0.1f;
    m_FirstSkin = true;
    LinkRenderer(renderer);
    m_PreviousRootPosition = RootPosition();
    m_RootVelocity = Vector3f(0, 0, 0);
}
} // namespace Vexil

// ---------------------------------------------------------------------------------------------------------------

namespace
{
std::vector<PhysicsKit::Scene*> gClothScenes;
float gSmoothedFrameTime = 0.0f;

struct ClothSceneStep
{
    PhysicsKit::Scene* scene;
    float frameTime;
    float ratio;
    Vector3f gravity;
};

int32_t StepClothSceneJob(void* data)
{
    ClothSceneStep& step = *static_cast<ClothSceneStep*>(data);
    PhysicsKit::Scene& scene = *step.scene;
    scene.SetGravity(step.gravity * step.ratio);
    for (int i = 0; i < scene.GetClothCount(); ++i)
    {
        PhysicsKit::Cloth* cloth = scene.GetCloth(i);
        cloth->SetExternalAcceleration(cloth->GetExternalAcceleration() * step.ratio);
    }
    scene.Simulate(step.frameTime);
    for (int i = 0; i < scene.GetClothCount(); ++i)
        if (Vexil::SkinnedCloth* owner = dynamic_cast<Vexil::SkinnedCloth*>(
                static_cast<Vexil::Cloth*>(scene.GetCloth(i)->GetUserData())))
            owner->CopySimulatedVertices();
    return 0;
}

void HandSkinnedBuffers(Object* cloth, uint8_t* positions, uint8_t* normals, uint8_t* tangents, int stride)
{
    if (Vexil::SkinnedCloth* skinned = dynamic_cast<Vexil::SkinnedCloth*>(cloth))
        skinned->SetSkinnedBuffers(positions, normals, tangents, stride);
}
} // namespace

int GetClothSceneSlotCount()
{
    return (int)gClothScenes.size();
}

PhysicsKit::Scene* GetClothScene(int slot)
{
    return slot >= 0 && slot < (int)gClothScenes.size() ? gClothScenes[size_t(slot)] : nullptr;
}

PhysicsKit::Scene* ChooseClothScene()
{
    SetSkinnedClothBuffersFunction(&HandSkinnedBuffers);
    if (gClothScenes.empty())
        gClothScenes.assign(size_t(std::max(1, GetProcessorCount())), nullptr);
    PhysicsKit::Scene* chosen = nullptr;
    int smallest = 0;
    for (PhysicsKit::Scene*& slot : gClothScenes)
    {
        if (slot == nullptr)
        {
            slot = VEXIL_NEW(PhysicsKit::Scene, kMemPhysics)();
            if (PhysicsKit::Scene* main = GetMainPhysicsScene())
                slot->GetSettings() = main->GetSettings();
            slot->GetSettings().gravity = Vector3f(0, -9.81f, 0);
            slot->ApplySettings();
        }
        if (slot->GetClothCount() == 0)
            return slot;
        const int total = slot->GetClothParticleCount();
        if (chosen == nullptr || total < smallest)
        {
            chosen = slot;
            smallest = total;
            if (total == 0)
                break;
        }
    }
    return chosen;
}

void StepClothScenes()
{
    const float dt = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetDeltaTime() : 0.0f;
    gSmoothedFrameTime = gSmoothedFrameTime == 0.0f ? dt : 0.99f * gSmoothedFrameTime + 0.01f * dt;
    if (gClothScenes.empty())
        return;
    std::vector<SkinnedMeshRenderer*> skinned;
    SkinnedMeshRenderer::SkinAllForPhysics(skinned);
    const float fixedStep = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetFixedDeltaTime() : 0.02f;
    const float ratio = gSmoothedFrameTime > 0.0f ? fixedStep / gSmoothedFrameTime : 1.0f;
    const Vector3f gravity = GetPhysicsManagerPtr() != nullptr ? GetPhysicsManager().GetGravity()
                                                                : Vector3f(0, -9.81f, 0);
    std::vector<ClothSceneStep> steps;
    steps.reserve(gClothScenes.size());
    for (PhysicsKit::Scene*& slot : gClothScenes)
    {
        if (slot == nullptr)
            continue;
        if (slot->GetClothCount() == 0)
        {
            VEXIL_DELETE(slot, kMemPhysics);
            slot = nullptr;
            continue;
        }
        steps.push_back(ClothSceneStep{slot, gSmoothedFrameTime, ratio, gravity});
    }
    JobScheduler* scheduler = GetJobScheduler();
    const int group = scheduler != nullptr && !steps.empty() ? scheduler->BeginGroup((int)steps.size()) : -1;
    for (ClothSceneStep& step : steps)
        if (group < 0 || !scheduler->SubmitJob(group, &StepClothSceneJob, &step, nullptr))
            StepClothSceneJob(&step);
    if (group >= 0)
        scheduler->WaitForGroup(group);
    for (SkinnedMeshRenderer* renderer : skinned)
        renderer->UploadSkinned();
}

void ReleaseClothScenes()
{
    for (PhysicsKit::Scene*& slot : gClothScenes)
        if (slot != nullptr)
            VEXIL_DELETE(slot, kMemPhysics);
    gClothScenes.clear();
    gSmoothedFrameTime = 0.0f;
}
