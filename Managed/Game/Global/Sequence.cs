using System.Collections.Generic;

// One scripted sequence of steps: it decides when it runs, builds its steps once, preloads the pictures they name
// behind the loading indicator, walks the steps one per frame at most and runs its end hook once.
public abstract class Sequence
{
    // The scene event that the tutorial swallows while a sequence loads or a step waits frames.
    public const string LoadingEventName = "SequenceLoading";

    protected readonly List<SequenceStep> steps = new List<SequenceStep>();
    int current;
    bool started;
    bool prepared;
    int preparePhase;

    public abstract void OnFinished();
    public abstract bool IsTriggered();
    public abstract void BuildSteps();

    public int CurrentIndex { get { return current; } }
    public int StepCount { get { return steps.Count; } }
    public bool IsStarted { get { return started; } }

    public bool IsActive() { return IsTriggered() && !(started && current >= steps.Count); }

    public void AddStep(SequenceStep step) { steps.Add(step); }

    public bool Update()
    {
        if (!IsActive())
            return true;
        if (!started)
        {
            BuildSteps();
            started = true;
        }
        if (!Prepare())
            return false;
        if (current < 0 || current >= steps.Count)
            return true;
        if (!steps[current].Update())
            return false;
        current += 1;
        if (current < steps.Count)
            return false;
        OnFinished();
        ReleaseSteps();
        return true;
    }

    bool AnyResources()
    {
        foreach (SequenceStep step in steps)
        {
            string[] names = step.GetResourceNames();
            if (names != null && names.Length > 0)
                return true;
        }
        return false;
    }

    public bool Prepare()
    {
        if (prepared)
            return true;
        if (!AnyResources())
        {
            prepared = true;
            return true;
        }
        switch (preparePhase)
        {
        case 0:
            GlobalTutorial.WatchEvent(LoadingEventName);
            if (GameRoot.Comm != null)
                GameRoot.Comm.ShowPlacedIndicator(0, 0, SequenceStep.Nothing);
            preparePhase = 1;
            return false;
        case 1:
            foreach (SequenceStep step in steps)
            {
                if (!step.PrepareResources())
                    return false;
            }
            preparePhase = 2;
            return false;
        case 2:
            preparePhase = 3;
            prepared = true;
            if (GameRoot.Comm != null)
                GameRoot.Comm.HidePlacedIndicator(SequenceStep.Nothing);
            GlobalTutorial.ClearWatchedEvents();
            return true;
        default:
            return prepared;
        }
    }

    public void ReleaseSteps()
    {
        foreach (SequenceStep step in steps)
            step.ReleaseResources();
    }

    public void ClearCurrentStepWait()
    {
        if (current >= 0 && current < steps.Count)
            steps[current].ClearWait();
    }

    public bool CurrentStepBlocksInput()
    {
        return IsActive() && current >= 0 && current < steps.Count && steps[current].BlocksInput();
    }
}
