// A line-list dialog with a second list part.
public class TwoListDialogParam : DialogParam
{
}
