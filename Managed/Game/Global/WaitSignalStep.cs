// A step that waits until its waiting flag is cleared (the runner's parallel update clears it).
public class WaitSignalStep : SequenceStep
{
    public override bool BlocksInput() { return true; }

    public override bool Update()
    {
        if (!started)
        {
            started = true;
            waiting = true;
            return false;
        }
        if (!waiting)
            done = true;
        return done;
    }
}
