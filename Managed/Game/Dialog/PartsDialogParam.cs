// A dialog whose mode picks which of two parts shows.
public class PartsDialogParam : DialogParam
{
    public int mode;
}
