// A dialog with an icon and three option buttons.
public class IconOptionDialogParam : DialogParam
{
    public string text3;
    public string text4;
    public string text5;
    public string iconCell;
}
