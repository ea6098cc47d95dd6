// A step that completes in the update in which it becomes current.
public class ImmediateStep : SequenceStep
{
    public override bool BlocksInput() { return true; }

    public override bool Update()
    {
        if (started)
            return done;
        started = true;
        done = true;
        return true;
    }
}
