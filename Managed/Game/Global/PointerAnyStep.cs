using VexilEngine;

// A pointer step that lets any one of several scene events through.
public class PointerAnyStep : PointerStep
{
    readonly string[] eventNames;

    public PointerAnyStep(string[] texts, int valueA, string[] eventNames, GameObject target, Vector3[] positions,
                          int valueB, int lastValue)
        : base(texts, valueA, target, positions, valueB, lastValue)
    {
        this.eventNames = eventNames;
    }

    protected override void BeforeOpen()
    {
        tapToClose = eventNames == null;
        if (eventNames == null)
            return;
        foreach (string name in eventNames)
        {
            if (name == "")
                tapToClose = true;
            if (!string.IsNullOrEmpty(name))
                GlobalTutorial.WatchEvent(name);
        }
    }
}
