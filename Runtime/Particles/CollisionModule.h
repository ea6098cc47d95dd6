#pragma once
// The module that makes particles collide: with up to six infinite planes given by transforms of the scene, or
// with the scene's colliders through the raycast service. A colliding particle is put back at the contact and its
// motion reflected, damped and made to lose bounce; it may lose lifetime, die when too slow afterwards, fire the
// system's collision sub-emitters and record an event for the "OnParticleCollision" message. World collision with a
// quality above 0 casts only the frame's share of rays, against static colliders, and keeps the planes it found in
// a voxel cache that the other particles consult.

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRuntimeState.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/SpatialHash.h"
#include "Runtime/Scene/Transform.h"

class ParticleSystem;

// The collision layer mask as the stored form keeps it: a "BitField" of one "m_Bits" word.
struct CollisionLayerBits
{
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(bits, "m_Bits"); }
};

class CollisionModule : public ParticleSystemModule
{
public:
    enum { kPlanes = 0, kWorld = 1, kMaxPlanes = 6 };

    CollisionModule();
    ~CollisionModule() override;
    CollisionModule(const CollisionModule&) = delete;
    CollisionModule& operator=(const CollisionModule&) = delete;

    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(planes[0], "plane0");
        transfer.Transfer(planes[1], "plane1");
        transfer.Transfer(planes[2], "plane2");
        transfer.Transfer(planes[3], "plane3");
        transfer.Transfer(planes[4], "plane4");
        transfer.Transfer(planes[5], "plane5");
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        CollisionLayerBits layers = {collidesWith};
        transfer.Transfer(layers, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
        transfer.Align();
    }

    // dampen and energyLossOnCollision within [0, 1], bounce within [0, 2] (negative values and NaN give 0), and a
    // particle radius of at least 0.01.
    void CheckConsistency();

    // The frame's planes (main thread, before the job): every plane reference that resolves, in order, as the up
    // axis of its transform through its position, in the simulation space.
    void PreparePlanes(const ParticleMainSettings& settings, ParticleRuntimeState& state) const;
    static void FreePlanes(ParticleRuntimeState& state);

    // After each integration step, for the particles from fromIndex on (their positions already advanced by dt).
    void Update(ParticleSystem& system, const ParticleMainSettings& settings, ParticleRuntimeState& state,
                ParticleArrays& particles, size_t fromIndex, float dt);

    bool UsesWorldCollision() const { return type != kPlanes; }
    const SpatialHashMap& GetPlaneCache() const { return *m_PlaneCache; }

    int type = kPlanes;
    PPtr<Transform> planes[kMaxPlanes];
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    uint32_t collidesWith = 0xFFFFFFFFu;
    int quality = 0;
    float voxelSize = 0.5f;
    bool collisionMessages = false;

private:
    SpatialHashMap* m_PlaneCache;
};

// Delivers a system's collected collision events as "OnParticleCollision": one message to the system's game object
// and one to the receiver's game object for each distinct receiver of the delivered buffer.
void DeliverParticleCollisionEvents(GameObject& system, const dynamic_array<CollisionEventRecord>& events);
