// What a yes/no question dialog shows.
public class QuestionDialogParam : DialogParam
{
    public float fadeTime;
}
