#pragma once

// The physics module's entry points for the program: its class registration functions and the player-loop
// operations it provides.

// What the player loop calls: the fixed step, the interpolation after the fixed-step loop, the step while time
// stands still, the once-per-frame cloth pass and the pose restore before the fixed-step loop.
struct PhysicsModuleHooks
{
    void (*fixedStep)() = nullptr;
    void (*afterFixedLoop)() = nullptr;
    void (*timeStopped)() = nullptr;
    void (*lateFrame)() = nullptr;
    void (*beforeFixedLoop)() = nullptr;
};
PhysicsModuleHooks GetPhysicsModuleHooks();

// Installs and removes the IPhysics and IRaycast services (the manager's class initialisation and cleanup).
void InstallPhysicsModule();
void RemovePhysicsModule();

struct Collision;
// Makes the script object of a collision record; installed by the scripting layer above (null: scripts get null).
typedef void* (*CollisionScriptConverter)(Collision* collision);
void SetCollisionScriptConverter(CollisionScriptConverter converter);
