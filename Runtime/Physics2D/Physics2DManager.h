#pragma once

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class b2Body;
class b2World;
class Rigidbody2D;

// The smoothing record of a body whose interpolation mode was not 0 when its body was made.
struct Interpolation2D
{
    Interpolation2D* prev = nullptr;
    Interpolation2D* next = nullptr;
    Vector3f position = Vector3f(0, 0, 0);
    Quaternionf rotation = Quaternionf::identity();
    Rigidbody2D* body = nullptr;
    bool moved = true;
};

// The module's side of the engine: the fixed step, the smoothing between steps and the pose restore, and the switch
// that keeps the module's own components deaf to the transform changes it writes.
class Physics2DManager : public IPhysics2D
{
public:
    Physics2DManager();
    ~Physics2DManager() override;

    void FixedUpdate() override;
    void InterpolatePoses() override;
    void RestorePoses() override;
    void* ConvertCollision2DToScript(Collision2D* collision) override;

    // The fixed step with a given step length.
    void Step(float dt);

    void SetTransformMessagesEnabled(bool enabled) { m_TransformMessagesEnabled = enabled; }
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }
    // False while interpolation writes poses the bodies must not take back.
    bool GetBodiesFollowTransforms() const { return m_BodiesFollowTransforms && m_TransformMessagesEnabled; }

    void LinkInterpolation(Interpolation2D& record);
    static void UnlinkInterpolation(Interpolation2D& record);
    Interpolation2D* GetFirstInterpolation() const { return m_Head; }

private:
    bool m_TransformMessagesEnabled;
    bool m_BodiesFollowTransforms;
    Interpolation2D* m_Head;
};

Physics2DManager* GetPhysics2DManager();
// Null outside the module's start-up and shutdown.
b2World* GetPhysics2DWorld();
b2Body* GetGroundBody2D();

// The module's start-up and shutdown: the class initialisation and cleanup of Physics2DSettings.
void InitializePhysics2D();
void CleanupPhysics2D();
// Declares the module's classes (Physics2DSettings first); RegisterPhysics2DModule adds that to the module list.
void RegisterPhysics2DClasses();
void RegisterPhysics2DModule();

// What the player loop calls (the hook words of the 2D physics).
void Physics2DFixedStepHook();
void Physics2DInterpolateHook();
void Physics2DRestoreHook();

// Makes the script object of a 2D collision record for its receiving side; installed by the scripting layer.
typedef void* (*Collision2DScriptConverter)(Collision2D* collision);
void SetCollision2DScriptConverter(Collision2DScriptConverter converter);
