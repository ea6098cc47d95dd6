// A window that darkens the screen itself before it loads.
public class DimmedContentDialogParam : DialogParam
{
}
