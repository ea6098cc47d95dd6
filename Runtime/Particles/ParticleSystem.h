#pragma once

// The frame's update of all particle systems: started after Update, finished before the cameras render.
class ParticleSystem
{
public:
    // Nothing when the frame's delta time is below 0.0001.
    static void BeginUpdateAll();
    static void EndUpdateAll();
};

// Updates every legacy particle emitter with the frame's delta time; nothing below 0.0001.
void UpdateAllParticleEmitters();
