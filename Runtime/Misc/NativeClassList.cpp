#include "Runtime/Misc/NativeClassList.h"

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Cameras/GUILayer.h"
#include "Runtime/Cameras/Skybox.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/GUITexture.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightingModule.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Meshes/Renderers/MeshRenderer.h"
#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"

namespace
{
// The default spot cookie of the built-in resources.
int BuiltinSpotCookie()
{
    Object* cookie = GetBuiltinResourceManager().GetBuiltinResource(kClassTexture2D, "Soft.psd");
    return cookie ? cookie->GetInstanceID() : 0;
}

// The render settings' class initialisation makes the light manager; their post-initialisation the engine's
// built-in textures (with the graphics initialisations, once the device exists).
void InitializeRenderSettingsClass()
{
    InstallLightingHooks(&BuiltinSpotCookie);
    RenderSettings::InitializeClass();
}

// Skinned renderers take the bones per vertex of the current quality level.
int QualityBlendWeights()
{
    QualitySettings* settings = GetQualitySettingsPtr();
    return settings ? settings->GetCurrent().blendWeights : 4;
}

// Animation curves reach skinned renderers' blend-shape weights ("blendShape.<channel name>").
const AnimationRendererBindings kBlendShapeAnimationBindings = {nullptr, nullptr, &FindSkinnedMeshBlendShape,
                                                                &SetSkinnedMeshBlendShapeWeight};

void InitializeSkinnedMeshRendererClass()
{
    SetSkinQualityBlendWeightsFunc(&QualityBlendWeights);
    SetAnimationRendererBindings(&kBlendShapeAnimationBindings);
    SkinnedMeshRenderer::InitializeClass();
}

// Particle systems with world collision share the current quality level's particle raycast budget.
int QualityParticleRaycastBudget()
{
    QualitySettings* settings = GetQualitySettingsPtr();
    return settings ? settings->GetCurrent().particleRaycastBudget : 0;
}

void InitializeParticleSystemClass()
{
    ParticleSystem::SetRaycastBudgetSource(&QualityParticleRaycastBudget);
    ParticleSystem::InitializeClass();
}

void CleanupSkinnedMeshRendererClass()
{
    SkinnedMeshRenderer::CleanupClass();
    SetAnimationRendererBindings(nullptr);
    SetSkinQualityBlendWeightsFunc(nullptr);
}

// The physics start-up also fills the player loop's physics words.
void InitializePhysics()
{
    PhysicsManager::InitializeClass();
    const PhysicsModuleHooks hooks = GetPhysicsModuleHooks();
    SetModuleHook(kHookPhysicsFixedStep, hooks.fixedStep);
    SetModuleHook(kHookPhysicsAfterFixedLoop, hooks.afterFixedLoop);
    SetModuleHook(kHookPhysicsTimeStopped, hooks.timeStopped);
    SetModuleHook(kHookPhysicsLateFrame, hooks.lateFrame);
    SetModuleHook(kHookPhysicsBeforeFixedLoop, hooks.beforeFixedLoop);
}

// The legacy animation start-up also fills the player loop's legacy-animation word.
void InitializeAnimationModule()
{
    InitializeLegacyAnimation();
    SetModuleHook(kHookLegacyAnimation, &LegacyAnimationManager::Update);
}

void CleanupAnimationModule()
{
    SetModuleHook(kHookLegacyAnimation, nullptr);
    CleanupLegacyAnimation();
}

// The animator class start-up also fills the player loop's four animator words.
void InitializeAnimatorModule()
{
    Animator::InitializeClass();
    SetModuleHook(kHookAnimatorFixedSecondHalf, &AnimatorHookPhysicsOutput);
    SetModuleHook(kHookAnimatorFrameSecondHalf, &AnimatorHookNormalOutput);
    SetModuleHook(kHookAnimatorFrameFirstHalf, &AnimatorHookNormalStateMachines);
    SetModuleHook(kHookAnimatorFixedFirstHalf, &AnimatorHookPhysicsStateMachines);
}

void CleanupAnimatorModule()
{
    Animator::CleanupClass();
}

// The 2D physics start-up also fills the player loop's 2D physics words.
void InitializePhysics2DModule()
{
    InitializePhysics2D();
    SetModuleHook(kHookPhysics2DBeforeFixedLoop, &Physics2DRestoreHook);
    SetModuleHook(kHookPhysics2DFixedStep, &Physics2DFixedStepHook);
    SetModuleHook(kHookPhysics2DAfterFixedLoop, &Physics2DInterpolateHook);
}

void CleanupPhysics2DModule()
{
    for (int word : {kHookPhysics2DBeforeFixedLoop, kHookPhysics2DFixedStep, kHookPhysics2DAfterFixedLoop})
        SetModuleHook(word, nullptr);
    CleanupPhysics2D();
}

void CleanupPhysics()
{
    for (int word : {kHookPhysicsFixedStep, kHookPhysicsAfterFixedLoop, kHookPhysicsTimeStopped, kHookPhysicsLateFrame,
                     kHookPhysicsBeforeFixedLoop})
        SetModuleHook(word, nullptr);
    PhysicsManager::CleanupClass();
}

// Classes whose module is not built yet have no functions; their issue fills the entry in. Classes of the
// scripting module (MonoManager, MonoBehaviour, MonoScript) join the registry when the scripting runtime starts,
// since that module sits above this one.
const NativeClassEntry kNativeClasses[] = {
    {1, "GameObject", &GameObject::RegisterClass, &GameObject::InitializeClass, nullptr, &GameObject::CleanupClass},
    {2, "Component", &Component::RegisterClass, nullptr, nullptr, nullptr},
    {3, "LevelGameManager", &LevelGameManager::RegisterClass, nullptr, nullptr, nullptr},
    {4, "Transform", &Transform::RegisterClass, nullptr, nullptr, nullptr},
    {8, "Behaviour", &Behaviour::RegisterClass, &Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass},
    {9, "GameManager", &GameManager::RegisterClass, nullptr, nullptr, nullptr},
    {12, "ParticleAnimator", &ParticleAnimator::RegisterClass, &ParticleAnimator::InitializeClass, nullptr,
     &ParticleAnimator::CleanupClass},
    {15, "EllipsoidParticleEmitter", &EllipsoidParticleEmitter::RegisterClass, &EllipsoidParticleEmitter::InitializeClass,
     nullptr, &EllipsoidParticleEmitter::CleanupClass},
    {18, "EditorExtension", &EditorExtension::RegisterClass, nullptr, nullptr, nullptr},
    {20, "Camera", nullptr, nullptr, nullptr, nullptr},
    {21, "Material", nullptr, nullptr, nullptr, nullptr},
    {23, "MeshRenderer", &MeshRenderer::RegisterClass, &MeshRenderer::InitializeClass, nullptr, nullptr},
    {25, "Renderer", &Renderer::RegisterClass, &Renderer::InitializeClass, nullptr, &Renderer::CleanupClass},
    {26, "ParticleRenderer", &ParticleRenderer::RegisterClass, nullptr, nullptr, nullptr},
    {27, "Texture", &Texture::RegisterClass, nullptr, nullptr, nullptr},
    {28, "Texture2D", &Texture2D::RegisterClass, nullptr, nullptr, nullptr},
    {29, "SceneSettings", nullptr, nullptr, nullptr, nullptr},
    {33, "MeshFilter", &MeshFilter::RegisterClass, &MeshFilter::InitializeClass, nullptr, nullptr},
    {43, "Mesh", &Mesh::RegisterClass, nullptr, nullptr, nullptr},
    {45, "Skybox", &Skybox::RegisterClass, nullptr, nullptr, nullptr},
    {48, "Shader", nullptr, nullptr, nullptr, nullptr},
    {49, "TextAsset", nullptr, nullptr, nullptr, nullptr},
    {56, "Collider", &Collider::RegisterClass, &Collider::InitializeClass, nullptr, nullptr},
    {64, "MeshCollider", &MeshCollider::RegisterClass, &MeshCollider::InitializeClass, nullptr, nullptr},
    {74, "AnimationClip", &RegisterAnimationClasses, nullptr, nullptr, nullptr},
    {81, "AudioListener", &DeclareAudioClasses, nullptr, nullptr, nullptr},
    {82, "AudioSource", &DeclareAudioClasses, nullptr, nullptr, nullptr},
    {83, "AudioClip", &DeclareAudioClasses, nullptr, nullptr, nullptr},
    {87, "MeshParticleEmitter", &MeshParticleEmitter::RegisterClass, &MeshParticleEmitter::InitializeClass, nullptr,
     &MeshParticleEmitter::CleanupClass},
    {88, "ParticleEmitter", &ParticleEmitter::RegisterClass, &ParticleEmitter::InitializeClass, nullptr,
     &ParticleEmitter::CleanupClass},
    {90, "Avatar", &RegisterAnimationClasses, nullptr, nullptr, nullptr},
    {91, "AnimatorController", &RegisterAnimationClasses, &AnimatorController::InitializeClass, nullptr, nullptr},
    {92, "GUILayer", &GUILayer::RegisterClass, &GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass},
    {93, "RuntimeAnimatorController", &RegisterAnimationClasses, nullptr, nullptr, nullptr},
    {95, "Animator", &RegisterAnimationClasses, &InitializeAnimatorModule, nullptr, &CleanupAnimatorModule},
    {96, "TrailRenderer", &TrailRenderer::RegisterClass, &TrailRenderer::InitializeClass, nullptr, nullptr},
    {102, "TextMesh", &TextMesh::RegisterClass, &TextMesh::InitializeClass, nullptr, nullptr},
    {104, "RenderSettings", &RenderSettings::RegisterClass, &InitializeRenderSettingsClass,
     &RenderSettings::PostInitializeClass, &RenderSettings::CleanupClass},
    {108, "Light", &Light::RegisterClass, &Light::InitializeClass, nullptr, nullptr},
    {111, "Animation", &RegisterAnimationClasses, &InitializeAnimationModule, nullptr, &CleanupAnimationModule},
    {114, "MonoBehaviour", nullptr, nullptr, nullptr, nullptr},
    {115, "MonoScript", nullptr, nullptr, nullptr, nullptr},
    {121, "Flare", nullptr, nullptr, nullptr, nullptr},
    {123, "LensFlare", nullptr, nullptr, nullptr, nullptr},
    {124, "FlareLayer", nullptr, nullptr, nullptr, nullptr},
    {127, "HaloManager", nullptr, nullptr, nullptr, nullptr},
    {128, "Font", &Font::RegisterClass, &FontBackend::Initialize, nullptr, &FontBackend::Shutdown},
    {130, "NamedObject", &NamedObject::RegisterClass, nullptr, nullptr, nullptr},
    {131, "GUITexture", &GUITexture::RegisterClass, nullptr, nullptr, nullptr},
    {133, "GUIElement", &GUIElement::RegisterClass, nullptr, nullptr, nullptr},
    {137, "SkinnedMeshRenderer", &SkinnedMeshRenderer::RegisterClass, &InitializeSkinnedMeshRendererClass, nullptr,
     &CleanupSkinnedMeshRendererClass},
    {157, "LightmapSettings", nullptr, nullptr, nullptr, nullptr},
    {180, "AudioBehaviour", &DeclareAudioClasses, nullptr, nullptr, nullptr},
    {196, "NavMeshSettings", nullptr, nullptr, nullptr, nullptr},
    {199, "ParticleSystemRenderer", &ParticleSystemRenderer::RegisterClass, &ParticleSystemRenderer::InitializeClass, nullptr, nullptr},
    {207, "Motion", &RegisterAnimationClasses, nullptr, nullptr, nullptr},
    {150, "PreloadData", nullptr, nullptr, nullptr, nullptr},
    {89, "Cubemap", &Cubemap::RegisterClass, nullptr, nullptr, nullptr},
    {205, "LODGroup", nullptr, nullptr, nullptr, nullptr},
    {55, "PhysicsManager", &PhysicsManager::RegisterClass, &InitializePhysics, nullptr, &CleanupPhysics},
    {54, "Rigidbody", &Rigidbody::RegisterClass, &Rigidbody::InitializeClass, nullptr, nullptr},
    {84, "RenderTexture", &RenderTexture::RegisterClass, nullptr, nullptr, nullptr},
    {198, "ParticleSystem", &ParticleSystem::RegisterClass, &InitializeParticleSystemClass, nullptr, nullptr},
    {5, "TimeManager", nullptr, nullptr, nullptr, nullptr},
    {11, "AudioManager", &DeclareAudioClasses, &InitializeAudioClasses, nullptr, nullptr},
    {13, "InputManager", nullptr, nullptr, nullptr, nullptr},
    {30, "GraphicsSettings", nullptr, nullptr, nullptr, nullptr},
    {47, "QualitySettings", &QualitySettings::RegisterClass, nullptr, nullptr, nullptr},
    {78, "TagManager", &TagManager::RegisterClass, nullptr, nullptr, nullptr},
    {94, "ScriptMapper", nullptr, nullptr, nullptr, nullptr},
    {98, "DelayedCallManager", &DelayedCallManager::RegisterClass, nullptr, nullptr, nullptr},
    {116, "MonoManager", nullptr, nullptr, nullptr, nullptr},
    {126, "NavMeshLayers", nullptr, nullptr, nullptr, nullptr},
    {129, "PlayerSettings", &PlayerSettings::RegisterClass, &PlayerSettings::InitializeClass,
     &PlayerSettings::PostInitializeClass, nullptr},
    {141, "BuildSettings", &BuildSettings::RegisterClass, nullptr, nullptr, nullptr},
    {147, "ResourceManager", &ResourceManager::RegisterClass, nullptr, nullptr, nullptr},
    {155, "MasterServerInterface", nullptr, nullptr, nullptr, nullptr},
    {142, "AssetBundle", &AssetBundle::RegisterClass, nullptr, nullptr, nullptr},
    {143, "CharacterController", &CharacterController::RegisterClass, &CharacterController::InitializeClass, nullptr, nullptr},
    {53, "Collider2D", &Collider2D::RegisterClass, &Collider2D::InitializeClass, nullptr, nullptr},
    {135, "SphereCollider", &SphereCollider::RegisterClass, nullptr, nullptr, nullptr},
    {75, "ConstantForce", &ConstantForce::RegisterClass, nullptr, nullptr, nullptr},
    {132, "GUIText", nullptr, nullptr, nullptr, nullptr},
    {148, "NetworkView", nullptr, nullptr, nullptr, nullptr},
    {59, "HingeJoint", &Vexil::HingeJoint::RegisterClass, nullptr, nullptr, nullptr},
    {149, "NetworkManager", nullptr, nullptr, nullptr, nullptr},
    {19, "Physics2DSettings", &RegisterPhysics2DClasses, &InitializePhysics2DModule, nullptr, &CleanupPhysics2DModule},
    {50, "Rigidbody2D", &Rigidbody2D::RegisterClass, &Rigidbody2D::InitializeClass, nullptr, nullptr},
    {221, "AnimatorOverrideController", &RegisterAnimationClasses, &AnimatorOverrideController::InitializeClass, nullptr,
     nullptr},
    {230, "Joint2D", &Joint2D::RegisterClass, nullptr, nullptr, nullptr},
    {62, "PhysicsMaterial2D", &PhysicsMaterial2D::RegisterClass, nullptr, nullptr, nullptr},
};
} // namespace

const NativeClassEntry* GetNativeClassList(int& count)
{
    count = (int)(sizeof(kNativeClasses) / sizeof(kNativeClasses[0]));
    return kNativeClasses;
}

void RegisterNativeClasses()
{
    for (const NativeClassEntry& entry : kNativeClasses)
        if (entry.registerFunc != nullptr)
            AddClassRegistration(entry.classID, entry.registerFunc, entry.initFunc, entry.graphicsInitFunc,
                                 entry.cleanupFunc);
}
