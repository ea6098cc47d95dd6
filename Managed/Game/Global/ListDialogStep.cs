// A dialog listing texts with their values.
public class ListDialogStep : DialogStepBase
{
    readonly string[] texts;
    readonly int[] values;

    public ListDialogStep(string[] texts, int[] values)
    {
        this.texts = texts;
        this.values = values;
    }

    protected override DialogParam BuildParam() { return new ListDialogParam { texts = texts, values = values }; }
}
