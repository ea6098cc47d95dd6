// A window bound to a shared panel.
public class OverlayPanelDialogParam : DialogParam
{
}
