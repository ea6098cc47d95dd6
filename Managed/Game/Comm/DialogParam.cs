using System;

// What a dialog shows and whom it tells: texts, the callback slots its buttons and events reach, the content
// element and the darkening behind it. The dialog kind follows from the exact class of the parameters.
public class DialogParam
{
    public string title;
    public string message;
    public string[] contentTexts;
    public float[] contentTextScales;
    public Action onOpened;
    public Action onClosed;
    public Action onButton1;
    public Action onButton2;
    public Action onCancel;
    public Action onButton3;
    public int contentKind;
    public bool noOverlay;
    public float overlayAlpha;
}
