using System;
using System.Collections.Generic;

// Numbered states with enter, update and leave callbacks and an event handler; a requested change takes effect at
// the next Update, which leaves the old state, enters the new one and updates it.
public class StateMachine
{
    public readonly List<Action> enterCallbacks = new List<Action>();
    public readonly List<Action> updateCallbacks = new List<Action>();
    public readonly List<Action> leaveCallbacks = new List<Action>();
    public readonly List<StateEventHandler> eventHandlers = new List<StateEventHandler>();
    public int current = -1;
    public int requested;
    public int stateArgument;

    public StateMachine(int initialState, int argument)
    {
        requested = initialState;
        stateArgument = argument;
    }

    public void AddState(Action enter, Action update, Action leave, StateEventHandler eventHandler)
    {
        enterCallbacks.Add(enter);
        updateCallbacks.Add(update);
        leaveCallbacks.Add(leave);
        eventHandlers.Add(eventHandler);
    }

    public void ChangeState(int state, int argument)
    {
        requested = state;
        stateArgument = argument;
    }

    public int GetState() { return current; }

    public void Update()
    {
        if (current != requested)
        {
            if (current != -1)
                leaveCallbacks[current]();
            current = requested;
            if (current != -1)
                enterCallbacks[current]();
        }
        if (current != -1)
            updateCallbacks[current]();
    }

    public void SendEvent(string name, object sender)
    {
        if (current != -1)
            eventHandlers[current](name, sender);
    }
}
