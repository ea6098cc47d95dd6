// A line-list dialog whose two buttons can be locked.
public class LockedLineListDialogParam : DialogParam
{
    public bool lockFirst;
    public bool lockSecond;
}
