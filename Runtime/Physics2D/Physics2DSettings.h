#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/SerializeMacros.h"

// The project's 2D physics settings (global manager slot 16): gravity, solver iterations, the default material,
// whether queries see triggers, and which layers collide (bit j of word i: layer i collides with layer j).
class Physics2DSettings : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(Physics2DSettings, GlobalGameManager, kClassPhysics2DSettings)
public:
    DECLARE_OBJECT_SERIALIZE()

    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    Vector2f gravity;
    int defaultMaterial; // instance ID of a PhysicsMaterial2D, 0 for none
    int velocityIterations;
    int positionIterations;
    bool raycastsHitTriggers;
    std::vector<uint32_t> layerCollisionMatrix;
};

Physics2DSettings* GetPhysics2DSettings();

// The settings' values, or their defaults while no settings object is loaded.
Vector2f GetPhysics2DGravity();
int GetPhysics2DVelocityIterations();
int GetPhysics2DPositionIterations();
bool GetPhysics2DRaycastsHitTriggers();
// Whether layer a's word has bit b set; layers of 32 or more never collide.
bool GetPhysics2DLayersCollide(uint32_t a, uint32_t b);

// Friction and bounciness that colliders give their fixtures.
class PhysicsMaterial2D : public NamedObject
{
    VEXIL_DECLARE_OBJECT(PhysicsMaterial2D, NamedObject, kClassPhysicsMaterial2D)
public:
    DECLARE_OBJECT_SERIALIZE()

    PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;

    float friction;
    float bounciness;
};
