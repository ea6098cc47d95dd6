#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/GUILayer.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Graphics/GUITexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

namespace
{
// A 200 x 100 window with a camera and GUI layer, and GUI textures made on demand.
struct GUIScene : ::testing::Test
{
    GameObject* cameraObject = nullptr;
    GUILayer* layer = nullptr;
    std::vector<GameObject*> objects;

    void SetUp() override
    {
        CreateRenderManager();
        GetRenderManagerPtr()->SetWindowRect(Rectf(0, 0, 200, 100));
        cameraObject = CreateGameObjectWithComponents("Eye", true, 0, {"Transform", "Camera", "GUILayer"});
        layer = static_cast<GUILayer*>(cameraObject->FindComponentByClass(kClassGUILayer));
    }
    void TearDown() override
    {
        for (GameObject* go : objects)
            DestroyGameObjectHierarchy(*go);
        DestroyGameObjectHierarchy(*cameraObject);
        GetGUIElementManager().Clear();
    }
    // A GUI texture covering the viewport rectangle (x, y, w, h) given in viewport units, at local depth z.
    GUITexture* MakeElement(float x, float y, float w, float h, float z = 0.0f, int layerIndex = 0)
    {
        GameObject* go = CreateGameObjectWithComponents("Panel", false, 0, {"Transform", "GUITexture"});
        go->SetLayer(layerIndex);
        go->GetTransform().SetLocalPosition(Vector3f(x + w * 0.5f, y + h * 0.5f, z));
        go->GetTransform().SetLocalScale(Vector3f(w, h, 1));
        go->Activate();
        objects.push_back(go);
        return static_cast<GUITexture*>(go->FindComponentByClass(kClassGUITexture));
    }
};
} // namespace

TEST_F(GUIScene, HitTestKeepsLeftAndBottomEdgesAndSkipsLayerTwo)
{
    GUITexture* panel = MakeElement(0.25f, 0.5f, 0.5f, 0.25f); // pixels x 50..150, y 50..75
    EXPECT_EQ(nullptr, layer->HitTest(Vector2f(60, 60))) << "the set changes only at the next layer render";
    layer->Render();
    const struct
    {
        float x, y;
        bool hit;
    } cases[] = {{50, 60, true}, {149.9f, 74.9f, true}, {150, 60, false}, {60, 50, true}, {60, 75, false},
                 {49.9f, 60, false}, {250, 60, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.hit ? panel : nullptr, layer->HitTest(Vector2f(c.x, c.y))) << c.x << "," << c.y;

    GUITexture* above = MakeElement(0.25f, 0.5f, 0.5f, 0.25f, 1.0f);
    GUITexture* hidden = MakeElement(0.25f, 0.5f, 0.5f, 0.25f, 2.0f, 2);
    layer->Render();
    EXPECT_EQ(above, layer->HitTest(Vector2f(60, 60)));
    (void)hidden;
}

TEST_F(GUIScene, PendingChangesApplyInOrder)
{
    GUITexture* panel = MakeElement(0, 0, 1, 1);
    panel->SetEnabled(false);
    layer->Render();
    EXPECT_TRUE(GetGUIElementManager().GetElements().empty());
    panel->SetEnabled(true);
    layer->Render();
    EXPECT_EQ(1u, GetGUIElementManager().GetElements().count(panel->GetInstanceID()));
}

TEST_F(GUIScene, ZeroScaleWithAnInsetIsAFixedPixelSquare)
{
    GUITexture* square = MakeElement(0.5f, 0.5f, 0.0f, 0.0f);
    square->SetPixelInset(Rectf(-32, -32, 64, 64));
    for (const Rectf& camera : {Rectf(0, 0, 200, 100), Rectf(0, 0, 640, 480)})
    {
        const Rectf r = square->GetScreenRect(camera);
        EXPECT_FLOAT_EQ(camera.width * 0.5f - 32.0f, r.x);
        EXPECT_FLOAT_EQ(camera.height * 0.5f - 32.0f, r.y);
        EXPECT_FLOAT_EQ(64.0f, r.width);
        EXPECT_FLOAT_EQ(64.0f, r.height);
    }
}

TEST(GUITextureGeometry, BordersGiveTheNineSliceGrid)
{
    GUIQuadGeometry plain;
    BuildGUITextureGeometry(Rectf(10.5f, 20, 100, 50), 32, 32, Rectf(0, 0, 1, 1), 0, 0, 0, 0, 0xFFFFFFFFu, plain);
    EXPECT_EQ(4, plain.vertexCount);
    EXPECT_EQ(6, plain.indexCount);
    EXPECT_FLOAT_EQ(11.0f, plain.vertices[0].position.x); // halves round up
    EXPECT_FLOAT_EQ(70.0f, plain.vertices[0].position.y);
    EXPECT_FLOAT_EQ(0.0f, plain.vertices[0].v);
    EXPECT_FLOAT_EQ(1.0f, plain.vertices[3].v);

    GUIQuadGeometry grid;
    BuildGUITextureGeometry(Rectf(0, 0, 100, 50), 32, 16, Rectf(0, 0, 1, 1), 8, 4, 2, 0, 0xFFFFFFFFu, grid);
    EXPECT_EQ(16, grid.vertexCount);
    EXPECT_EQ(54, grid.indexCount);
    EXPECT_FLOAT_EQ(8.0f, grid.vertices[1].position.x);
    EXPECT_FLOAT_EQ(96.0f, grid.vertices[2].position.x);
    EXPECT_FLOAT_EQ(0.25f, grid.vertices[1].u);
    EXPECT_FLOAT_EQ(1.0f - 4.0f / 32.0f, grid.vertices[2].u);
    EXPECT_FLOAT_EQ(2.0f, grid.vertices[8].position.y); // third row: y0 + top
    EXPECT_EQ(5, grid.indices[1 * 6 + 1]);              // second cell: (1, 5, 2)

    // Borders wider than the rectangle cross the middle columns; nothing is clamped.
    GUIQuadGeometry crossed;
    BuildBorderedGUIGeometry(Rectf(0, 0, 10, 10), 32, 32, 8, 8, 0, 0, 0, crossed);
    EXPECT_GT(crossed.vertices[1].position.x, crossed.vertices[2].position.x);
}

TEST(GUITextureGeometry, ColoursClampAndRound)
{
    EXPECT_EQ(0x80FF0080u, GUIColorToBytes(ColorRGBAf(0.5f, -1.0f, 2.0f, 0.5f)));
}

TEST(GUITextureGeometry, DrawWithoutTextureReportsAnError)
{
    CapturedLog log;
    DrawGUITexture(Rectf(0, 0, 1, 1), nullptr, Rectf(0, 0, 1, 1), 0, 0, 0, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(log.Contains("DrawGUITexture: texture is null"));
}
