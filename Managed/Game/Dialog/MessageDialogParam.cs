// The general message dialog: title, message, content and one extra line (content kind 8).
public class MessageDialogParam : DialogParam
{
    public int lineCount;
}
