// The engine classes the particle tests create, registered once for the whole test program.
#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Particles/Tests/ParticleCollisionProbe.h"
#include "Runtime/Scene/Tests/SceneTestClasses.h"

#include <gtest/gtest.h>

namespace
{
class ParticlesObjectEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterSceneClassesForTests();
        AddClassRegistration(kClassTimeManager, &TimeManager::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassRenderer, &Renderer::RegisterClass, &Renderer::InitializeClass, nullptr,
                             &Renderer::CleanupClass);
        AddClassRegistration(kClassTrailRenderer, &TrailRenderer::RegisterClass, &TrailRenderer::InitializeClass,
                             nullptr, nullptr);
        AddClassRegistration(kClassMesh, &Mesh::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassCamera, &Camera::RegisterClass, &Camera::InitializeClass, nullptr, nullptr);
        AddClassRegistration(kClassParticleSystemRenderer, &ParticleSystemRenderer::RegisterClass,
                             &ParticleSystemRenderer::InitializeClass, nullptr, nullptr);
        AddClassRegistration(kClassParticleSystem, &ParticleSystem::RegisterClass, &ParticleSystem::InitializeClass,
                             nullptr, nullptr);
        AddClassRegistration(kClassParticleEmitter, &ParticleEmitter::RegisterClass, &ParticleEmitter::InitializeClass,
                             nullptr, &ParticleEmitter::CleanupClass);
        AddClassRegistration(kClassEllipsoidParticleEmitter, &EllipsoidParticleEmitter::RegisterClass,
                             &EllipsoidParticleEmitter::InitializeClass, nullptr, &EllipsoidParticleEmitter::CleanupClass);
        AddClassRegistration(kClassMeshFilter, &MeshFilter::RegisterClass, &MeshFilter::InitializeClass, nullptr, nullptr);
        AddClassRegistration(kClassMeshParticleEmitter, &MeshParticleEmitter::RegisterClass,
                             &MeshParticleEmitter::InitializeClass, nullptr, &MeshParticleEmitter::CleanupClass);
        AddClassRegistration(kClassParticleAnimator, &ParticleAnimator::RegisterClass, &ParticleAnimator::InitializeClass,
                             nullptr, &ParticleAnimator::CleanupClass);
        AddClassRegistration(kClassParticleRenderer, &ParticleRenderer::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassMonoBehaviour, &ParticleCollisionProbe::RegisterClass,
                             &ParticleCollisionProbe::InitializeClass, nullptr, nullptr);
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
    }
};
} // namespace

VEXIL_IMPLEMENT_OBJECT_NAMED(ParticleCollisionProbe, "MonoBehaviour")

namespace
{
void RecordParticleCollision(Object* receiver, int, MessageData& data)
{
    ParticleCollisionProbe* probe = static_cast<ParticleCollisionProbe*>(receiver);
    GameObject* other = data.GetPointer<GameObject>();
    ParticleCollisionProbe::Heard().push_back({probe->GetGameObjectInstanceID(), other ? other->GetInstanceID() : 0});
}
} // namespace

void ParticleCollisionProbe::InitializeClass()
{
    AddClassMessageHandler(kClassMonoBehaviour, kOnParticleCollision, &RecordParticleCollision, kClassGameObject);
}

namespace
{
::testing::Environment* const s_ParticlesScreen = ::testing::AddGlobalTestEnvironment(new GlesScreenEnvironment());
::testing::Environment* const s_ParticlesObjects = ::testing::AddGlobalTestEnvironment(new ParticlesObjectEnvironment());
} // namespace
