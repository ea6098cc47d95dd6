#include "Runtime/Cameras/Camera.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/GUILayer.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Graphics/GUITexture.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Tests/TestRenderer.h"
#include "Runtime/Scene/Tests/SceneTestClasses.h"

namespace
{
class ObjectEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterSceneClassesForTests();
        AddClassRegistration(kClassRenderer, &Renderer::RegisterClass, &Renderer::InitializeClass, nullptr,
                             &Renderer::CleanupClass);
        AddClassRegistration(kClassMeshRenderer, &TestRenderer::RegisterClass, &TestRenderer::InitializeClass,
                             nullptr, nullptr);
        AddClassRegistration(kClassTexture, &Texture::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassTexture2D, &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassCubemap, &Cubemap::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassRenderTexture, &RenderTexture::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassCamera, &Camera::RegisterClass, &Camera::InitializeClass, nullptr, nullptr);
        AddClassRegistration(kClassLODGroup, &LODGroup::RegisterClass, &LODGroup::InitializeClass, nullptr,
                             &LODGroup::CleanupClass);
        AddClassRegistration(kClassGUIElement, &GUIElement::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassGUILayer, &GUILayer::RegisterClass, &GUILayer::InitializeClass, nullptr,
                             &GUILayer::CleanupClass);
        AddClassRegistration(kClassGUITexture, &GUITexture::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassLight, &Light::RegisterClass, &Light::InitializeClass, nullptr, nullptr);
        AddClassRegistration(kClassRenderSettings, &RenderSettings::RegisterClass, &RenderSettings::InitializeClass,
                             nullptr, &RenderSettings::CleanupClass);
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
    }
};
} // namespace

static ::testing::Environment* const s_Screen = ::testing::AddGlobalTestEnvironment(new GlesScreenEnvironment());
static ::testing::Environment* const s_Objects = ::testing::AddGlobalTestEnvironment(new ObjectEnvironment());
