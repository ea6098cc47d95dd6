using System;
using System.Collections.Generic;

// A lighter state machine: each state has an update callback, told whether the state was entered in this update,
// and an event handler.
public class StateRunner
{
    public readonly List<Action<bool>> updateCallbacks = new List<Action<bool>>();
    public readonly List<StateEventHandler> eventHandlers = new List<StateEventHandler>();
    public int current = -1;
    public int requested;

    public StateRunner(int initialState) { requested = initialState; }

    public void AddState(Action<bool> update, StateEventHandler eventHandler)
    {
        updateCallbacks.Add(update);
        eventHandlers.Add(eventHandler);
    }

    public void ChangeState(int state) { requested = state; }

    public int GetState() { return current; }

    public void Update()
    {
        bool entered = current != requested;
        if (entered)
            current = requested;
        if (current != -1)
            updateCallbacks[current](entered);
    }

    public void SendEvent(string name, object sender)
    {
        if (current != -1)
            eventHandlers[current](name, sender);
    }
}
