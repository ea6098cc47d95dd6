// A dialog with three texts whose button is locked in tutorial stages 0 and 2.
public class TutorialAwareDialogParam : DialogParam
{
    public string text1;
    public string text2;
    public string text3;
}
