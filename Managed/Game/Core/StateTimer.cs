using VexilEngine;

// A current state number and the seconds spent in it; a Change takes effect at the next Update.
public class StateTimer
{
    public int pending;
    public int current;
    public double time;
    public bool changed;

    public void Start(int state)
    {
        pending = -1;
        current = state;
        time = 0;
        changed = true;
    }

    public void Change(int state) { pending = state; }

    public void Update() { Advance(Time.deltaTime); }

    // One update with the given frame time.
    internal void Advance(double delta)
    {
        if (pending != -1)
        {
            current = pending;
            pending = -1;
            time = 0;
            changed = true;
            return;
        }
        time += delta;
        changed = false;
    }
}
