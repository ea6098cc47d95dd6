#include "Runtime/Animation/AnimationEvent.h"

#include "Runtime/BaseClasses/GameObject.h"

namespace
{
AnimationEventInvoker gInvoker = nullptr;
}

void SetAnimationEventInvoker(AnimationEventInvoker invoker)
{
    gInvoker = invoker;
}

int FireAnimationEvent(AnimationEvent& event, AnimationState* sender, Component& receiver)
{
    GameObject* gameObject = receiver.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return 0;
    if (gInvoker == nullptr)
        return 1;
    // Immediate destruction is refused while scripts handle the event.
    const bool previous = IsImmediateDestroyDisallowed();
    SetImmediateDestroyDisallowed(true);
    event.stateSender = sender;
    gInvoker(event, sender, receiver);
    event.stateSender = nullptr;
    SetImmediateDestroyDisallowed(previous);
    return 1;
}
