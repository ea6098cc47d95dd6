// A dialog listing texts, each with a value.
public class ListDialogParam : DialogParam
{
    public string[] texts;
    public int[] values;
}
