using VexilEngine;

// Points at a position; the dialog closes by tap.
public class PointerTapStep : DialogStepBase
{
    readonly string[] texts;
    readonly int valueA;
    readonly Vector3[] positions;
    readonly int valueB;
    readonly int valueC;
    readonly int valueD;
    readonly int lastValue;
    readonly bool low;

    public PointerTapStep(string[] texts, int valueA, Vector3[] positions, int valueB, int valueC, int valueD,
                          int lastValue)
    {
        this.texts = texts;
        this.valueA = valueA;
        this.positions = positions;
        this.valueB = valueB;
        this.valueC = valueC;
        this.valueD = valueD;
        this.lastValue = lastValue;
        low = PointerStep.IsLow(positions != null && positions.Length > 0 ? positions[0].y : 0f);
    }

    public bool Low { get { return low; } }

    public override bool BlocksInput() { return false; }

    protected override DialogParam BuildParam()
    {
        return new PointerDialogParam { texts = texts, valueA = valueA, positions = positions, valueB = valueB,
                                        valueC = valueC, valueD = valueD, low = low ? 1 : 0, tapToClose = true,
                                        lastValue = lastValue };
    }
}
