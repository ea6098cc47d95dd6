// A step that holds the loading event back for a number of frames: with a count of N it completes in update N + 1.
public class WaitFramesStep : SequenceStep
{
    int count;

    public WaitFramesStep(int count) { this.count = count; }

    public override bool Update()
    {
        if (!started)
        {
            started = true;
            GlobalTutorial.WatchEvent(Sequence.LoadingEventName);
            return false;
        }
        count -= 1;
        if (count <= 0)
        {
            GlobalTutorial.ClearWatchedEvents();
            done = true;
        }
        return count <= 0;
    }
}
