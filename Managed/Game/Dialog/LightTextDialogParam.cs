// A window with one text and no darkening.
public class LightTextDialogParam : DialogParam
{
}
