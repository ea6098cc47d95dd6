// What a yes/no question dialog shows.
public class QuestionDialogParam
{
    public string title;
    public string message;
    public float fadeTime;
}
