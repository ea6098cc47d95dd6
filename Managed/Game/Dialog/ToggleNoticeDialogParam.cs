// A notice with a detail text and one of two parts shown by a flag.
public class ToggleNoticeDialogParam : DialogParam
{
    public string detail;
    public bool flag;
}
