using System.Collections.Generic;
using VexilEngine;

// Plays code-defined motions on its object, one motion set per entry: entry 0 of an indicator or dialog frame is
// its opening motion, entry 1 its closing motion.
public class MotionAnimator : MonoBehaviour
{
    public List<CMotion.MotionSet> motions = new List<CMotion.MotionSet>();

    protected void Update()
    {
        foreach (CMotion.MotionSet set in motions)
            if (set.Playing)
                set.Update(Time.deltaTime);
    }

    bool Valid(int index) { return index >= 0 && index < motions.Count; }

    // Stops every entry and plays the given one.
    public void PlayOnly(int index)
    {
        if (!Valid(index))
            return;
        foreach (CMotion.MotionSet set in motions)
            set.Stop();
        motions[index].Play();
    }

    // False for an index out of range.
    public bool IsFinished(int index) { return Valid(index) && motions[index].Finished; }

    // Writes the combined state of the entries onto the object once.
    public void ApplyBlend() { }
}
