using System.Collections.Generic;
using VexilEngine;

// Plays code-defined motions on its object: one motion set per entry, combined every frame with the state the object
// had at start and written onto it. With blendAll every entry adds all channels and the object is rewritten every
// frame; without it entries add only the channels they animate and a frame in which no set changed writes nothing.
public class MotionAnimator : MonoBehaviour
{
    public MotionEntry[] entries;
    public List<CMotion.MotionSet> motions = new List<CMotion.MotionSet>();
    CMotion.MotionState baseStateValue;
    CMotion.MotionState blendStateValue;
    public bool blendAll;

    public CMotion.MotionState baseState { get { return baseStateValue; } set { baseStateValue = value; } }
    public CMotion.MotionState blendState { get { return blendStateValue; } set { blendStateValue = value; } }

    // The object's own state, captured once: at start, or at an earlier blend.
    void EnsureStates()
    {
        if (baseStateValue != null && blendStateValue != null)
            return;
        baseStateValue = new CMotion.MotionState();
        blendStateValue = new CMotion.MotionState();
        MotionStateUtil.Capture(baseStateValue, gameObject);
    }

    protected void Start()
    {
        EnsureStates();
        MotionEntry[] list = entries ?? new MotionEntry[0];
        foreach (MotionEntry entry in list)
            motions.Add(MotionDefinitions.Create(entry.motionId));
        foreach (CMotion.MotionSet set in motions)
            set.Masked = !blendAll;
        for (int i = 0; i < list.Length; i++)
            motions[i].Initialize(list[i].parameter);
        for (int i = 0; i < list.Length; i++)
            if (list[i].playOnStart)
                Play(i);
    }

    protected void Update() { Step(Scene.FrameStep); }

    public void Step(float step)
    {
        EnsureStates();
        if (blendAll)
        {
            blendStateValue.Reset();
            foreach (CMotion.MotionSet set in motions)
                if (set.Playing)
                {
                    set.Update(step);
                    blendStateValue.CombineAll(set.State);
                }
            blendStateValue.CombineAll(baseStateValue);
            MotionStateUtil.ApplyAll(blendStateValue, gameObject);
            return;
        }
        bool updated = false;
        foreach (CMotion.MotionSet set in motions)
            if (set.Changed)
            {
                set.Update(step);
                updated = true;
            }
        if (!updated)
            return;
        blendStateValue.Reset();
        foreach (CMotion.MotionSet set in motions)
            if (set.Playing)
                blendStateValue.CombineMasked(set.State);
        blendStateValue.CombineWithBase(baseStateValue);
        MotionStateUtil.ApplyChanged(blendStateValue, gameObject);
    }

    // A negative index, like one past the end, names no entry.
    bool Valid(int index) { return index >= 0 && index < motions.Count; }

    // A played entry counts as running until an update finds it finished, so code that plays an entry again and then
    // waits for it does wait (a set keeps its finished flag otherwise).
    static void PlayFromStart(CMotion.MotionSet set)
    {
        set.Finished = false;
        set.Play();
    }

    public void Play(int index) { if (Valid(index)) PlayFromStart(motions[index]); }
    public void Pause(int index) { if (Valid(index)) motions[index].Pause(); }
    public void Stop(int index) { if (Valid(index)) motions[index].Stop(); }
    public void Rewind(int index) { if (Valid(index)) motions[index].Rewind(); }
    public void PlayAll() { foreach (CMotion.MotionSet s in motions) PlayFromStart(s); }
    public void PauseAll() { foreach (CMotion.MotionSet s in motions) s.Pause(); }
    public void StopAll() { foreach (CMotion.MotionSet s in motions) s.Stop(); }
    public void RewindAll() { foreach (CMotion.MotionSet s in motions) s.Rewind(); }

    public void PlayOnly(int index)
    {
        if (!Valid(index))
            return;
        StopAll();
        PlayFromStart(motions[index]);
    }

    public bool IsFinished(int index) { return Valid(index) && motions[index].Finished; }

    public bool IsAllFinished()
    {
        int finished = 0;
        foreach (CMotion.MotionSet s in motions)
            if (s.Finished)
                finished++;
        return finished >= motions.Count;
    }

    public bool IsPlayingFinished()
    {
        int finished = 0, playing = 0;
        foreach (CMotion.MotionSet s in motions)
        {
            if (s.Finished)
                finished++;
            if (s.Playing)
                playing++;
        }
        return finished >= playing;
    }

    // Every track of the entry at its end state, the entry no longer running.
    public void CompleteEntry(int index)
    {
        if (!Valid(index))
            return;
        CMotion.MotionSet set = motions[index];
        foreach (CMotion.Track t in set.Tracks)
            if (t != null)
            {
                t.Player.SetEndTime();
                t.Player.Playing = true;
            }
        set.Recompute();
        foreach (CMotion.Track t in set.Tracks)
            if (t != null)
            {
                t.Player.Playing = false;
                t.Player.Finished = true;
            }
        set.Playing = false;
        set.Finished = true;
    }

    // Combines every set, playing or not, without updating anything, and writes the object.
    public void ApplyBlend()
    {
        EnsureStates();
        blendStateValue.Reset();
        if (blendAll)
        {
            foreach (CMotion.MotionSet set in motions)
                blendStateValue.CombineAll(set.State);
            blendStateValue.CombineAll(baseStateValue);
            MotionStateUtil.ApplyAll(blendStateValue, gameObject);
            return;
        }
        foreach (CMotion.MotionSet set in motions)
            blendStateValue.CombineMasked(set.State);
        blendStateValue.CombineWithBase(baseStateValue);
        MotionStateUtil.ApplyChanged(blendStateValue, gameObject);
    }
}
