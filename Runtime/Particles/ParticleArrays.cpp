#include "Runtime/Particles/ParticleArrays.h"

#include <algorithm>
#include <utility>

namespace
{
template <class T> void ResizeKeep(dynamic_array<T>& array, size_t count)
{
    if (count > array.capacity())
        array.reserve(std::max(count, array.capacity() * 2));
    array.resize_uninitialized(count);
}

template <class T> void InsertArray(dynamic_array<T>& to, const dynamic_array<T>& from, size_t index, size_t oldCount,
                                    const T& fill)
{
    const size_t n = from.size();
    ResizeKeep(to, oldCount + n);
    std::move_backward(to.data() + index, to.data() + oldCount, to.data() + oldCount + n);
    for (size_t i = 0; i < n; ++i)
        to[index + i] = i < from.size() ? from[i] : fill;
}
} // namespace

void ParticleArrays::Resize(size_t count)
{
    ResizeKeep(position, count);
    ResizeKeep(velocity, count);
    ResizeKeep(animatedVelocity, count);
    if (usesAxisOfRotation)
        ResizeKeep(axisOfRotation, count);
    ResizeKeep(rotation, count);
    if (usesRotationalSpeed)
        ResizeKeep(rotationalSpeed, count);
    ResizeKeep(size, count);
    ResizeKeep(color, count);
    ResizeKeep(randomSeed, count);
    ResizeKeep(lifetime, count);
    ResizeKeep(startLifetime, count);
    for (int i = 0; i < numEmitAccumulators; ++i)
        ResizeKeep(emitAccumulator[i], count);
}

void ParticleArrays::CopyParticle(size_t from, size_t to)
{
    position[to] = position[from];
    velocity[to] = velocity[from];
    animatedVelocity[to] = animatedVelocity[from];
    if (usesAxisOfRotation)
        axisOfRotation[to] = axisOfRotation[from];
    rotation[to] = rotation[from];
    if (usesRotationalSpeed)
        rotationalSpeed[to] = rotationalSpeed[from];
    size[to] = size[from];
    color[to] = color[from];
    randomSeed[to] = randomSeed[from];
    lifetime[to] = lifetime[from];
    startLifetime[to] = startLifetime[from];
    for (int i = 0; i < numEmitAccumulators; ++i)
        emitAccumulator[i][to] = emitAccumulator[i][from];
}

void ParticleArrays::SwapParticles(size_t a, size_t b)
{
    std::swap(position[a], position[b]);
    std::swap(velocity[a], velocity[b]);
    std::swap(animatedVelocity[a], animatedVelocity[b]);
    if (usesAxisOfRotation)
        std::swap(axisOfRotation[a], axisOfRotation[b]);
    std::swap(rotation[a], rotation[b]);
    if (usesRotationalSpeed)
        std::swap(rotationalSpeed[a], rotationalSpeed[b]);
    std::swap(size[a], size[b]);
    std::swap(color[a], color[b]);
    std::swap(randomSeed[a], randomSeed[b]);
    std::swap(lifetime[a], lifetime[b]);
    std::swap(startLifetime[a], startLifetime[b]);
    for (int i = 0; i < numEmitAccumulators; ++i)
        std::swap(emitAccumulator[i][a], emitAccumulator[i][b]);
}

void ParticleArrays::AppendAt(const ParticleArrays& other, size_t index)
{
    const size_t oldCount = GetParticleCount();
    const size_t n = other.GetParticleCount();
    if (n == 0)
        return;
    index = std::min(index, oldCount);
    InsertArray(position, other.position, index, oldCount, Vector3f(0, 0, 0));
    InsertArray(velocity, other.velocity, index, oldCount, Vector3f(0, 0, 0));
    InsertArray(animatedVelocity, other.animatedVelocity, index, oldCount, Vector3f(0, 0, 0));
    if (usesAxisOfRotation)
    {
        dynamic_array<Vector3f> fill(n, Vector3f(0, 1, 0), kMemTempAlloc);
        InsertArray(axisOfRotation, other.usesAxisOfRotation ? other.axisOfRotation : fill, index, oldCount,
                    Vector3f(0, 1, 0));
    }
    InsertArray(rotation, other.rotation, index, oldCount, 0.0f);
    if (usesRotationalSpeed)
    {
        dynamic_array<float> fill(n, 0.0f, kMemTempAlloc);
        InsertArray(rotationalSpeed, other.usesRotationalSpeed ? other.rotationalSpeed : fill, index, oldCount, 0.0f);
    }
    InsertArray(size, other.size, index, oldCount, 0.0f);
    InsertArray(color, other.color, index, oldCount, ColorRGBA32());
    InsertArray(randomSeed, other.randomSeed, index, oldCount, 0u);
    InsertArray(lifetime, other.lifetime, index, oldCount, 0.0f);
    InsertArray(startLifetime, other.startLifetime, index, oldCount, 0.0f);
    for (int i = 0; i < numEmitAccumulators; ++i)
    {
        dynamic_array<float> fill(n, 0.0f, kMemTempAlloc);
        InsertArray(emitAccumulator[i], i < other.numEmitAccumulators ? other.emitAccumulator[i] : fill, index,
                    oldCount, 0.0f);
    }
}

void ParticleArrays::SetUsesAxisOfRotation()
{
    if (usesAxisOfRotation)
        return;
    usesAxisOfRotation = true;
    axisOfRotation.resize_initialized(GetParticleCount(), Vector3f(0, 1, 0));
}

void ParticleArrays::SetUsesRotationalSpeed()
{
    if (usesRotationalSpeed)
        return;
    usesRotationalSpeed = true;
    rotationalSpeed.resize_initialized(GetParticleCount(), 0.0f);
}

void ParticleArrays::SetEmitAccumulatorCount(int count)
{
    count = std::max(0, std::min(count, int(kMaxAccumulators)));
    for (int i = numEmitAccumulators; i < count; ++i)
        emitAccumulator[i].resize_initialized(GetParticleCount(), 0.0f);
    for (int i = count; i < numEmitAccumulators; ++i)
        emitAccumulator[i].clear();
    numEmitAccumulators = count;
}

void CollisionEventBuffers::Sort()
{
    dynamic_array<CollisionEventRecord>& events = buffers[filling];
    std::sort(events.begin(), events.end(), [](const CollisionEventRecord& a, const CollisionEventRecord& b) {
        return a.receiverInstanceID < b.receiverInstanceID;
    });
}

void CollisionEventBuffers::Swap()
{
    filling = (filling + 1) & 1;
    buffers[filling].clear_dealloc();
}

void CollisionEventBuffers::ClearBoth()
{
    buffers[0].clear_dealloc();
    buffers[1].clear_dealloc();
}

void ParticleArrays::SetUsesCollisionEvents(bool uses)
{
    if (usesCollisionEvents && !uses)
        collisionEvents.ClearBoth();
    usesCollisionEvents = uses;
}
