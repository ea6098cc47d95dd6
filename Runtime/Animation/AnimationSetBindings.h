#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/AnimationSet.h"

// One layout of every value a controller's clips animate: float and reference bindings, transform bindings (the
// animated ones first, then those constant in every clip, whose values become defaults), and the runtime's
// AnimationSet with each clip's curve indices.
struct TransformBinding
{
    uint32_t pathHash = 0;
    uint32_t bindType = 0; // 1 position, 2 rotation, 3 scale
};

struct AnimationSetBindings
{
    uint32_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint32_t referenceBindingCount = 0;
    GenericBinding* referenceBindings = nullptr;
    uint32_t animatedTransformCount = 0;
    uint32_t transformBindingCount = 0;
    TransformBinding* transformBindings = nullptr;
    uint32_t defaultValueCount = 0;
    float* defaultValues = nullptr;
    kinetra::AnimationSet* animationSet = nullptr;
};

// Orders bindings: transforms first (by channel, then path hash), the rest by reference flag, custom type, path,
// script and attribute.
struct GenericBindingLess
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const;
};

int TransformChannelValueCount(uint32_t channel);

// Null without a constant. clips follows the controller's clip order (layer by layer, their clip entries in order).
AnimationSetBindings* BuildAnimationSetBindings(const kinetra::ControllerConstant* controller,
                                                const std::vector<AnimationClip*>& clips,
                                                kinetra::memory::Allocator& allocator);
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, kinetra::memory::Allocator& allocator);
