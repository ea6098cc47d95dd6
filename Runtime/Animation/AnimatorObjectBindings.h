#pragma once

#include <cstdint>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Kinetra/AnimatorRuntime.h"

class Transform;

// The connection of an animator's evaluated values to the objects below it: avatar skeleton nodes to transforms,
// the controller's value layout to transform channels, fields and custom targets, the scene's values as defaults,
// and the per-frame write-back. Everything is taken from the animator's chained allocator and freed with it; bound
// objects carry a destroy callback that clears the slots holding them.

struct ExposedTransform
{
    Transform* transform;
    int32_t ownNode;
    int32_t drivingNode;
};

struct AvatarTransformBindings
{
    uint32_t nodeCount = 0;
    Transform** transforms = nullptr;
    int channelBits = 0;
    uint32_t exposedCount = 0;
    ExposedTransform* exposed = nullptr;
};

struct TransformWriteRecord
{
    uint32_t channel; // 1 position, 2 rotation, 3 scale
    Transform* transform;
};

struct AnimatorObjectBindings
{
    uint32_t transformCount = 0;
    TransformWriteRecord* transforms = nullptr;
    uint32_t floatCount = 0;
    BoundGenericValue* floats = nullptr;
    uint32_t referenceCount = 0;
    BoundGenericValue* references = nullptr;
    int channelBits = 0;
    kinetra::DefaultValueSet defaults;
    bool constantsMatch = true;
};

// The CRC-32 of the '/'-joined path below root (root itself 0), continuing the parent's running value.
uint32_t ChildPathHash(uint32_t parentHash, bool parentIsRoot, const char* name);

AvatarTransformBindings* BindAvatarTransforms(Transform& root, const kinetra::AvatarConstant& avatar,
                                              kinetra::memory::Allocator& allocator);
AvatarTransformBindings* BindExposedTransforms(Transform& root, const kinetra::AvatarConstant& avatar,
                                               kinetra::memory::Allocator& allocator);
void DestroyAvatarTransformBindings(AvatarTransformBindings* bindings);

AnimatorObjectBindings* BindAnimatorObjects(const AnimationSetBindings& set, Transform& root,
                                            const kinetra::AvatarConstant& avatar,
                                            const kinetra::ControllerConstant& controller,
                                            kinetra::memory::Allocator& allocator);
AnimatorObjectBindings* BindAnimatorObjectsOptimized(const AnimationSetBindings& set, Transform& root,
                                                     const kinetra::AvatarConstant& avatar,
                                                     const kinetra::ControllerConstant& controller,
                                                     kinetra::memory::Allocator& allocator);
// Removes the destroy callbacks from every target (the records stay in their allocator).
void DestroyAnimatorObjectBindings(AnimatorObjectBindings* bindings);

void WriteTransformValues(const AnimatorObjectBindings& bindings, const kinetra::ValueArray& values,
                          const Transform* skip);
void WriteFloatValues(const AnimatorObjectBindings& bindings, const kinetra::ValueArray& values);
void WriteReferenceValues(const AnimatorObjectBindings& bindings, const kinetra::ValueArray& values);
void WriteSkeletonPoseToTransforms(const AvatarTransformBindings& bindings, const kinetra::SkeletonPose& pose);
void WriteExposedTransforms(const AvatarTransformBindings& bindings, const kinetra::SkeletonPose& pose);
void NotifyBoundTransformsChanged(Transform& root, const AnimatorObjectBindings* bindings,
                                  const AvatarTransformBindings* avatarBindings, bool children);
void NotifyAvatarTransformsChanged(Transform& root, const AvatarTransformBindings* avatarBindings, bool children,
                                   int mask);
