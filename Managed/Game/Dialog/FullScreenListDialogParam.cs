// A full-screen list window opened at once behind a fade.
public class FullScreenListDialogParam : DialogParam
{
}
