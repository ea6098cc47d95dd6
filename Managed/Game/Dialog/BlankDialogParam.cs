// A window with its motions and nothing else.
public class BlankDialogParam : DialogParam
{
}
