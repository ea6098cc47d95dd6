// What a notice dialog shows.
public class NoticeDialogParam : DialogParam
{
    public int lineCount;
    public int option;
    public float fadeTime;
}
