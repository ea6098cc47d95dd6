#include "Runtime/Physics2D/Physics2DSettings.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

VEXIL_IMPLEMENT_OBJECT(Physics2DSettings)
IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)
VEXIL_IMPLEMENT_OBJECT(PhysicsMaterial2D)
IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

namespace
{
const Vector2f kDefaultGravity2D(0.0f, -9.81f);

float ClampFloat(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), gravity(kDefaultGravity2D), defaultMaterial(0), velocityIterations(8),
      positionIterations(3), raycastsHitTriggers(true), layerCollisionMatrix(32, 0xFFFFFFFFu)
{
}

template<class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(gravity, "m_Gravity", kTransferVector2AsVector3);
    PPtr<Object> material = PPtr<Object>::FromInstanceID(defaultMaterial);
    transfer.TransferWithTypeString(material, "m_DefaultMaterial", "PPtr<PhysicsMaterial2D>");
    defaultMaterial = material.GetInstanceID();
    transfer.Transfer(velocityIterations, "m_VelocityIterations");
    transfer.Transfer(positionIterations, "m_PositionIterations");
    transfer.Transfer(raycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(layerCollisionMatrix, "m_LayerCollisionMatrix", kHideInEditorMask);
    if (transfer.IsReading())
        // The contact filter indexes the matrix by layer: a stored matrix of another length is made 32 words,
        // missing words colliding with everything.
        layerCollisionMatrix.resize(32, 0xFFFFFFFFu);
}

void Physics2DSettings::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || std::isnan(gravity.x) || std::isnan(gravity.y))
        return;
    // Beyond this the velocities of one step would overflow inside Box2D.
    world->SetGravity(b2Vec2(ClampFloat(gravity.x, -1000000.0f, 1000000.0f),
                             ClampFloat(gravity.y, -1000000.0f, 1000000.0f)));
    if (gravity.x == 0.0f && gravity.y == 0.0f)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f && !body->IsAwake())
            WakeBody2D(*body);
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    velocityIterations = std::max(1, velocityIterations);
    positionIterations = std::max(1, positionIterations);
}

void Physics2DSettings::Reset()
{
    Super::Reset();
    velocityIterations = 8;
    positionIterations = 3;
    gravity = kDefaultGravity2D;
    layerCollisionMatrix.resize(32, 0xFFFFFFFFu);
}

Physics2DSettings* GetPhysics2DSettings()
{
    return static_cast<Physics2DSettings*>(ManagerSlotPtr(kPhysics2DSettings));
}

Vector2f GetPhysics2DGravity()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings != nullptr ? settings->gravity : kDefaultGravity2D;
}

// Stored counts beyond this would stall every step.
const int kMaxIterations2D = 1000;

int GetPhysics2DVelocityIterations()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings != nullptr ? std::min(kMaxIterations2D, std::max(1, settings->velocityIterations)) : 8;
}

int GetPhysics2DPositionIterations()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings != nullptr ? std::min(kMaxIterations2D, std::max(1, settings->positionIterations)) : 3;
}

bool GetPhysics2DRaycastsHitTriggers()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings != nullptr ? settings->raycastsHitTriggers : true;
}

bool GetPhysics2DLayersCollide(uint32_t a, uint32_t b)
{
    if (a >= 32 || b >= 32)
        return false;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    if (settings == nullptr)
        return true;
    if (a >= settings->layerCollisionMatrix.size())
        return true;
    return ((settings->layerCollisionMatrix[a] >> b) & 1u) != 0;
}

PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), friction(0.4f), bounciness(0.0f)
{
}

template<class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(friction, "friction", kDebugPropertyMask);
    transfer.Transfer(bounciness, "bounciness", kDebugPropertyMask);
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    friction = std::isnan(friction) ? 0.4f : ClampFloat(friction, 0.0f, 100000.0f);
    bounciness = std::isnan(bounciness) ? 0.0f : ClampFloat(bounciness, 0.0f, 1.0f);
}

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    friction = 0.4f;
    bounciness = 0.0f;
}
