#pragma once
// The particles of one system, stored field by field in parallel arrays; a particle is an index. Every array in use
// holds as many elements as `position`; optional arrays that are off stay empty. Removal moves the last particle
// into the freed slot, so order carries no meaning.

#include "Runtime/Allocator/dynamic_array.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>

// One particle hit on a collider, in world space; grouped by the receiver (the collider's rigid body, or the
// collider itself when it has none) when the system delivers its collision messages.
struct CollisionEventRecord
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
    int32_t receiverInstanceID;
};

// Two event buffers: one is filled during a system's frame while the other, filled the frame before, is delivered.
struct CollisionEventBuffers
{
    dynamic_array<CollisionEventRecord> buffers[2] = {dynamic_array<CollisionEventRecord>(kMemParticles),
                                                      dynamic_array<CollisionEventRecord>(kMemParticles)};
    int filling = 0;

    void Append(const CollisionEventRecord& record) { buffers[filling].push_back(record); }
    // Orders the buffer being filled by receiver instance ID.
    void Sort();
    // The filled buffer becomes the one to deliver; the other is emptied and takes the next frame's events.
    void Swap();
    const dynamic_array<CollisionEventRecord>& GetDelivered() const { return buffers[filling ^ 1]; }
    const dynamic_array<CollisionEventRecord>& GetFilling() const { return buffers[filling]; }
    void ClearBoth();
};

struct ParticleArrays
{
    // The arrays are made with the label constructor: braces would read the label of a float or integer array as
    // its one element.
    enum { kMaxAccumulators = 2 };
    // Bytes per particle that a caller reserves for every field, the optional ones and two accumulators included.
    enum { kBytesPerParticle = 84 };

    dynamic_array<Vector3f> position{kMemParticles};
    dynamic_array<Vector3f> velocity{kMemParticles};
    dynamic_array<Vector3f> animatedVelocity{kMemParticles};
    dynamic_array<Vector3f> axisOfRotation{kMemParticles};
    dynamic_array<float> rotation = dynamic_array<float>(kMemParticles);
    dynamic_array<float> rotationalSpeed = dynamic_array<float>(kMemParticles);
    dynamic_array<float> size = dynamic_array<float>(kMemParticles);
    dynamic_array<ColorRGBA32> color{kMemParticles};
    dynamic_array<uint32_t> randomSeed = dynamic_array<uint32_t>(kMemParticles);
    dynamic_array<float> lifetime = dynamic_array<float>(kMemParticles);
    dynamic_array<float> startLifetime = dynamic_array<float>(kMemParticles);
    dynamic_array<float> emitAccumulator[kMaxAccumulators] = {dynamic_array<float>(kMemParticles),
                                                              dynamic_array<float>(kMemParticles)};
    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    bool usesCollisionEvents = false;
    int numEmitAccumulators = 0;
    CollisionEventBuffers collisionEvents;

    size_t GetParticleCount() const { return position.size(); }
    // Every array in use to count; capacities grow as needed and never shrink.
    void Resize(size_t count);
    void CopyParticle(size_t from, size_t to);
    void SwapParticles(size_t a, size_t b);
    // Inserts other's particles at index (the optional arrays only when both sides use them).
    void AppendAt(const ParticleArrays& other, size_t index);
    void SetUsesAxisOfRotation();
    void SetUsesRotationalSpeed();
    // New accumulator arrays are sized to the particle count and zero-filled.
    void SetEmitAccumulatorCount(int count);
    // Switching the events off frees both event buffers.
    void SetUsesCollisionEvents(bool uses);
};
