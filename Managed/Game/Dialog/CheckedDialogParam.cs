// A dialog whose two parts are looked up defensively.
public class CheckedDialogParam : DialogParam
{
}
