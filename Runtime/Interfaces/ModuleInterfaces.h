#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector3.h"

// Optional engine modules are reached only through these interfaces. Each module stores its interface here when
// it registers at start-up and stores null when it is cleaned up; users fetch the pointer at the point of use and
// skip the feature when it is null. The registry owns nothing.

class NonCopyable
{
public:
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

class AudioClip;
class AudioCustomFilter;
class MonoBehaviour;
class WWW;
namespace FMOD
{
class DSP;
}

// The audio module as the engine core calls it (the player loop, pause and level loading, quitting, script
// behaviours' audio filters, downloads).
class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
    virtual AudioClip* CreateAudioClipFromWWW(WWW& download, bool threeD, bool stream, int type) = 0;
    // The movie's audio bytes with the path it was read from; none when the clip cannot be made.
    virtual AudioClip* CreateAudioClipFromMovie(const char* path, const uint8_t* bytes, size_t length) = 0;
    virtual bool IsFormatSupported(const char* extension) = 0;
    virtual FMOD::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) = 0;
    virtual AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour* behaviour) = 0;
    virtual FMOD::DSP* GetDSPFromCustomFilter(AudioCustomFilter* filter) = 0;
    virtual void SetDSPBypass(FMOD::DSP* dsp, bool bypass) = 0;
    virtual void ReapplySettings(int mode) = 0;
};

class Object;
struct Collision;

// A rigid body's state as network views and tests take and give it.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

// Interfaces whose operations are specified with their modules.
class IPhysics : public NonCopyable
{
public:
    virtual ~IPhysics() = default;
    // The rigid-body operations take the Rigidbody component; other objects are ignored (zero answers).
    virtual void SetRigidbodyState(Object* rigidbody, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(Object* rigidbody, RigidbodyState& state) = 0;
    virtual Vector3f GetRigidbodyVelocity(Object* rigidbody) = 0;
    virtual Vector3f GetGravity() = 0;
    virtual void SetCapsuleHeight(Object* capsuleCollider, float height) = 0;
    // The script object handed to script methods that take a collision (null when there is none to make).
    virtual void* ConvertContactToScript(Collision* collision) = 0;
    virtual int GetColliderMaterial(Object* collider) = 0;
};
struct CollisionSegment;

// A ray hit for modules without a physics dependency: the collider and its rigid body (or the collider again) by
// instance ID.
struct RaycastHitInfo
{
    Vector3f point;
    Vector3f normal;
    int colliderInstanceID = 0;
    int rigidbodyOrColliderInstanceID = 0;
};
struct BatchedRaycastResult
{
    int index = 0;
    RaycastHitInfo hit;
};

class IRaycast : public NonCopyable
{
public:
    virtual ~IRaycast() = default;
    // The nearest non-trigger hit of each segment that hits something; results has room for count entries. Only the
    // first 256 shapes in the segments' box are tested. Safe to call from several threads at once.
    virtual int BatchIntersect(const CollisionSegment* segments, int count, BatchedRaycastResult* results,
                               uint32_t layerMask, bool staticOnly) = 0;
    virtual bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHitInfo& hit) = 0;
};
class Animator;
namespace kinetra
{
struct SkeletonPose;
}
// One skinned renderer's bone matrices from an animator's global pose: output[i] = base x matrix of pose entry
// boneIndices[i] x bindPoses[i].
struct BoneMatrixJobRecord
{
    const kinetra::SkeletonPose* pose;
    const uint16_t* boneIndices;
    Matrix4x4f baseMatrix;
    int32_t boneCount;
    const Matrix4x4f* bindPoses;
    Matrix4x4f* output;
};
typedef int32_t (*BoneMatrixJobFunction)(void* record);

// The state-machine animation module as skinned meshes reach it.
class IAnimation : public NonCopyable
{
public:
    virtual ~IAnimation() = default;
    // The animator's evaluated global skeleton pose, or null before its first output.
    virtual const kinetra::SkeletonPose* GetGlobalSkeletonPose(Animator& animator) = 0;
    virtual bool GetBoneMatrices(Animator& animator, const uint16_t* indices, int count, Matrix4x4f* output) = 0;
    virtual BoneMatrixJobFunction GetBoneMatricesJob() = 0;
    // The avatar skeleton node of every bone identifier (0xFFFF from the first missing one, reported); false when
    // any is missing or the animator keeps its transform hierarchy.
    virtual bool MatchBones(Animator& animator, const uint32_t* identifiers, int count, uint16_t* indices) = 0;
};
class Animation;
struct AnimationStateNetworkRecord;
// The legacy animation module's states as a network view reads and writes them.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    virtual int GetStateCount(Animation& animation) = 0;
    virtual void WriteStates(Animation& animation, AnimationStateNetworkRecord* records, int count) = 0;
    virtual void ReadStates(Animation& animation, const AnimationStateNetworkRecord* records, int count) = 0;
};
class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
};
struct Collision2D;
// The 2D physics module as the player loop and the script-message dispatch reach it.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // One fixed step: the world step, the write-back of moved bodies and the contact messages.
    virtual void FixedUpdate() = 0;
    // Smooths interpolated bodies between fixed steps (once per frame).
    virtual void InterpolatePoses() = 0;
    // Puts the simulated poses back before the first fixed step of a frame.
    virtual void RestorePoses() = 0;
    // The managed Collision2D of a record for the side that is receiving it; null without a converter.
    virtual void* ConvertCollision2DToScript(Collision2D* collision) = 0;
};

struct LoadProgress;

// The procedural-material queue as the player loop and the level loader call it; none means no procedural work.
class IProceduralMaterialQueue
{
public:
    virtual ~IProceduralMaterialQueue() = default;
    // The main-thread step: flag 0 from the player loop, the loader's own flag while a load waits.
    virtual void UpdateMainThread(int flag) = 0;
    // A level load starts: materials made from now on belong to it.
    virtual void IncrementLoadCounter() = 0;
    virtual bool AreLoadMaterialsDone() = 0;
    virtual void WaitUntilLoadMaterialsDone(LoadProgress* progress) = 0;
};

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* terrain);
IAudio* GetIAudio();
void SetIAudio(IAudio* audio);
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* physics2D);
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
IProceduralMaterialQueue* GetIProceduralMaterialQueue();
void SetIProceduralMaterialQueue(IProceduralMaterialQueue* queue);

// -1 without player settings; the player settings' colour space when the device supports linear rendering; else 0
// (gamma).
int GetActiveColorSpace();
// What the colour-space answer reads: the player settings' "m_ActiveColorSpace" (installed by the player settings)
// and the device's linear colour-space flag (installed by the graphics device).
void SetActiveColorSpaceSources(int (*playerSettingsColorSpace)(), bool (*deviceSupportsLinear)());

// A segment of the batch raycast: a leading value, then start and end.
struct CollisionSegment
{
    int particleIndex;
    Vector3f start;
    Vector3f end;
};

// The box around every start and end; an empty list keeps min +infinity and max -infinity.
MinMaxAABB SegmentListBounds(const CollisionSegment* segments, int count);
// True as soon as the segment's box overlaps one of the boxes (touching counts); false for count 0.
bool SegmentOverlapsAnyBox(const CollisionSegment& segment, const AABB* boxes, int count);
