#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

using namespace physicstest;
using Vexil::ClothAttachment;
using Vexil::InteractiveCloth;

namespace
{
class Cloths : public PhysicsTest
{
protected:
    void TearDown() override
    {
        PhysicsTest::TearDown();
        for (int id : m_ClothMeshes)
            if (Object* mesh = FindLoadedObject(id))
                DeleteObjectNow(mesh);
        m_ClothMeshes.clear();
    }

    Mesh* NewMesh(const std::vector<Vector3f>& vertices, const std::vector<uint32_t>& indices)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
        mesh->Reset();
        mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
        mesh->SetVertices(vertices.data(), vertices.size());
        mesh->SetSubMeshCount(1);
        mesh->SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
        mesh->RecalculateBounds();
        m_ClothMeshes.push_back(mesh->GetInstanceID());
        return mesh;
    }
    // A square of cells × cells quads, `size` wide, in the local XZ plane (x and z from 0), normals up.
    Mesh* GridMesh(int cells, float size)
    {
        std::vector<Vector3f> vertices;
        std::vector<uint32_t> indices;
        const int row = cells + 1;
        for (int z = 0; z < row; ++z)
            for (int x = 0; x < row; ++x)
                vertices.push_back(Vector3f(size * x / cells, 0, size * z / cells));
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x)
            {
                const uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        Mesh* mesh = NewMesh(vertices, indices);
        mesh->SetNormals(std::vector<Vector3f>(vertices.size(), Vector3f(0, 1, 0)).data(), vertices.size());
        return mesh;
    }
    // A closed sphere of the radius: two poles and rings sharing their vertices, faces outwards.
    Mesh* SphereMesh(float radius, int rings = 8, int segments = 12)
    {
        std::vector<Vector3f> vertices{Vector3f(0, radius, 0), Vector3f(0, -radius, 0)};
        for (int r = 1; r < rings; ++r)
        {
            const float theta = 3.14159265f * r / rings;
            for (int s = 0; s < segments; ++s)
            {
                const float phi = 2.0f * 3.14159265f * s / segments;
                vertices.push_back(Vector3f(radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                                            radius * std::sin(theta) * std::sin(phi)));
            }
        }
        auto at = [segments](int r, int s) { return uint32_t(2 + (r - 1) * segments + (s % segments)); };
        std::vector<uint32_t> indices;
        for (int s = 0; s < segments; ++s)
        {
            indices.insert(indices.end(), {0u, at(1, s + 1), at(1, s)});
            indices.insert(indices.end(), {1u, at(rings - 1, s), at(rings - 1, s + 1)});
            for (int r = 1; r < rings - 1; ++r)
                indices.insert(indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s), at(r, s + 1), at(r + 1, s + 1),
                                               at(r + 1, s)});
        }
        Mesh* mesh = NewMesh(vertices, indices);
        std::vector<Vector3f> normals;
        for (const Vector3f& v : vertices)
            normals.push_back(v * (1.0f / radius));
        mesh->SetNormals(normals.data(), normals.size());
        return mesh;
    }

    InteractiveCloth& ClothOf(GameObject* go) { return go->GetComponent<InteractiveCloth>(); }
    GameObject* MakeCloth(Mesh* mesh, const Vector3f& position, void (*setup)(InteractiveCloth&) = nullptr)
    {
        GameObject* go = Make("Cloth", {"InteractiveCloth"}, position);
        InteractiveCloth& cloth = ClothOf(go);
        cloth.SetMesh(mesh->GetInstanceID());
        cloth.SetThickness(0.01f);
        if (setup != nullptr)
            setup(cloth);
        cloth.Create();
        return go;
    }
    // The fixed-update pass, then the physics step, as the player loop runs them.
    void FixedSteps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            GetFixedBehaviourManager().Update();
            Step();
        }
    }
    static float Volume(const InteractiveCloth& cloth)
    {
        float volume = 0.0f;
        const PhysicsKit::Cloth& kit = *cloth.GetKitCloth();
        for (uint32_t t = 0; t + 2 < cloth.m_SimulatedIndexCount; t += 3)
        {
            const Vector3f a = kit.GetParticlePosition(cloth.m_Indices[t]);
            const Vector3f b = kit.GetParticlePosition(cloth.m_Indices[t + 1]);
            const Vector3f c = kit.GetParticlePosition(cloth.m_Indices[t + 2]);
            volume += Dot(a, Cross(b, c));
        }
        return std::fabs(volume / 6.0f);
    }

    std::vector<int> m_ClothMeshes;
};
} // namespace

TEST_F(Cloths, MeshSetUpMergesVerticesAndPicksSimpleOrSplitMode)
{
    // A quad of two triangles with four shared vertices.
    GameObject* quad = MakeCloth(GridMesh(1, 1.0f), Vector3f(0, 5, 0));
    InteractiveCloth& simple = ClothOf(quad);
    ASSERT_NE(simple.GetKitCloth(), nullptr);
    EXPECT_EQ(simple.m_SimulatedVertexCount, 4u);
    EXPECT_EQ(simple.m_SimulatedIndexCount, 6u);
    EXPECT_EQ(simple.m_RenderVertexCount, 4u);
    EXPECT_TRUE(simple.m_RenderMap.empty());
    // World space: the game object's position moves the simulated vertices.
    EXPECT_EQ(simple.m_Positions[1], Vector3f(1, 5, 0));
    // No tearing: no room for new vertices, no tearable flag, no parents.
    EXPECT_EQ(simple.m_Positions.size(), 4u);
    EXPECT_EQ(simple.GetKitCloth()->GetFlags() & PhysicsKit::kClothTearable, 0u);
    EXPECT_TRUE(simple.m_ParentIndices.empty());

    // Two quads side by side whose middle seam is doubled: the same UVs merge into the simple mode, different
    // UVs on the seam keep the map (split mode) with the mesh's own triangles.
    const std::vector<Vector3f> seamVertices{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1),
                                             Vector3f(1, 0, 1), Vector3f(1, 0, 0), Vector3f(2, 0, 0),
                                             Vector3f(1, 0, 1), Vector3f(2, 0, 1)};
    const std::vector<uint32_t> seamIndices{0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7};
    for (bool sameUVs : {true, false})
    {
        Mesh* mesh = NewMesh(seamVertices, seamIndices);
        mesh->SetNormals(std::vector<Vector3f>(8, Vector3f(0, 1, 0)).data(), 8);
        std::vector<Vector2f> uvs{Vector2f(0, 0), Vector2f(0.5f, 0), Vector2f(0, 1), Vector2f(0.5f, 1),
                                  Vector2f(0.5f, 0), Vector2f(1, 0), Vector2f(0.5f, 1), Vector2f(1, 1)};
        if (!sameUVs)
            uvs[4] = uvs[6] = Vector2f(0.9f, 0.9f);
        mesh->SetUV(0, uvs.data(), uvs.size());
        InteractiveCloth& cloth = ClothOf(MakeCloth(mesh, Vector3f(0, 0, 0)));
        EXPECT_EQ(cloth.m_SimulatedVertexCount, 6u);
        EXPECT_EQ(cloth.m_SimulatedIndexCount, 12u);
        if (sameUVs)
        {
            EXPECT_TRUE(cloth.m_RenderMap.empty());
            EXPECT_EQ(cloth.m_RenderVertexCount, 6u);
        }
        else
        {
            ASSERT_EQ(cloth.m_RenderMap.size(), 8u);
            EXPECT_EQ(cloth.m_RenderMap[4], 1u);
            EXPECT_EQ(cloth.m_RenderVertexCount, 8u);
            EXPECT_EQ(cloth.m_RenderIndexCount, 12u);
            EXPECT_EQ(cloth.RenderIndices()[6], 4u);
            // After a step the render vertices show their simulated vertices.
            FixedSteps(1);
            cloth.UpdateRenderData();
            EXPECT_EQ(cloth.RenderPositions()[4], cloth.m_Positions[1]);
        }
    }
}

TEST_F(Cloths, BadMeshesAndBadSettingsMakeNoClothAndReportTheirLimits)
{
    ErrorCapture errors;
    // No mesh, then a mesh of lines.
    GameObject* none = Make("NoMesh", {"InteractiveCloth"}, Vector3f(0, 0, 0));
    ClothOf(none).Create();
    EXPECT_EQ(ClothOf(none).GetKitCloth(), nullptr);
    Mesh* lines = NewMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {});
    lines->SetIndices(std::vector<uint32_t>{0, 1}.data(), 2, 0, kPrimitiveLines);
    ClothOf(none).SetMesh(lines->GetInstanceID());
    ClothOf(none).Create();
    EXPECT_EQ(ClothOf(none).GetKitCloth(), nullptr);
    EXPECT_EQ(ClothOf(none).m_SimulatedVertexCount, 0u);

    // Setters report and store the bound.
    InteractiveCloth& cloth = ClothOf(MakeCloth(GridMesh(2, 1.0f), Vector3f(0, 3, 0)));
    struct Case
    {
        void (InteractiveCloth::*set)(float);
        float (InteractiveCloth::*get)() const;
        float value;
        const char* message;
        float stored;
    };
    const Case cases[] = {
        {&InteractiveCloth::SetThickness, &InteractiveCloth::GetThickness, -1.0f, "value must be greater than 0", 0.0f},
        {&InteractiveCloth::SetBendingStiffness, &InteractiveCloth::GetBendingStiffness, -0.5f,
         "value must be greater than or equal to 0", 0.0f},
        {&InteractiveCloth::SetBendingStiffness, &InteractiveCloth::GetBendingStiffness, 2.0f,
         "value must be smaller than or equal to 1", 1.0f},
        {&InteractiveCloth::SetStretchingStiffness, &InteractiveCloth::GetStretchingStiffness, 0.0f,
         "value must be greater than 0", 0.0f},
        {&InteractiveCloth::SetDamping, &InteractiveCloth::GetDamping, 1.5f, "value must be smaller than or equal to 1",
         1.0f},
        {&InteractiveCloth::SetFriction, &InteractiveCloth::GetFriction, -0.1f,
         "value must be greater than or equal to 0", 0.0f},
        {&InteractiveCloth::SetDensity, &InteractiveCloth::GetDensity, -3.0f, "value must be greater than 0", 0.0f},
        {&InteractiveCloth::SetPressure, &InteractiveCloth::GetPressure, -1.0f,
         "value must be greater than or equal to 0", 0.0f},
        {&InteractiveCloth::SetAttachmentResponse, &InteractiveCloth::GetAttachmentResponse, 3.0f,
         "value must be smaller than or equal to 1", 1.0f},
    };
    for (const Case& c : cases)
    {
        errors.Clear();
        (cloth.*c.set)(c.value);
        EXPECT_EQ(errors.Count(c.message), 1u) << c.message << " " << c.value;
        EXPECT_EQ((cloth.*c.get)(), c.stored) << c.message << " " << c.value;
    }
    // The kit keeps working on the clamped values.
    FixedSteps(2);
}

TEST_F(Cloths, RandomAccelerationIsExactWhenZeroAndRestartsAfterALevelLoad)
{
    InteractiveCloth& cloth = ClothOf(MakeCloth(GridMesh(2, 1.0f), Vector3f(0, 3, 0)));
    cloth.SetExternalAcceleration(Vector3f(1.5f, -2.0f, 0.25f));
    FixedSteps(1);
    EXPECT_EQ(cloth.GetKitCloth()->GetExternalAcceleration(), Vector3f(1.5f, -2.0f, 0.25f));

    cloth.SetRandomAcceleration(Vector3f(2, 0, 1));
    auto draw = [&]() {
        std::vector<Vector3f> seen;
        for (int i = 0; i < 4; ++i)
        {
            GetFixedBehaviourManager().Update();
            seen.push_back(cloth.GetKitCloth()->GetExternalAcceleration());
        }
        return seen;
    };
    GetGlobalCallbacks().didLoadLevel().Invoke();
    const std::vector<Vector3f> first = draw();
    GetGlobalCallbacks().didLoadLevel().Invoke();
    EXPECT_EQ(draw(), first);
    bool varied = false;
    for (const Vector3f& a : first)
    {
        EXPECT_LE(std::fabs(a.x - 1.5f), 2.0f);
        EXPECT_FLOAT_EQ(a.y, -2.0f);
        EXPECT_LE(std::fabs(a.z - 0.25f), 1.0f);
        varied = varied || a.x != first[0].x;
    }
    EXPECT_TRUE(varied);
    // The first draw after the seed: x = 1, so w = the xorshift of the seed words.
    Vexil::Cloth::ReseedRandom();
    const uint32_t t = 1u ^ (1u << 11);
    EXPECT_EQ(Vexil::Cloth::NextRandom(), 0xDBFFE6DCu ^ (0xDBFFE6DCu >> 19) ^ t ^ (t >> 8));
}

TEST_F(Cloths, PauseRequestsStackAndAPausedClothStaysStaticAndCollisionFree)
{
    GameObject* go = MakeCloth(GridMesh(2, 1.0f), Vector3f(0, 3, 0));
    InteractiveCloth& cloth = ClothOf(go);
    // Disabled and invisible: two requests.
    cloth.SetEnabled(false);
    cloth.AddPauseRequest(true);
    EXPECT_EQ(cloth.GetPauseRequestCount(), 2);
    EXPECT_TRUE(cloth.GetKitCloth()->IsSleeping());
    const uint32_t still = PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision;
    EXPECT_EQ(cloth.GetKitCloth()->GetFlags() & still, still);
    const Vector3f before = cloth.GetKitCloth()->GetParticlePosition(0);
    Step(10);
    EXPECT_EQ(cloth.GetKitCloth()->GetParticlePosition(0), before);
    cloth.SetEnabled(true);
    EXPECT_TRUE(cloth.GetKitCloth()->IsSleeping());
    cloth.AddPauseRequest(false);
    EXPECT_EQ(cloth.GetPauseRequestCount(), 0);
    EXPECT_FALSE(cloth.GetKitCloth()->IsSleeping());
    EXPECT_EQ(cloth.GetKitCloth()->GetFlags() & still, 0u);
    FixedSteps(10);
    EXPECT_LT(cloth.GetKitCloth()->GetParticlePosition(0).y, before.y - 0.05f);
}

TEST_F(Cloths, ClothPinnedAlongOneEdgeHangsAndAFallingClothStaysOutsideASphere)
{
    // A 1 m cloth of 10 × 10 cells, its x = 0 edge inside a thin static box.
    GameObject* pin = Make("Pin", {"BoxCollider"}, Vector3f(0, 3, 0.5f));
    pin->GetComponent<BoxCollider>().SetSize(Vector3f(0.05f, 0.05f, 1.2f));
    GameObject* hanging = MakeCloth(GridMesh(10, 1.0f), Vector3f(0, 3, 0), [](InteractiveCloth& cloth) {
        cloth.SetDamping(0.3f);
    });
    InteractiveCloth& cloth = ClothOf(hanging);
    ClothAttachment attachment;
    attachment.collider = pin->GetComponent<BoxCollider>().GetInstanceID();
    cloth.m_AttachedColliders.push_back(attachment);
    cloth.Create();
    EXPECT_EQ(cloth.GetKitCloth()->GetAttachmentCount(), 11);

    // Another cloth dropped onto a sphere.
    GameObject* ball = Make("Ball", {"SphereCollider"}, Vector3f(5, 0, 0));
    GameObject* draped = MakeCloth(GridMesh(10, 1.0f), Vector3f(4.5f, 1.0f, -0.5f), [](InteractiveCloth& c) {
        c.SetThickness(0.02f);
    });
    FixedSteps(200);
    const PhysicsKit::Cloth& kit = *cloth.GetKitCloth();
    float freeEdge = 0.0f;
    for (int z = 0; z <= 10; ++z)
    {
        EXPECT_NEAR(kit.GetParticlePosition(z * 11).y, 3.0f, 1e-4f);
        freeEdge += kit.GetParticlePosition(z * 11 + 10).y / 11.0f;
    }
    EXPECT_LE(freeEdge, 3.0f - 0.8f);

    const PhysicsKit::Cloth& drape = *ClothOf(draped).GetKitCloth();
    const float radius = ball->GetComponent<SphereCollider>().GetRadius();
    int resting = 0;
    for (int i = 0; i < drape.GetParticleCount(); ++i)
    {
        const float distance = Magnitude(drape.GetParticlePosition(i) - Vector3f(5, 0, 0));
        EXPECT_GE(distance, radius) << i;
        resting += distance < radius + 0.05f;
    }
    EXPECT_GT(resting, 10);
    // The cloth's output reached the component's arrays.
    EXPECT_EQ(ClothOf(draped).m_KitVertexCount, 121u);
    EXPECT_EQ(ClothOf(draped).m_Positions[60], drape.GetParticlePosition(60));
}

TEST_F(Cloths, PressureHoldsAClosedSphereAndTearingLetsItGo)
{
    Ground(0.0f);
    GameObject* balloon = MakeCloth(SphereMesh(0.5f), Vector3f(0, 1.0f, 0), [](InteractiveCloth& c) {
        c.SetPressure(1.0f);
        c.SetStretchingStiffness(0.5f);
    });
    InteractiveCloth& cloth = ClothOf(balloon);
    const float initial = Volume(cloth);
    EXPECT_NEAR(initial, 4.0f / 3.0f * 3.14159265f * 0.125f, 0.15f);
    FixedSteps(150);
    EXPECT_GE(Volume(cloth), 0.8f * initial);
    EXPECT_GT(cloth.GetKitCloth()->GetParticlePosition(1).y, -0.01f);

    // A cloth held at the top and pulled by a heavy body attached to its bottom tears; it had pressure, which goes.
    GameObject* top = Make("Top", {"BoxCollider"}, Vector3f(5.5f, 4, 0));
    top->GetComponent<BoxCollider>().SetSize(Vector3f(1.2f, 0.05f, 0.05f));
    GameObject* weight = Make("Weight", {"Rigidbody", "BoxCollider"}, Vector3f(5.5f, 3, 0));
    weight->GetComponent<Rigidbody>().SetMass(200.0f);
    weight->GetComponent<BoxCollider>().SetSize(Vector3f(1.2f, 0.05f, 0.05f));
    GameObject* sheet = Make("Sheet", {"InteractiveCloth"}, Vector3f(5, 4, 0));
    // The grid turned upright: local z runs down.
    sheet->GetTransform().SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f));
    InteractiveCloth& torn = ClothOf(sheet);
    torn.SetMesh(GridMesh(4, 1.0f)->GetInstanceID());
    torn.SetThickness(0.01f);
    torn.SetTearFactor(1.0f);
    torn.SetPressure(1.0f);
    for (GameObject* holder : {top, weight})
    {
        ClothAttachment attachment;
        attachment.collider = holder->GetComponent<BoxCollider>().GetInstanceID();
        attachment.twoWayInteraction = true;
        torn.m_AttachedColliders.push_back(attachment);
    }
    torn.Create();
    ASSERT_NE(torn.GetKitCloth(), nullptr);
    EXPECT_EQ(torn.GetKitCloth()->GetAttachmentCount(), 10);
    EXPECT_NE(torn.GetKitCloth()->GetFlags() & PhysicsKit::kClothTearable, 0u);
    EXPECT_EQ(torn.m_Positions.size(), 50u);
    FixedSteps(60);
    EXPECT_GT(torn.m_KitVertexCount, torn.m_SimulatedVertexCount);
    const uint32_t k = torn.m_SimulatedVertexCount;
    const uint32_t n = torn.m_KitVertexCount;
    for (uint32_t i = k; i < n; ++i)
        EXPECT_LT(torn.m_ParentIndices[i], i);
    EXPECT_TRUE(torn.IsTorn());
    EXPECT_EQ(torn.GetKitCloth()->GetFlags() & PhysicsKit::kClothPressure, 0u);
    torn.SetPressure(1.0f);
    EXPECT_EQ(torn.GetKitCloth()->GetFlags() & PhysicsKit::kClothPressure, 0u);
    // The render side takes the new vertices.
    torn.UpdateRenderData();
    EXPECT_EQ(torn.m_SimulatedVertexCount, n);
    EXPECT_EQ(torn.m_RenderVertexCount, n);
}

TEST_F(Cloths, AttachmentsSkipMissingCollidersAndDensityRebuildsWhileFrictionDoesNot)
{
    GameObject* off = Make("Off", {"BoxCollider"}, Vector3f(0, 3, 0.5f));
    off->GetComponent<BoxCollider>().SetSize(Vector3f(0.05f, 0.05f, 1.2f));
    off->GetComponent<BoxCollider>().SetEnabled(false);
    GameObject* gone = Make("Gone", {"BoxCollider"}, Vector3f(0, 3, 0.5f));
    const int goneID = gone->GetComponent<BoxCollider>().GetInstanceID();
    DestroyObjectImmediate(gone);
    GameObject* go = Make("Cloth", {"InteractiveCloth"}, Vector3f(0, 3, 0));
    InteractiveCloth& cloth = ClothOf(go);
    cloth.SetMesh(GridMesh(2, 1.0f)->GetInstanceID());
    for (int id : {off->GetComponent<BoxCollider>().GetInstanceID(), goneID})
    {
        ClothAttachment attachment;
        attachment.collider = id;
        cloth.m_AttachedColliders.push_back(attachment);
    }
    ErrorCapture errors;
    cloth.Create();
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->GetAttachmentCount(), 0);
    EXPECT_TRUE(errors.texts().empty());

    FixedSteps(20);
    const float fallen = cloth.GetKitCloth()->GetParticlePosition(0).y;
    EXPECT_LT(fallen, 2.9f);
    cloth.SetFriction(0.25f);
    EXPECT_EQ(cloth.GetKitCloth()->GetParticlePosition(0).y, fallen);
    EXPECT_EQ(cloth.GetKitCloth()->GetFriction(), 0.25f);
    cloth.SetDensity(2.0f);
    EXPECT_EQ(cloth.GetKitCloth()->GetParticlePosition(0).y, 3.0f);
    EXPECT_EQ(cloth.GetKitCloth()->GetDensity(), 2.0f);
}

TEST_F(Cloths, SettingsRoundTripAndALoadOverALiveClothReachesTheKit)
{
    GameObject* pin = Make("Pin", {"BoxCollider"}, Vector3f(0, 3, 0));
    InteractiveCloth& cloth = ClothOf(MakeCloth(GridMesh(2, 1.0f), Vector3f(0, 3, 0)));
    cloth.SetBendingStiffness(0.5f);
    cloth.SetDamping(0.25f);
    cloth.SetSelfCollision(true);
    cloth.SetExternalAcceleration(Vector3f(0, 1, 2));
    cloth.SetRandomAcceleration(Vector3f(3, 0, 0));
    cloth.SetPressure(0.5f);
    cloth.SetTearFactor(0.75f);
    ClothAttachment attachment;
    attachment.collider = pin->GetComponent<BoxCollider>().GetInstanceID();
    attachment.tearable = true;
    cloth.m_AttachedColliders.push_back(attachment);

    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        cloth.TransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
    }
    InteractiveCloth* copy = CreateObjectFromCode<InteractiveCloth>();
    {
        MemoryCacheReader source(bytes);
        StreamReadTransfer reader;
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        copy->TransferRead(reader);
    }
    EXPECT_EQ(copy->GetBendingStiffness(), 0.5f);
    EXPECT_EQ(copy->GetDamping(), 0.25f);
    EXPECT_TRUE(copy->GetSelfCollision());
    EXPECT_EQ(copy->GetExternalAcceleration(), Vector3f(0, 1, 2));
    EXPECT_EQ(copy->GetRandomAcceleration(), Vector3f(3, 0, 0));
    EXPECT_EQ(copy->GetPressure(), 0.5f);
    EXPECT_EQ(copy->GetTearFactor(), 0.75f);
    EXPECT_EQ(copy->GetMesh(), cloth.GetMesh());
    ASSERT_EQ(copy->m_AttachedColliders.size(), 1u);
    EXPECT_EQ(copy->m_AttachedColliders[0].collider, attachment.collider);
    EXPECT_TRUE(copy->m_AttachedColliders[0].tearable);
    EXPECT_FALSE(copy->m_AttachedColliders[0].twoWayInteraction);
    DeleteObjectNow(copy);

    // The tear factor turned on over a live cloth rebuilt it tearable with room for new vertices.
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_NE(cloth.GetKitCloth()->GetFlags() & PhysicsKit::kClothTearable, 0u);
    EXPECT_EQ(cloth.m_Positions.size(), 18u);
    const uint32_t wanted = PhysicsKit::kClothBending | PhysicsKit::kClothDamping | PhysicsKit::kClothSelfCollision |
                            PhysicsKit::kClothPressure | PhysicsKit::kClothGravity;
    EXPECT_EQ(cloth.GetKitCloth()->GetFlags() & wanted, wanted);
    cloth.SetUseGravity(false);
    cloth.SetBendingStiffness(0.0f);
    EXPECT_EQ(cloth.GetKitCloth()->GetFlags() & (PhysicsKit::kClothGravity | PhysicsKit::kClothBending), 0u);
}

namespace
{
// Skinned cloths over a renderer whose mesh has no bones: the skin is the mesh itself.
class SkinnedCloths : public Cloths
{
protected:
    void SetUp() override
    {
        Cloths::SetUp();
        if (GetTimeManagerPtr() == nullptr)
            SetManagerSlot(kTimeManager, CreateObjectFromCode<TimeManager>());
    }
    // A grid of 8 × 10 vertices in the XY plane with 20 more vertices doubling the first 20.
    Mesh* DoubledGrid()
    {
        std::vector<Vector3f> vertices;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 8; ++x)
                vertices.push_back(Vector3f(x * 0.1f, -y * 0.1f, 0));
        for (int i = 0; i < 20; ++i)
            vertices.push_back(vertices[size_t(i)]);
        std::vector<uint32_t> indices;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 7; ++x)
            {
                const uint32_t a = y * 8 + x;
                indices.insert(indices.end(), {a, a + 1, a + 8, a + 1, a + 9, a + 8});
            }
        Mesh* mesh = NewMesh(vertices, indices);
        mesh->SetNormals(std::vector<Vector3f>(vertices.size(), Vector3f(0, 0, 1)).data(), vertices.size());
        return mesh;
    }
    GameObject* MakeSkinned(Mesh* mesh)
    {
        GameObject* go = Make("Skinned", {"SkinnedCloth"}, Vector3f(0, 0, 0));
        go->GetComponent<SkinnedMeshRenderer>().SetSharedMesh(mesh);
        go->GetComponent<Vexil::SkinnedCloth>().Create();
        return go;
    }
    static Vector3f OutputPosition(SkinnedMeshRenderer& renderer, int vertex)
    {
        const Mesh& mesh = *renderer.GetSharedMesh();
        const int stride = (int)mesh.GetVertexData().GetStream(0).stride;
        const int offset = mesh.GetVertexData().GetChannel(kShaderChannelVertex).offset;
        Vector3f p;
        std::memcpy(&p, renderer.GetSkinnedVertices().data() + vertex * stride + offset, 12);
        return p;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            GetLateBehaviourManager().Update();
            StepClothScenes();
        }
    }
};
} // namespace

TEST_F(SkinnedCloths, CoefficientsPerSimulatedVertexAndEveryRenderVertexTakesTheCloth)
{
    Mesh* mesh = DoubledGrid();
    GameObject* go = MakeSkinned(mesh);
    Vexil::SkinnedCloth& cloth = go->GetComponent<Vexil::SkinnedCloth>();
    SkinnedMeshRenderer& renderer = go->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(renderer.GetClothLink(), &cloth);
    EXPECT_EQ(cloth.m_Coefficients.size(), 80u);
    EXPECT_EQ(cloth.m_RenderMap.size(), 100u);
    EXPECT_EQ(cloth.GetKitCloth()->GetFlags() & PhysicsKit::kClothDisableCollision,
              (uint32_t)PhysicsKit::kClothDisableCollision);
    EXPECT_GE(GetClothSceneSlotCount(), 1);
    EXPECT_EQ(&cloth.GetKitCloth()->GetScene(), GetClothScene(0));

    // The top row may not move at all; the rest may blow 0.5 away from their skin.
    cloth.SetExternalAcceleration(Vector3f(0, 0, 20));
    for (size_t i = 0; i < cloth.m_Coefficients.size(); ++i)
        cloth.m_Coefficients[i].maxDistance = i < 8 ? 0.0f : 0.5f;
    cloth.SetEnabled(false);
    cloth.SetEnabled(true);
    EXPECT_EQ(cloth.GetMaxDistanceScale(), 0.0f);
    const float dt = GetTimeManager().GetDeltaTime();
    ASSERT_GT(dt, 0.0f);
    const int fade = (int)std::ceil(0.1f / dt - 1e-4f);
    Frames(fade - 1);
    EXPECT_LT(cloth.GetMaxDistanceScale(), 1.0f);
    Frames(30);
    EXPECT_EQ(cloth.GetMaxDistanceScale(), 1.0f);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(OutputPosition(renderer, x), Vector3f(x * 0.1f, 0, 0)) << x;
    // The bottom row is blown off its skin, within its max distance.
    const Vector3f bottom = OutputPosition(renderer, 75);
    EXPECT_GT(bottom.z, 0.2f);
    EXPECT_LE(Magnitude(bottom - Vector3f(0.3f, -0.9f, 0)), 0.5f + 1e-4f);
    // The doubled vertices show their simulated vertex.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(OutputPosition(renderer, 80 + i), OutputPosition(renderer, i)) << i;
}

TEST_F(SkinnedCloths, ScenesFillEmptySlotsFirstAndRebuildOnAMeshChange)
{
    GameObject* first = MakeSkinned(DoubledGrid());
    GameObject* second = MakeSkinned(DoubledGrid());
    PhysicsKit::Scene* a = &first->GetComponent<Vexil::SkinnedCloth>().GetKitCloth()->GetScene();
    PhysicsKit::Scene* b = &second->GetComponent<Vexil::SkinnedCloth>().GetKitCloth()->GetScene();
    if (GetClothSceneSlotCount() > 1)
        EXPECT_NE(a, b);
    else
        EXPECT_EQ(a, b);

    // A new mesh on the renderer: the cloth is made again at the next skinning.
    Vexil::SkinnedCloth& cloth = first->GetComponent<Vexil::SkinnedCloth>();
    first->GetComponent<SkinnedMeshRenderer>().SetSharedMesh(GridMesh(2, 1.0f));
    Frames(1);
    EXPECT_EQ(cloth.m_SimulatedVertexCount, 9u);
    EXPECT_EQ(cloth.m_Coefficients.size(), 9u);

    // With both world scales 0 the acceleration is the external one, however the root moves.
    cloth.SetWorldVelocityScale(0.0f);
    cloth.SetWorldAccelerationScale(0.0f);
    cloth.SetExternalAcceleration(Vector3f(0, 0, 4));
    first->GetTransform().SetPosition(Vector3f(3, 0, 0));
    GetLateBehaviourManager().Update();
    EXPECT_EQ(cloth.GetKitCloth()->GetExternalAcceleration(), Vector3f(0, 0, 4));

    // Without its renderer the cloth makes nothing and its updates do nothing.
    DestroyObjectImmediate(&second->GetComponent<SkinnedMeshRenderer>(), true);
    Vexil::SkinnedCloth& orphan = second->GetComponent<Vexil::SkinnedCloth>();
    orphan.Create();
    EXPECT_EQ(orphan.GetKitCloth(), nullptr);
    orphan.SetEnabled(false);
    orphan.SetEnabled(true);
    Frames(2);
}
