#include "Runtime/Misc/PlayerClassRegistration.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/GraphicsSettings.h"
#include "Runtime/Cameras/SceneSettings.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/VehicleColliders.h"

namespace
{
struct PlayerClassEntry
{
    int classID;
    ClassHookFunction registerFunc;
    ClassHookFunction initFunc;
    ClassHookFunction cleanupFunc;
};

const PlayerClassEntry kPlayerClasses[] = {
    {kClassTimeManager, &TimeManager::RegisterClass, nullptr, nullptr},
    {kClassInputManager, &InputManager::RegisterClass, nullptr, nullptr},
    {kClassGraphicsSettings, &GraphicsSettings::RegisterClass, &GraphicsSettings::InitializeClass,
     &GraphicsSettings::CleanupClass},
    {kClassCamera, &Camera::RegisterClass, &Camera::InitializeClass, nullptr},
    {kClassSceneSettings, &SceneSettings::RegisterClass, nullptr, nullptr},
    {kClassRenderer, &Renderer::RegisterClass, &Renderer::InitializeClass, &Renderer::CleanupClass},
    {kClassLightmapSettings, &LightmapSettings::RegisterClass, nullptr, nullptr},
    {kClassLODGroup, &LODGroup::RegisterClass, &LODGroup::InitializeClass, &LODGroup::CleanupClass},
    {kClassPreloadData, &PreloadData::RegisterClass, nullptr, nullptr},
    {kClassBoxCollider, &BoxCollider::RegisterClass, nullptr, nullptr},
    {kClassCapsuleCollider, &CapsuleCollider::RegisterClass, nullptr, nullptr},
    {kClassPhysicMaterial, &PhysicMaterial::RegisterClass, &PhysicMaterial::InitializeClass, nullptr},
    {kClassJoint, &Vexil::Joint::RegisterClass, nullptr, nullptr},
    {kClassFixedJoint, &Vexil::FixedJoint::RegisterClass, nullptr, nullptr},
    {kClassSpringJoint, &Vexil::SpringJoint::RegisterClass, nullptr, nullptr},
    {kClassCharacterJoint, &Vexil::CharacterJoint::RegisterClass, nullptr, nullptr},
    {kClassConfigurableJoint, &Vexil::ConfigurableJoint::RegisterClass, nullptr, nullptr},
    {kClassWheelCollider, &WheelCollider::RegisterClass, nullptr, nullptr},
    {kClassRaycastCollider, &RaycastCollider::RegisterClass, nullptr, nullptr},
    {kClassCloth, &Vexil::Cloth::RegisterClass, &Vexil::Cloth::InitializeClass, &Vexil::Cloth::CleanupClass},
    {kClassInteractiveCloth, &Vexil::InteractiveCloth::RegisterClass, nullptr, nullptr},
    {kClassSkinnedCloth, &Vexil::SkinnedCloth::RegisterClass, nullptr, nullptr},
    {kClassClothRenderer, &ClothRenderer::RegisterClass, nullptr, nullptr},
};

const PlayerClassEntry kSettingsClasses[] = {
    {kClassTagManager, &TagManager::RegisterClass, nullptr, nullptr},
    {kClassQualitySettings, &QualitySettings::RegisterClass, nullptr, nullptr},
    {kClassPlayerSettings, &PlayerSettings::RegisterClass, nullptr, nullptr},
    {kClassBuildSettings, &BuildSettings::RegisterClass, nullptr, nullptr},
    {kClassResourceManager, &ResourceManager::RegisterClass, nullptr, nullptr},
};

bool ListProvides(int classID)
{
    int count = 0;
    const NativeClassEntry* list = GetNativeClassList(count);
    for (int i = 0; i < count; ++i)
        if (list[i].classID == classID)
            return list[i].registerFunc != nullptr;
    return false;
}
} // namespace

void RegisterPlayerModuleClasses()
{
    for (const PlayerClassEntry& entry : kPlayerClasses)
        if (!ListProvides(entry.classID))
            AddClassRegistration(entry.classID, entry.registerFunc, entry.initFunc, nullptr, entry.cleanupFunc);
}

void RegisterPlayerSettingsClasses()
{
    for (const PlayerClassEntry& entry : kSettingsClasses)
        if (!ListProvides(entry.classID))
            AddClassRegistration(entry.classID, entry.registerFunc, entry.initFunc, nullptr, entry.cleanupFunc);
}
