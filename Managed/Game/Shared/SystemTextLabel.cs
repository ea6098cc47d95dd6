// A text label that reads the system-text table, its key taken as it is.
public class SystemTextLabel : TextLabel
{
    public override string GetSourceText() { return ContentsDatabase.GetSystemText(TextKey); }
}
