#pragma once
// Moves, ages, grows, colours and kills the particles of the legacy emitter on the same game object. It has no
// frame hook of its own: the emitter calls it once per frame, and asks it before a one-shot burst whether the game
// object is due for destruction.

#include "Runtime/Particles/Legacy/ParticleEmitter.h"

class ParticleAnimator : public Component
{
    VEXIL_DECLARE_OBJECT(ParticleAnimator, Component, kClassParticleAnimator)
public:
    enum
    {
        kAutodestructOff = 0,
        kAutodestructOn = 1,
        kAutodestructSeenParticles = 2
    };

    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleAnimator() override;

    static void InitializeClass();
    static void CleanupClass();
    // The animators' generator back at its start (seed 2).
    static void ReseedRandom();

    DECLARE_OBJECT_SERIALIZE()

    void UpdateAnimator(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt);
    bool IsAutodestructDue(const ParticleEmitterInfo& info) const;
    void UpdateParticles(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt);

    int GetAutodestructState() const { return m_Autodestruct; }
    void SetAutodestruct(bool on) { m_Autodestruct = on ? (m_Autodestruct != 0 ? m_Autodestruct : 1) : 0; }

    Vector3f worldRotationAxis = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f localRotationAxis = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f rndForce = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f force = Vector3f(0.0f, 0.0f, 0.0f);
    float damping = 1.0f;
    float sizeGrow = 0.0f;
    ColorRGBA32 colorAnimation[5] = {ColorRGBA32(255, 255, 255, 10), ColorRGBA32(255, 255, 255, 180),
                                     ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 180),
                                     ColorRGBA32(255, 255, 255, 10)};
    bool doesAnimateColor = true;
    bool stopSimulation = false;

private:
    int m_Autodestruct = kAutodestructOff;
};

// Channel-wise a + ((b - a) x w) / 256 rounded down (w in 0 .. 255).
ColorRGBA32 BlendLegacyParticleColor(const ColorRGBA32& a, const ColorRGBA32& b, int w);
