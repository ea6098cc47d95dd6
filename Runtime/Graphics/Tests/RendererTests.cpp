#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Graphics/Tests/TestRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
struct RendererFixture : ::testing::Test
{
    GameObject* go = nullptr;
    TestRenderer* renderer = nullptr;

    void SetUp() override
    {
        go = CreateGameObjectWithComponents("Drawn", true, 0, {"Transform", "MeshRenderer"});
        renderer = static_cast<TestRenderer*>(go->FindComponentByClass(kClassMeshRenderer));
    }
    void TearDown() override
    {
        DestroyGameObjectHierarchy(*go);
        Renderer::UpdatePendingRenderers();
        GetRendererScene().SetAdditionsRefused(false);
        GetRendererScene().EndFrame();
        SetRendererMaterialHooks(nullptr);
    }
    std::vector<int> Slots() const
    {
        std::vector<int> slots;
        for (int i = 0; i < renderer->GetMaterialCount(); ++i)
            slots.push_back(renderer->GetSubsetIndex(i));
        return slots;
    }
};
} // namespace

TEST_F(RendererFixture, SubMeshSlotsFollowTheMaterialList)
{
    renderer->SetMaterialCount(3);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Slots());
    renderer->SetSubsetIndex(1, 0);
    EXPECT_EQ((std::vector<int>{0, 0, 2}), Slots());

    renderer->SetMaterialCount(2);
    renderer->SetSubsetIndices({5, 6});
    renderer->SetMaterialCount(4);
    EXPECT_EQ((std::vector<uint32_t>{5, 6, 2, 3}), renderer->GetSubsetIndices());
    renderer->ClearSubsetIndices();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Slots());

    // A slot beyond the list holds no material.
    renderer->SetMaterial(77, 1);
    EXPECT_EQ(77, renderer->GetMaterialID(1));
    EXPECT_EQ(0, renderer->GetMaterialID(4));
    EXPECT_EQ(0, renderer->GetMaterialID(-1));
}

TEST_F(RendererFixture, JoinsTheSceneOnceAFrameAndLeavesItWhenDisabled)
{
    EXPECT_FALSE(renderer->IsInScene());
    Renderer::UpdatePendingRenderers();
    ASSERT_TRUE(renderer->IsInScene());
    const int handle = renderer->GetSceneHandle();
    EXPECT_EQ(renderer, GetRendererScene().GetNode(handle).renderer);

    // Two bound changes in one frame queue the handle once.
    renderer->SetBoundsDirty();
    renderer->SetBoundsDirty();
    EXPECT_EQ(std::vector<int>{handle}, GetRendererScene().GetDirtyList());

    renderer->RendererBecameVisible();
    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->IsInScene());
    EXPECT_EQ((std::vector<std::string>{"OnBecameVisible", "OnBecameInvisible"}), renderer->messages);
    EXPECT_TRUE(GetRendererScene().GetDirtyList().empty());
    Renderer::UpdatePendingRenderers();
    EXPECT_FALSE(renderer->IsInScene());
    EXPECT_EQ(2u, renderer->messages.size());

    // A refusing scene leaves the renderer outside until it is queued again.
    GetRendererScene().SetAdditionsRefused(true);
    renderer->SetEnabled(true);
    Renderer::UpdatePendingRenderers();
    EXPECT_FALSE(renderer->IsInScene());
    GetRendererScene().SetAdditionsRefused(false);
    renderer->SetVisibilitySwitch(true);
    Renderer::UpdatePendingRenderers();
    EXPECT_TRUE(renderer->IsInScene());

    go->Deactivate(kDefaultDeactivate);
    EXPECT_FALSE(renderer->IsInScene());
}

TEST_F(RendererFixture, RemovingANodeTellsTheMovedRendererItsHandle)
{
    GameObject* other = CreateGameObjectWithComponents("Other", true, 0, {"Transform", "MeshRenderer"});
    TestRenderer* second = static_cast<TestRenderer*>(other->FindComponentByClass(kClassMeshRenderer));
    Renderer::UpdatePendingRenderers();
    const int first = renderer->GetSceneHandle();
    ASSERT_NE(first, second->GetSceneHandle());
    renderer->SetEnabled(false);
    EXPECT_EQ(first, second->GetSceneHandle());
    EXPECT_EQ(second, GetRendererScene().GetNode(first).renderer);
    DestroyGameObjectHierarchy(*other);
    EXPECT_EQ(0, GetRendererScene().GetCount());
}

TEST_F(RendererFixture, WorldBoundsFollowTheTransform)
{
    Transform& transform = *go->QueryComponent<Transform>();
    transform.SetPosition(Vector3f(1, 2, 3));
    transform.SetLocalScale(Vector3f(2, 2, 2));
    Renderer::UpdatePendingRenderers();
    const AABB& box = renderer->GetWorldAABB();
    EXPECT_NEAR(1.0f, box.m_Center.x, 1e-5f);
    EXPECT_NEAR(3.0f, box.m_Center.z, 1e-5f);
    EXPECT_NEAR(1.0f, box.m_Extent.y, 1e-5f);
    EXPECT_NEAR(0.5f, renderer->GetInverseScale(), 1e-5f);
    EXPECT_EQ(box, GetRendererScene().GetBounds(renderer->GetSceneHandle()));

    AABB out;
    EXPECT_TRUE(CalculateWorldBounds(*go, out));
    EXPECT_EQ(box, out);
    EXPECT_TRUE(CalculateLocalBounds(*go, out));
    EXPECT_NEAR(0.5f, out.m_Extent.x, 1e-5f);
    EXPECT_NEAR(0.0f, out.m_Center.x, 1e-5f);

    // Statically batched renderers with no batch root draw with the identity.
    renderer->SetSubsetIndices({0});
    renderer->SetTransformDirty();
    EXPECT_NEAR(0.0f, renderer->GetWorldAABB().m_Center.x, 1e-5f);
}

TEST_F(RendererFixture, LightmapIndicesAndInstancedMaterials)
{
    GlesLog log;
    const int cases[][2] = {{-1, 255}, {0, 0}, {253, 253}, {255, 255}, {256, 255}, {1000, 255}};
    for (const auto& c : cases)
    {
        renderer->SetLightmapIndex(c[0]);
        EXPECT_EQ(c[1], renderer->GetLightmapIndex()) << c[0];
    }
    EXPECT_TRUE(log.Contains("Lightmap index must be less than 256"));

    // The materials module hands out an instance per (source, renderer): slot 3 of a one-slot renderer grows it.
    static const RendererMaterialHooks hooks = {[](int source, Renderer*, bool) { return source + 1000; }};
    SetRendererMaterialHooks(&hooks);
    renderer->SetMaterialCount(1);
    EXPECT_EQ(1000, renderer->GetInstancedMaterial(3));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1000}), renderer->GetMaterials());
    renderer->SetSharedMaterialSlot0(42);
    EXPECT_EQ(42, renderer->GetMaterialID(0));
}

TEST_F(RendererFixture, StoredFieldsRoundTrip)
{
    renderer->SetMaterialCount(2);
    renderer->SetMaterial(0, 0);
    renderer->SetSubsetIndices({4, 1});
    renderer->SetCastShadows(false);
    renderer->SetLightmapIndex(7);
    renderer->SetSortingOrder(-3);
    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        renderer->TransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
    }
    GameObject* other = CreateGameObjectWithComponents("Copy", true, 0, {"Transform", "MeshRenderer"});
    TestRenderer* copy = static_cast<TestRenderer*>(other->FindComponentByClass(kClassMeshRenderer));
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    copy->TransferRead(reader);
    EXPECT_EQ(2, copy->GetMaterialCount());
    EXPECT_EQ((std::vector<uint32_t>{4, 1}), copy->GetSubsetIndices());
    EXPECT_FALSE(copy->GetCastShadows());
    EXPECT_EQ(7, copy->GetLightmapIndex());
    EXPECT_EQ(-3, copy->GetSortingOrder());
    DestroyGameObjectHierarchy(*other);
}
