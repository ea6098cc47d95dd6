// What a notice dialog shows.
public class NoticeDialogParam
{
    public string title;
    public string message;
    public int option;
    public float fadeTime;
}
