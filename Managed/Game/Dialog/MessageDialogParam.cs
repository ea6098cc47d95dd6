// The general message dialog: title, message, content and one extra line (content kind 8).
public class MessageDialogParam : DialogParam
{
    public int lineCount;
    // The step sequences' message: texts, one picture or none, and an option.
    public string[] texts;
    public VexilEngine.Texture2D image;
    public int option;
}
