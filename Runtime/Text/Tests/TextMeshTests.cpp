#include "Runtime/Text/Tests/TextTestSupport.h"

#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Text/TextLayoutCache.h"
#include "Runtime/Text/TextMesh.h"

using namespace TextTests;

namespace
{
class TextMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearTextLayouts();
        m_Font = MakeDynamicFont(ReadFile(kLiberationSans), 16);
        m_Font->SetPixelScale(0.1f);
        gBuiltinFont = m_Font;
        m_Text = CreateObjectFromCode<TextMesh>(kMemFont);
        m_Text->Reset();
    }
    void TearDown() override
    {
        DeleteObjectNow(m_Text);
        gBuiltinFont = nullptr;
        ClearTextLayouts();
        DeleteObjectNow(m_Font);
    }
    Font* m_Font = nullptr;
    TextMesh* m_Text = nullptr;
};
} // namespace

TEST(TextMeshColor, NarrowsLikeTheScriptCall)
{
    EXPECT_EQ(0xFF0080FFu, NarrowTextMeshColor(1.2f, 0.5f, -3.0f, 0.999f)); // (255, 128, 0, 255)
    EXPECT_EQ(0u, NarrowTextMeshColor(0, 0, 0, 0));
}

TEST_F(TextMeshTest, LowerRightAnchorPutsTheTextUpLeftOfTheOrigin)
{
    m_Text->SetAnchor(8);
    m_Text->SetAlignment(2);
    m_Text->SetText("Hi");
    const int built = m_Text->GetRebuildCount();
    m_Text->SetColor(NarrowTextMeshColor(1.2f, 0.5f, -3.0f, 0.999f));
    EXPECT_EQ(built + 1, m_Text->GetRebuildCount());
    m_Text->SetColor(NarrowTextMeshColor(1.2f, 0.5f, -3.0f, 0.999f));
    m_Text->SetText("Hi");
    EXPECT_EQ(built + 1, m_Text->GetRebuildCount()); // the same values again rebuild nothing
    EXPECT_EQ(m_Font, m_Text->GetFont());             // no font: the built-in one

    const AABB bounds = m_Text->GetMeshBounds();
    EXPECT_NEAR(0.0f, bounds.GetMax().x, 1e-4f);
    EXPECT_NEAR(0.0f, bounds.GetMin().y, 1e-4f);
    EXPECT_LT(bounds.GetMin().x, -0.5f);
    EXPECT_GT(bounds.GetMax().y, 0.5f);
    Mesh& mesh = m_Text->GetMesh();
    EXPECT_EQ(12, mesh.GetVertexCount());
    ASSERT_EQ(1, mesh.GetSubMeshCount());
    EXPECT_EQ(12u, mesh.GetSubMesh(0).indexCount);
    std::vector<Vector3f> drawn(size_t(mesh.GetVertexCount()));
    mesh.ExtractVertices(drawn.data());
    for (const Vector3f& v : drawn)
    {
        EXPECT_LE(v.x, 1e-4f);  // left of the origin
        EXPECT_GE(v.y, -0.2f);  // above it (glyphs may reach a little below the line's bottom)
        EXPECT_EQ(0.0f, v.z);
    }
    EXPECT_EQ(bounds.m_Center, mesh.GetBounds().m_Center);

    // Character size 2 doubles every distance from the origin.
    m_Text->SetCharacterSize(2.0f);
    const AABB doubled = m_Text->GetMeshBounds();
    EXPECT_NEAR(2.0f * bounds.GetMin().x, doubled.GetMin().x, 1e-3f);
    EXPECT_NEAR(2.0f * bounds.GetMax().y, doubled.GetMax().y, 1e-3f);

    // Offset z moves every vertex along z without scaling.
    m_Text->SetOffsetZ(-3.0f);
    m_Text->ApplyToMesh();
    std::vector<Vector3f> moved(size_t(mesh.GetVertexCount()));
    mesh.ExtractVertices(moved.data());
    for (const Vector3f& v : moved)
        EXPECT_EQ(-3.0f, v.z);
    EXPECT_NEAR(doubled.GetMin().x, m_Text->GetMeshBounds().GetMin().x, 1e-5f);
}

TEST_F(TextMeshTest, NoUsableFontBuildsAnEmptyMesh)
{
    gBuiltinFont = nullptr;
    m_Text->SetText("x");
    EXPECT_EQ(0, m_Text->GetMesh().GetVertexCount());
}

TEST_F(TextMeshTest, TheGameObjectsMeshRendererDrawsTheTextMesh)
{
    // A text mesh brings its mesh renderer along; the renderer draws the text's own mesh.
    GameObject* go = CreateGameObjectWithComponents("Label", true, 0, {"Transform"});
    std::string error;
    TextMesh* text = static_cast<TextMesh*>(AddComponent(*go, kClassTextMesh, nullptr, &error));
    ASSERT_NE(nullptr, text) << error;
    MeshRenderer* renderer = static_cast<MeshRenderer*>(go->FindComponentByClass(kClassMeshRenderer));
    ASSERT_NE(nullptr, renderer);
    text->SetText("Hi");
    EXPECT_EQ(&text->GetMesh(), renderer->GetCachedMesh());
    EXPECT_EQ(text->GetMesh().GetInstanceID(), renderer->GetSharedMesh());

    // Every rebuild hands the mesh over again.
    renderer->SetSharedMesh(0);
    text->SetText("Hello");
    EXPECT_EQ(&text->GetMesh(), renderer->GetCachedMesh());

    // An inactive object's text mesh is not handed over; activating it awakes the text, which attaches.
    GameObject* inactive = CreateGameObjectWithComponents("Hidden", false, 0, {"Transform", "TextMesh"});
    MeshRenderer* hiddenRenderer = static_cast<MeshRenderer*>(inactive->FindComponentByClass(kClassMeshRenderer));
    TextMesh* hiddenText = static_cast<TextMesh*>(inactive->FindComponentByClass(kClassTextMesh));
    ASSERT_NE(nullptr, hiddenRenderer);
    EXPECT_EQ(nullptr, hiddenRenderer->GetCachedMesh());
    hiddenText->AttachMeshToRenderer();
    EXPECT_EQ(nullptr, hiddenRenderer->GetCachedMesh());
    inactive->Activate();
    EXPECT_EQ(&hiddenText->GetMesh(), hiddenRenderer->GetCachedMesh());

    DestroyGameObjectHierarchy(*go);
    DestroyGameObjectHierarchy(*inactive);
    Renderer::UpdatePendingRenderers();
    GetRendererScene().EndFrame();
}
