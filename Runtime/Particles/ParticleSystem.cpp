#include "Runtime/Particles/ParticleSystem.h"

void ParticleSystem::BeginUpdateAll()
{
}

void ParticleSystem::EndUpdateAll()
{
}

void UpdateAllParticleEmitters()
{
}
