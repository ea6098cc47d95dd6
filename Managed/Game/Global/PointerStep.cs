using VexilEngine;

// Points at a target or position and lets exactly the watched scene event through: the event closes the dialog and
// is posted to the scene once the dialog has closed. Without an event name the dialog closes by tap.
public class PointerStep : DialogStepBase
{
    const float kLowLimit = -150f;

    protected readonly string[] texts;
    protected readonly int valueA;
    readonly string eventName;
    protected readonly GameObject target;
    protected readonly Vector3[] positions;
    protected readonly int valueB;
    protected readonly int lastValue;
    protected readonly bool low;
    protected bool tapToClose;

    public PointerStep(string[] texts, int valueA, string eventName, GameObject target, Vector3[] positions, int valueB,
                       int lastValue)
        : this(texts, valueA, target, positions, valueB, lastValue)
    {
        this.eventName = eventName;
    }

    protected PointerStep(string[] texts, int valueA, GameObject target, Vector3[] positions, int valueB, int lastValue)
    {
        this.texts = texts;
        this.valueA = valueA;
        this.target = target;
        this.positions = positions;
        this.valueB = valueB;
        this.lastValue = lastValue;
        float y = 0f;
        if (target != null)
            y = target.transform.position.y;
        else if (positions != null && positions.Length > 0)
            y = positions[0].y;
        low = IsLow(y);
    }

    public bool Low { get { return low; } }
    public bool TapToClose { get { return tapToClose; } }

    public static bool IsLow(float y) { return y < kLowLimit; }

    public override bool BlocksInput() { return false; }

    protected override void BeforeOpen()
    {
        if (!string.IsNullOrEmpty(eventName))
            GlobalTutorial.WatchEvent(eventName);
        tapToClose = string.IsNullOrEmpty(eventName);
    }

    protected override DialogParam BuildParam()
    {
        return new PointerDialogParam { texts = texts, valueA = valueA,
                                        targets = target != null ? new[] { target } : null, positions = positions,
                                        valueB = valueB, low = low ? 1 : 0, tapToClose = tapToClose,
                                        lastValue = lastValue };
    }

    protected override void OnDialogClosed()
    {
        if (GlobalTutorial.PendingEventName != null)
            Scene.PostEvent(GlobalTutorial.PendingEventName, GlobalTutorial.PendingEventSender, false);
    }
}
