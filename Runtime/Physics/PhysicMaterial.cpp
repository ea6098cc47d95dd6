#include "Runtime/Physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

VEXIL_IMPLEMENT_OBJECT(PhysicMaterial)
IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), dynamicFriction(0.4f), staticFriction(0.4f), bounciness(0.0f), frictionCombine(0),
      bounceCombine(0), frictionDirection2(0, 0, 0), dynamicFriction2(0.0f), staticFriction2(0.0f),
      m_MaterialIndex(PhysicsKit::kInvalidMaterial), m_HasKitMaterial(false)
{
}

PhysicMaterial::~PhysicMaterial()
{
    ReleaseKitMaterial();
}

void PhysicMaterial::InitializeClass()
{
    RegisterFieldNameConversion("PhysicMaterial", "bouncyness", "bounciness");
}

template<class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(dynamicFriction, "dynamicFriction");
    transfer.Transfer(staticFriction, "staticFriction");
    transfer.Transfer(bounciness, "bounciness");
    transfer.Transfer(frictionCombine, "frictionCombine");
    transfer.Transfer(bounceCombine, "bounceCombine");
    transfer.Transfer(frictionDirection2, "frictionDirection2");
    transfer.Transfer(dynamicFriction2, "dynamicFriction2");
    transfer.Transfer(staticFriction2, "staticFriction2");
}

void PhysicMaterial::Reset()
{
    Super::Reset();
    dynamicFriction = 0.4f;
    staticFriction = 0.4f;
    bounciness = 0.0f;
    frictionCombine = 0;
    bounceCombine = 0;
    frictionDirection2 = Vector3f(0, 0, 0);
    dynamicFriction2 = 0.0f;
    staticFriction2 = 0.0f;
}

PhysicsKit::Material PhysicMaterial::GetKitMaterial() const
{
    PhysicsKit::Material material;
    material.dynamicFriction = dynamicFriction;
    material.staticFriction = staticFriction;
    material.restitution = std::max(0.0f, std::min(1.0f, bounciness));
    material.frictionCombine = frictionCombine;
    material.restitutionCombine = bounceCombine;
    material.dynamicFriction2 = dynamicFriction2;
    material.staticFriction2 = staticFriction2;
    const float d = Magnitude(frictionDirection2);
    material.anisotropic = d >= 0.1f;
    material.anisotropyDirection = material.anisotropic ? frictionDirection2 / d : Vector3f(0, 0, 0);
    return material;
}

void PhysicMaterial::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    if (scene == nullptr)
        return;
    const PhysicsKit::Material material = GetKitMaterial();
    if (m_HasKitMaterial)
    {
        scene->SetMaterial(m_MaterialIndex, material);
    }
    else
    {
        m_MaterialIndex = scene->CreateMaterial(material);
        m_HasKitMaterial = m_MaterialIndex != PhysicsKit::kInvalidMaterial;
    }
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        if (manager->GetDefaultMaterial() == GetInstanceID())
            scene->SetMaterial(0, material);
}

void PhysicMaterial::ReleaseKitMaterial()
{
    if (!m_HasKitMaterial)
        return;
    if (PhysicsKit::Scene* scene = GetMainPhysicsScene())
        scene->ReleaseMaterial(m_MaterialIndex);
    m_HasKitMaterial = false;
}
