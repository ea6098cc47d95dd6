#pragma once

#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/SerializeTraits.h"

class AnimationState;
namespace Vexil
{
class Component;
}
using Vexil::Component;

// One event of a clip: a script function called with one parameter when playback passes its time.
struct AnimationEvent
{
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0;
    int intParameter = 0;
    int messageOptions = 0;
    // The legacy state that fires the event, set only while its call runs.
    AnimationState* stateSender = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(stringParameter, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

template<>
struct SerializeTraits<AnimationEvent>
{
    static std::string GetTypeString() { return "AnimationEvent"; }
    template<class TransferFunction>
    static void Transfer(AnimationEvent& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 32; }
};

// Calls the event's function on every script behaviour of the receiver's game object that has it (the scripting
// bridge installs the caller). 0 when the game object is not active, else 1.
typedef int (*AnimationEventInvoker)(AnimationEvent& event, AnimationState* sender, Component& receiver);
void SetAnimationEventInvoker(AnimationEventInvoker invoker);
int FireAnimationEvent(AnimationEvent& event, AnimationState* sender, Component& receiver);
