#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Meshes/Renderers/MeshRenderer.h"
#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Scene/Tests/SceneTestClasses.h"

namespace
{
class MeshObjectEnvironment : public ::testing::Environment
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
        AddClassRegistration(kClassMeshFilter, &MeshFilter::RegisterClass, &MeshFilter::InitializeClass, nullptr,
                             nullptr);
        AddClassRegistration(kClassSkinnedMeshRenderer, &SkinnedMeshRenderer::RegisterClass,
                             &SkinnedMeshRenderer::InitializeClass, nullptr, &SkinnedMeshRenderer::CleanupClass);
        AddClassRegistration(kClassMesh, &Mesh::RegisterClass, nullptr, nullptr, nullptr);
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
    }
};
} // namespace

static ::testing::Environment* const s_MeshObjects = ::testing::AddGlobalTestEnvironment(new MeshObjectEnvironment());
