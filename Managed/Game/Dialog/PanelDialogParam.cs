using System;

// A window whose panel acts on its action event.
public class PanelDialogParam : DialogParam
{
    public Action onPanelDone;
}
