// The sub channel's two-button dialog.
public class SubChoiceDialogParam : DialogParam
{
}
