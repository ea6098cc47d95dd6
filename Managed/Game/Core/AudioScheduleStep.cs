using System;

// One timed step of a sound sequence: the callback with its three values, fired delay seconds after the step before.
public struct AudioScheduleStep
{
    public Action<int, int, int> callback;
    public int valueA;
    public int valueB;
    public int valueC;
    public float delay;

    public AudioScheduleStep(Action<int, int, int> callback, int valueA, int valueB, int valueC, float delay)
    {
        this.callback = callback;
        this.valueA = valueA;
        this.valueB = valueB;
        this.valueC = valueC;
        this.delay = delay;
    }
}
