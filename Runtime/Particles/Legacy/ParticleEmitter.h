#pragma once
// The legacy particle set: an emitter component owns one game object's particles as a plain array of records,
// starts new ones each frame (its concrete subclass fills them) and drives the animator (ageing, motion, colour)
// and the renderer on the same game object. Every emitter whose game object is active is on one process-wide
// list that the player loop updates once per frame (UpdateAllParticleEmitters).

#include "Runtime/Allocator/dynamic_array.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/ParticleHelpers.h"
#include "Runtime/Serialize/SerializeMacros.h"

// One live particle, in world space or in the emitter's local space.
struct LegacyParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;        // radians
    float angularVelocity; // radians per second
    float energy;          // seconds of life left
    float startEnergy;
    ColorRGBA32 color;
};
static_assert(sizeof(LegacyParticle) == 48, "legacy particles are 48-byte records");

typedef dynamic_array<LegacyParticle, 16> LegacyParticleArray;

// What the emitter shares with its animator and renderer.
struct ParticleEmitterInfo
{
    Vector3f boundsMin;
    Vector3f boundsMax;
    float maxSize = 0.0f;
    float maxGrownSize = 0.0f;
    float maxEnergy = 0.0f;
    bool worldSpace = false;
    bool hasEmitted = false;
    bool emitting = false;

    ParticleEmitterInfo() { ClearBounds(); }
    void ClearBounds();
    void Encapsulate(const Vector3f& p)
    {
        boundsMin = Min(boundsMin, p);
        boundsMax = Max(boundsMax, p);
    }
};

// The most particles one emitter holds.
const int kMaxLegacyParticles = 16250;

// One draw of a legacy generator: the low 23 bits of its next value scaled into [0, 1].
inline float LegacyRandomFloat(ParticleRandom& random)
{
    return ParticleRandomFloat(random.Next());
}
// r x a + (1 - r) x b with r one draw.
inline float LegacyRandomLerp(ParticleRandom& random, float a, float b)
{
    const float r = LegacyRandomFloat(random);
    return r * a + (1.0f - r) * b;
}
// A point drawn uniformly inside the ellipsoid with the given semi-axes (three draws); the radius fraction is
// (c x minRange + (1 - c)) ^ (1/3).
Vector3f LegacyRandomPointInEllipsoid(ParticleRandom& random, const Vector3f& axes, float minRange);

class ParticleAnimator;

class ParticleEmitter : public Component
{
    VEXIL_DECLARE_OBJECT(ParticleEmitter, Component, kClassParticleEmitter)
public:
    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    static void InitializeClass();
    static void CleanupClass();
    // The emitters' generator back at its start (seed 5).
    static void ReseedRandom();
    static ParticleRandom& GetEmitterRandom();

    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    // Fills every field of the particles from `first` to the end (new records are zero-filled) in the simulation
    // space, and grows the info's bounds by their positions.
    virtual void SetupParticles(LegacyParticleArray& particles, const Vector3f& velocityOffset,
                                const Matrix3x3f& rotation, int first) = 0;

    // Energy from the lifetime range (one draw); the particle lives dt + 0.001 s longer than its start energy.
    void InitParticleEnergy(ParticleRandom& random, LegacyParticle& particle, float dt) const;

    // One emitter's frame: emission, the animator's update and the renderer's update request.
    void UpdateEmitter(float dt);
    void TimedEmit(float dt);
    void EmitParticles(int count, float inverseDeltaTime);
    void ComputeEmitVelocityAndRotation(float inverseDeltaTime, Vector3f& velocityOffset, Matrix3x3f& rotation);
    void ResetEmitterPositions();
    void SetInEmitterList(bool on);
    bool IsInEmitterList() const { return m_ListPrev != nullptr || s_ListHead == this; }
    void ClearParticles();

    LegacyParticleArray& GetParticles() { return m_Particles; }
    const LegacyParticleArray& GetParticles() const { return m_Particles; }
    size_t GetParticleCount() const { return m_Particles.size(); }
    ParticleEmitterInfo& GetInfo() { return m_Info; }
    const ParticleEmitterInfo& GetInfo() const { return m_Info; }
    const Vector3f& GetEmitterPosition() const { return m_EmitterPosition; }
    const Vector3f& GetPreviousEmitterPosition() const { return m_PreviousEmitterPosition; }
    float GetEmissionRemainder() const { return m_EmissionRemainder; }

    // Serialized settings, reached directly by the code that builds and tests emitters.
    float minSize = 0.1f, maxSize = 0.1f;
    float minEnergy = 3.0f, maxEnergy = 3.0f;
    float minEmission = 50.0f, maxEmission = 50.0f;
    float emitterVelocityScale = 0.05f;
    Vector3f worldVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f localVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f tangentVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f rndVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    bool useWorldSpace = true;
    bool rndRotation = false;
    float rndAngularVelocity = 0.0f; // degrees per second
    float angularVelocity = 0.0f;    // degrees per second
    bool enabled = true;
    bool emit = true;
    bool oneShot = false;

    static int CountListedEmitters();

protected:
    Vector3f m_EmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_PreviousEmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
    LegacyParticleArray m_Particles;
    ParticleEmitterInfo m_Info;
    float m_EmissionRemainder = 0.0f;
    bool m_FirstEmission = true;

private:
    ParticleEmitter* m_ListPrev = nullptr;
    ParticleEmitter* m_ListNext = nullptr;
    static ParticleEmitter* s_ListHead;
    static ParticleEmitter* s_ListTail;
    friend void UpdateAllParticleEmitters();
};

// Updates every listed emitter with the frame's delta time; nothing at all below 0.0001 s.
void UpdateAllParticleEmitters();
