// Title, message and two more texts, with content and one extra line.
public class QuadTextDialogParam : DialogParam
{
    public string text3;
    public string text4;
}
