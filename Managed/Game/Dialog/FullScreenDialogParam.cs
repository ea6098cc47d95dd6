// A full-screen window opened at once behind a fade.
public class FullScreenDialogParam : DialogParam
{
}
