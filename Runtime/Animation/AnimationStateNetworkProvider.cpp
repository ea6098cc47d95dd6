#include "Runtime/Animation/AnimationStateNetworkProvider.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Animation.h"

int AnimationStateNetworkProvider::GetStateCount(Animation& animation)
{
    return animation.GetStateCount();
}

// Both directions touch at most min(count, state count) states.
void AnimationStateNetworkProvider::WriteStates(Animation& animation, AnimationStateNetworkRecord* records, int count)
{
    const int states = animation.GetStateCount();
    for (int i = 0; i < count && i < states; ++i)
    {
        AnimationState& state = *animation.GetStateAtIndex(i);
        records[i].enabled = state.IsEnabled();
        records[i].weight = state.GetWeight();
        records[i].time = float(state.GetTime());
    }
}

void AnimationStateNetworkProvider::ReadStates(Animation& animation, const AnimationStateNetworkRecord* records,
                                               int count)
{
    const int states = animation.GetStateCount();
    for (int i = 0; i < count && i < states; ++i)
    {
        AnimationState& state = *animation.GetStateAtIndex(i);
        state.SetEnabled(records[i].enabled);
        state.SetWeight(records[i].weight);
        state.SetTime(records[i].time);
    }
}

namespace
{
AnimationStateNetworkProvider* gProvider = nullptr;
}

void CreateAnimationStateNetworkProvider()
{
    if (gProvider != nullptr)
        return;
    gProvider = VEXIL_NEW(AnimationStateNetworkProvider, kMemAnimation)();
    SetIAnimationStateNetworkProvider(gProvider);
}

void DestroyAnimationStateNetworkProvider()
{
    if (GetIAnimationStateNetworkProvider() == gProvider)
        SetIAnimationStateNetworkProvider(nullptr);
    VEXIL_DELETE(gProvider, kMemAnimation);
    gProvider = nullptr;
}
