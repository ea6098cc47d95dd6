#include "Runtime/Text/Tests/TextTestSupport.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshRenderer.h"
#include "Runtime/Scene/Tests/SceneTestClasses.h"
#include "Runtime/Text/TextLayoutCache.h"
#include "Runtime/Text/TextMesh.h"

namespace TextTests
{
int gFrame = 1;
int gMaxTextureSize = 4096;
int gRebuildCallbacks = 0;
int gTextMeshRebuilds = 0;
Font* gBuiltinFont = nullptr;
} // namespace TextTests

namespace
{
int Frame()
{
    return TextTests::gFrame;
}
int MaxTextureSize()
{
    return TextTests::gMaxTextureSize;
}
Font* BuiltinFont()
{
    return TextTests::gBuiltinFont;
}
void RebuildTextMeshes()
{
    ++TextTests::gTextMeshRebuilds;
}
void InvokeRebuildCallback(Font&)
{
    ++TextTests::gRebuildCallbacks;
}

class TextEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterSceneClassesForTests();
        AddClassRegistration(kClassRenderer, &Renderer::RegisterClass, &Renderer::InitializeClass, nullptr,
                             &Renderer::CleanupClass);
        AddClassRegistration(kClassMeshRenderer, &MeshRenderer::RegisterClass, &MeshRenderer::InitializeClass,
                             nullptr, nullptr);
        AddClassRegistration(kClassTexture, &Texture::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassTexture2D, &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassFont, &Font::RegisterClass, &FontBackend::Initialize, nullptr,
                             &FontBackend::Shutdown);
        AddClassRegistration(kClassMesh, &Mesh::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassTextMesh, &TextMesh::RegisterClass, &TextMesh::InitializeClass, nullptr, nullptr);
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
        CreateGfxDevice();
        FontHooks hooks = {&Frame, &BuiltinFont, &MaxTextureSize, &RebuildTextMeshes, &InvokeRebuildCallback};
        SetFontHooks(hooks);
        SetTextLayoutFrameCounter(&Frame);
    }
};
} // namespace

static ::testing::Environment* const s_TextEnvironment = ::testing::AddGlobalTestEnvironment(new TextEnvironment());
