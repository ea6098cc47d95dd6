#pragma once

#include "Runtime/Interfaces/ModuleInterfaces.h"

class Animation;

// One legacy state as the network view exchanges it.
struct AnimationStateNetworkRecord
{
    bool enabled;
    float weight;
    float time;
};

// How a network view reads and writes the playing state of a legacy Animation component.
class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider
{
public:
    int GetStateCount(Animation& animation) override;
    void WriteStates(Animation& animation, AnimationStateNetworkRecord* records, int count) override;
    void ReadStates(Animation& animation, const AnimationStateNetworkRecord* records, int count) override;
};

void CreateAnimationStateNetworkProvider();
void DestroyAnimationStateNetworkProvider();
