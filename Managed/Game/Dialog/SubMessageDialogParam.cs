// The sub channel's message dialog.
public class SubMessageDialogParam : DialogParam
{
}
