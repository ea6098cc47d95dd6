using System;
using System.Threading;

// Tells whoever shows master-data texts that the texts or tables changed. Refresh may come from the title's worker
// threads: listeners run on the main thread, at the next Dispatch.
public class TextDependentManager
{
    int pending;
    int refreshCount;

    public event Action Refreshed;

    public int RefreshCount { get { return Volatile.Read(ref refreshCount); } }

    public void Refresh()
    {
        Interlocked.Increment(ref refreshCount);
        Interlocked.Exchange(ref pending, 1);
    }

    // Runs the listeners once when a refresh came since the last call.
    public void Dispatch()
    {
        if (Interlocked.Exchange(ref pending, 0) == 0)
            return;
        Action listeners = Refreshed;
        if (listeners != null)
            listeners();
    }
}
