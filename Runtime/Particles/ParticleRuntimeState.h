#pragma once
// A particle system's runtime clock, play flags and per-frame data; nothing of it is serialized.

#include "Runtime/Allocator/dynamic_array.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

#include <cstdint>

// Kept by the emission module between steps: seconds between two continuously emitted particles (the reciprocal
// of the step's amount) and the fractional particles carried to the next step.
struct EmissionState
{
    float spacing = 0.0f;
    float carry = 0.0f;
};

// One wind zone as the external-forces module sees it during a frame (world space).
struct WindZoneRecord
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f axis = Vector3f(0.0f, 0.0f, 1.0f);
    int mode = 0; // 0 directional, 1 spherical
    float radius = 0.0f;
    float strength = 0.0f;
};

// One step's emission as the procedural mode records it instead of starting the particles; the particles are
// rebuilt from it at their ages.
struct EmitReplayRecord
{
    float time;        // cycle time at the end of the emitting step
    float age;         // seconds since that step
    float carry;       // the emission carry at recording
    float spacingTime; // seconds between two continuously emitted particles
    int32_t count;
    int32_t continuousCount;
    int32_t spare;
};

struct SubEmitterSlot;
struct SubEmitRequest;

struct ParticleRuntimeState
{
    float accumulatedTime = 0.0f;
    float delayRemaining = 0.0f;
    bool playing = false;
    bool needRestart = true;
    bool stopEmitting = false;
    int rayBudget = 0;
    int rayCursor = 0;
    bool isSubEmitter = false;
    bool recordSubEmits = false;
    bool supportsProcedural = true;
    bool invalidateProcedural = false;
    bool culled = false;
    double cullTime = 0.0;
    int loopCount = 0;
    Matrix4x4f localToWorld = Matrix4x4f::Identity();
    Matrix4x4f worldToLocal = Matrix4x4f::Identity();
    Vector3f emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f boundsMin = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    float minimumBoundsMargin = 0.0f;
    float time = 0.0f;
    dynamic_array<EmitReplayRecord> emitReplay{kMemParticles};
    EmissionState emission;
    // This frame's wind zones, taken before the job when the external-forces module is enabled.
    dynamic_array<WindZoneRecord> windZones{kMemParticles};
    // This frame's collision planes in the simulation space: unit normal (x, y, z) and distance (w), so that a point
    // p lies on a plane when dot(normal, p) + distance = 0.
    dynamic_array<Vector4f> collisionPlanes{kMemParticles};
    // Set once a growth of the particle buffer was refused, so the error is reported once.
    bool reportedParticleMemory = false;
    // Set once a span too long to step through was dropped.
    bool reportedStepOverflow = false;
};
