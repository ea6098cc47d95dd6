#pragma once
// A component standing in for a script: it logs every "OnParticleCollision" its game object receives.

#include "Runtime/BaseClasses/GameObject.h"

#include <vector>

class ParticleCollisionProbe : public Component
{
    VEXIL_DECLARE_OBJECT(ParticleCollisionProbe, Component, kClassMonoBehaviour)
public:
    struct Message
    {
        int receiver; // the game object that got the message
        int other;    // the game object passed with it
    };
    ParticleCollisionProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    static std::vector<Message>& Heard()
    {
        static std::vector<Message> heard;
        return heard;
    }
};
