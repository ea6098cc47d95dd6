using System;
using System.Collections;
using VexilEngine;

// The remaining steps of one scheduled sound sequence; due times are level times, so after a level load the
// current step fires at the next tick.
public class AudioScheduleEntry
{
    public readonly ArrayList steps = new ArrayList();
    public Action<int, int, int> currentCallback;
    public float currentDelay;
    public float dueTime;

    // steps must hold at least one step.
    public AudioScheduleEntry(AudioScheduleStep[] sequence) : this(sequence, Time.timeSinceLevelLoad) { }

    public AudioScheduleEntry(AudioScheduleStep[] sequence, float now)
    {
        foreach (AudioScheduleStep step in sequence)
            steps.Add(step);
        var first = (AudioScheduleStep)steps[0];
        currentCallback = first.callback;
        currentDelay = first.delay;
        dueTime = currentDelay + now;
    }

    public bool IsFinished() { return steps.Count == 0; }

    public void Advance() { Advance(Time.timeSinceLevelLoad); }

    // Fires the first remaining step when it is due at the given level time.
    public void Advance(float now)
    {
        if (IsFinished() || now < dueTime)
            return;
        var step = (AudioScheduleStep)steps[0];
        if (currentCallback != null)
            currentCallback(step.valueA, step.valueB, step.valueC);
        steps.RemoveAt(0);
        if (steps.Count == 0)
            return;
        var next = (AudioScheduleStep)steps[0];
        currentCallback = next.callback;
        currentDelay = next.delay;
        dueTime = currentDelay + now;
    }
}
