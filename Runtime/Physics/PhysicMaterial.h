#pragma once

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"

// A collider's surface: friction, bounciness and how they combine with the other surface of a contact. Each
// material owns one kit material in the main scene from its load step on; colliders use its kit index.
class PhysicMaterial : public NamedObject
{
    VEXIL_DECLARE_OBJECT(PhysicMaterial, NamedObject, kClassPhysicMaterial)
public:
    DECLARE_OBJECT_SERIALIZE()

    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicMaterial() override;

    static void InitializeClass();

    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;

    // 0xFFFF until the load step made the kit material.
    uint16_t GetMaterialIndex() const { return m_MaterialIndex; }
    // The values the kit material takes (bounciness clamped to 0..1, the anisotropy direction normalised or off).
    PhysicsKit::Material GetKitMaterial() const;
    void ReleaseKitMaterial();

    float dynamicFriction;
    float staticFriction;
    float bounciness;
    int frictionCombine;
    int bounceCombine;
    Vector3f frictionDirection2;
    float dynamicFriction2;
    float staticFriction2;

private:
    uint16_t m_MaterialIndex;
    bool m_HasKitMaterial;
};
