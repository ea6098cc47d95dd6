// A notice whose closed event carries the value chosen in the window.
public class NoticeValueDialogParam : DialogParam
{
    public int lineCount;
}
