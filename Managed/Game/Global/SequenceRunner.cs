using System;
using System.Collections.Generic;

// The sequences a scene currently runs, updated once per frame: in order (a later one waits for the earlier ones)
// or all together.
public class SequenceRunner
{
    readonly List<Sequence> sequences = new List<Sequence>();
    Action onFinished;
    bool busy;

    public void Clear() { sequences.Clear(); }
    public void Add(Sequence sequence) { sequences.Add(sequence); }

    public void AddWithCallback(Sequence sequence, Action callback)
    {
        sequences.Add(sequence);
        onFinished = callback;
    }

    public bool IsBusy() { return busy; }

    public bool UpdateInOrder()
    {
        for (int i = 0; i < sequences.Count; ++i)
        {
            if (!sequences[i].Update())
            {
                busy = true;
                return false;
            }
        }
        busy = false;
        if (onFinished != null)
        {
            Action callback = onFinished;
            onFinished = null;
            callback();
        }
        return true;
    }

    public void UpdateAll()
    {
        for (int i = 0; i < sequences.Count; ++i)
        {
            if (!sequences[i].Update())
                sequences[i].ClearCurrentStepWait();
        }
    }

    public bool CurrentStepBlocksInput()
    {
        if (!busy)
            return false;
        for (int i = 0; i < sequences.Count; ++i)
        {
            if (sequences[i].CurrentStepBlocksInput())
                return true;
        }
        return false;
    }
}
