#pragma once
// The modular particle effect component: its particles (parallel arrays), main settings, runtime clock and play
// state, and the start, shape and emission modules. Playing systems (and those still holding particles) are on
// one process-wide active list, advanced once per frame: BeginUpdateAll (after Update) prepares each system on the
// main thread and starts one job per system; EndUpdateAll (before the cameras render) waits for them and finishes
// each system on the main thread. Every script entry and renderer calls SyncJobs first.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Particles/CollisionModule.h"
#include "Runtime/Particles/EmissionModule.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRuntimeState.h"
#include "Runtime/Particles/RenderModules.h"
#include "Runtime/Particles/ShapeModule.h"
#include "Runtime/Particles/SimulationModules.h"
#include "Runtime/Particles/SubModule.h"
#include "Runtime/Serialize/SerializeMacros.h"

#include <vector>

// One sub-emitter of the frame: what one event of its kind may emit, taken from the sub system on the main thread.
struct SubEmitterSlot
{
    EmissionData emission;
    float startDelay = 0.0f;
    float cycleLength = 0.0f; // the largest float when the sub system loops
    ParticleSystem* system = nullptr;
};

// One queued emission into a sub system, from the world position and velocity of the particle that caused it.
struct SubEmitRequest
{
    float spacing;
    float carry;
    Vector3f position;
    Vector3f velocity;
    int kind;
    int slot;
    int count;
    int continuousCount;
    float step;
    float time;
    float age;
};

class ParticleSystem : public Component
{
    VEXIL_DECLARE_OBJECT(ParticleSystem, Component, kClassParticleSystem)
public:
    DECLARE_OBJECT_SERIALIZE()

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    static void InitializeClass();

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    // Adds a ParticleSystemRenderer when the game object has none (reset to defaults).
    void EnsureRenderer();

    // Play control.
    void Play(bool fromScript = true);
    void Pause();
    bool IsStopped() const { return !m_State.playing && m_State.needRestart; }
    bool IsPlaying() const { return m_State.playing; }
    bool GetLoop() const { return m_Settings.looping; }
    void SetStartColor(float r, float g, float b, float a);
    void Clear(bool finishFrame = true);
    // Runs the system for t seconds with the fixed step (from time 0 when restart), then leaves it paused. A restart
    // of a system whose particles move in closed form records the emissions and rebuilds the living particles at
    // their ages instead of stepping them.
    void Simulate(float t, bool restart);

    // Closed-form ("procedural") mode: the settings allow it (local space, a lifetime of one value or one curve, no
    // distance emission, no external forces, speed limit, rotation by speed, collisions or sub-emitters, and
    // integrable rotation, velocity and force curves).
    bool ComputeSupportsProcedural() const;
    // Not with stretched billboards, nor while invalidated until the next restart.
    bool UsesProcedural() const;
    // The renderer's visibility: an invisible closed-form system stops updating (in play mode) and, visible again,
    // is rebuilt where it would be after the time it spent culled.
    void OnRendererVisible();
    void OnRendererInvisible();
    bool IsCulled() const { return m_State.culled; }

    // The frame's update of all listed systems; nothing when the frame's delta time is below 0.0001.
    static void BeginUpdateAll();
    static void EndUpdateAll();
    // Waits for this frame's jobs and finishes them; called before any script or renderer reads a system.
    static void SyncJobs();
    static int GetActiveSystemCount();

    // The optional particle arrays, switched on for good (both the live and the staging particles).
    void UseRotationalSpeed();
    void UseAxisOfRotation();
    // The texture sheet's tiles: 1 x 1 unless the sheet module is enabled.
    void GetUVTiles(int& x, int& y) const;
    bool HasSheetFrames() const { return m_UVModule.enabled; }

    // Fills the render values of [first, end): colours and sizes from the particles, then the colour modules
    // (over age, by speed); sheet frames when the sheet module is enabled and frames is given.
    void ApplyRenderModules(ColorRGBA32* colors, float* sizes, float* frames, size_t first, size_t end) const;

    // The frame of one system: main-thread preparation, the job, the main-thread end.
    void PreUpdate(float dt, bool fixedTimeStep);
    void Update(float dt, bool fixedTimeStep, int rayBudget, bool procedural = false);
    void EndUpdate();
    void SimulateFor(float t, bool fixedTimeStep, bool procedural = false);
    void UpdateBounds();

    const ParticleArrays& GetParticles() const { return m_Particles; }
    ParticleArrays& GetParticles() { return m_Particles; }
    size_t GetParticleCount() const { return m_Particles.GetParticleCount(); }
    ParticleMainSettings& GetSettings() { return m_Settings; }
    const ParticleMainSettings& GetSettings() const { return m_Settings; }
    const ParticleRuntimeState& GetState() const { return m_State; }
    ParticleRuntimeState& GetStateForTests() { return m_State; }
    InitialModule& GetInitialModule() { return m_InitialModule; }
    const InitialModule& GetInitialModule() const { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    ColorModule& GetColorModule() { return m_ColorModule; }
    UVModule& GetUVModule() { return m_UVModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return m_ColorBySpeedModule; }
    SizeModule& GetSizeModule() { return m_SizeModule; }
    RotationModule& GetRotationModule() { return m_RotationModule; }
    VelocityModule& GetVelocityModule() { return m_VelocityModule; }
    ForceModule& GetForceModule() { return m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return m_RotationBySpeedModule; }
    SubModule& GetSubModule() { return m_SubModule; }
    CollisionModule& GetCollisionModule() { return m_CollisionModule; }

    // Where the rays of the quality levels' shared budget come from: the current quality level's particle raycast
    // budget. Without a source the shared budget is 0.
    static void SetRaycastBudgetSource(int (*source)());
    // The ray budget this system got for the running frame (0 = none).
    int GetRayBudget() const { return m_RayBudget; }

    // The longest life a particle of this system can start, base, plus the lives its sub-emitters add, each system
    // counted once along a chain of references (A -> B -> A ends at the second A).
    float MaxLifetimeWithSubEmitters(float base) const;
    // The queue of one frame holds at most this many sub-emitter requests; further ones are dropped.
    enum { kMaxSubEmitRequests = 1024 };
    int GetActiveIndex() const { return m_ActiveIndex; }

    // Forwarded mesh messages of the shape module's mesh.
    void OnMeshModified() { m_ShapeModule.OnMeshModified(); }
    void OnMeshDeleted() { m_ShapeModule.OnMeshDeleted(); }

private:
    friend class CollisionModule;
    void AddToActiveList();
    void RemoveFromActiveList();
    bool IsOwnerActive() const;
    void ResetSeeds();
    bool ComputeStartTime(float t, float& span);
    int EmitFromModules(EmissionState& emission, int& continuousCount, const Vector3f& emitterVelocity, float t0,
                        float t1, float dt) const;
    void StepSimulation(float step, bool procedural);
    void CullProcedural();
    void RecordEmitReplay(float t1, float step, int continuousCount, int amount);
    void UpdateProcedural();
    void UpdateProceduralBounds(Vector3f& min, Vector3f& max) const;
    void StartParticles(float t0, float t1, float dt, int continuousCount, int amount, int stepsAfter);
    void InitNewParticles(const EmissionState& emission, const Vector3f& emitterVelocity, const Matrix4x4f& matrix,
                          size_t first, float dt, float t, int continuousCount, int stepsAfter);
    void ApplySimulationModules(size_t first, size_t end, float dt);
    void IntegrateAndAge(size_t first, float dt);
    void UpdateModulesForStep(size_t first, float dt);
    void KillParticle(size_t index, size_t& count);
    void MergeStagingParticles();
    void AdvanceSystemTime(float step);
    static int32_t UpdateJob(void* system);
    static void DistributeRayBudget();
    bool UsesWorldCollisionRays() const;
    int PrepareSubEmitters();
    void RecordSubEmit(EmissionState& e, const SubEmitterSlot& slot, int kind, int slotIndex, size_t particle,
                       float t0, float dt, float tMax);
    void UpdateBirthSubEmitters(size_t first, size_t end, float dt);
    void ProcessSubEmitRequests();
    // Emits a request's particles into this (sub) system's live particles and catches them up with its age.
    void EmitFromRequest(const SubEmitRequest& request);
    float MaxLifetimeAlongChain(float base, std::vector<const ParticleSystem*>& chain) const;
    bool GrowParticles(size_t count);

    ParticleArrays m_Particles;
    ParticleArrays m_Staging;
    ParticleMainSettings m_Settings;
    ParticleRuntimeState m_State;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    SizeModule m_SizeModule;
    RotationModule m_RotationModule;
    ColorModule m_ColorModule;
    UVModule m_UVModule;
    VelocityModule m_VelocityModule;
    ForceModule m_ForceModule;
    ExternalForcesModule m_ExternalForcesModule;
    ClampVelocityModule m_ClampVelocityModule;
    SizeBySpeedModule m_SizeBySpeedModule;
    RotationBySpeedModule m_RotationBySpeedModule;
    ColorBySpeedModule m_ColorBySpeedModule;
    CollisionModule m_CollisionModule;
    SubModule m_SubModule;
    std::vector<SubEmitterSlot> m_SubEmitterSlots[3];
    std::vector<SubEmitRequest> m_SubEmitRequests;
    float m_FrameDeltaTime = 1.0f;
    int m_LastCollisionQuality = 0;
    int m_RayInterval = 0;
    int m_RayCountdown = 0;
    int m_RayBudget = 0;
    int m_ActiveIndex = -1;
    // UsesProcedural as PreUpdate found it on the main thread, for the bounds computed in the job.
    bool m_ProceduralBounds = false;
};

// The length of one simulation step: the fixed step, or dt split into equal steps of at most 0.03 s.
float GetParticleTimeStep(float dt, bool fixedTimeStep);

// Updates every legacy particle emitter with the frame's delta time; nothing below 0.0001.
void UpdateAllParticleEmitters();
